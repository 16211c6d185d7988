// A position on the course: a sequence number and how many of its planes are
// still to be dealt. The sequence tracker keeps them; track pieces and the
// run's saved checkpoint hold copies.
#pragma once

#include <cstdint>

namespace Frostrun {

struct TrackSequenceInfo {
    static constexpr std::int32_t INVALID_SEQUENCE_INDEX = -1;

    TrackSequenceInfo() = default;
    TrackSequenceInfo(std::int32_t sequenceIndex, std::int32_t parts) : mSequenceIndex(sequenceIndex), numParts(parts) {}
    TrackSequenceInfo(const TrackSequenceInfo&) = default;
    TrackSequenceInfo& operator=(const TrackSequenceInfo&) = default;
    bool operator==(const TrackSequenceInfo&) const = default;

    std::int32_t mSequenceIndex = INVALID_SEQUENCE_INDEX; // the sequence number
    std::int32_t numParts = 0; // planes still to deal (the full count in the tracker's list)
};

} // namespace Frostrun
