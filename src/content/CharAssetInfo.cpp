/*
 * Turns the manifest spellings of lock and voice types into enum values by exact comparison.
 */
#include "content/CharAssetInfo.h"

namespace Frostrun {

std::optional<AssetLockType> ParseAssetLockType(std::string_view name) {
    if (name == "NONE") return AssetLockType::NONE;
    if (name == "LOCK_WITH_COINS") return AssetLockType::LOCK_WITH_COINS;
    // Empty rather than NONE, so the caller can tell an unknown spelling from an explicit "NONE".
    return std::nullopt;
}

std::optional<VoiceType> ParseVoiceType(std::string_view name) {
    if (name == "NONE") return VoiceType::NONE;
    if (name == "MALE") return VoiceType::MALE;
    if (name == "FEMALE") return VoiceType::FEMALE;
    return std::nullopt;
}

} // namespace Frostrun
