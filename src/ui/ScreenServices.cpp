#include "ui/ScreenServices.h"

#include "app/AppMain.h"
#include "toolbox/LocalizationDatabase.h"

namespace Frostrun {

ScreenServices& ScreenServices::Current() {
    static ScreenServices services;
    return services;
}

Tinmoth::Toolbox::LocalizationDatabase* ScreenServices::Localization() {
    if (Current().localization) return Current().localization;
    return AppMain::global ? AppMain::global->LocStringDB() : nullptr;
}

ObjectPool* ScreenServices::Pool() {
    if (Current().pool) return Current().pool;
    return AppMain::global ? AppMain::global->ObjectPool() : nullptr;
}

std::string ScreenServices::GetLocString(std::string_view key) {
    // Same answer as AppMain::GetLocString when the controller has no texts yet.
    Tinmoth::Toolbox::LocalizationDatabase* db = Localization();
    if (!db) return "::" + std::string(key);
    return db->GetLocalizedString(key);
}

} // namespace Frostrun
