/*
 * Exercises a state machine keyed by the pair of current state and command, driving it through a
 * small table of edges and comparing both its fields and its log output. The fixture registers two
 * edges between MainMenu and CharSelect whose callbacks append to a shared list, so a test can
 * tell which callbacks ran. Tests add further edges of their own before switching. A refused
 * switch is checked from three sides: the returned state, the optional result code and the exact
 * error text. The last test needs no machine and checks that state and command names convert back
 * to their values.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "toolbox/AppState.h"
#include "toolbox/StateMachine.h"

using Frostrun::AppCommand;
using Frostrun::AppState;
using Engine::LogLevel;
using Machine = Tinmoth::Toolbox::StateMachine<AppState, AppCommand>;

namespace {

struct SmallMachine : ::testing::Test {
    Machine machine;
    std::vector<std::string> calls;

    // Edges come first and the start state last. ResetState runs no callback here, so each test
    // begins in MainMenu with an empty call list.
    void SetUp() override {
        machine.CreateStateTransition(AppState::MainMenu, AppState::CharSelect, AppCommand::Select,
                                      [this] { calls.push_back("toChar"); });
        machine.CreateStateTransition(AppState::CharSelect, AppState::MainMenu, AppCommand::Back,
                                      [this] { calls.push_back("toMenu"); });
        machine.ResetState(AppState::MainMenu);
    }
};

} // namespace

TEST_F(SmallMachine, CallbackRunsAfterTheMachineMoved) {
    AppState seenCurrent = AppState::NONE, seenPrevious = AppState::NONE;
    // The callback reads the machine while the switch is still in progress. Seeing Game and
    // CharSelect there shows that current and previous are updated before the callback runs.
    machine.CreateStateTransition(AppState::CharSelect, AppState::Game, AppCommand::New, [&] {
        seenCurrent = machine.CurrentState();
        seenPrevious = machine.PreviousState();
    });
    machine.SwitchState(AppCommand::Select);
    EXPECT_EQ(machine.SwitchState(AppCommand::New), AppState::Game);
    EXPECT_EQ(seenCurrent, AppState::Game);
    EXPECT_EQ(seenPrevious, AppState::CharSelect);
    EXPECT_EQ(machine.LastCommand(), AppCommand::New);
}

TEST_F(SmallMachine, CommandWithoutEdgeLogsBothErrorsAndLeavesTheMachineAlone) {
    machine.SwitchState(AppCommand::Select);
    machine.SwitchState(AppCommand::Back); // now MainMenu, previous CharSelect, last Back
    // The two setup switches recorded toChar and toMenu; dropping them lets the later empty check
    // speak only for the refused command.
    calls.clear();
    Engine::LogCapture capture;
    Tinmoth::Toolbox::SwitchResult result{};
    EXPECT_EQ(machine.SwitchState(AppCommand::Pause, &result), AppState::MainMenu);
    EXPECT_EQ(result, Tinmoth::Toolbox::SwitchResult::NoEdge);
    EXPECT_TRUE(capture.HasExact(LogLevel::Error,
        "STATEMACHINE State: Trying to retrieve a next state for a command that DOES NOT exist. Current State: MainMenu, Command: Pause"));
    EXPECT_TRUE(capture.HasExact(LogLevel::Error,
        "STATEMACHINE State: Trying to fire an eventfor a command that DOES NOT exist. Current State: MainMenu, Command: Pause"));
    EXPECT_EQ(machine.CurrentState(), AppState::MainMenu);
    EXPECT_EQ(machine.PreviousState(), AppState::CharSelect);
    EXPECT_EQ(machine.LastCommand(), AppCommand::Back);
    EXPECT_TRUE(calls.empty());
    // The machine still works afterwards.
    EXPECT_EQ(machine.SwitchState(AppCommand::Select), AppState::CharSelect);
}

TEST_F(SmallMachine, DuplicateEdgeKeepsTheFirst) {
    Engine::LogCapture capture;
    // The key MainMenu plus Select is already taken by the fixture's edge to CharSelect. The
    // second registration must log an error and change neither the target nor the callback.
    machine.CreateStateTransition(AppState::MainMenu, AppState::Credits, AppCommand::Select,
                                  [this] { calls.push_back("dup"); });
    EXPECT_TRUE(capture.HasExact(LogLevel::Error,
        "STATEMACHINE State: Trying to create a command that already exists. State: MainMenu, Command: Select"));
    EXPECT_EQ(machine.SwitchState(AppCommand::Select), AppState::CharSelect);
    EXPECT_EQ(calls, std::vector<std::string>{"toChar"});
}

TEST_F(SmallMachine, NestedSwitchFromCallbackDecidesTheResult) {
    machine.CreateStateTransition(AppState::CharSelect, AppState::RateGame, AppCommand::Rate,
                                  [this] { calls.push_back("rate"); });
    machine.CreateStateTransition(AppState::MainMenu, AppState::LevelComplete, AppCommand::Done, [] {});
    // Back moves LevelComplete to CharSelect, and this callback at once fires Rate, which moves on
    // to RateGame. The outer call therefore returns RateGame rather than its own target, with
    // CharSelect as previous and Rate as last command.
    machine.CreateStateTransition(AppState::LevelComplete, AppState::CharSelect, AppCommand::Back,
                                  [this] { machine.SwitchState(AppCommand::Rate); });
    machine.SwitchState(AppCommand::Done);
    EXPECT_EQ(machine.SwitchState(AppCommand::Back), AppState::RateGame);
    EXPECT_EQ(machine.PreviousState(), AppState::CharSelect);
    EXPECT_EQ(machine.LastCommand(), AppCommand::Rate);
}

TEST_F(SmallMachine, StateWithoutTransitionsReportsAndStays) {
    // Uses its own machine because the fixture's already has edges. A state with no table at all
    // gives NoCurrentState and a single error, unlike the NoEdge case with its two.
    Machine fresh; // NONE, no table
    Engine::LogCapture capture;
    Tinmoth::Toolbox::SwitchResult result{};
    EXPECT_EQ(fresh.SwitchState(AppCommand::Back, &result), AppState::NONE);
    EXPECT_EQ(result, Tinmoth::Toolbox::SwitchResult::NoCurrentState);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(fresh.GetNextState(AppCommand::Back), AppState::NONE);
}

TEST_F(SmallMachine, ResetStateKeepsPreviousAndLastCommand) {
    machine.SwitchState(AppCommand::Select);
    // Jumps without an edge: only the current state changes, so previous and last command still
    // describe the earlier Select.
    machine.ResetState(AppState::Game);
    EXPECT_EQ(machine.CurrentState(), AppState::Game);
    EXPECT_EQ(machine.PreviousState(), AppState::MainMenu);
    EXPECT_EQ(machine.LastCommand(), AppCommand::Select);
    EXPECT_TRUE(calls == std::vector<std::string>{"toChar"});
}

TEST_F(SmallMachine, GetNextStateDoesNotMove) {
    EXPECT_EQ(machine.GetNextState(AppCommand::Select), AppState::CharSelect);
    EXPECT_EQ(machine.CurrentState(), AppState::MainMenu);
    EXPECT_TRUE(calls.empty());
}

TEST(AppStateNames, RoundTripEveryValue) {
    // The casts rely on the enumerators running without gaps from 0 to Gift. A value added after
    // Gift is not covered until this bound moves.
    for (int i = 0; i <= static_cast<int>(AppState::Gift); ++i) {
        auto s = static_cast<AppState>(i);
        EXPECT_EQ(Frostrun::ParseAppState(Frostrun::EnumName(s)), s);
    }
    for (int i = 0; i <= static_cast<int>(AppCommand::Gift); ++i) {
        auto c = static_cast<AppCommand>(i);
        EXPECT_EQ(Frostrun::ParseAppCommand(Frostrun::EnumName(c)), c);
    }
    EXPECT_FALSE(Frostrun::ParseAppCommand("Jump"));
    EXPECT_STREQ(Frostrun::EnumName(AppState::GameOptionsMM), "GameOptionsMM");
}
