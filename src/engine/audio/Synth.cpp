/*
 * Finishes a generated buffer: FadeTail eases its end to zero in place, and ToClip scales it and
 * packs it into a 16-bit clip.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/AudioClip.h"

namespace Engine::Synth {

void FadeTail(Buffer& b, double seconds, int rate) {
    if (b.empty()) return;
    const int n = std::min<int>(Samples(seconds, rate), static_cast<int>(b.size()));
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n; // 0 at the fade's start
        b[b.size() - n + i] *= static_cast<float>(0.5 + 0.5 * std::cos(x * TWO_PI * 0.5));
    }
    // With n = 4 the gains are 1, 0.85, 0.5 and 0.15, so zero has to be set outright.
    b.back() = 0.0f;
}

std::shared_ptr<const AudioClip> ToClip(const char* name, int rate, const Buffer& b, float peak) {
    float maxAbs = 0.0f;
    for (float s : b) maxAbs = std::max(maxAbs, std::fabs(s));
    // A loudest sample of 2 and a peak of 0.5 give 0.25; silence must not divide by zero.
    const float scale = maxAbs > 0.0f ? peak / maxAbs : 0.0f;
    std::vector<std::int16_t> pcm(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(b[i] * scale * 32767.0f));
    }
    return AudioClip::FromInt16(name, rate, 1, std::move(pcm));
}

} // namespace Engine::Synth
