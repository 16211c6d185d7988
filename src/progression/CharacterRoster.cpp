/*
 * Answers which characters can be ridden, which need buying and which one a stored choice resolves
 * to. Each answer is worked out afresh from the catalogue and the unlock list, so a purchase shows
 * at the next call. The roster itself keeps no state.
 */
#include "progression/CharacterRoster.h"

#include <algorithm>

#include "content/AssetLoader.h"
#include "content/CharAssetInfo.h"
#include "progression/UnlockList.h"

namespace Frostrun {

std::vector<const CharAssetInfo*> CharacterRoster::SortedCharacters() const {
    std::vector<const CharAssetInfo*> sorted;
    sorted.reserve(mCatalogue.AvatarList().size());
    // The pointers lead into the catalogue's own list and must not be kept past a change to it.
    for (const CharAssetInfo& info : mCatalogue.AvatarList()) sorted.push_back(&info);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CharAssetInfo* a, const CharAssetInfo* b) { return a->mSortOrder < b->mSortOrder; });
    return sorted;
}

const CharAssetInfo* CharacterRoster::Find(const Guid& charGuid) const {
    const CharAssetInfo* info = nullptr;
    return mCatalogue.GetAvatarByGuid(charGuid, info) ? info : nullptr;
}

bool CharacterRoster::IsPlaceholder(const Guid& charGuid) {
    // Parsed once, on first use. The result is dereferenced unchecked, so LOCKED_GUID must stay a
    // well-formed GUID.
    static const Guid placeholder = *Guid::Parse(LOCKED_GUID);
    return charGuid == placeholder;
}

bool CharacterRoster::IsAvailable(const Guid& charGuid) const {
    const CharAssetInfo* info = Find(charGuid);
    if (!info || IsPlaceholder(charGuid)) return false;
    // Only the coin lock is tested against the unlock list; a character with any other lock type
    // counts as available.
    return info->mLockType != AssetLockType::LOCK_WITH_COINS || mUnlocks.IsUnLocked(charGuid);
}

bool CharacterRoster::NeedsPurchase(const Guid& charGuid) const {
    const CharAssetInfo* info = Find(charGuid);
    if (!info || IsPlaceholder(charGuid)) return false;
    return info->mLockType == AssetLockType::LOCK_WITH_COINS && !mUnlocks.IsUnLocked(charGuid);
}

int CharacterRoster::PriceOf(const CharAssetInfo& info) { return std::max(0, info.mUnlockCostCoins); }

std::optional<Guid> CharacterRoster::ResolveChoice(const std::optional<Guid>& stored) const {
    // A stored character that has left the catalogue, or is no longer unlocked, falls through to
    // the search below.
    if (stored && IsAvailable(*stored)) return stored;
    for (const CharAssetInfo* info : SortedCharacters())
        if (IsAvailable(info->mCharGuid)) return info->mCharGuid;
    return std::nullopt;
}

} // namespace Frostrun
