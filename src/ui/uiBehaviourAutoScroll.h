// Scrolls a text upward at a constant speed after a start delay (credits, long
// messages). Sits on the text; the scroll area around it keeps the text in view.
#pragma once

#include "engine/core/Component.h"

namespace Engine { class UiText; }

namespace Frostrun {

class SimpleGameTimer;

class uiBehaviourAutoScroll : public Engine::Component {
public:
    static constexpr float RESET_DISTANCE_FACTOR = 10000.0f; // Reset lowers the text by this many times ScrollSpeed

    uiBehaviourAutoScroll();
    // Fields: "ScrollActive", "ScrollSpeed", "StartDelay".
    void ReadFields(const Engine::Json& fields) override;
    // Finds the text and adds the start-delay timer; "Reset" from the pool runs Reset().
    void Awake() override;
    void Update() override;

    // Puts the text far below (the scroll area brings its top back into view) and
    // waits StartDelay seconds before scrolling again.
    void Reset();

    bool ScrollActive = true;
    float ScrollSpeed = 20.0f;   // layout units per second
    float StartDelay = 1.0f;     // seconds

private:
    Engine::UiText* _textComponent = nullptr; // on this object; null means nothing to move
    SimpleGameTimer* timer = nullptr;         // added to this object at creation
    bool _timerWait = false;                  // a start delay is running
};

} // namespace Frostrun
