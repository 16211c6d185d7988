// The spectator's speech bubble: a name and a score line that slide in for a
// few seconds after a trick or at the slalom's end gate, with a cheer.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "ui/ScreenReferences.h"

namespace Engine { class AudioSource; class UiText; }

namespace Frostrun {

class GameWorld;
class SimpleGameTimer;
class TransitionIn;

class uiWidgetNPCDialog : public Engine::Component {
public:
    using MirrorQuery = std::function<bool()>;

    // Fields: "textName", "textScore", "panelGroup", "speechPanelBk", "npc1", "npc2"
    // (relative paths), "Duration" (seconds).
    uiWidgetNPCDialog();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    // Makes the bubble's timer on this object.
    void Start() override;

    // Nothing once the game is over. An empty name hides the name line.
    void TriggerDialogMessage(std::string_view name, std::string_view score);
    void CancelDialogMessage();
    bool IsShowing() const;

    // ---- sources (the application wires them) ----
    void SetGameWorld(const GameWorld* gameWorld) { mGameWorld = gameWorld; }
    // Whether the rider's model is mirrored (the other spectator then faces it).
    void SetMirrorQuery(MirrorQuery query) { mIsMirrored = std::move(query); }

    Engine::UiText* textName = nullptr;
    Engine::UiText* textScore = nullptr;
    Engine::GameObject* panelGroup = nullptr;    // the whole bubble
    Engine::GameObject* speechPanelBk = nullptr; // the name's background
    Engine::GameObject* npc1 = nullptr;
    Engine::GameObject* npc2 = nullptr;
    float Duration = 2.0f;                       // seconds shown
    TransitionIn* _transitionIn = nullptr;       // on this object; null: no slide
    SimpleGameTimer* _timer = nullptr;           // made at Start
    Engine::AudioSource* _audioSource = nullptr; // on this object; null: silent

private:
    void EnsureTimer();
    void TimerDone();

    ScreenReferences mRefs;
    const GameWorld* mGameWorld = nullptr; // null: never over
    MirrorQuery mIsMirrored;               // empty: not mirrored
};

} // namespace Frostrun
