// What the screen framework borrows from the application: the texts and the
// object pool. The screens ask here; the application controller hands in its
// database and pool as it makes them. Tools and tests that run screens without
// a controller set their own in Current().
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Tinmoth::Toolbox { class LocalizationDatabase; }

namespace Frostrun {

class ObjectPool;

struct ScreenServices {
    Tinmoth::Toolbox::LocalizationDatabase* localization = nullptr; // null: texts read "::" + key
    ObjectPool* pool = nullptr;                                      // null: no pooled screens
    // The debug screen's named tuning values, for widgets that own entries (the analog pad):
    // register one with the callback that applies it (false when the name is taken), read one
    // back. Empty when there is no controller: widgets keep their template values.
    std::function<bool(std::string_view name, float initialValue, std::function<void()> onChanged)> addTuningVariable = {};
    std::function<float(std::string_view name, float fallback)> tuningValue = {};

    static ScreenServices& Current();

    // The database and pool in use; null when nobody has handed one in.
    static Tinmoth::Toolbox::LocalizationDatabase* Localization();
    static ObjectPool* Pool();
    // The localized text of key, "::" + key when there is no database.
    static std::string GetLocString(std::string_view key);
};

} // namespace Frostrun
