// A scene component that plays one clip at a time through the audio device:
// the game's sounds and music tracks are audio sources on scene objects.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioClip;

class AudioSource : public Component {
public:
    using ClipPtr = std::shared_ptr<const AudioClip>;

    // Fields: "clip" (a clip reference, see LoadClip), "group" (mixer group,
    // default "SFX"), "volume" (0..1), "loop", "playOnAwake".
    void ReadFields(const Json& fields) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();   // restarts the clip from its beginning
    void Stop();
    bool IsPlaying() const;

    void SetClip(ClipPtr clip) { mClip = std::move(clip); }
    const ClipPtr& Clip() const { return mClip; }
    void SetLoop(bool bLoop) { mbLoop = bLoop; }
    bool Loop() const { return mbLoop; }
    void SetVolume(float volume);
    float Volume() const { return mVolume; }
    void SetGroup(std::string group) { mGroup = std::move(group); }
    const std::string& Group() const { return mGroup; }

    // "synth:NAME" makes one of our generated sounds; other references are
    // sound files under the asset folder (loaded once and shared). Null and a
    // logged warning when it cannot be made.
    static ClipPtr LoadClip(std::string_view reference);

private:
    ClipPtr mClip; // null: Play does nothing
    std::string mGroup = "SFX";
    float mVolume = 1.0f;
    bool mbLoop = false;
    bool mbPlayOnAwake = false;
    VoiceHandle mVoice; // the voice now or last playing; null before the first Play
};

} // namespace Engine
