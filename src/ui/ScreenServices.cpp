#include "ui/ScreenServices.h"

#include "toolbox/LocalizationDatabase.h"

namespace Frostrun {

ScreenServices& ScreenServices::Current() {
    static ScreenServices services;
    return services;
}

Tinmoth::Toolbox::LocalizationDatabase* ScreenServices::Localization() { return Current().localization; }

ObjectPool* ScreenServices::Pool() { return Current().pool; }

std::string ScreenServices::GetLocString(std::string_view key) {
    // Same answer as AppMain::GetLocString when the controller has no texts yet.
    Tinmoth::Toolbox::LocalizationDatabase* db = Localization();
    if (!db) return "::" + std::string(key);
    return db->GetLocalizedString(key);
}

} // namespace Frostrun
