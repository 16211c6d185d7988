// What the desktop's simulated advert service shows while an advert "plays": a
// full-screen panel over everything, clearly labelled as a simulated advert,
// with the seconds left and a skip button (the back key skips too). It lives on
// the interface canvas, watches SimulatedAdverts::Current() each frame and is
// blank while no advert plays.
#pragma once

#include "engine/core/Component.h"
#include "ui/ScreenReferences.h"

namespace Engine { class RectTransform; class UiButton; class UiText; }

namespace Frostrun {

class uiSimulatedAdvert : public Engine::Component {
public:
    // Fields (relative paths): "panel", "label", "body", "countdownText", "btnSkip", "picture".
    uiSimulatedAdvert();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void clickSkip();
    bool IsShown() const;

    Engine::GameObject* panel = nullptr;
    Engine::UiText* label = nullptr;
    Engine::UiText* body = nullptr;
    Engine::UiText* countdownText = nullptr;
    Engine::UiButton* btnSkip = nullptr;
    Engine::RectTransform* picture = nullptr; // swings while the advert plays; null: none

private:
    void Show(bool bShow);
    void WriteTexts();

    ScreenReferences mRefs;
    int mShownSeconds = -1;   // the number on screen; -1 while hidden
    int mBackListener = 0;    // 0: none registered
    float mPictureRestX = 0;  // the picture's anchored x in the template
};

} // namespace Frostrun
