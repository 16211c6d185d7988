/*
 * Plays key-framed clips through a state machine and writes the resulting pose to child objects.
 * Bind turns the tracks of the clips into channels, one per child path and property, and the pose
 * buffers are indexed by channel. Each Advance moves the playback clocks, sends clip messages and
 * the finished callback, tries transitions, then has ComputePose fill mPose and ApplyPose write
 * it. Play, CrossFade and transitions enter states through EnterState, which raises mEntryCount so
 * that Advance and FireEvents notice when a handler has switched state. Advance does nothing until
 * Bind has sized the buffers.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

// A first tick also counts a mark sitting exactly where the state started.
constexpr float START_EPSILON = 1e-6f;

// Mixes only the member that belongs to the property; the rest of the result is copied from the
// target side. A position going from 0 to 10 at weight 0.25 gives 2.5. A bool cannot be mixed, so
// it switches at half the fade, and a weight of exactly 0.5 already takes the target's value.
AnimationValue Blend(AnimatedProperty property, const AnimationValue& from, const AnimationValue& to, float w) {
    AnimationValue out = to;
    switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale:
        out.vector = from.vector + (to.vector - from.vector) * w;
        break;
    case AnimatedProperty::Rotation:
        out.rotation = Quat::Slerp(from.rotation, to.rotation, w);
        break;
    case AnimatedProperty::Active:
        out.bActive = w < 0.5f ? from.bActive : to.bActive;
        break;
    }
    return out;
}

} // namespace

Animator::Animator() { SetTicks(Tick::Update); }

// ---- life cycle ----

void Animator::ReadFields(const Json& fields) {
    mDefinition.Read(fields);
    mbUnscaledTime = mDefinition.IsUnscaledTime();
    // Values are stored in the order of the definition's parameters, because conditions and
    // setters address both lists with the same index.
    mParameterValues.clear();
    for (const AnimatorParameter& p : mDefinition.Parameters()) mParameterValues.push_back(p.defaultValue);
    // The old state index and any running fade refer to the previous definition, so they are
    // dropped before Bind rebuilds channels and buffers for the new one.
    mCurrent = {};
    mbFading = false;
    if (mbBound) Bind();
}

void Animator::CopyFieldsFrom(const Component& original) {
    const auto& source = static_cast<const Animator&>(original);
    // Values are matched by index alone, so they are taken over only when both animators have the
    // same number of parameters; otherwise this one keeps its defaults.
    if (source.mParameterValues.size() == mParameterValues.size()) mParameterValues = source.mParameterValues;
    mbUnscaledTime = source.mbUnscaledTime;
    mSpeed = source.mSpeed;
    mCurrent = source.mCurrent; // the copy starts in the original's pose; Awake applies it
}

void Animator::Awake() { Bind(); }

void Animator::Update() { Advance(mbUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

// Builds one row of mTrackChannels per clip, parallel to its tracks. Tracks of different clips
// with the same path and property share a channel: if the first clip moves "Body" and the second
// moves and turns it, the channels are 0 and 1 and the rows are {0} and {0, 1}. Rest poses are
// read here before ApplyPose writes anything, so that order must stay.
void Animator::Bind() {
    GameObject* self = gameObject();
    mChannels.clear();
    mTrackChannels.clear();
    std::vector<std::string> channelPaths;
    std::vector<std::string> missing;
    for (const AnimationClip& clip : mDefinition.Clips()) {
        std::vector<int>& map = mTrackChannels.emplace_back();
        for (const AnimationTrack& track : clip.Tracks()) {
            int found = -1;
            for (std::size_t c = 0; c < mChannels.size(); ++c)
                if (mChannels[c].property == track.property && channelPaths[c] == track.path) found = static_cast<int>(c);
            if (found < 0) {
                GameObject* target = self->FindChild(track.path);
                if (!target) {
                    // Several tracks may name the same absent child; the list keeps it to one
                    // warning per path for each Bind.
                    if (std::find(missing.begin(), missing.end(), track.path) == missing.end()) {
                        Log::Warning("Animator could not find child " + track.path);
                        missing.push_back(track.path);
                    }
                    // The placeholder keeps the row aligned with the clip's track indices;
                    // SamplePlayback skips negative entries.
                    map.push_back(-1);
                    continue;
                }
                Channel channel;
                channel.target = target->Id();
                channel.property = track.property;
                const Transform& t = target->GetTransform();
                channel.rest.vector = track.property == AnimatedProperty::Scale ? t.LocalScale() : t.LocalPosition();
                channel.rest.rotation = t.LocalRotation();
                channel.rest.bActive = target->ActiveSelf();
                found = static_cast<int>(mChannels.size());
                mChannels.push_back(channel);
                channelPaths.push_back(track.path);
            }
            map.push_back(found);
        }
    }
    const std::size_t n = mChannels.size();
    // The buffers get the same length as mChannels, so later code can index them by channel and
    // copy one to another without growing. The cleared mLastTouched says that no channel has been
    // written yet, so none needs restoring.
    mPose.assign(n, {});
    mFromPose.assign(n, {});
    mSnapshot.assign(n, {});
    mTouched.assign(n, 0);
    mFromTouched.assign(n, 0);
    mSnapshotTouched.assign(n, 0);
    mLastTouched.assign(n, 0);
    mbBound = true;
    // A valid state that is already set survives: it may come from CopyFieldsFrom or from a Play
    // made before Awake. Otherwise the default state is entered, and without one the state stays
    // -1 and Advance returns early.
    if (mCurrent.state < 0 || mCurrent.state >= static_cast<int>(mDefinition.States().size())) {
        mCurrent = {};
        if (mDefinition.DefaultState() >= 0) EnterState(mDefinition.DefaultState(), 0.0f, 0.0f);
    }
    ComputePose();
    ApplyPose();
}

// ---- playing ----

void Animator::Play(std::string_view stateName, float normalizedTime) { CrossFade(stateName, 0.0f, normalizedTime); }

void Animator::CrossFade(std::string_view stateName, float seconds, float normalizedTime) {
    const int state = mDefinition.FindState(stateName);
    if (state < 0) {
        Log::Warning("Animator has no state " + std::string(stateName));
        return;
    }
    EnterState(state, normalizedTime, seconds);
    // Before Bind there are no channels to write. The chosen state and time are kept in mCurrent,
    // and Bind applies them later.
    if (!mbBound) return;
    ComputePose();
    ApplyPose();
}

// Picks what to fade from, then restarts mCurrent in the new state. A fade needs a positive
// duration, a bound animator and a state to leave; failing that, the switch is immediate and ends
// any running fade.
void Animator::EnterState(int state, float normalizedTime, float fadeSeconds) {
    if (fadeSeconds > 0.0f && mbBound && mCurrent.state >= 0) {
        if (mbFading || state == mCurrent.state) {
            // Fading out of a fade, or into the playing state again: start from the pose as it is.
            ComputePose();
            // mFrom can hold only one playback, so a half-finished blend is frozen as a pose
            // instead. If a fade from A to B is 40% done when C is entered, that 40% mix becomes
            // the source. ComputePose has to run before the fade fields and mCurrent change, since
            // it reads them, and it may still be blending from the old mSnapshot.
            mSnapshot = mPose;       // same sizes: copies without allocating
            mSnapshotTouched = mTouched;
            mbFromSnapshot = true;
        } else {
            // The state being left stays live here: Advance keeps moving its clock while it fades
            // out.
            mFrom = mCurrent;
            mbFromSnapshot = false;
        }
        mbFading = true;
        mFadeElapsed = 0.0f;
        mFadeDuration = fadeSeconds;
    } else {
        mbFading = false;
    }
    mCurrent = {};
    mCurrent.state = state;
    const float length = LengthOf(state);
    if (length > 0.0f) {
        if (IsLooping(state)) {
            // Splits the normalized time into whole loops and a remainder. With a 2 second clip,
            // 2.25 gives 2 loops and 0.5 seconds; -0.25 gives -1 loop and 1.5 seconds, so the time
            // is never negative.
            const float loops = std::floor(normalizedTime);
            mCurrent.loops = static_cast<int>(loops);
            mCurrent.time = (normalizedTime - loops) * length;
        } else {
            mCurrent.time = Clamp01(normalizedTime) * length;
        }
    }
    // Makes the next tick count events and exit marks lying exactly at the start time, and re-arms
    // the finished callback. The counter rises even when the same state is entered again, which
    // comparing state indices would miss.
    mbJustEntered = true;
    mbFinishedSent = false;
    ++mEntryCount;
}

void Animator::Advance(float seconds) {
    if (!mbBound || mCurrent.state < 0) return;
    const float step = seconds * mSpeed;
    if (mbFading) {
        // The fade uses the size of the step, so it still completes when a negative speed plays
        // the clips backwards. At speed 0 it stands still.
        mFadeElapsed += std::fabs(step);
        if (!mbFromSnapshot) AdvancePlayback(mFrom, step);
        if (mFadeElapsed >= mFadeDuration) mbFading = false;
    }
    // Kept as the start of this tick's time span; events and exit times are tested against what
    // lies between it and the new mCurrent.
    const Playback before = mCurrent;
    const bool bFirstTick = mbJustEntered;
    // Cleared before any handler runs, so that a state entered by a handler or transition below
    // keeps its own flag for the next tick.
    mbJustEntered = false;
    AdvancePlayback(mCurrent, step);

    // Handlers may play another state; whatever they chose wins over this tick's rules.
    const int entry = mEntryCount;
    FireEvents(before, bFirstTick);
    if (entry == mEntryCount && !mbFinishedSent && !IsLooping(mCurrent.state) && NormalizedOf(mCurrent) >= 1.0f) {
        // Set before the call, because a handler that enters a state resets this flag for the new
        // state, and setting it afterwards would suppress that state's own callback.
        mbFinishedSent = true;
        if (mOnStateFinished) mOnStateFinished(mDefinition.States()[static_cast<std::size_t>(mCurrent.state)].name);
    }
    if (entry == mEntryCount) TryTransitions(NormalizedOf(before), bFirstTick);
    ComputePose();
    ApplyPose();
}

// Moves a clock and wraps or clamps it. In a 2 second loop, 1.5 plus 1.2 gives 2.7, which becomes
// 0.7 with one more loop; 0.5 minus 1 becomes 1.5 with one loop less. A clip of zero length is
// left alone, which also avoids dividing by zero.
void Animator::AdvancePlayback(Playback& playback, float seconds) const {
    if (playback.state < 0) return;
    const float length = LengthOf(playback.state);
    if (length <= 0.0f) return;
    playback.time += seconds * mDefinition.States()[static_cast<std::size_t>(playback.state)].speed;
    if (IsLooping(playback.state)) {
        const float loops = std::floor(playback.time / length);
        playback.time -= loops * length;
        playback.loops += static_cast<int>(loops);
        if (playback.time >= length) playback.time = 0.0f; // float rounding right at the wrap
    } else {
        playback.time = Clamp(playback.time, 0.0f, length);
    }
}

float Animator::LengthOf(int state) const {
    const int clip = mDefinition.States()[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? 0.0f : mDefinition.Clips()[static_cast<std::size_t>(clip)].Length();
}

// A looping clip of zero length counts as not looping, so the loop code can divide by the length
// and such a state can still finish.
bool Animator::IsLooping(int state) const {
    const int clip = mDefinition.States()[static_cast<std::size_t>(state)].clip;
    return clip >= 0 && LengthOf(state) > 0.0f && mDefinition.Clips()[static_cast<std::size_t>(clip)].IsLooping();
}

// Gives loops plus the fraction of the current one: 2 loops and 0.5 seconds of a 2 second clip are
// 2.25. Without a length the state counts as finished at once.
float Animator::NormalizedOf(const Playback& playback) const {
    if (playback.state < 0) return 0.0f;
    const float length = LengthOf(playback.state);
    if (length <= 0.0f) return 1.0f;
    return static_cast<float>(playback.loops) + playback.time / length;
}

// ---- transitions ----

bool Animator::TryTransitions(float previousNormalized, bool bFirstTick) {
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : mDefinition.AnyStateTransitions()) {
        // Without this, an any-state transition whose conditions stay true would restart its
        // target every tick. The state's own list below has no such check, so a state may lead
        // back to itself.
        if (t.target == mCurrent.state) continue;
        if (ExitTimeReached(t, previousNormalized, bFirstTick) && ConditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const AnimatorTransition& t : mDefinition.States()[static_cast<std::size_t>(mCurrent.state)].transitions) {
            if (ExitTimeReached(t, previousNormalized, bFirstTick) && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return false;
    // Only the triggers of the chosen transition are cleared; those tested by transitions that did
    // not fire stay set for later ticks.
    for (const AnimatorCondition& c : chosen->conditions)
        if (mDefinition.Parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            mParameterValues[static_cast<std::size_t>(c.parameter)] = 0;
    EnterState(chosen->target, chosen->offset, chosen->duration);
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, float previousNormalized, bool bFirstTick) const {
    if (transition.exitTime < 0.0f) return true;
    const float now = NormalizedOf(mCurrent);
    if (IsLooping(mCurrent.state) && transition.exitTime < 1.0f) {
        // Once per loop, on the tick that passes the mark.
        const float before = bFirstTick ? previousNormalized - START_EPSILON : previousNormalized;
        // With a mark at 0.8, going from 1.7 to 1.85 lifts the floor from 0 to 1 and passes; going
        // on to 1.95 does not. If the conditions fail on the passing tick, the next chance comes
        // one loop later.
        return std::floor(now - transition.exitTime) > std::floor(before - transition.exitTime);
    }
    // From 1 upwards, a looping state's mark counts total loops and stays reached: 2.5 holds from
    // the middle of the third loop on. A clip that does not loop stops at 1, so a later mark is
    // lowered to 1 to be reachable.
    const float mark = IsLooping(mCurrent.state) ? transition.exitTime : std::min(transition.exitTime, 1.0f);
    return now >= mark;
}

// An empty condition list holds, so a transition may depend on its exit time alone. Bools compare
// as truth values, and a trigger only has to be set, whatever value the condition carries.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const int v = mParameterValues[static_cast<std::size_t>(c.parameter)];
        bool bHolds = false;
        switch (mDefinition.Parameters()[static_cast<std::size_t>(c.parameter)].type) {
        case AnimatorParameterType::Bool: bHolds = (v != 0) == (c.value != 0); break;
        case AnimatorParameterType::Trigger: bHolds = v != 0; break;
        case AnimatorParameterType::Int:
            switch (c.comparison) {
            case AnimatorComparison::Equal: bHolds = v == c.value; break;
            case AnimatorComparison::NotEqual: bHolds = v != c.value; break;
            case AnimatorComparison::Greater: bHolds = v > c.value; break;
            case AnimatorComparison::Less: bHolds = v < c.value; break;
            case AnimatorComparison::GreaterOrEqual: bHolds = v >= c.value; break;
            case AnimatorComparison::LessOrEqual: bHolds = v <= c.value; break;
            }
            break;
        }
        if (!bHolds) return false;
    }
    return true;
}

// ---- events ----

void Animator::FireEvents(const Playback& before, bool bFirstTick) {
    const int clipIndex = mDefinition.States()[static_cast<std::size_t>(mCurrent.state)].clip;
    if (clipIndex < 0) return;
    const AnimationClip& clip = mDefinition.Clips()[static_cast<std::size_t>(clipIndex)];
    if (clip.Events().empty()) return;
    // Positive when the clip wrapped during this tick. Playing backwards over the start makes it
    // negative, and then no event matches.
    const int loopsPassed = mCurrent.loops - before.loops;
    const int entry = mEntryCount;
    for (const AnimationEvent& e : clip.Events()) {
        // The span leaves out its start and includes its end, so an event exactly on a tick
        // boundary is sent by one tick, not two. The first tick also includes the start, as no
        // earlier tick could have sent it.
        const bool bAfterStart = bFirstTick ? e.time >= before.time : e.time > before.time;
        bool bCrossed = false;
        // After one wrap from 0.9 to 0.2, events at 0.95 and 0.1 match but one at 0.5 does not.
        // When more than one loop passed, each event is sent once, not once per loop.
        if (loopsPassed == 0) bCrossed = bAfterStart && e.time <= mCurrent.time;
        else if (loopsPassed > 0) bCrossed = loopsPassed > 1 || bAfterStart || e.time <= mCurrent.time;
        if (!bCrossed) continue;
        gameObject()->SendMessage(e.message, e.arg);
        if (entry != mEntryCount) return; // a receiver moved the animator on
    }
}

// ---- pose ----

void Animator::SamplePlayback(const Playback& playback, std::vector<AnimationValue>& pose,
                              std::vector<std::uint8_t>& touched) const {
    // Every channel starts at its rest pose and untouched, so those the clip does not animate
    // already hold the value a fade should blend with.
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        pose[c] = mChannels[c].rest;
        touched[c] = 0;
    }
    if (playback.state < 0) return;
    const int clipIndex = mDefinition.States()[static_cast<std::size_t>(playback.state)].clip;
    if (clipIndex < 0) return;
    const AnimationClip& clip = mDefinition.Clips()[static_cast<std::size_t>(clipIndex)];
    const std::vector<int>& map = mTrackChannels[static_cast<std::size_t>(clipIndex)];
    for (std::size_t i = 0; i < clip.Tracks().size(); ++i) {
        const int c = map[i];
        if (c < 0) continue;
        pose[static_cast<std::size_t>(c)] = AnimationClip::Sample(clip.Tracks()[i], playback.time);
        touched[static_cast<std::size_t>(c)] = 1;
    }
}

void Animator::ComputePose() {
    SamplePlayback(mCurrent, mPose, mTouched);
    if (!mbFading) return;
    if (!mbFromSnapshot) SamplePlayback(mFrom, mFromPose, mFromTouched);
    const std::vector<AnimationValue>& from = mbFromSnapshot ? mSnapshot : mFromPose;
    const std::vector<std::uint8_t>& fromTouched = mbFromSnapshot ? mSnapshotTouched : mFromTouched;
    const float w = mFadeDuration > 0.0f ? Clamp01(mFadeElapsed / mFadeDuration) : 1.0f;
    // A side that does not animate a channel holds its rest pose there (already filled in).
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        if (!fromTouched[c] && !mTouched[c]) continue;
        mPose[c] = Blend(mChannels[c].property, from[c], mPose[c], w);
        // Also marks channels that only the source animates, so they are written throughout the
        // fade. Once it ends they become untouched, and ApplyPose puts them back to rest.
        mTouched[c] = 1;
    }
}

// A channel that was written last time but is not animated now gets its rest pose once; after that
// it is left alone, so other code can move the child.
void Animator::ApplyPose() {
    for (std::size_t c = 0; c < mChannels.size(); ++c) {
        if (mTouched[c]) WriteChannel(mChannels[c], mPose[c]);
        else if (mLastTouched[c]) WriteChannel(mChannels[c], mChannels[c].rest);
        mLastTouched[c] = mTouched[c];
    }
}

void Animator::WriteChannel(const Channel& channel, const AnimationValue& value) const {
    GameObject* target = gameObject()->GetScene().Resolve(channel.target);
    if (!target) return;
    Transform& t = target->GetTransform();
    switch (channel.property) {
    case AnimatedProperty::Position: t.SetLocalPosition(value.vector); break;
    case AnimatedProperty::Rotation: t.SetLocalRotation(value.rotation); break;
    case AnimatedProperty::Scale: t.SetLocalScale(value.vector); break;
    case AnimatedProperty::Active:
        // Calls SetActive only on a real change, since this runs every tick while the channel is
        // animated.
        if (target->ActiveSelf() != value.bActive) target->SetActive(value.bActive);
        break;
    }
}

// ---- parameters ----

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
    // Returns -1 for an unknown name or another kind, and the setters and getters turn that into
    // no change, false or 0. Both faults share mReportedNames, so a name is logged once whichever
    // comes first.
    const int index = mDefinition.FindParameter(name);
    const bool bBad = index < 0 || mDefinition.Parameters()[static_cast<std::size_t>(index)].type != type;
    if (!bBad) return index;
    // Once per name: game code sets parameters every frame.
    if (std::find(mReportedNames.begin(), mReportedNames.end(), name) == mReportedNames.end()) {
        mReportedNames.emplace_back(name);
        if (index < 0) Log::Warning("Animator has no parameter " + std::string(name));
        else Log::Warning("Animator parameter is of another kind " + std::string(name));
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool bValue) {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool);
    if (i >= 0) mParameterValues[static_cast<std::size_t>(i)] = bValue ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && mParameterValues[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParameterIndex(name, AnimatorParameterType::Int);
    if (i >= 0) mParameterValues[static_cast<std::size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameterType::Int);
    return i >= 0 ? mParameterValues[static_cast<std::size_t>(i)] : 0;
}

// The trigger stays set until a transition that tests it fires or ResetTrigger clears it; setting
// it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    const int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i >= 0) mParameterValues[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterIndex(name, AnimatorParameterType::Trigger);
    if (i >= 0) mParameterValues[static_cast<std::size_t>(i)] = 0;
}

// ---- queries ----

const std::string& Animator::CurrentStateName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string NONE;
    return mCurrent.state < 0 ? NONE : mDefinition.States()[static_cast<std::size_t>(mCurrent.state)].name;
}

bool Animator::IsInState(std::string_view stateName) const {
    return mCurrent.state >= 0 && mDefinition.States()[static_cast<std::size_t>(mCurrent.state)].name == stateName;
}

bool Animator::HasState(std::string_view stateName) const { return mDefinition.FindState(stateName) >= 0; }

// Asks the definition directly instead of ParameterIndex, so the kind is not checked and a missing
// name does not enter mReportedNames.
bool Animator::HasParameter(std::string_view name) const { return mDefinition.FindParameter(name) >= 0; }

float Animator::NormalizedTime() const { return NormalizedOf(mCurrent); }

} // namespace Engine
