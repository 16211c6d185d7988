// The characters the player chooses among on the character screen: their
// carousel order, which of them may be ridden (free ones, bought ones, never
// the placeholder), their prices, and which character a stored choice stands
// for. Reads the asset catalogue and the metrics store's unlock list.
#pragma once

#include <optional>
#include <vector>

#include "toolbox/Guid.h"

namespace Frostrun {

class AssetLoader;
class UnlockList;
struct CharAssetInfo;

class CharacterRoster {
public:
    // The carousel's placeholder: shown, never chosen nor bought.
    static constexpr const char* LOCKED_GUID = "284374b2-201b-4bba-b53a-6ae837de3944";

    // Neither owned; both outlive the roster.
    CharacterRoster(const AssetLoader& catalogue, const UnlockList& unlocks)
        : mCatalogue(catalogue), mUnlocks(unlocks) {}

    // ---- queries ----
    // Every character by ascending sort order; equal orders keep the catalogue's order.
    std::vector<const CharAssetInfo*> SortedCharacters() const;
    // Null when the catalogue lacks the GUID.
    const CharAssetInfo* Find(const Guid& charGuid) const;
    static bool IsPlaceholder(const Guid& charGuid);
    // May be ridden: in the catalogue, not the placeholder, and free or bought.
    bool IsAvailable(const Guid& charGuid) const;
    // Shown with a price: a coin-locked character not bought yet (never the placeholder).
    bool NeedsPurchase(const Guid& charGuid) const;
    // The price in coins; a negative catalogue price reads as 0 (it must never pay out).
    static int PriceOf(const CharAssetInfo& info);

    // What a stored choice stands for: itself when it names an available
    // character, else the first available one in sort order; nullopt when
    // no character is available.
    std::optional<Guid> ResolveChoice(const std::optional<Guid>& stored) const;

private:
    const AssetLoader& mCatalogue;
    const UnlockList& mUnlocks;
};

} // namespace Frostrun
