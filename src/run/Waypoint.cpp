/*
 * Turns a trigger entry into a saved checkpoint, once the piece it stands on proves to belong to
 * the running course. OnTriggerEnter goes through its refusals first, then plays the sound, stores
 * the course position, commits the metrics and shows the message. The sound and the position need
 * no app object; the metrics and the message do.
 */
#include "run/Waypoint.h"

#include "app/AppMain.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "run/RunHud.h"
#include "track/InfiniteTreadmill.h"
#include "track/TreadMillChunk.h"

namespace Frostrun {

void Waypoint::ReadFields(const Engine::Json& fields) {
    PopupTextLocKey = Engine::JsonReader::GetString(fields, "PopupTextLocKey", PopupTextLocKey);
    SFXCheckpoint = Engine::JsonReader::GetString(fields, "SFXCheckpoint", SFXCheckpoint);
}

// mSaved is left out, so a copy keeps its own count. A component of another type changes nothing.
void Waypoint::CopyFieldsFrom(const Engine::Component& original) {
    if (auto* other = dynamic_cast<const Waypoint*>(&original)) {
        PopupTextLocKey = other->PopupTextLocKey;
        SFXCheckpoint = other->SFXCheckpoint;
    }
}

void Waypoint::PlaySound() {
    if (SFXCheckpoint.empty()) return;
    Engine::AudioSource* source = gameObject()->GetComponent<Engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<Engine::AudioSource>();
    // A clip already on the source is kept; otherwise SFXCheckpoint is loaded on the first play
    // and reused afterwards.
    if (!source->Clip()) source->SetClip(Engine::AudioSource::LoadClip(SFXCheckpoint));
    source->Play();
}

void Waypoint::OnTriggerEnter(Engine::Collider&) {
    // A run that has ended (or a paused one) takes no checkpoint.
    if (AppMain::global && AppMain::global->IgnoreExecution()) return;
    TreadMillChunk* chunk = gameObject()->GetComponentInParent<TreadMillChunk>();
    if (!chunk) return;
    Engine::GameObject* course = chunk->gameObject()->Parent();
    InfiniteTreadmill* treadmill = nullptr;
    for (Engine::GameObject* root : gameObject()->GetScene().Roots())
        if ((treadmill = root->GetComponentInChildren<InfiniteTreadmill>())) break;
    // The piece must hang directly under the object the treadmill reports as its course; pieces
    // placed elsewhere save nothing.
    if (!treadmill || !course || course != treadmill->Treadmill()) return;
    // The same checkpoint is not taken twice on a finite level.
    if (!treadmill->IsEndless() && treadmill->CurrWaypoint() == chunk->SequencePosition) return;

    PlaySound();
    // Feeds the repeat check above: on a finite level, entering this piece again stops there while
    // it is still the current waypoint.
    treadmill->SetCurrWaypoint(chunk->SequencePosition);
    ++mSaved;
    if (AppMain* app = AppMain::global) {
        if (GameMetrics* metrics = app->Metrics())
            metrics->CopyMetrics(GameMetrics::MetricContainer::MAIN, GameMetrics::MetricContainer::WAYPOINT);
        if (!PopupTextLocKey.empty()) {
            const std::string text = app->GetLocString(PopupTextLocKey);
            Engine::Log::Info("Checkpoint: " + text);
            if (GameWorld* world = app->gameWorld(); world && world->Hud())
                world->Hud()->TriggerPopUpText(text, HudTextStyle::Simple, 1.5f);
        }
    }
}

} // namespace Frostrun
