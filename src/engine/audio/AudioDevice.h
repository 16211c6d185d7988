// The sound service: owns the backend, the mixer and a fixed pool of voices, and applies the mixer's gains
// each frame. The application owns one (std::unique_ptr) and sets Current(); sound components find it there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceHandle.h"

namespace Engine {

class AudioClip;
class HeadlessAudioBackend;

class AudioDevice {
public:
    // Voices that can sound at once. When all are busy a new sound takes the
    // slot of the oldest one-shot; when every slot holds a loop, the new sound
    // is dropped with a warning.
    static constexpr int MAX_VOICES = 32;

    // ---- Process-wide device. Null until the owner sets it; the owner
    // must reset it (or destroy the device, which clears it) before the device dies.
    static AudioDevice* Current();
    static void SetCurrent(AudioDevice* device);

    // Null backend means headless.
    explicit AudioDevice(std::unique_ptr<AudioBackend> backend);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // ---- Life cycle. A backend that fails to start is replaced by a headless
    // one (logged), so the game runs on in silence; Init returns false then.
    bool Init();
    void Shutdown();
    // Once per frame with unscaled seconds: mixer transitions, the backend's
    // clock, then finished voices give their slots back and the rest get the
    // mixer's gains.
    void Update(float unscaledDeltaSeconds);

    // ---- Playing. A null clip gives a null handle and a warning.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, AudioGroup group, float volume = 1.0f);
    VoiceHandle StartVoice(const std::shared_ptr<const AudioClip>& clip, AudioGroup group, float volume,
                           bool bLoop, float pitch = 1.0f);
    // Null or stale handles are ignored, false from the queries.
    void Stop(VoiceHandle handle);
    void StopAll();
    bool IsPlaying(VoiceHandle handle) const;
    bool SetVolume(VoiceHandle handle, float volume);  // linear, clamped to >= 0
    // The backend's id for a live voice, 0 otherwise (tests look the voice up
    // in the headless backend with it).
    BackendVoiceId BackendId(VoiceHandle handle) const;

    // ---- Parts
    AudioMixer& Mixer() { return mMixer; }
    const AudioMixer& Mixer() const { return mMixer; }
    AudioBackend& Backend() { return *mBackend; }
    // Null unless the backend is the headless one.
    HeadlessAudioBackend* Headless() { return mHeadless; }

private:
    struct Slot {
        std::shared_ptr<const AudioClip> clip;  // null means the slot is free
        BackendVoiceId backendId = 0;
        AudioGroup group = AudioGroup::SFX;
        float volume = 1.0f;       // linear, the voice's own
        float appliedGain = 0.0f;  // linear, last gain handed to the backend
        bool bLoop = false;
        std::uint16_t generation = 1;
        std::uint64_t startOrder = 0;  // larger is newer; picks the oldest one-shot to replace
    };

    Slot* Resolve(VoiceHandle handle);
    const Slot* Resolve(VoiceHandle handle) const;
    int TakeSlot();
    void Release(Slot& slot);

    std::unique_ptr<AudioBackend> mBackend;  // never null
    HeadlessAudioBackend* mHeadless = nullptr;  // mBackend when it is headless, else null
    AudioMixer mMixer;
    std::array<Slot, MAX_VOICES> mSlots;
    std::uint64_t mStartCount = 0;
    bool mbInitialised = false;
};

} // namespace Engine
