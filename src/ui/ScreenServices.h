// What the screen framework borrows from the application: the texts and the
// object pool. The screens ask here; the application controller hands in its
// database and pool as it makes them. Tools and tests that run screens without
// a controller set their own in Current().
#pragma once

#include <string>
#include <string_view>

namespace Tinmoth::Toolbox { class LocalizationDatabase; }

namespace Frostrun {

class ObjectPool;

struct ScreenServices {
    Tinmoth::Toolbox::LocalizationDatabase* localization = nullptr; // null: texts read "::" + key
    ObjectPool* pool = nullptr;                                      // null: no pooled screens

    static ScreenServices& Current();

    // The database and pool in use; null when nobody has handed one in.
    static Tinmoth::Toolbox::LocalizationDatabase* Localization();
    static ObjectPool* Pool();
    // The localized text of key, "::" + key when there is no database.
    static std::string GetLocString(std::string_view key);
};

} // namespace Frostrun
