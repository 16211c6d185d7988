// The mixer's groups every voice is routed through, and their names as written
// in scene data. Used by AudioMixer, AudioDevice, the backends and AudioVoice.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

// Every group but Master feeds Master; a voice routed to Master skips the rest.
enum class AudioGroup : std::uint8_t { Master, SFX, Music, SnowLoop };

inline constexpr int AUDIO_GROUP_COUNT = 4;

// "Master", "SFX", "Music", "SnowLoop".
const char* AudioGroupName(AudioGroup group);

// Exact, case-sensitive match of the names above; nullopt for anything else.
std::optional<AudioGroup> FindAudioGroup(std::string_view name);

} // namespace Engine
