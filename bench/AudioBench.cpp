/*
 * Measures making each synthesised clip and updating an audio device that has 16 voices playing.
 * The clip benchmarks are registered at start-up from the synthesiser's catalogue, so a sound
 * added there gets its own benchmark without a change here. The device runs on a headless backend
 * and needs no sound hardware.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/HeadlessAudioBackend.h"

// One benchmark per sound the game synthesises, named after it.
static void BM_ClipSynthMake(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        auto clip = Engine::ClipSynth::Make(name);
        benchmark::DoNotOptimize(clip);
    }
}

// Static initialisation runs this before main; the int exists only to have something to
// initialise. Register comes first because the loop covers just what is in the catalogue by then.
// The name pointers are used again when the benchmarks run, so the catalogue's strings must stay
// alive.
static const int sRegistered = [] {
    Frostrun::GameSounds::Register();
    for (const Engine::ClipSynth::Entry& e : Engine::ClipSynth::Catalogue()) {
        benchmark::RegisterBenchmark((std::string("BM_ClipSynthMake/") + e.name).c_str(), BM_ClipSynthMake, e.name)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

// A busy frame: 12 one-shots and 4 loops playing while a pause fade runs.
static void BM_AudioDeviceUpdate16Voices(benchmark::State& state) {
    Engine::AudioDevice device(std::make_unique<Engine::HeadlessAudioBackend>());
    device.Init();
    // Long one-shots so none ends during the run and the voice count stays 16.
    auto shot = Engine::AudioClip::FromInt16("shot", 44100, 1, std::vector<std::int16_t>(44100 * 600, 0));
    auto loop = Engine::AudioClip::FromInt16("loop", 22050, 1, std::vector<std::int16_t>(22050 * 4, 0));
    for (int i = 0; i < 12; ++i) device.StartVoice(shot, Engine::AudioGroup::SFX, 1.0f, false);
    for (int i = 0; i < 4; ++i) device.StartVoice(loop, Engine::AudioGroup::Music, 1.0f, true);
    bool bPaused = false;
    int frame = 0;
    for (auto _ : state) {
        // At 1/60000 s per update, 120 updates are only 2 ms, far less than the fade length of 1,
        // so each fade is turned round long before it could finish.
        if (++frame % 120 == 0) {
            bPaused = !bPaused;
            device.Mixer().TransitionToSnapshot(bPaused ? Engine::MixerSnapshot::Paused : Engine::MixerSnapshot::Unpaused,
                                                1.0f);
        }
        // With steps this small, the 600 s one-shots would need 36 million updates to reach their
        // end.
        device.Update(1.0f / 60000.0f);
    }
    state.counters["voices"] = device.Headless()->PlayingVoiceCount();
}
BENCHMARK(BM_AudioDeviceUpdate16Voices);
