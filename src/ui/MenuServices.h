// What the menu screens (main menu, options, language list, credits, control
// options, rating prompt) ask of the application: the preference store, the
// audio mixer, the address opener, the save metrics and a few controller
// operations. Fields left empty come from AppMain::global and AppServices;
// tools and tests fill their own in Current().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine { class AudioMixer; }

namespace Frostrun {

class GameMetrics;
namespace Platform { class PreferenceStore; class Sharing; class UrlOpener; }

struct MenuServices {
    Platform::PreferenceStore* prefs = nullptr; // null: nothing is read or kept
    Engine::AudioMixer* mixer = nullptr;        // null: volumes are only stored
    Platform::UrlOpener* urlOpener = nullptr;   // null: addresses are not opened
    GameMetrics* metrics = nullptr;             // null: the rating answer is not kept
    std::function<void()> resetGameData = {};
    std::function<void(bool bOn)> setLowPowerMode = {};
    std::function<void()> clearNotifications = {};
    // A text game-init value; empty when there is none.
    std::function<std::string(std::string_view name)> gameInitText = {};
    // True while the options are open from a run's pause menu (no game reset there).
    std::function<bool()> optionsFromRun = {};
    // Empty while there is no game-services client: the leaderboard button stays hidden.
    std::function<void()> openLeaderBoard = {};
    Platform::Sharing* sharing = nullptr; // null: the share button stays hidden
    // The frame drawn last (rows top to bottom); empty or false: no picture, the text is shared alone.
    std::function<bool(std::vector<std::uint8_t>& rgba, int& width, int& height)> captureFrame = {};
    // The options' telemetry switch (kept in the preferences by the controller).
    std::function<void(bool bOn)> setTelemetry = {};
    // Ends the game (the back key on the main menu); empty: the key does nothing.
    std::function<void()> quitGame = {};

    // The overrides set by tools and tests (empty in the game).
    static MenuServices& Current();
    // Current() with every empty field taken from the application controller.
    static MenuServices Resolved();
};

} // namespace Frostrun
