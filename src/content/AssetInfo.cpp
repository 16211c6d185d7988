/*
 * Turns an asset's localization key into display text, or into a marked key without a database.
 */
#include "content/AssetInfo.h"

#include "toolbox/LocalizationDatabase.h"

namespace Frostrun {

std::string AssetInfo::GetLocName(const Tinmoth::Toolbox::LocalizationDatabase* db) const {
    if (!db) return "::" + mLocString;
    return db->GetLocalizedString(mLocString);
}

} // namespace Frostrun
