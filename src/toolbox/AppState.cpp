#include "toolbox/AppState.h"

#include <array>

namespace Frostrun {

namespace {

constexpr std::array<const char*, 22> STATE_NAMES = {
    "NONE", "Loading", "MainMenu", "LoadMenu", "NewGame", "CharSelect", "LevelSelect", "Game", "Paused", "GameOver",
    "GameOptions", "GameOptionsMM", "LevelComplete", "RateGame", "Credits", "Ad", "Debug", "LanguageSelect",
    "TutorialDialog", "ControlOptions", "BoostSpinner", "Gift"};

constexpr std::array<const char*, 26> COMMAND_NAMES = {
    "NONE", "New", "Load", "Save", "Continue", "Back", "BackToCharSelect", "BackToLevelComplete", "Pause",
    "Resume", "Done", "Options", "Info", "GameOver", "GameWin", "Rate", "ViewCrossPromoAd", "ViewRewardAd",
    "ViewGiftAd", "Select", "Debug", "Language", "Tutorial", "BoostSpinner", "Controls", "Gift"};

static_assert(STATE_NAMES.size() == static_cast<size_t>(AppState::Gift) + 1);
static_assert(COMMAND_NAMES.size() == static_cast<size_t>(AppCommand::Gift) + 1);

template <typename E, size_t N>
std::optional<E> ParseName(const std::array<const char*, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

const char* EnumName(AppState state) {
    auto i = static_cast<size_t>(state);
    return i < STATE_NAMES.size() ? STATE_NAMES[i] : "?";
}

const char* EnumName(AppCommand command) {
    auto i = static_cast<size_t>(command);
    return i < COMMAND_NAMES.size() ? COMMAND_NAMES[i] : "?";
}

std::optional<AppState> ParseAppState(std::string_view name) { return ParseName<AppState>(STATE_NAMES, name); }
std::optional<AppCommand> ParseAppCommand(std::string_view name) { return ParseName<AppCommand>(COMMAND_NAMES, name); }

} // namespace Frostrun
