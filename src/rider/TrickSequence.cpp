/*
 * Packs a jump's spins into one integer, four bits each, so that the value can serve as a lookup
 * key. Adding shifts earlier spins up, and reading walks from the lowest group back in time.
 */
#include "rider/TrickSequence.h"

namespace Frostrun {

void TrickSequence::AddToSequence(TrickDirection dir) {
    int d = static_cast<int>(dir);
    if (d < static_cast<int>(TrickDirection::LEFT) || d > static_cast<int>(TrickDirection::NONE)) return;
    // Eight groups of four bits fill the 32-bit value; another shift would push the oldest spin
    // out.
    if (mSpinCounter >= MAXSPINS) return;
    // LEFT then UP gives 0x1, then 0x14.
    mTrickSequence = (mTrickSequence << BITSHIFT) | (1u << d);
    ++mSpinCounter;
}

void TrickSequence::Clear() {
    mTrickSequence = 0;
    mSpinCounter = 0;
}

void TrickSequence::CopySequence(const TrickSequence& other) {
    mTrickSequence = other.mTrickSequence;
    mSpinCounter = other.mSpinCounter;
}

void TrickSequence::SetSequence(std::uint32_t value, int count) {
    mTrickSequence = value;
    mSpinCounter = count;
}

TrickDirection TrickSequence::GetTrickDirection(std::uint32_t flag) {
    for (int d = 0; d < 4; ++d)
        if (flag & (1u << d)) return static_cast<TrickDirection>(d);
    return TrickDirection::NONE;
}

std::vector<TrickDirection> TrickSequence::GetSequenceAsDirections() const {
    std::vector<TrickDirection> directions;
    directions.reserve(static_cast<size_t>(mSpinCounter > 0 ? mSpinCounter : 0));
    for (int i = 0; i < mSpinCounter; ++i)
        directions.push_back(GetTrickDirection((mTrickSequence >> (BITSHIFT * i)) & 0xFu));
    return directions;
}

} // namespace Frostrun
