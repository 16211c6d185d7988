#include "content/AssetInfo.h"

#include "app/AppMain.h"
#include "toolbox/LocalizationDatabase.h"

namespace Frostrun {

std::string AssetInfo::GetLocName() const {
    const Tinmoth::Toolbox::LocalizationDatabase* db = AppMain::global ? AppMain::global->LocStringDB() : nullptr;
    if (!db) return "::" + mLocString;
    return GetLocName(*db);
}

std::string AssetInfo::GetLocName(const Tinmoth::Toolbox::LocalizationDatabase& db) const {
    return db.GetLocalizedString(mLocString);
}

} // namespace Frostrun
