// The score pop-ups that rise over the rider: points of pickups, tricks, log
// hops and slalom flags take the next pop-up of a rotation; coins have their own.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/ScreenReferences.h"

namespace Frostrun {

class uiWidgetScorePopup;

class uiPopups : public Engine::Component {
public:
    // Fields: "scorePopups" (array of relative paths), "coinPopup".
    uiPopups();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;

    // Empties every pop-up's text.
    void Reset();
    // Into the pop-up at currentPopupID, popped; the rotation moves on (nothing without pop-ups).
    void PopText(std::string_view txt);
    void PopCoinText(std::string_view txt);

    std::vector<uiWidgetScorePopup*> scorePopups;
    uiWidgetScorePopup* coinPopup = nullptr; // null: coin pop-ups are not shown
    int currentPopupID = 0;                  // the next pop-up to use

private:
    ScreenReferences mRefs;
};

} // namespace Frostrun
