// The checkable name of a voice playing on the AudioDevice: slot index plus
// generation, so a handle kept after its sound ended reports invalid instead of
// reaching whatever plays in that slot now. Held by AudioVoice and game code.
#pragma once

#include <cstdint>

namespace Engine {

struct VoiceHandle {
    std::uint16_t index1 = 0;      // slot index + 1; 0 means null
    std::uint16_t generation = 0;  // the slot's generation when the voice started; never 0 in a live handle

    bool IsNull() const { return index1 == 0; }
    friend bool operator==(const VoiceHandle&, const VoiceHandle&) = default;
};

} // namespace Engine
