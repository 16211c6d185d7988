// One playable sound source: clip, group, volume, pitch and loop settings and
// the voice it is sounding now. Audio source components wrap one; playing again
// cuts off the sound still playing, as a single source would.
#pragma once

#include <memory>

#include "engine/audio/AudioGroup.h"
#include "engine/audio/VoiceHandle.h"

namespace Engine {

class AudioClip;
class AudioDevice;

class AudioVoice {
public:
    // Null device means AudioDevice::Current() at each call; a given device must outlive the voice.
    explicit AudioVoice(AudioDevice* device = nullptr);
    ~AudioVoice();  // stops its sound
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;
    AudioVoice(AudioVoice&& other) noexcept;
    AudioVoice& operator=(AudioVoice&& other) noexcept;

    // ---- Settings. Volume reaches a playing sound at once; clip, group,
    // pitch and loop take effect at the next Play.
    void SetClip(std::shared_ptr<const AudioClip> clip) { mClip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return mClip; }
    void SetGroup(AudioGroup group) { mGroup = group; }
    AudioGroup Group() const { return mGroup; }
    void SetVolume(float volume);  // linear
    float Volume() const { return mVolume; }
    void SetPitch(float pitch) { mPitch = pitch; }
    float Pitch() const { return mPitch; }
    void SetLoop(bool bLoop) { mbLoop = bLoop; }
    bool IsLoop() const { return mbLoop; }

    // ---- Playing. Without a clip or a device Play logs a warning and stays silent.
    void Play();
    void Stop();
    bool IsPlaying() const;
    VoiceHandle Handle() const { return mHandle; }

private:
    AudioDevice* Device() const;

    AudioDevice* mDevice;                    // null means AudioDevice::Current()
    std::shared_ptr<const AudioClip> mClip;  // null means nothing to play
    VoiceHandle mHandle;                     // null when nothing was started
    AudioGroup mGroup = AudioGroup::SFX;
    float mVolume = 1.0f;  // linear
    float mPitch = 1.0f;   // playback rate
    bool mbLoop = false;
};

} // namespace Engine
