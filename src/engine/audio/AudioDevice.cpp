/*
 * Runs a fixed pool of voice slots on top of a replaceable backend. Starting a sound takes a slot,
 * asks the backend for a voice and returns a handle made of slot position and generation; later
 * calls go through Resolve, which turns stale handles away. Update advances the mixer and the
 * backend, frees slots whose voice has ended and passes on changed gains. A slot is in use exactly
 * while its clip pointer is set, and Release is where it is cleared.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
AudioDevice* sCurrent = nullptr;

float ClampVolume(float volume) { return std::max(0.0f, volume); }  // NaN becomes 0 too
} // namespace

AudioDevice* AudioDevice::Current() { return sCurrent; }
void AudioDevice::SetCurrent(AudioDevice* device) { sCurrent = device; }

AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend) : mBackend(std::move(backend)) {
    if (!mBackend) mBackend = std::make_unique<HeadlessAudioBackend>();
    mHeadless = dynamic_cast<HeadlessAudioBackend*>(mBackend.get());
}

AudioDevice::~AudioDevice() {
    if (mbInitialised) Shutdown();
    // Another device may have become current in the meantime; that one is left in place.
    if (sCurrent == this) sCurrent = nullptr;
}

bool AudioDevice::Init() {
    if (mbInitialised) return true;
    // Set before the backend opens, so the silent fallback counts as initialised too and Shutdown
    // will close it.
    mbInitialised = true;
    if (mBackend->Init()) return true;
    // A desktop without sound is normal (servers, CI): the game goes on silently.
    Log::Warning("AudioDevice: sound device did not open, playing silently");
    auto headless = std::make_unique<HeadlessAudioBackend>();
    // mHeadless has to follow the swap, because assigning mBackend destroys the backend that
    // failed to open.
    mHeadless = headless.get();
    mBackend = std::move(headless);
    mBackend->Init();
    return false;
}

void AudioDevice::Shutdown() {
    if (!mbInitialised) return;
    // Voices are released while the backend is still running, since Release calls into it.
    StopAll();
    mBackend->Shutdown();
    mbInitialised = false;
}

void AudioDevice::Update(float unscaledDeltaSeconds) {
    // The mixer moves first so the gains sent below belong to this frame, and the backend second
    // so voices that end in this step are noticed right away.
    mMixer.Update(unscaledDeltaSeconds);
    mBackend->Update(unscaledDeltaSeconds);
    for (Slot& slot : mSlots) {
        if (!slot.clip) continue;
        if (!mBackend->IsVoicePlaying(slot.backendId)) {
            Release(slot);
            continue;
        }
        const float gain = mMixer.GroupGain(slot.group) * slot.volume;
        // The backend is called only when the gain differs from the last one sent, so steady
        // voices cost no call.
        if (gain != slot.appliedGain) {
            mBackend->SetVoiceGain(slot.backendId, gain);
            slot.appliedGain = gain;
        }
    }
}

void AudioDevice::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, AudioGroup group, float volume) {
    // The handle is dropped, so the sound cannot be stopped or changed on its own; it ends by
    // itself, through StopAll, or when a newer sound takes its slot.
    StartVoice(clip, group, volume, false);
}

VoiceHandle AudioDevice::StartVoice(const std::shared_ptr<const AudioClip>& clip, AudioGroup group, float volume,
                                    bool bLoop, float pitch) {
    if (!clip) {
        Log::Warning("AudioDevice: no clip to play");
        return {};
    }
    const int index = TakeSlot();
    if (index < 0) {
        Log::Warning("AudioDevice: every voice holds a loop, sound dropped: " + clip->Name());
        return {};
    }
    Slot& slot = mSlots[static_cast<std::size_t>(index)];
    const float gain = mMixer.GroupGain(group) * ClampVolume(volume);
    const BackendVoiceId id = mBackend->StartVoice(*clip, VoiceParams{gain, pitch, bLoop, group});
    if (id == 0) {
        Log::Warning("AudioDevice: backend could not start " + clip->Name());
        return {};
    }
    // The slot is filled only after the backend has accepted the voice; on failure it stays free
    // because its clip is still null.
    slot.clip = clip;
    slot.backendId = id;
    slot.group = group;
    slot.volume = ClampVolume(volume);
    slot.appliedGain = gain;
    slot.bLoop = bLoop;
    slot.startOrder = ++mStartCount;
    // Positions are stored from 1 so that 0 can mean no voice. Slot 4 in generation 1 gives {5,
    // 1}; once released, the slot is in generation 2 and that handle no longer resolves.
    return VoiceHandle{static_cast<std::uint16_t>(index + 1), slot.generation};
}

void AudioDevice::Stop(VoiceHandle handle) {
    if (Slot* slot = Resolve(handle)) Release(*slot);
}

void AudioDevice::StopAll() {
    for (Slot& slot : mSlots) {
        if (slot.clip) Release(slot);
    }
}

bool AudioDevice::IsPlaying(VoiceHandle handle) const {
    const Slot* slot = Resolve(handle);
    // Asks the backend as well, because a voice that has ended keeps its slot until the next
    // Update or TakeSlot.
    return slot && mBackend->IsVoicePlaying(slot->backendId);
}

bool AudioDevice::SetVolume(VoiceHandle handle, float volume) {
    Slot* slot = Resolve(handle);
    if (!slot) return false;
    slot->volume = ClampVolume(volume);
    // Applied now rather than next Update so a fade written this frame is heard this frame.
    const float gain = mMixer.GroupGain(slot->group) * slot->volume;
    if (gain != slot->appliedGain) {
        mBackend->SetVoiceGain(slot->backendId, gain);
        slot->appliedGain = gain;
    }
    return true;
}

BackendVoiceId AudioDevice::BackendId(VoiceHandle handle) const {
    const Slot* slot = Resolve(handle);
    return slot ? slot->backendId : 0;
}

AudioDevice::Slot* AudioDevice::Resolve(VoiceHandle handle) {
    // Casting const away is legal here because this overload is only reached on a non-const
    // device.
    return const_cast<Slot*>(static_cast<const AudioDevice*>(this)->Resolve(handle));
}

const AudioDevice::Slot* AudioDevice::Resolve(VoiceHandle handle) const {
    if (handle.IsNull() || handle.index1 > MAX_VOICES) return nullptr;
    const Slot& slot = mSlots[handle.index1 - 1u];
    if (!slot.clip || slot.generation != handle.generation) return nullptr;
    return &slot;
}

// Returns the first slot that is free or whose voice has ended. Failing that, it stops the
// one-shot with the smallest startOrder and returns its slot. Loops are never taken, so the result
// is -1 when all slots hold playing loops.
int AudioDevice::TakeSlot() {
    int oldestOneShot = -1;
    for (int i = 0; i < MAX_VOICES; ++i) {
        Slot& slot = mSlots[static_cast<std::size_t>(i)];
        if (!slot.clip) return i;
        // A voice that ended since the last Update frees its slot now.
        if (!mBackend->IsVoicePlaying(slot.backendId)) {
            Release(slot);
            return i;
        }
        if (!slot.bLoop && (oldestOneShot < 0 || slot.startOrder < mSlots[oldestOneShot].startOrder)) {
            oldestOneShot = i;
        }
    }
    if (oldestOneShot >= 0) Release(mSlots[static_cast<std::size_t>(oldestOneShot)]);
    return oldestOneShot;
}

// Clearing the clip frees the slot and drops the device's share of it; raising the generation
// invalidates every handle given out for the old voice.
void AudioDevice::Release(Slot& slot) {
    if (mBackend->IsVoicePlaying(slot.backendId)) mBackend->StopVoice(slot.backendId);
    slot.clip.reset();
    slot.backendId = 0;
    // Skips 0 so a live handle never looks null-generation.
    if (++slot.generation == 0) slot.generation = 1;
}

} // namespace Engine
