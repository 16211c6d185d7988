// The spins of one jump packed into 4-bit groups (oldest highest, newest in the
// lowest bits). The rider keeps one per jump; the trick list is keyed by its value.
#pragma once

#include <cstdint>
#include <vector>

#include "rider/TrickDirection.h"

namespace Frostrun {

class TrickSequence {
public:
    static constexpr int MAXSPINS = 8;
    static constexpr int BITSHIFT = 4;
    static constexpr int MAXSPINS_ALLOWED = 4;
    static constexpr std::uint32_t MAXSPINS_ALLOWED_MASK = 0xFFFF; // the last four spins

    // Ignored unless dir is LEFT..NONE and fewer than MAXSPINS spins are held.
    void AddToSequence(TrickDirection dir);
    void Clear();
    void CopySequence(const TrickSequence& other);
    void SetSequence(std::uint32_t value, int count);

    std::uint32_t FlagValue() const { return mTrickSequence; }
    void SetFlagValue(std::uint32_t value) { mTrickSequence = value; }
    int Count() const { return mSpinCounter; }

    // Direction of the lowest set bit among 1, 2, 4, 8; NONE when none is set.
    static TrickDirection GetTrickDirection(std::uint32_t flag);
    // Count directions, newest spin first.
    std::vector<TrickDirection> GetSequenceAsDirections() const;

private:
    std::uint32_t mTrickSequence = 0; // one flag per 4-bit group
    int mSpinCounter = 0;             // spins held, 0..MAXSPINS
};

} // namespace Frostrun
