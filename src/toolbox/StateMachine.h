// A small generic finite state machine: states with one outgoing edge per
// command, each edge with a callback that runs after the machine has moved.
// The game uses one instance over AppMain::State and AppMain::Command.
//
// The enumerations must provide a free function `const char* EnumName(T)` found
// by argument-dependent lookup, used in the log messages.
#pragma once

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "toolbox/CallBack.h"

namespace Tinmoth::Toolbox {

template <typename TState, typename TCommand>
class StateTransition {
public:
    StateTransition(TCommand id, TState to) : ID(id), toState(to) {}

    void AddListener(CallBack::Target cb) { onTransition.AddListener(std::move(cb)); }

    TCommand ID;
    TState toState;
    CallBack onTransition;
};

template <typename TState, typename TCommand>
class State {
public:
    explicit State(TState id) : ID(id) {}

    void AddTransition(TCommand command, TState toState, CallBack::Target callback) {
        if (commands.contains(command)) {
            Engine::Log::Error(std::string("STATEMACHINE State: Trying to create a command that already exists. State: ") +
                               EnumName(ID) + ", Command: " + EnumName(command));
            return;
        }
        auto [it, bAdded] = commands.emplace(command, StateTransition<TState, TCommand>(command, toState));
        it->second.AddListener(std::move(callback));
    }

    TState NextStateFromCurrent(TCommand command) const {
        auto it = commands.find(command);
        if (it == commands.end()) {
            Engine::Log::Error(
                std::string("STATEMACHINE State: Trying to retrieve a next state for a command that DOES NOT exist. Current State: ") +
                EnumName(ID) + ", Command: " + EnumName(command));
            return TState{};
        }
        return it->second.toState;
    }

    bool HasCommand(TCommand command) const { return commands.contains(command); }

    void FireTransitionEvent(TCommand command) const {
        auto it = commands.find(command);
        if (it == commands.end()) {
            Engine::Log::Error(
                std::string("STATEMACHINE State: Trying to fire an eventfor a command that DOES NOT exist. Current State: ") +
                EnumName(ID) + ", Command: " + EnumName(command));
            return;
        }
        // Copy: a nested switch from inside the callback must not see it change under us.
        CallBack cb = it->second.onTransition;
        cb.Invoke();
    }

    TState ID;
    std::map<TCommand, StateTransition<TState, TCommand>> commands;
};

// Outcome of SwitchState beyond the state it returns.
enum class SwitchResult {
    Moved,          // an edge existed; its callback ran
    NoEdge,         // the current state has no edge for the command; nothing changed
    NoCurrentState  // the current state has no transitions at all (NONE); only ResetState helps
};

template <typename TState, typename TCommand>
class StateMachine {
public:
    using StateType = State<TState, TCommand>;

    void CreateStateTransition(TState fromState, TState toState, TCommand triggerCommand, CallBack::Target callback) {
        auto it = states.find(fromState);
        if (it == states.end()) it = states.emplace(fromState, StateType(fromState)).first;
        it->second.AddTransition(triggerCommand, toState, std::move(callback));
    }

    // Moves the machine on `command` and runs the edge's callback afterwards,
    // so inside the callback CurrentState is already the destination. Returns
    // CurrentState after the callback (a nested switch may have moved it on).
    //
    // A command without an edge logs both lookup errors and leaves the machine
    // exactly where it was: falling into NONE would strand the game, since no
    // later command could leave it.
    TState SwitchState(TCommand command, SwitchResult* result = nullptr) {
        auto it = states.find(mCurrentState);
        if (it == states.end()) {
            mPreviousState = mCurrentState;
            Engine::Log::Error(std::string("STATEMACHINE: no transitions from state ") + EnumName(mCurrentState) +
                               ", Command: " + EnumName(command));
            if (result) *result = SwitchResult::NoCurrentState;
            return mCurrentState;
        }
        const StateType& source = it->second;
        if (!source.HasCommand(command)) {
            (void)source.NextStateFromCurrent(command); // logs the lookup error
            source.FireTransitionEvent(command);        // logs the fire error; nothing runs
            if (result) *result = SwitchResult::NoEdge;
            return mCurrentState;
        }
        mPreviousState = mCurrentState;
        mCurrentState = source.NextStateFromCurrent(command);
        mLastCommand = command;
        source.FireTransitionEvent(command);
        if (result) *result = SwitchResult::Moved;
        return mCurrentState;
    }

    // Where `command` would lead from the current state, without moving.
    TState GetNextState(TCommand command) const {
        auto it = states.find(mCurrentState);
        if (it == states.end()) {
            Engine::Log::Error(std::string("STATEMACHINE: no transitions from state ") + EnumName(mCurrentState) +
                               ", Command: " + EnumName(command));
            return TState{};
        }
        return it->second.NextStateFromCurrent(command);
    }

    // Jumps without a callback; PreviousState and LastCommand keep their values.
    void ResetState(TState state) { mCurrentState = state; }

    TState CurrentState() const { return mCurrentState; }
    TState PreviousState() const { return mPreviousState; }
    TCommand LastCommand() const { return mLastCommand; }

    size_t TransitionCount() const {
        size_t n = 0;
        for (const auto& [id, state] : states) n += state.commands.size();
        return n;
    }

    std::map<TState, StateType> states; // a state has an entry only if an edge leaves it

private:
    TState mCurrentState{};
    TState mPreviousState{};
    TCommand mLastCommand{};
};

} // namespace Tinmoth::Toolbox
