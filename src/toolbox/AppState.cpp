/*
 * Converts screen states and commands to their names and back, through one constant table for each
 * enum.
 */
#include "toolbox/AppState.h"

#include "engine/core/EnumNames.h"

namespace Frostrun {

namespace {

// The names stand in the enum's order, starting at NONE = 0. The table size is the last enumerator
// plus one, here 21 + 1 = 22, so a state added after Gift must replace it in that expression as
// well as join the string.
constexpr auto STATE_NAMES = Engine::MakeEnumNames<AppState, static_cast<size_t>(AppState::Gift) + 1>(
    "NONE Loading MainMenu LoadMenu NewGame CharSelect LevelSelect Game Paused GameOver GameOptions GameOptionsMM "
    "LevelComplete RateGame Credits Ad Debug LanguageSelect TutorialDialog ControlOptions BoostSpinner Gift");

constexpr auto COMMAND_NAMES = Engine::MakeEnumNames<AppCommand, static_cast<size_t>(AppCommand::Gift) + 1>(
    "NONE New Load Save Continue Back BackToCharSelect BackToLevelComplete Pause Resume Done Options Info GameOver "
    "GameWin Rate ViewCrossPromoAd ViewRewardAd ViewGiftAd Select Debug Language Tutorial BoostSpinner Controls Gift");

} // namespace

const char* EnumName(AppState state) { return STATE_NAMES.Name(state); }
const char* EnumName(AppCommand command) { return COMMAND_NAMES.Name(command); }
std::optional<AppState> ParseAppState(std::string_view name) { return STATE_NAMES.Parse(name); }
std::optional<AppCommand> ParseAppCommand(std::string_view name) { return COMMAND_NAMES.Parse(name); }

} // namespace Frostrun
