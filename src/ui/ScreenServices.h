// What the screen framework borrows from the application: the texts and the
// object pool. The screens ask here; by default the answers come from
// AppMain::global. Tools and tests that run screens without a controller set
// their own database and pool in Current().
#pragma once

#include <string>
#include <string_view>

namespace Tinmoth::Toolbox { class LocalizationDatabase; }

namespace Frostrun {

class ObjectPool;

struct ScreenServices {
    Tinmoth::Toolbox::LocalizationDatabase* localization = nullptr; // null means AppMain::global's
    ObjectPool* pool = nullptr;                                      // null means AppMain::global's

    static ScreenServices& Current();

    // The database and pool in use; null when there is neither an override nor a controller.
    static Tinmoth::Toolbox::LocalizationDatabase* Localization();
    static ObjectPool* Pool();
    // The localized text of key, "::" + key when there is no database.
    static std::string GetLocString(std::string_view key);
};

} // namespace Frostrun
