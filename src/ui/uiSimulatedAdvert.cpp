/*
 * Mirrors the state of the simulated advert service on a panel. Update polls the service each
 * frame and calls Show when playing starts or ends; Show switches the panel and the back-key
 * listener together. Skipping goes the other way: clickSkip tells the service, and the panel goes
 * away once Update sees that nothing is playing.
 */
#include "ui/uiSimulatedAdvert.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "platform/SimulatedAdverts.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

using Platform::SimulatedAdverts;

uiSimulatedAdvert::uiSimulatedAdvert() {
    mRefs.DeclareObject("panel", panel);
    mRefs.Declare("label", label);
    mRefs.Declare("body", body);
    mRefs.Declare("countdownText", countdownText);
    mRefs.Declare("btnSkip", btnSkip);
    mRefs.Declare("picture", picture);
    SetTicks(Engine::Tick::Update);
}

void uiSimulatedAdvert::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiSimulatedAdvert::Awake() {
    mRefs.Resolve(*this);
    if (btnSkip) btnSkip->AddClickListener([this] { clickSkip(); });
    // Kept as the centre of the swing; adding to the current x each frame would make the picture
    // drift.
    if (picture) mPictureRestX = picture->AnchoredPosition().x;
    if (panel) panel->SetActive(false);
}

bool uiSimulatedAdvert::IsShown() const { return panel && panel->ActiveSelf(); }

void uiSimulatedAdvert::Update() {
    const SimulatedAdverts* adverts = SimulatedAdverts::Current();
    const auto& playing = adverts ? adverts->NowPlaying() : std::optional<SimulatedAdverts::Playing>{};
    if (!playing) {
        if (IsShown()) Show(false);
        return;
    }
    if (!IsShown()) Show(true);
    // Rounded up so that the count stays at 1 until the time is over: 4.2 shows 5 and 0.3 shows 1.
    // The text is set only when the whole number changes.
    const int seconds = static_cast<int>(std::ceil(playing->secondsLeft));
    if (seconds != mShownSeconds && countdownText) countdownText->SetText(std::to_string(seconds));
    mShownSeconds = seconds;
    if (picture) {
        // A slow swing, so the "video" is seen to move.
        const float swing = static_cast<float>(std::sin(playing->secondsShown * 2.0)) * 260.0f;
        // The offset is sin(2t) times 260 units, so it repeats about every 3.14 seconds and first
        // reaches +260 at about 0.79.
        picture->SetAnchoredPosition({mPictureRestX + swing, picture->AnchoredPosition().y});
    }
}

void uiSimulatedAdvert::OnDisable() {
    if (IsShown()) Show(false);
}

void uiSimulatedAdvert::Show(bool bShow) {
    if (panel) panel->SetActive(bShow);
    // A running count is not -1, so the next Update writes the seconds even if the number equals
    // the last one shown.
    mShownSeconds = -1;
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    if (bShow) {
        WriteTexts();
        // Undoes the shrinking that clickSkip left from an earlier advert.
        if (btnSkip) btnSkip->gameObject()->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // The newest listener hears the key first: while the advert plays it skips the advert.
        if (ui && mBackListener == 0) mBackListener = ui->Events().AddBackListener([this] {
            clickSkip();
            return true;
        });
    } else if (ui && mBackListener != 0) {
        ui->Events().RemoveBackListener(mBackListener);
        mBackListener = 0;
    }
}

void uiSimulatedAdvert::WriteTexts() {
    if (label) label->SetText(ScreenServices::GetLocString("ui_ad_simulated_title"));
    if (body) body->SetText(ScreenServices::GetLocString("ui_ad_simulated_body"));
    if (btnSkip)
        if (Engine::UiText* text = btnSkip->gameObject()->GetComponentInChildren<Engine::UiText>(true))
            text->SetText(ScreenServices::GetLocString("ui_ad_skip"));
}

void uiSimulatedAdvert::clickSkip() {
    SimulatedAdverts* adverts = SimulatedAdverts::Current();
    // A press that comes after the advert has ended makes no sound and skips nothing.
    if (!adverts || !adverts->NowPlaying()) return;
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BACK);
    if (btnSkip) btnSkip->gameObject()->GetTransform().SetLocalScale({0.92f, 0.92f, 1.0f});
    adverts->Skip();
}

} // namespace Frostrun
