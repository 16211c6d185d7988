/*
 * Reads an animation clip from JSON and computes a track's value at a given time. Read builds the
 * tracks through ReadTrack and ReadKey, then the events; a bad track, key or event is logged and
 * dropped while the rest still loads. Tracks leave loading with at least one key and sorted by
 * time, which Sample depends on. Sample applies neither looping nor the clip's length, so its
 * caller passes the time within the clip.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The array must hold exactly count numbers. On failure out may be partly written, so callers use
// it only after true.
bool ReadFloats(const Json* node, float* out, std::size_t count) {
    if (!node || !node->is_array() || node->size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& n = (*node)[i];
        if (!n.is_number()) return false;
        out[i] = n.get<float>();
    }
    return true;
}

// No name or "Linear" keeps the key's defaults; "Step" is a flag rather than a curve, because
// Sample then holds the value instead of blending.
bool ReadEase(std::string_view name, AnimationKey& key) {
    if (name.empty() || name == "Linear") return true;
    if (name == "Step") {
        key.bStep = true;
        return true;
    }
    for (int i = 0; i < EASE_COUNT; ++i) {
        const Ease ease = static_cast<Ease>(i);
        if (name == Easing::Name(ease)) {
            key.ease = ease;
            return true;
        }
    }
    return false;
}

MessageArg ReadArg(const Json* node) {
    if (!node) return {};
    if (node->is_boolean()) return MessageArg(node->get<bool>());
    // Integers are tested first since is_number accepts them too: 3 becomes an int, 3.0 a float.
    if (node->is_number_integer()) return MessageArg(static_cast<int>(node->get<std::int64_t>()));
    if (node->is_number()) return MessageArg(node->get<float>());
    if (node->is_string()) return MessageArg(node->get<std::string>());
    return {};
}

} // namespace

void AnimationClip::Read(const Json& clip, std::string_view name) {
    mName = name;
    mTracks.clear();
    mEvents.clear();
    mbLoop = JsonReader::GetBool(clip, "loop", false);

    // Latest key or event time, used as the length when the clip gives none: keys up to 1.5 and an
    // event at 2 give 2. A given "length" wins even if shorter.
    float lastTime = 0.0f;
    if (const Json* tracks = JsonReader::Member(clip, "tracks"); tracks && tracks->is_array()) {
        mTracks.reserve(tracks->size());
        for (const Json& node : *tracks) {
            AnimationTrack track;
            if (!ReadTrack(node, track)) continue;
            lastTime = std::max(lastTime, track.keys.back().time);
            mTracks.push_back(std::move(track));
        }
    }
    if (const Json* events = JsonReader::Member(clip, "events"); events && events->is_array()) {
        for (const Json& node : *events) {
            AnimationEvent event;
            event.message = JsonReader::GetString(node, "message");
            if (event.message.empty()) {
                Log::Error("Animator event has no message " + mName);
                continue;
            }
            event.time = std::max(0.0f, JsonReader::GetFloat(node, "time", 0.0f));
            event.arg = ReadArg(JsonReader::Member(node, "value"));
            lastTime = std::max(lastTime, event.time);
            mEvents.push_back(std::move(event));
        }
        // Stable, so events at the same time keep their order in the file.
        std::stable_sort(mEvents.begin(), mEvents.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    mLength = std::max(0.0f, JsonReader::GetFloat(clip, "length", lastTime));
}

bool AnimationClip::ReadTrack(const Json& node, AnimationTrack& track) const {
    track.path = JsonReader::GetString(node, "path");
    const std::string property = JsonReader::GetString(node, "property");
    if (property == "position") track.property = AnimatedProperty::Position;
    else if (property == "scale") track.property = AnimatedProperty::Scale;
    else if (property == "active") track.property = AnimatedProperty::Active;
    else if (property == "rotation" || property == "quaternion") {
        // Set before the keys are read, as ReadKey picks the value's shape by it: "rotation" takes
        // three angles, "quaternion" four numbers.
        track.property = AnimatedProperty::Rotation;
        track.bEuler = property == "rotation";
    } else {
        Log::Error("Animator unknown property " + property);
        return false;
    }
    const Json* keys = JsonReader::Member(node, "keys");
    if (keys && keys->is_array()) {
        track.keys.reserve(keys->size());
        for (const Json& k : *keys) {
            AnimationKey key;
            if (ReadKey(k, track, key)) track.keys.push_back(key);
        }
    }
    // Also reached when every key was rejected. Read and Sample take the first or last key
    // unchecked, so the list must not be empty.
    if (track.keys.empty()) {
        Log::Error("Animator track has no keys " + mName + " " + track.path);
        return false;
    }
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    return true;
}

bool AnimationClip::ReadKey(const Json& node, AnimationTrack& track, AnimationKey& key) const {
    key.time = std::max(0.0f, JsonReader::GetFloat(node, "time", 0.0f));
    const Json* value = JsonReader::Member(node, "value");
    bool bRead = false;
    if (track.property == AnimatedProperty::Active) {
        bRead = value && value->is_boolean();
        if (bRead) key.bActive = value->get<bool>();
    } else if (track.property == AnimatedProperty::Rotation && !track.bEuler) {
        float q[4];
        bRead = ReadFloats(value, q, 4);
        if (bRead) key.rotation = Quat{q[0], q[1], q[2], q[3]}.Normalized();
    } else {
        float v[3];
        bRead = ReadFloats(value, v, 3);
        if (bRead) key.vector = {v[0], v[1], v[2]};
    }
    if (!bRead) {
        Log::Error("Animator key has a bad value " + mName + " " + track.path);
        return false;
    }
    const std::string ease = JsonReader::GetString(node, "ease");
    // An unknown ease costs only the curve; the key stays with its default one.
    if (!ReadEase(ease, key)) Log::Error("Animator unknown ease " + ease);
    return true;
}

AnimationValue AnimationClip::Sample(const AnimationTrack& track, float seconds) {
    const std::vector<AnimationKey>& keys = track.keys;
    // First key after the time; the segment runs from the one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    // With keys at 0, 1 and 3, second 2 falls between 1 and 3. Before the first key, or from the
    // last one on, a and b are the same key.
    const AnimationKey& a = next == keys.begin() ? keys.front() : *(next - 1);
    const AnimationKey& b = next == keys.end() ? keys.back() : *next;

    AnimationValue out;
    float u = 0.0f;
    // At second 2 the fraction is (2 - 1) / (3 - 1) = 0.5, shaped by the ease of the key the
    // segment starts from. In the other cases u stays 0 and a's value holds.
    if (&a != &b && !a.bStep && b.time > a.time)
        u = Easing::Evaluate(a.ease, (seconds - a.time) / (b.time - a.time));
    switch (track.property) {
    case AnimatedProperty::Active:
        // A flag has no in-between: it takes the next key's value only on arrival.
        out.bActive = a.bActive;
        break;
    case AnimatedProperty::Rotation:
        // Angles blend as plain numbers, so 0 to 360 passes through 180 halfway, while Slerp sees
        // only the two end orientations.
        if (track.bEuler) out.rotation = Quat::Euler(a.vector + (b.vector - a.vector) * u);
        else out.rotation = Quat::Slerp(a.rotation, b.rotation, u);
        break;
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale:
        // Unclamped so back and elastic curves overshoot as they should.
        out.vector = a.vector + (b.vector - a.vector) * u;
        break;
    }
    return out;
}

} // namespace Engine
