/*
 * Turns an Animator's JSON fields into index-linked tables: transitions point at states,
 * conditions at parameters and states at clips, all by position in this object's vectors. Read
 * drives the private readers in a fixed order, since each one resolves names against tables filled
 * before it. The name lookups are linear scans that return the first match, or -1. A faulty entry
 * is logged and skipped while its neighbours are still read, so an index refers to the kept
 * entries, not to positions in the JSON array.
 */
#include "engine/animation/AnimatorDefinition.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

// Everything is emptied first because the duplicate checks and name lookups search these same
// vectors; leftovers from an earlier Read would reject valid names or resolve to old indices.
void AnimatorDefinition::Read(const Json& fields) {
    mParameters.clear();
    mClips.clear();
    mStates.clear();
    mAnyState.clear();
    mDefaultState = -1;
    mbUnscaledTime = JsonReader::GetBool(fields, "unscaledTime", false);

    // Parameters come before states because conditions look them up, and clips before states
    // because a state may name one. The any-state list comes last, as its targets need the
    // finished state table.
    ReadParameters(JsonReader::Member(fields, "parameters"));
    ReadClips(JsonReader::Member(fields, "clips"));
    ReadStates(JsonReader::Member(fields, "states"));
    ReadTransitions(JsonReader::Member(fields, "anyState"), "any state", mAnyState);

    const std::string defaultName = JsonReader::GetString(fields, "defaultState");
    if (!defaultName.empty()) {
        mDefaultState = FindState(defaultName);
        if (mDefaultState < 0) Log::Error("Animator has no default state " + defaultName);
    }
    // Covers both a missing and an unknown default name: the first kept state is used, so the
    // index stays -1 only when there are no states.
    if (mDefaultState < 0 && !mStates.empty()) mDefaultState = 0;
}

int AnimatorDefinition::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorDefinition::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < mParameters.size(); ++i)
        if (mParameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Clip names are not checked for duplicates, so with two clips of the same name the earlier one is
// found.
int AnimatorDefinition::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < mClips.size(); ++i)
        if (mClips[i].Name() == name) return static_cast<int>(i);
    return -1;
}

void AnimatorDefinition::ReadParameters(const Json* node) {
    if (!node || !node->is_array()) return;
    for (const Json& p : *node) {
        AnimatorParameter parameter;
        parameter.name = JsonReader::GetString(p, "name");
        const std::string type = JsonReader::GetString(p, "type");
        if (parameter.name.empty()) {
            Log::Error("Animator parameter has no name");
            continue;
        }
        // Conditions find parameters by name, so a second entry with the same name could never be
        // reached; the first one wins.
        if (FindParameter(parameter.name) >= 0) {
            Log::Error("Animator parameter named twice " + parameter.name);
            continue;
        }
        if (type == "bool") {
            parameter.type = AnimatorParameterType::Bool;
            parameter.defaultValue = JsonReader::GetBool(p, "default", false) ? 1 : 0;
        } else if (type == "int") {
            parameter.type = AnimatorParameterType::Int;
            parameter.defaultValue = JsonReader::GetInt(p, "default", 0);
        } else if (type == "trigger") {
            // A "default" written for a trigger is not read; its value stays 0.
            parameter.type = AnimatorParameterType::Trigger;
        } else {
            Log::Error("Animator unknown parameter type " + type);
            continue;
        }
        mParameters.push_back(std::move(parameter));
    }
}

void AnimatorDefinition::ReadClips(const Json* node) {
    if (!node || !node->is_array()) return;
    for (const Json& c : *node) {
        const std::string name = JsonReader::GetString(c, "name");
        if (name.empty()) {
            Log::Error("Animator clip has no name");
            continue;
        }
        mClips.emplace_back().Read(c, name);
    }
}

// Works in two passes: the first fills mStates with names, speeds and clips, the second reads
// transitions once every target name can be found. It relies on mStates being empty on entry, so
// that sources[i] is the JSON node of mStates[i].
void AnimatorDefinition::ReadStates(const Json* node) {
    if (!node || !node->is_array()) return;
    // Names first: transitions may point at states written further down.
    std::vector<const Json*> sources;
    for (const Json& s : *node) {
        AnimatorState state;
        state.name = JsonReader::GetString(s, "name");
        if (state.name.empty()) {
            Log::Error("Animator state has no name");
            continue;
        }
        if (FindState(state.name) >= 0) {
            Log::Error("Animator state named twice " + state.name);
            continue;
        }
        state.speed = JsonReader::GetFloat(s, "speed", 1.0f);
        if (const Json* clip = JsonReader::Member(s, "clip")) {
            // An object is a clip written inside the state: it is appended to mClips under the
            // state's name, and its index is the size before the append. With 3 clips already
            // there, the new one gets index 3. A string refers to a clip already in the table,
            // which includes those written inside earlier states.
            if (clip->is_object()) {
                state.clip = static_cast<int>(mClips.size());
                mClips.emplace_back().Read(*clip, state.name);
            } else if (clip->is_string()) {
                state.clip = FindClip(clip->get<std::string>());
                // The state is kept even when its clip is unknown; it then has index -1 and plays
                // as a state without a clip.
                if (state.clip < 0) Log::Error("Animator has no clip " + clip->get<std::string>());
            }
        }
        mStates.push_back(std::move(state));
        // Pushed only together with a kept state, so skipped entries leave no gap and both vectors
        // stay aligned. The pointers refer to elements of the caller's JSON array, which must stay
        // unchanged until the second pass ends.
        sources.push_back(&s);
    }
    for (std::size_t i = 0; i < mStates.size(); ++i)
        ReadTransitions(JsonReader::Member(*sources[i], "transitions"), mStates[i].name, mStates[i].transitions);
}

// Appends the usable transitions to out in file order, which is the order they are tried in. The
// from name serves only the log message.
void AnimatorDefinition::ReadTransitions(const Json* node, std::string_view from,
                                         std::vector<AnimatorTransition>& out) const {
    if (!node || !node->is_array()) return;
    for (const Json& t : *node) {
        AnimatorTransition transition;
        const std::string to = JsonReader::GetString(t, "to");
        transition.target = FindState(to);
        if (transition.target < 0) {
            Log::Error("Animator transition to unknown state " + to);
            continue;
        }
        // A written exit time is clamped to 0 or more, so -0.5 becomes 0 and still counts as an
        // exit time. Only a missing or non-numeric one keeps the default -1, which means none.
        if (const Json* exit = JsonReader::Member(t, "exitTime"); exit && exit->is_number())
            transition.exitTime = std::max(0.0f, exit->get<float>());
        transition.duration = std::max(0.0f, JsonReader::GetFloat(t, "duration", 0.0f));
        transition.offset = JsonReader::GetFloat(t, "offset", 0.0f);
        bool bValid = true;
        if (const Json* conditions = JsonReader::Member(t, "conditions"); conditions && conditions->is_array()) {
            for (const Json& c : *conditions) {
                AnimatorCondition condition;
                // One bad condition discards the whole transition. Since all conditions must hold,
                // dropping just the bad one would let the transition fire more readily than
                // written.
                if (!ReadCondition(c, condition)) {
                    bValid = false;
                    break;
                }
                transition.conditions.push_back(condition);
            }
        }
        if (!bValid) continue;
        // With nothing to wait for, such a transition would hold at once, so it is refused. An
        // empty condition list is fine when an exit time is given.
        if (transition.conditions.empty() && transition.exitTime < 0.0f) {
            Log::Error("Animator transition has no condition and no exit time " + std::string(from) + " -> " + to);
            continue;
        }
        out.push_back(std::move(transition));
    }
}

// The parameter's type decides which fields are read: a bool compares with "value" (true if
// absent), an int also takes "op" ("==" if absent), and a trigger needs only its name. Returns
// false after logging an unknown parameter or operator; condition may be partly filled by then.
bool AnimatorDefinition::ReadCondition(const Json& node, AnimatorCondition& condition) const {
    const std::string name = JsonReader::GetString(node, "parameter");
    condition.parameter = FindParameter(name);
    if (condition.parameter < 0) {
        Log::Error("Animator condition on unknown parameter " + name);
        return false;
    }
    switch (mParameters[static_cast<std::size_t>(condition.parameter)].type) {
    case AnimatorParameterType::Bool:
        condition.value = JsonReader::GetBool(node, "value", true) ? 1 : 0;
        return true;
    case AnimatorParameterType::Trigger:
        return true;
    case AnimatorParameterType::Int: {
        condition.value = JsonReader::GetInt(node, "value", 0);
        const std::string op = JsonReader::GetString(node, "op", "==");
        if (op == "==") condition.comparison = AnimatorComparison::Equal;
        else if (op == "!=") condition.comparison = AnimatorComparison::NotEqual;
        else if (op == ">") condition.comparison = AnimatorComparison::Greater;
        else if (op == "<") condition.comparison = AnimatorComparison::Less;
        else if (op == ">=") condition.comparison = AnimatorComparison::GreaterOrEqual;
        else if (op == "<=") condition.comparison = AnimatorComparison::LessOrEqual;
        else {
            Log::Error("Animator unknown comparison " + op);
            return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace Engine
