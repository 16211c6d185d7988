// The countdown before a course starts or a run continues: number images shown
// one after another, each popping in at the same place, on real time so it
// also plays while the game is paused. The run starts it through RunHud; the
// application controller resets it when a run is left.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "toolbox/CallBack.h"
#include "ui/ScreenReferences.h"

namespace Engine { class AudioSource; }

namespace Frostrun {

class uiWidgetCountdown : public Engine::Component {
public:
    using CountdownFinishCallback = std::function<void()>;

    static constexpr float FADE_SECONDS = 0.2f;
    static constexpr float POP_SECONDS = 0.7f;
    static constexpr float POP_START_SCALE = 0.05f;

    // Fields: "countdownImages" (array of relative paths), "SFXCountdown", "SFXTick", "SFXGo"
    // (relative paths: the first number's sound, each later number's, the last one's).
    uiWidgetCountdown();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // Forgets the callback, stops every image, shows only the first one.
    void Reset();
    // Counts down; callback runs once, after OnCountdownComplete, when the last image ends.
    void StartCountdown(CountdownFinishCallback callback);
    bool IsCounting() const { return mbCounting; }

    std::vector<Engine::GameObject*> countdownImages;
    CountdownFinishCallback mCallback;        // empty when none
    Tinmoth::Toolbox::CallBack OnCountdownComplete;
    Engine::AudioSource* SFXCountdown = nullptr; // null: silent
    Engine::AudioSource* SFXTick = nullptr;      // null: the later numbers are silent
    Engine::AudioSource* SFXGo = nullptr;        // null: the last number ticks like the others
    Engine::Vec2 endPos;                         // where every number shows (the first image's place)
    int currentIndex = 0;
    Engine::GameObject* currentNumImage = nullptr;

private:
    // Schedules the pop of the image at index: it shows when the ones before it have popped.
    void AnimateImage(Engine::GameObject& image, int index);
    void ImageShown(Engine::GameObject& image, int index);
    void ImageDone(Engine::GameObject& image);

    ScreenReferences mRefs;
    std::vector<float> mRestScale;  // per image: its uniform scale in the template
    bool mbCounting = false;
};

} // namespace Frostrun
