// A scene component that plays one clip at a time through the audio device:
// the game's sounds and music tracks are audio sources on scene objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioClip;

class AudioSource : public Component {
public:
    using ClipPtr = std::shared_ptr<const AudioClip>;

    // Fields: "clip" (a clip reference, see LoadClip), "group" ("SFX", "Music",
    // "SnowLoop"; default "SFX"), "volume" (linear 0..1), "pitch", "loop", "playOnAwake".
    void ReadFields(const Json& fields) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play(); // restarts the clip; a sound still playing is cut off
    void Stop() { mVoice.Stop(); }
    bool IsPlaying() const { return mVoice.IsPlaying(); }

    AudioVoice& Voice() { return mVoice; }
    const AudioVoice& Voice() const { return mVoice; }
    void SetClip(ClipPtr clip) {
        mClipReference.clear();
        mVoice.SetClip(std::move(clip));
    }
    const ClipPtr& Clip() const { return mVoice.Clip(); }
    void SetLoop(bool bLoop) { mVoice.SetLoop(bLoop); }

    // "synth:NAME" makes the sound registered with ClipSynth; any other reference is a
    // WAV or Ogg file under the asset folder ("sounds/wind.ogg"). Made once,
    // then shared. Null and a warning when it names nothing we can make.
    static ClipPtr LoadClip(std::string_view reference);
    // Starts making a "synth:" clip on a worker thread before anything plays it
    // (LoadClip waits for it if it is not done). Sources do this for their own
    // clip as they are read; other references are left to LoadClip.
    static void MakeClipAhead(std::string_view reference);

private:
    AudioVoice mVoice; // plays through AudioDevice::Current()
    std::string mClipReference; // the template's clip, not made yet; empty once made
    bool mbPlayOnAwake = false;
};

} // namespace Engine
