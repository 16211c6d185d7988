#include "track/ColliderGameplayData.h"

#include "track/TrackObject.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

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
    std::string text;
    if (hooks.GetJumpOverScoreAndText(PartOfCopy(gameObject()), score, text)) {
        Score = score;
        PopupDisplayText = text;
    }
}

} // namespace Frostrun
