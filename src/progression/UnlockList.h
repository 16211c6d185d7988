// The characters the player has bought, in the order of purchase, and the rule
// for whether a character may be ridden. Owned by the metrics store, which
// reads it from and writes it into "metrics.bin"; asked by the character screen.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/resources/Json.h"
#include "toolbox/Guid.h"

namespace Frostrun {

class UnlockList {
public:
    struct CharacterLock {
        bool bLockWithCoins = false; // lock type LOCK_WITH_COINS; otherwise the character is free
        int mUnlockCostCoins = 0;
    };
    // What the list asks of others: the asset catalogue (first character in
    // catalogue order with an avatar enum value; a character's lock by GUID,
    // nullopt when the catalogue lacks it) and the coin bank. A null function
    // answers "none" (no character, 0 coins).
    struct Sources {
        std::function<std::optional<Guid>(int charEnum)> GuidByCharacterEnum;
        std::function<std::optional<CharacterLock>(const Guid& charGuid)> LockOf;
        std::function<int()> CoinBank;
    };

    static constexpr const char* GUID_LIST_MEMBER = "mUnlockedCharacterGuidList";
    static constexpr const char* ENUM_LIST_MEMBER = "mUnlockedCharacterList";

    UnlockList() = default;
    explicit UnlockList(Sources sources) : mSources(std::move(sources)) {}

    // Reads a stored list: old saves' "mUnlockedCharacterList" (avatar enum
    // values) is converted through the catalogue, values without a character
    // dropped; a readable "mUnlockedCharacterGuidList" then replaces that.
    // A member that cannot be read counts as absent. Null info logs
    // "UnlockList: argument null: info" and gives an empty list.
    static UnlockList FromSerialized(const Engine::Json* info, Sources sources);
    // {"mUnlockedCharacterGuidList": [GUID text...]}; the enum list is never written.
    Engine::Json Serialize() const;

    // ---- operations
    // No check: callers ask CanUnlock first; duplicates stay.
    void AddToUnlockList(const Guid& charGuid);
    // The catalogue holds it, it is LOCK_WITH_COINS, and the bank holds at least its price.
    bool CanUnlock(const Guid& charGuid) const;
    bool IsUnLocked(const Guid& charGuid) const;
    // Free characters always; LOCK_WITH_COINS ones once bought. A GUID the
    // catalogue lacks is not a character: false.
    bool IsAvailable(const Guid& charGuid) const;
    // Empties both lists; stored at the metrics store's next save.
    void ResetUnlocks();

    // Set by the tuning value "Override Unlock"; no availability rule reads it.
    bool OverrideLock() const { return mbOverride; }
    void SetOverrideLock(bool bOverride) { mbOverride = bOverride; }

    const std::vector<int>& UnlockedCharacterList() const { return mUnlockedCharacterList; }
    const std::vector<Guid>& UnlockedCharacterGuidList() const { return mUnlockedCharacterGuidList; }
    const Sources& GetSources() const { return mSources; }
    void SetSources(Sources sources) { mSources = std::move(sources); }

private:
    std::vector<int> mUnlockedCharacterList;      // avatar enum values; always empty at run time
    std::vector<Guid> mUnlockedCharacterGuidList; // purchase order
    bool mbOverride = false;                      // not saved
    Sources mSources;
};

} // namespace Frostrun
