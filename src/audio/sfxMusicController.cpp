/*
 * Switches the background music by stopping every wired source and then starting the requested
 * one. ReadFields stores child paths, ResolveSources turns them into source pointers once, and
 * playTrack and StopAllTracks reach those pointers through SourceFor. _currentTrack records the
 * last request, so asking again for the same track leaves the music running.
 */
#include "audio/sfxMusicController.h"

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Frostrun {

namespace {
constexpr auto TRACK_NAMES =
    Engine::MakeEnumNames<sfxMusicController::Track, 5>("NONE MainMenu GamePlay GameOver SelectionScreen");
// The order must follow Track from MainMenu on, because the index is the only link between a
// field, its path and its track.
constexpr std::array<const char*, 4> FIELD_NAMES = {"MainMenuMusic", "GamePlayMusic", "GameOverMusic",
                                                    "SelectionScreenMusic"};
} // namespace

const char* EnumName(sfxMusicController::Track track) { return TRACK_NAMES.Name(track); }

void sfxMusicController::ReadFields(const Engine::Json& fields) {
    for (size_t i = 0; i < FIELD_NAMES.size(); ++i)
        mSourcePaths[i] = Engine::JsonReader::GetString(fields, FIELD_NAMES[i]);
}

void sfxMusicController::Awake() { ResolveSources(); }

// The controller may be asked for a track before its own Awake (the application
// controller starts the menu music while the scene is still waking up).
void sfxMusicController::ResolveSources() {
    if (mbResolved) return;
    // Set before the search, so a child that was not found is neither searched for nor warned
    // about again.
    mbResolved = true;
    for (size_t i = 0; i < mSourcePaths.size(); ++i) {
        if (mSourcePaths[i].empty()) continue;
        Engine::GameObject* child = gameObject()->FindChild(mSourcePaths[i]);
        Engine::AudioSource* source = child ? child->GetComponent<Engine::AudioSource>() : nullptr;
        if (!source) {
            Engine::Log::Warning(std::string("sfxMusicController: no audio source at ") + mSourcePaths[i]);
            continue;
        }
        // NONE has no path slot, hence the shift by one: index 2, GameOverMusic, becomes Track 3,
        // GameOver.
        SetTrackSource(static_cast<Track>(i + 1), source);
    }
}

void sfxMusicController::SetTrackSource(Track track, Engine::AudioSource* source) {
    switch (track) {
    case Track::MainMenu: MainMenuMusic = source; break;
    case Track::GamePlay: GamePlayMusic = source; break;
    case Track::GameOver: GameOverMusic = source; break;
    case Track::SelectionScreen: SelectionScreenMusic = source; break;
    case Track::NONE: break;
    }
}

Engine::AudioSource* sfxMusicController::SourceFor(Track track) const {
    switch (track) {
    case Track::MainMenu: return MainMenuMusic;
    case Track::GamePlay: return GamePlayMusic;
    case Track::GameOver: return GameOverMusic;
    case Track::SelectionScreen: return SelectionScreenMusic;
    case Track::NONE: return nullptr;
    }
    // Covers a Track value outside the named ones, which a cast could produce.
    return nullptr;
}

void sfxMusicController::playTrack(Track name) {
    ResolveSources();
    if (name == _currentTrack) return;
    StopAllTracks();
    if (Engine::AudioSource* source = SourceFor(name)) source->Play();
    // Must follow StopAllTracks, which resets it to NONE. It is recorded even when the track has
    // no source.
    _currentTrack = name;
}

void sfxMusicController::StopAllTracks() {
    for (Track t : {Track::MainMenu, Track::GamePlay, Track::GameOver, Track::SelectionScreen})
        if (Engine::AudioSource* source = SourceFor(t)) source->Stop();
    _currentTrack = Track::NONE;
}

} // namespace Frostrun
