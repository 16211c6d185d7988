/*
 * Grades a take-off by how high up the ramp it happened. Bands are read as fields, Awake resolves
 * their marker objects, and Start fixes the ramp's height and lays the bands out as shares of it.
 * GetJumpHeightTuning then finds the band for a height, so it depends on that layout having run.
 */
#include "track/Ramp.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace Frostrun {

namespace {

// NONE and unknown text both give Zone::NONE, but only unknown text is logged.
Ramp::Zone ParseZone(const std::string& name) {
    if (name == "OK") return Ramp::Zone::OK;
    if (name == "GOOD") return Ramp::Zone::GOOD;
    if (name == "PERFECT") return Ramp::Zone::PERFECT;
    if (name == "MISS") return Ramp::Zone::MISS;
    if (name != "NONE") Engine::Log::Warning("Ramp unknown zonePopup: " + name);
    return Ramp::Zone::NONE;
}

} // namespace

void Ramp::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    CalculateHeight = JsonReader::GetBool(fields, "CalculateHeight", CalculateHeight);
    RampHeight = JsonReader::GetFloat(fields, "RampHeight", RampHeight);
    // A list in the fields replaces the existing one whole; without the member the existing one
    // stays.
    if (const Engine::Json* list = JsonReader::Member(fields, "TuningList")) {
        TuningList.clear();
        JsonReader::ForEachChild(*list, [&](const Engine::Json& e) {
            JumpHeightTuning t;
            t.startRange = JsonReader::GetFloat(e, "startRange", 0.0f);
            t.endRange = JsonReader::GetFloat(e, "endRange", 0.0f);
            t.heightMultiply = JsonReader::GetFloat(e, "heightMultiply", 1.0f);
            t.durationMultiply = JsonReader::GetFloat(e, "durationMultiply", 1.0f);
            t.zonePopup = ParseZone(JsonReader::GetString(e, "zonePopup", "NONE"));
            t.indicatorPath = JsonReader::GetString(e, "indicator", "");
            TuningList.push_back(std::move(t));
        });
    }
}

void Ramp::Awake() {
    for (JumpHeightTuning& t : TuningList)
        if (!t.indicatorPath.empty())
            if (Engine::GameObject* o = ResolveReference(t.indicatorPath)) t.indicator = o->Id();
}

void Ramp::Start() { LayOutBands(); }

// bFound tells a missing marker from one that really sits at height 0.
float Ramp::MarkerHeight(const JumpHeightTuning& entry, bool& bFound) const {
    Engine::GameObject* marker = entry.indicator ? gameObject()->GetScene().Resolve(entry.indicator) : nullptr;
    bFound = marker != nullptr;
    return marker ? marker->GetTransform().LocalPosition().y : 0.0f;
}

// The height comes from the last band's marker if it has one, else from the colliders when
// CalculateHeight is set, else from the RampHeight field. Markers at 1, 3 and 4 give height 4 and
// bands 0 to 0.25, 0.25 to 0.75 and 0.75 to 1.
void Ramp::LayOutBands() {
    if (mbLaidOut) return;
    mbLaidOut = true;
    bool bLastHasMarker = false;
    const float lastMarker = TuningList.empty() ? 0.0f : MarkerHeight(TuningList.back(), bLastHasMarker);
    if (bLastHasMarker) {
        RampHeight = lastMarker;
    } else if (CalculateHeight) {
        RampHeight = ColliderHeight();
    }
    // Written as a negation so that NaN is caught as well as zero and negative heights.
    if (!(RampHeight > 0.0f)) {
        // Every band is a share of the height: without one no take-off can be graded.
        Engine::Log::Warning("Ramp has no height: " + gameObject()->Name());
        return;
    }
    float previousEnd = 0.0f;
    for (JumpHeightTuning& t : TuningList) {
        // Each band starts where the one before ended, whatever startRange was read, so bands
        // follow list order without gaps. A band without a marker keeps its own endRange.
        t.startRange = previousEnd;
        bool bMarker = false;
        const float h = MarkerHeight(t, bMarker);
        if (bMarker) t.endRange = h / RampHeight;
        previousEnd = t.endRange;
    }
}

float Ramp::ColliderHeight() const {
    if (const Engine::Collider* own = GetComponent<Engine::Collider>()) return own->GetBounds().Size().y;
    const Engine::GameObject* copy = gameObject()->Parent();
    if (!copy) return 0.0f;
    bool bAny = false;
    float low = 0.0f, high = 0.0f;
    // Spans the rideable parts together: parts from 0 to 1 and from 0.5 to 3 give 3. The first
    // part sets both ends, since starting from 0 would stretch the span of a ramp placed
    // elsewhere.
    for (const Engine::GameObject* part : copy->Children()) {
        if (!part->CompareTag("Rideable")) continue;
        const Engine::Collider* collider = part->GetComponent<Engine::Collider>();
        if (!collider || !collider->World()) continue;
        const Engine::Bounds b = collider->GetBounds();
        low = bAny ? std::min(low, b.min.y) : b.min.y;
        high = bAny ? std::max(high, b.max.y) : b.max.y;
        bAny = true;
    }
    return bAny ? high - low : 0.0f;
}

// The surface's own ramp wins; otherwise the first one found among its parent's children.
Ramp* Ramp::ForSurface(const Engine::GameObject* surface) {
    if (!surface) return nullptr;
    if (Ramp* own = surface->GetComponent<Ramp>()) return own;
    if (!surface->Parent()) return nullptr;
    for (const Engine::GameObject* sibling : surface->Parent()->Children())
        if (Ramp* ramp = sibling->GetComponent<Ramp>()) return ramp;
    return nullptr;
}

Ramp::Result Ramp::GetJumpHeightTuning(float yHeight) const {
    if (!(RampHeight > 0.0f)) return {};
    const float r = yHeight / RampHeight;
    // Bands include their start and exclude their end, so a share on a shared edge belongs to the
    // upper band: 3 on a ramp of height 4 is 0.75 and falls in the band starting there. A share
    // outside the bands gives the default result.
    for (const JumpHeightTuning& t : TuningList)
        if (t.startRange <= r && r < t.endRange) return {t.heightMultiply, t.durationMultiply, t.zonePopup};
    return {};
}

} // namespace Frostrun
