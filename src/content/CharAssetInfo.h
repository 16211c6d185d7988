// A playable character of the asset catalogue: an AssetInfo with what the
// character screen, the unlocks, the jump, the treadmill and the run's boosts
// read. The selected character is passed around by mCharGuid.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetInfo.h"
#include "content/AvatarCharacter.h"
#include "toolbox/Guid.h"

namespace Frostrun {

// How a character is unlocked; only LOCK_WITH_COINS can be bought.
enum class AssetLockType { NONE, LOCK_WITH_COINS };
// Which crash voice plays.
enum class VoiceType { NONE = 0, MALE = 1, FEMALE = 2 };

// Manifest spellings ("LOCK_WITH_COINS", "FEMALE"), case-sensitive; anything else is empty.
std::optional<AssetLockType> ParseAssetLockType(std::string_view name);
std::optional<VoiceType> ParseVoiceType(std::string_view name);

struct CharAssetInfo : AssetInfo {
    std::int32_t mUnlockCostCoins = 0;
    bool bIsFlippedCharacter = false;   // the model is mirrored
    float mScale = 1.0f;                // model scale factor; a manifest without "scale" means 1
    AvatarCharacter mCharEnum = AvatarCharacter::NONE;
    Guid mCharGuid;                     // zero when the manifest gives none
    std::vector<std::string> mBoostItems; // boost-table names the character always starts with
    AssetLockType mLockType = AssetLockType::NONE;
    VoiceType mVoiceType = VoiceType::NONE;
    std::optional<float> mJumpHeight;   // empty means the rider's default
    std::optional<float> mJumpDuration; // seconds; empty means the rider's default
    std::optional<float> mSpeed;        // top treadmill speed; empty means the default
};

} // namespace Frostrun
