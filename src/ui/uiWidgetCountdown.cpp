/*
 * Pops number images one after another on unscaled time and then reports the end. StartCountdown
 * resets everything, stores the callback and schedules one tween per image, each delayed by its
 * index. A tween's start leads to ImageShown and its end to ImageDone; the last image's end raises
 * the event and then runs the callback. Awake has to come first, because Reset and AnimateImage
 * read the scales it records.
 */
#include "ui/uiWidgetCountdown.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"
#include "ui/PanelMotion.h"

namespace Frostrun {

uiWidgetCountdown::uiWidgetCountdown() {
    mRefs.DeclareObjectArray("countdownImages", countdownImages);
    mRefs.Declare("SFXCountdown", SFXCountdown);
    mRefs.Declare("SFXTick", SFXTick);
    mRefs.Declare("SFXGo", SFXGo);
}

void uiWidgetCountdown::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiWidgetCountdown::Awake() {
    mRefs.Resolve(*this);
    for (Engine::GameObject* image : countdownImages) {
        // Only x is kept, so images need a uniform scale. Entries match countdownImages by index,
        // so that list must not grow afterwards.
        mRestScale.push_back(image->GetTransform().LocalScale().x);
    }
    if (!countdownImages.empty())
        if (auto* rect = countdownImages.front()->GetComponent<Engine::RectTransform>()) endPos = rect->AnchoredPosition();
}

void uiWidgetCountdown::Reset() {
    for (std::size_t i = 0; i < countdownImages.size(); ++i) {
        Engine::GameObject* image = countdownImages[i];
        // The pop and the fade are separate tweens. Both are stopped before scale and colour are
        // restored, or a later step would overwrite the restored values.
        PanelMotion::Stop(*image);
        if (Engine::UiGraphic* graphic = image->GetComponent<Engine::UiGraphic>()) {
            if (Engine::TweenRunner* runner = Engine::TweenRunner::Current()) runner->KillTarget(graphic, false);
            graphic->SetColor(Engine::Color::White());
        }
        const float s = mRestScale[i];
        image->GetTransform().SetLocalScale({s, s, s});
        image->SetActive(false);
    }
    if (!countdownImages.empty()) {
        // Read again on every reset, so the numbers follow the first image if it has been moved
        // since Awake.
        if (auto* rect = countdownImages.front()->GetComponent<Engine::RectTransform>()) endPos = rect->AnchoredPosition();
        countdownImages.front()->SetActive(true);
    }
    // A pending callback is dropped without being called.
    mCallback = nullptr;
    mbCounting = false;
    currentNumImage = nullptr;
}

void uiWidgetCountdown::StartCountdown(CountdownFinishCallback callback) {
    Reset();
    mCallback = std::move(callback);
    currentIndex = 0;
    if (SFXCountdown) SFXCountdown->Play();
    // With no images the event and the callback both run inside this call, and IsCounting never
    // becomes true.
    if (countdownImages.empty()) {
        OnCountdownComplete.Invoke();
        CountdownFinishCallback done = std::exchange(mCallback, nullptr);
        if (done) done();
        return;
    }
    mbCounting = true;
    // Each number is scheduled from the start, one pop after another: the time a
    // frame runs past one number's end counts towards the next, so the countdown
    // lasts the same at any frame rate.
    for (std::size_t i = 0; i < countdownImages.size(); ++i) AnimateImage(*countdownImages[i], static_cast<int>(i));
}

void uiWidgetCountdown::AnimateImage(Engine::GameObject& image, int index) {
    const std::size_t i = static_cast<std::size_t>(index);
    Engine::TweenSettings pop;
    pop.duration = POP_SECONDS;
    // Delays are 0, 0.7 and 1.4 seconds for the first three images, so a countdown of three ends
    // after 2.1 seconds.
    pop.delay = POP_SECONDS * static_cast<float>(index);
    pop.ease = Engine::Ease::OutBounce;
    pop.bUnscaledTime = true;
    // Two words, kept inside std::function: a continue's countdown starts without allocating.
    pop.onStart = [this, index] { ImageShown(*countdownImages[static_cast<std::size_t>(index)], index); };
    pop.onComplete = [this, &image] { ImageDone(image); };
    const float rest = mRestScale[i];
    if (index == 0) {
        // The first number appears in this call instead of waiting for its tween to start. The
        // tween's onStart then calls ImageShown again, which returns early.
        ImageShown(image, 0);
        PanelMotion::Scale(image, POP_START_SCALE, rest, std::move(pop), nullptr);
        return;
    }
    // The later numbers keep their rest scale until their turn.
    PanelMotion::Scale(image, POP_START_SCALE, rest, std::move(pop), nullptr);
    image.GetTransform().SetLocalScale({rest, rest, rest});
}

void uiWidgetCountdown::ImageShown(Engine::GameObject& image, int index) {
    // Stops the first image's second call from restarting its fade.
    if (currentNumImage == &image) return;
    currentIndex = index;
    currentNumImage = &image;
    image.SetActive(true);
    image.GetTransform().SetLocalScale({POP_START_SCALE, POP_START_SCALE, POP_START_SCALE});
    if (auto* rect = image.GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(endPos);
    if (index > 0) {
        // With four images, indices 1 and 2 tick and index 3 plays SFXGo. Index 0 plays nothing
        // here, since StartCountdown has already played SFXCountdown.
        const bool bLast = index + 1 == static_cast<int>(countdownImages.size());
        if (Engine::AudioSource* sound = bLast && SFXGo ? SFXGo : SFXTick) sound->Play();
    }
    Engine::UiGraphic* graphic = image.GetComponent<Engine::UiGraphic>();
    Engine::TweenRunner* runner = Engine::TweenRunner::Current();
    if (!graphic || !runner) return;
    Engine::TweenSettings fade;
    fade.duration = FADE_SECONDS;
    fade.bUnscaledTime = true;
    // The same graphic that Reset passes to KillTarget, which is how an unfinished fade is found.
    fade.key = graphic;
    fade.guard = image.Id();
    graphic->SetAlpha(0.0f);
    runner->Value(0.0f, 1.0f, [graphic](float a) { graphic->SetAlpha(a); }, std::move(fade));
}

void uiWidgetCountdown::ImageDone(Engine::GameObject& image) {
    image.SetActive(false);
    // Earlier images only hide themselves; the last one in the list ends the countdown.
    if (&image != countdownImages.back()) return;
    currentIndex = static_cast<int>(countdownImages.size());
    // Cleared before the event and the callback, so both see the countdown as finished.
    mbCounting = false;
    currentNumImage = nullptr;
    OnCountdownComplete.Invoke();
    // Taken first: the callback may start the next countdown.
    CountdownFinishCallback done = std::exchange(mCallback, nullptr);
    if (done) done();
}

} // namespace Frostrun
