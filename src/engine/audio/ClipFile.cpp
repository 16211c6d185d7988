/*
 * Turns a sound file into an AudioClip of 16-bit samples. Load checks that the file exists and is
 * not too large, then picks the decoder by the file name's ending, not by its contents. Each
 * decoder copies the library's buffer into a vector, frees that buffer and moves the vector into
 * the clip.
 */
#include "engine/audio/ClipFile.h"

#include <SDL.h>
#include <stb/stb_vorbis.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// Only text is lowered, so suffix must be given in lower case: "WIND.OGG" ends with ".ogg", but a
// suffix of ".OGG" would match nothing.
bool EndsWith(const std::string& text, const char* suffix) {
    std::string s(suffix);
    if (text.size() < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - s.size() + i])) != s[i]) return false;
    return true;
}

std::shared_ptr<const AudioClip> LoadWav(const std::string& path, const std::string& name) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Warning("Sound file could not be read: " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    // Bring any WAV sample format to signed 16-bit at its own rate and channels.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels, spec.freq) < 0) {
        Log::Warning("Sound file has a sample format we cannot convert: " + path);
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes with a len_mult of 4 take 4000.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning("Sound file could not be converted: " + path);
        return nullptr;
    }
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(length);
    // The division drops an odd trailing byte: 4001 bytes give 2000 samples, and the copy below
    // then takes 4000 bytes.
    std::vector<std::int16_t> samples(bytes / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return AudioClip::FromInt16(name, spec.freq, spec.channels, std::move(samples));
}

std::shared_ptr<const AudioClip> LoadOgg(const std::string& path, const std::string& name) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &output);
    if (frames <= 0 || !output || channels <= 0 || rate <= 0) {
        // The output may still be null here, which free accepts, so one branch serves every
        // failure.
        std::free(output);
        Log::Warning("Sound file is not Ogg Vorbis we can decode: " + path);
        return nullptr;
    }
    // The decoder counts frames per channel, so 44100 stereo frames are 88200 interleaved samples.
    std::vector<std::int16_t> samples(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(output);
    return AudioClip::FromInt16(name, rate, channels, std::move(samples));
}

} // namespace

std::shared_ptr<const AudioClip> ClipFile::Load(const std::string& path, const std::string& clipName) {
    // With an error code the size query reports a missing file here instead of throwing.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        Log::Warning("Sound file not found: " + path);
        return nullptr;
    }
    if (size > MAX_FILE_BYTES) {
        Log::Warning("Sound file is too large: " + path);
        return nullptr;
    }
    if (EndsWith(path, ".wav")) return LoadWav(path, clipName);
    if (EndsWith(path, ".ogg")) return LoadOgg(path, clipName);
    Log::Warning("Sound file is neither WAV nor Ogg: " + path);
    return nullptr;
}

} // namespace Engine
