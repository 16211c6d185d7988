/*
 * Keeps the GUIDs of unlocked characters and answers lock questions by combining them with the
 * callbacks in mSources. FromSerialized accepts a list of enum numbers, a list of GUIDs or both,
 * while Serialize writes the GUID form alone. CanUnlock only compares price and balance; spending
 * the coins and calling AddToUnlockList are left to the caller.
 */
#include "progression/UnlockList.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

namespace {

// A list of 32-bit integers, or nullopt when any element is not one.
std::optional<std::vector<int>> ReadEnumList(const Engine::Json& member) {
    if (!member.is_array()) return std::nullopt;
    std::vector<int> values;
    for (const Engine::Json& element : member) {
        if (!element.is_number_integer()) return std::nullopt;
        // Unsigned values are tested as 64-bit unsigned first: the largest one would become -1 as
        // a signed number and pass the range check below.
        if (element.is_number_unsigned()) {
            if (element.get<std::uint64_t>() > INT32_MAX) return std::nullopt;
        } else {
            std::int64_t v = element.get<std::int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        }
        values.push_back(static_cast<int>(element.get<std::int64_t>()));
    }
    return values;
}

// A list of GUID texts, or nullopt when any element is not one.
std::optional<std::vector<Guid>> ReadGuidList(const Engine::Json& member) {
    if (!member.is_array()) return std::nullopt;
    std::vector<Guid> guids;
    for (const Engine::Json& element : member) {
        if (!element.is_string()) return std::nullopt;
        std::optional<Guid> guid = Guid::Parse(element.get<std::string>());
        // One bad text rejects the whole list, so the caller never takes over a partial one.
        if (!guid) return std::nullopt;
        guids.push_back(*guid);
    }
    return guids;
}

} // namespace

UnlockList UnlockList::FromSerialized(const Engine::Json* info, Sources sources) {
    UnlockList list(std::move(sources));
    if (!info) {
        Engine::Log::Error("UnlockList: argument null: info");
        // This empty list already holds the sources, so its look-ups still work.
        return list;
    }
    if (const Engine::Json* enums = Engine::JsonReader::Member(*info, ENUM_LIST_MEMBER)) {
        std::optional<std::vector<int>> values = ReadEnumList(*enums);
        if (values && list.mSources.GuidByCharacterEnum) {
            // A number without a matching GUID is skipped and the rest are kept.
            for (int value : *values)
                if (std::optional<Guid> guid = list.mSources.GuidByCharacterEnum(value))
                    list.mUnlockedCharacterGuidList.push_back(*guid);
        }
    }
    if (const Engine::Json* guids = Engine::JsonReader::Member(*info, GUID_LIST_MEMBER)) {
        // A readable GUID list replaces the result of the enum list, even when it is empty; an
        // unreadable one leaves that result in place.
        if (std::optional<std::vector<Guid>> read = ReadGuidList(*guids)) list.mUnlockedCharacterGuidList = *read;
    }
    return list;
}

Engine::Json UnlockList::Serialize() const {
    Engine::Json guids = Engine::Json::array();
    for (const Guid& guid : mUnlockedCharacterGuidList) guids.push_back(guid.ToString());
    Engine::Json info = Engine::Json::object();
    info[GUID_LIST_MEMBER] = std::move(guids);
    return info;
}

void UnlockList::AddToUnlockList(const Guid& charGuid) { mUnlockedCharacterGuidList.push_back(charGuid); }

bool UnlockList::CanUnlock(const Guid& charGuid) const {
    if (!mSources.LockOf) return false;
    std::optional<CharacterLock> lock = mSources.LockOf(charGuid);
    if (!lock || !lock->bLockWithCoins) return false;
    // Without a CoinBank the balance counts as 0, so a character with a positive cost cannot be
    // unlocked.
    int bank = mSources.CoinBank ? mSources.CoinBank() : 0;
    return bank >= lock->mUnlockCostCoins;
}

bool UnlockList::IsUnLocked(const Guid& charGuid) const {
    return std::find(mUnlockedCharacterGuidList.begin(), mUnlockedCharacterGuidList.end(), charGuid) !=
           mUnlockedCharacterGuidList.end();
}

bool UnlockList::IsAvailable(const Guid& charGuid) const {
    if (!mSources.LockOf) return false;
    std::optional<CharacterLock> lock = mSources.LockOf(charGuid);
    if (!lock) return false;
    // A character without a coin lock is available even though it is not in the list.
    return !lock->bLockWithCoins || IsUnLocked(charGuid);
}

void UnlockList::ResetUnlocks() {
    mUnlockedCharacterList.clear();
    mUnlockedCharacterGuidList.clear();
}

} // namespace Frostrun
