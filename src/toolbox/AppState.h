// The vocabulary of the screen state machine: AppMain::State and AppMain::Command
// live here so tools and tests can name them without the whole controller.
#pragma once

#include <optional>
#include <string_view>

namespace Frostrun {

enum class AppState {
    NONE, Loading, MainMenu, LoadMenu, NewGame, CharSelect, LevelSelect, Game, Paused, GameOver,
    GameOptions, GameOptionsMM, LevelComplete, RateGame, Credits, Ad, Debug, LanguageSelect,
    TutorialDialog, ControlOptions, BoostSpinner, Gift
};

enum class AppCommand {
    NONE, New, Load, Save, Continue, Back, BackToCharSelect, BackToLevelComplete, Pause, Resume, Done,
    Options, Info, GameOver, GameWin, Rate, ViewCrossPromoAd, ViewRewardAd, ViewGiftAd, Select, Debug,
    Language, Tutorial, BoostSpinner, Controls, Gift
};

const char* EnumName(AppState state);
const char* EnumName(AppCommand command);
std::optional<AppState> ParseAppState(std::string_view name);
std::optional<AppCommand> ParseAppCommand(std::string_view name);

} // namespace Frostrun
