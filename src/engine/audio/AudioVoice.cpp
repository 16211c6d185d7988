/*
 * Turns one source's settings into calls on an audio device and remembers the handle of the sound
 * it started last. The device is looked up at each call, so a voice built without one follows
 * whichever is current. A started sound belongs to one voice: moving hands the handle over, and
 * destruction stops the sound.
 */
#include "engine/audio/AudioVoice.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace Engine {

AudioVoice::AudioVoice(AudioDevice* device) : mDevice(device) {}

AudioVoice::~AudioVoice() { Stop(); }

AudioVoice::AudioVoice(AudioVoice&& other) noexcept
    : mDevice(other.mDevice),
      mClip(std::move(other.mClip)),
      mHandle(std::exchange(other.mHandle, VoiceHandle{})),
      mGroup(other.mGroup),
      mVolume(other.mVolume),
      mPitch(other.mPitch),
      mbLoop(other.mbLoop) {}

AudioVoice& AudioVoice::operator=(AudioVoice&& other) noexcept {
    if (this == &other) return *this;
    // The old sound must stop while mDevice and mHandle still belong together; both are
    // overwritten next.
    Stop();
    mDevice = other.mDevice;
    mClip = std::move(other.mClip);
    mHandle = std::exchange(other.mHandle, VoiceHandle{});
    mGroup = other.mGroup;
    mVolume = other.mVolume;
    mPitch = other.mPitch;
    mbLoop = other.mbLoop;
    return *this;
}

void AudioVoice::SetVolume(float volume) {
    mVolume = volume;
    if (AudioDevice* device = Device()) device->SetVolume(mHandle, volume);
}

void AudioVoice::Play() {
    AudioDevice* device = Device();
    if (!device) {
        Log::Warning("AudioVoice: no audio device");
        return;
    }
    // The old handle is about to be overwritten, after which this voice could no longer stop that
    // sound.
    device->Stop(mHandle);
    mHandle = device->StartVoice(mClip, mGroup, mVolume, mbLoop, mPitch);
}

void AudioVoice::Stop() {
    if (mHandle.IsNull()) return;
    if (AudioDevice* device = Device()) device->Stop(mHandle);
    mHandle = {};
}

bool AudioVoice::IsPlaying() const {
    AudioDevice* device = Device();
    return device && device->IsPlaying(mHandle);
}

AudioDevice* AudioVoice::Device() const { return mDevice ? mDevice : AudioDevice::Current(); }

} // namespace Engine
