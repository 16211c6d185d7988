// One level row of the level select: its number (or the endless sign), name,
// stars, trophy and best score, or a lock with the unlock hint. The row's
// toggle selects it in the list; a locked row's toggle cannot be used.
#pragma once

#include "engine/core/Component.h"
#include "progression/MapWorldData.h"
#include "toolbox/CallBack.h"
#include "ui/ScreenReferences.h"

namespace Engine { class UiText; class UiToggle; }

namespace Frostrun {

class uiWidgetWaypointStar;

class uiWidgetMapWaypoint : public Engine::Component {
public:
    enum class VisualState { Active = 0, Locked = 1 };

    // Fields (relative paths): "LabelField", "disabledBk", "enabledBk", "lockImage",
    // "star1", "star2", "star3", "trophy", "endlessIcon", "txtName", "txtHighScore",
    // "txtHighScoreLabel", "txtLockedMessage", "backgroundSelected", "backgroundUnselected".
    uiWidgetMapWaypoint();
    void ReadFields(const Engine::Json& fields) override;
    // Finds the row's toggle and listens to it.
    void Awake() override;
    // Ends the first frame's silence.
    void Update() override;

    // ---- showing a level ----
    void SetWaypointData(const MapWaypointData& data);
    void SetState(VisualState state);
    int NumStars() const { return _numStars; }
    void SetNumStars(int stars); // clamped to 0..3; the stars are redrawn
    bool Selected() const { return _selected; }
    const MapWaypointData& WaypointData() const { return mWaypointData; }
    VisualState CurrentVisualState() const { return currentVisualState; }
    Engine::UiToggle* Toggle() const { return _toggleComponent; }

    // Raised when the row's toggle turns on.
    Tinmoth::Toolbox::CallBack OnClick;

    Engine::UiText* LabelField = nullptr;
    Engine::GameObject* disabledBk = nullptr;
    Engine::GameObject* enabledBk = nullptr;
    Engine::GameObject* lockImage = nullptr;
    uiWidgetWaypointStar* star1 = nullptr;
    uiWidgetWaypointStar* star2 = nullptr;
    uiWidgetWaypointStar* star3 = nullptr;
    uiWidgetWaypointStar* trophy = nullptr;
    Engine::GameObject* endlessIcon = nullptr;
    Engine::UiText* txtName = nullptr;
    Engine::UiText* txtHighScore = nullptr;
    Engine::UiText* txtHighScoreLabel = nullptr;
    Engine::UiText* txtLockedMessage = nullptr;
    Engine::GameObject* backgroundSelected = nullptr;
    Engine::GameObject* backgroundUnselected = nullptr;
    bool supressSFX = true; // the rows built and selected in one frame stay silent

private:
    void ResolveReferences();
    void ToggleChanged(bool bIsOn);
    void RefreshStars();
    void RefreshHighlight();

    ScreenReferences mRefs;
    MapWaypointData mWaypointData;
    Engine::UiToggle* _toggleComponent = nullptr; // on this object or below it; null: never selected
    VisualState currentVisualState = VisualState::Active;
    int _numStars = 0;
    bool _selected = false;
    bool mbListening = false;
};

} // namespace Frostrun
