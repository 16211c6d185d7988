#include "track/ColliderGameplayData.h"

#include "track/TrackObject.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

ColliderGameplayData::ColliderGameplayData() { PopupDisplayText.reserve(TEXT_RESERVE); }

void ColliderGameplayData::ReadFields(const Engine::Json& fields) {
    Score = Engine::JsonReader::GetInt(fields, "Score", Score);
    PopupDisplayText = Engine::JsonReader::GetString(fields, "PopupDisplayText", PopupDisplayText);
}

void ColliderGameplayData::CopyFieldsFrom(const Engine::Component& original) {
    const auto& source = static_cast<const ColliderGameplayData&>(original);
    Score = source.Score;
    PopupDisplayText = source.PopupDisplayText;
    mbFilled = source.mbFilled;
}

void ColliderGameplayData::FillFromCatalogue(TrackRunHooks& hooks) {
    if (mbFilled) return;
    mbFilled = true;
    int score = 0;
    // A copy's first lay may come mid-run: the key goes through a reused buffer into
    // room the constructor set aside (the game has one thread).
    static std::string text = std::string(TEXT_RESERVE, ' ');
    if (hooks.GetJumpOverScoreAndText(PartOfCopy(gameObject()), score, text)) {
        Score = score;
        PopupDisplayText.assign(text);
    }
}

} // namespace Frostrun
