// Sound files as clips: WAV (through SDL) and Ogg Vorbis (through stb_vorbis),
// decoded once into 16-bit PCM at the file's own rate and channel count.
#pragma once

#include <memory>
#include <string>

namespace Engine {

class AudioClip;

class ClipFile {
public:
    static constexpr size_t MAX_FILE_BYTES = 32u << 20; // a longer sound is refused

    // path: a file on disk. Null, with a warning naming the file and why, when
    // it is missing, too large, or not a WAV/Ogg file we can decode.
    static std::shared_ptr<const AudioClip> Load(const std::string& path, const std::string& clipName);
};

} // namespace Engine
