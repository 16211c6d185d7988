/*
 * Shows score texts through a rotation of pop-ups and coin texts through a single one; Start
 * blanks them.
 */
#include "ui/uiPopups.h"

#include "ui/uiWidgetScorePopup.h"

namespace Frostrun {

uiPopups::uiPopups() {
    mRefs.DeclareArray("scorePopups", scorePopups);
    mRefs.Declare("coinPopup", coinPopup);
}

void uiPopups::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }
void uiPopups::Awake() { mRefs.Resolve(*this); }
void uiPopups::Start() { Reset(); }

void uiPopups::Reset() {
    for (uiWidgetScorePopup* popup : scorePopups) popup->SetDisplayText("");
    if (coinPopup) coinPopup->SetDisplayText("");
}

void uiPopups::PopText(std::string_view txt) {
    if (scorePopups.empty()) return;
    // The index is a public field, so a value outside the array starts again at 0 and does not
    // read past the end.
    if (currentPopupID < 0 || currentPopupID >= static_cast<int>(scorePopups.size())) currentPopupID = 0;
    uiWidgetScorePopup* popup = scorePopups[static_cast<std::size_t>(currentPopupID)];
    popup->SetDisplayText(txt);
    popup->PlayPopAnimation();
    // Wraps at the end: with three pop-ups, index 2 is followed by (2 + 1) % 3 = 0, which reuses
    // the oldest one.
    currentPopupID = (currentPopupID + 1) % static_cast<int>(scorePopups.size());
}

void uiPopups::PopCoinText(std::string_view txt) {
    if (!coinPopup) return;
    coinPopup->SetDisplayText(txt);
    coinPopup->PlayPopAnimation();
}

} // namespace Frostrun
