/*
 * Maps mixer groups to their names and back through one table indexed by the enum value, so the
 * table must keep the enum's order.
 */
#include "engine/audio/AudioGroup.h"

namespace Engine {

namespace {
constexpr const char* GROUP_NAMES[AUDIO_GROUP_COUNT] = {"Master", "SFX", "Music", "SnowLoop"};
}

const char* AudioGroupName(AudioGroup group) {
    const int index = static_cast<int>(group);
    return index >= 0 && index < AUDIO_GROUP_COUNT ? GROUP_NAMES[index] : "?";
}

std::optional<AudioGroup> FindAudioGroup(std::string_view name) {
    for (int i = 0; i < AUDIO_GROUP_COUNT; ++i) {
        if (name == GROUP_NAMES[i]) return static_cast<AudioGroup>(i);
    }
    return std::nullopt;
}

} // namespace Engine
