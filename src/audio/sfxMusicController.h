// The background music: one looping audio source per track, exactly one of
// them playing. The application controller switches tracks on screen changes.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"

namespace Engine { class AudioSource; }

namespace Frostrun {

class sfxMusicController : public Engine::Component {
public:
    enum class Track : int32_t { NONE = 0, MainMenu = 1, GamePlay = 2, GameOver = 3, SelectionScreen = 4 };

    // Designer fields: "MainMenuMusic", "SelectionScreenMusic", "GamePlayMusic",
    // "GameOverMusic": paths of child objects that carry the tracks' sources.
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    void playTrack(Track name);
    void StopAllTracks();
    Track CurrentTrack() const { return _currentTrack; }

    // Sources may also be wired directly (tests, tools).
    void SetTrackSource(Track track, Engine::AudioSource* source);

private:
    Engine::AudioSource* SourceFor(Track track) const;
    void ResolveSources();

    std::array<std::string, 4> mSourcePaths; // MainMenu, GamePlay, GameOver, SelectionScreen
    Engine::AudioSource* MainMenuMusic = nullptr;        // null: that track is silent
    Engine::AudioSource* SelectionScreenMusic = nullptr;
    Engine::AudioSource* GamePlayMusic = nullptr;
    Engine::AudioSource* GameOverMusic = nullptr;
    Track _currentTrack = Track::NONE;
    bool mbResolved = false;
};

const char* EnumName(sfxMusicController::Track track);

} // namespace Frostrun
