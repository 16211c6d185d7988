// The look of the track templates, built as the game builds them: everything
// placed on the course draws, danger carries a warm accent, coins are gold and
// every pickup kind its own colour, floating things have a blob shadow, ramp
// bands end at their markers, the run's snow lies where the rider slides, and
// the showroom shows them all under the game camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "data/ShippedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "track/TrackTestKit.h"

using Engine::Color;
using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::Vec3;

namespace {

// Axis-aligned box that starts inside out, so the first point added sets both corners. With no
// points at all the size overflows to minus infinity, and so does the volume, which keeps an empty
// mesh from being picked as the biggest part.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // The negated max() is the lowest float. numeric_limits<float>::min() is the smallest positive
    // normal value and would lose points with negative coordinates.
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    Vec3 Size() const { return max - min; }
    float Volume() const { return Size().x * Size().y * Size().z; }
};

// World-space box around what a renderer draws (the same matrix the Renderer uses).
Bounds DrawnBounds(const MeshRenderer& renderer) {
    const Engine::Transform& t = renderer.gameObject()->GetTransform();
    Engine::Mat4 model = Engine::Mat4::TRS(t.Position(), t.Rotation(), t.LossyScale());
    Bounds b;
    // Each vertex is transformed by itself, which keeps the box tight around a rotated part;
    // transforming the corners of the mesh's own box would make it too large. The mesh is built
    // again from the renderer's key on every call.
    for (const Engine::MeshVertex& v : Engine::MeshBuilder::Build(renderer.Key()).vertices) {
        Vec3 p = model.TransformPoint(v.position);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

// The margin below 1 leaves room for rounding in the stored alpha.
bool IsOpaque(const MeshRenderer& r) { return r.GetColor().a >= 0.999f; }

// Red or orange, bright enough to read on snow.
bool IsWarm(const Color& c) { return c.r >= 0.6f && c.r - c.g >= 0.3f && c.r - c.b >= 0.4f; }

// The green channel does the sorting: (1, 0.75, 0.2) is gold, while (1, 0.5, 0.1) is too orange
// and (1, 0.95, 0.2) too yellow. The range overlaps IsWarm where green is low: (1, 0.65, 0.1)
// passes both tests.
bool IsGold(const Color& c) { return c.r >= 0.9f && c.g >= 0.6f && c.g <= 0.85f && c.b <= 0.3f; }

// Straight-line distance in RGB, from 0 to about 1.73 between black and white for channels in 0 to
// 1. Alpha is ignored, so a see-through colour has to be blended before it is compared.
float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Every track template the catalogue names, with the broken versions of the breakables.
std::vector<std::string> TrackTemplateNames() {
    std::vector<std::string> names;
    const Engine::Json assets = ShippedData::Load("levelassets.json");
    Engine::JsonReader::ForEachChild(assets, [&](const Engine::Json& entry) {
        const std::string name = ShippedData::StringMember(entry, "assetname");
        names.push_back(name);
        // The broken versions are found by looking for a template file and not by a list, so
        // adding a file named after an entry plus "_Broken" brings it into the tests below, the
        // showroom check included.
        if (ShippedData::TemplateFileExists(name + "_Broken")) names.push_back(name + "_Broken");
    });
    return names;
}

// Fixture whose helpers build on each other: Walk visits the tree, Renderers and HasTag collect
// from it, and MainColor picks among the renderers by drawn size.
class TrackTemplateLook : public TrackTest::ShippedTemplates {
protected:
    static void Walk(const GameObject& object, const std::function<void(const GameObject&)>& visit) {
        visit(object);
        for (const GameObject* child : object.Children()) Walk(*child, visit);
    }

    // Gathers the renderers of the root and everything below it, parents before children. The
    // pointers belong to the scene's objects and must not outlive them.
    static std::vector<MeshRenderer*> Renderers(const GameObject& root) {
        std::vector<MeshRenderer*> out;
        Walk(root, [&](const GameObject& o) {
            if (MeshRenderer* r = o.GetComponent<MeshRenderer>()) out.push_back(r);
        });
        return out;
    }

    // True when at least one object in the tree has at least one of the tags. The walk cannot stop
    // early, so the result is accumulated with "or" and a later object cannot reset it.
    static bool HasTag(const GameObject& root, std::initializer_list<const char*> tags) {
        bool bFound = false;
        Walk(root, [&](const GameObject& o) {
            for (const char* tag : tags) bFound = bFound || o.Tag() == tag;
        });
        return bFound;
    }

    // The colour of the biggest opaque part: what the object reads as from afar.
    static Color MainColor(const GameObject& root) {
        const MeshRenderer* biggest = nullptr;
        // Starting below zero lets a perfectly flat part, whose box has volume 0, still be chosen.
        // The comparison is strict, so of two equal parts the one visited first wins.
        float volume = -1;
        for (const MeshRenderer* r : Renderers(root)) {
            if (!IsOpaque(*r)) continue;
            float v = DrawnBounds(*r).Volume();
            if (v > volume) {
                volume = v;
                biggest = r;
            }
        }
        return biggest ? biggest->GetColor() : Color::Clear();
    }
};

} // namespace

TEST_F(TrackTemplateLook, EveryTrackTemplateDrawsAndDebrisPiecesDrawOnTheirOwn) {
    for (const std::string& name : TrackTemplateNames()) {
        SCOPED_TRACE(name);
        if (name == "SlalomTracker") continue; // counts gates; nothing of it is on the course
        GameObject* copy = Build(name);
        ASSERT_NE(copy, nullptr);
        // One renderer anywhere in the tree is enough here; the stricter rule for debris follows.
        EXPECT_FALSE(Renderers(*copy).empty());
        // Broken pieces fly apart one by one, so each must carry its own look.
        for (const GameObject* child : copy->Children()) {
            // Applies to direct children on the Debris layer, whose renderer must sit on the piece
            // itself. A renderer further down does not satisfy it.
            if (child->Layer() == "Debris") {
                EXPECT_NE(child->GetComponent<MeshRenderer>(), nullptr) << child->Name();
            }
        }
    }
}

TEST_F(TrackTemplateLook, DangerCarriesAWarmAccent) {
    int dangerous = 0;
    for (const std::string& name : TrackTemplateNames()) {
        GameObject* copy = Build(name);
        ASSERT_NE(copy, nullptr);
        // Danger is decided by the tags found in the tree and not by the template's name, so a
        // ramp or the run itself is included as soon as one of its parts is tagged.
        if (!HasTag(*copy, {"Hazard", "PitFall", "OutOfBounds"})) continue;
        SCOPED_TRACE(name);
        ++dangerous;
        bool bWarm = false;
        // A single opaque warm part is enough. See-through parts do not count, because what shows
        // on screen depends on what lies behind them.
        for (const MeshRenderer* r : Renderers(*copy)) bWarm = bWarm || (IsOpaque(*r) && IsWarm(r->GetColor()));
        EXPECT_TRUE(bWarm) << "no red or orange part";
    }
    // Guards against an empty pass: if the tags were renamed, the loop would skip every template
    // and no colour would be tested.
    EXPECT_GE(dangerous, 12); // the hazards, the ramps' sides and the run's edges were all looked at
}

TEST_F(TrackTemplateLook, CoinsAreGoldAndEveryPickupKindHasItsOwnColour) {
    struct Case {
        const char* name;
        // Templates with the same kind may share a colour, as Coin and CoinBig do; different kinds
        // must be clearly apart.
        const char* kind;
    };
    const Case cases[] = {
        {"Coin", "coin"},       {"CoinBig", "coin"},           {"PickupPointStar", "star"},
        {"PickupLife", "life"}, {"PickupMagnet", "magnet"},    {"PickupShield", "shield"},
        {"PickupFruitApple", "fruit"}, {"PickupFruitCherry", "fruit"}, {"PickupQuestionMark", "question mark"},
    };
    // Each case is compared with the ones before it, which covers every pair once: nine cases make
    // 36 pairs, less the two of equal kind (the coins and the fruits). The stored pointers refer
    // to the cases array, which outlives this list.
    std::vector<std::pair<const Case*, Color>> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* copy = Build(c.name);
        ASSERT_NE(copy, nullptr);
        Color main = MainColor(*copy);
        // Comparing the two truth values tests both directions at once: a coin that is not gold
        // fails, and so does a magnet that is.
        EXPECT_EQ(IsGold(main), std::string(c.kind) == "coin") << "gold marks coins and only coins: " << main.r << " "
                                                                << main.g << " " << main.b;
        for (const auto& [other, colour] : seen) {
            // One side is turned into a std::string so that the text is compared; two const char*
            // would be compared by address.
            if (std::string(other->kind) != c.kind) {
                EXPECT_GT(Distance(main, colour), 0.3f) << "looks like " << other->name;
            }
        }
        seen.emplace_back(&c, main);
    }
}

TEST_F(TrackTemplateLook, WhatFloatsAboveTheSnowHasABlobShadow) {
    int floating = 0;
    for (const std::string& name : TrackTemplateNames()) {
        GameObject* copy = Build(name);
        ASSERT_NE(copy, nullptr);
        float lowest = std::numeric_limits<float>::max();
        // Only opaque parts decide how high the object floats. If the shadow counted, its place on
        // the ground would bring the lowest point to about 0 and the template would be skipped as
        // not floating.
        for (const MeshRenderer* r : Renderers(*copy))
            if (IsOpaque(*r)) lowest = std::min(lowest, DrawnBounds(*r).min.y);
        // A value still at max means the template has no opaque part, so there is nothing to
        // float.
        if (lowest < 0.2f || lowest == std::numeric_limits<float>::max()) continue;
        SCOPED_TRACE(name);
        ++floating;
        bool bShadow = false;
        for (const MeshRenderer* r : Renderers(*copy)) {
            const Color& c = r->GetColor();
            Bounds b = DrawnBounds(*r);
            // Black at alpha 0.3 passes. At alpha 0.9 it would be too solid for a shadow, and
            // white at 0.3 fails because its average brightness is 1, not below 0.4.
            bool bDarkAndSeeThrough = c.a > 0.05f && c.a < 0.8f && (c.r + c.g + c.b) / 3 < 0.4f;
            // Both conditions must hold for the same renderer. A dark see-through part up in the
            // air and a flat opaque plate on the ground do not add up to a shadow.
            bool bFlatOnTheGround = b.min.y >= -0.01f && b.max.y <= 0.1f && b.Size().x >= 0.5f && b.Size().z >= 0.5f;
            bShadow = bShadow || (bDarkAndSeeThrough && bFlatOnTheGround);
        }
        EXPECT_TRUE(bShadow) << "floats from " << lowest << " without a shadow under it";
    }
    EXPECT_GE(floating, 9); // every pickup floats
}

TEST_F(TrackTemplateLook, RampBandsEndAtTheirMarkersInDistinctColours) {
    for (const char* name : {"RampSmall", "RampMedium", "RampLarge"}) {
        SCOPED_TRACE(name);
        GameObject* copy = Build(name);
        ASSERT_NE(copy, nullptr);
        struct Band {
            const char* band;
            const char* marker;
        };
        const Band bands[] = {{"Model/ZoneOk", "Markers/MarkerOk"},
                              {"Model/ZoneGood", "Markers/MarkerGood"},
                              {"Model/ZonePerfect", "Markers/MarkerPerfect"}};
        // The lowest band must start at height 0. The bands are listed from the bottom up because
        // each one is checked against the top of the one before.
        float previousTop = 0;
        std::vector<Color> colours;
        for (const Band& b : bands) {
            SCOPED_TRACE(b.band);
            GameObject* band = copy->FindChild(b.band);
            GameObject* marker = copy->FindChild(b.marker);
            ASSERT_NE(band, nullptr);
            ASSERT_NE(marker, nullptr);
            const MeshRenderer* r = band->GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            Bounds drawn = DrawnBounds(*r);
            float markerHeight = marker->GetTransform().Position().y;
            EXPECT_NEAR(drawn.max.y, markerHeight, 0.1f) << "the band a take-off grades must end at its marker";
            EXPECT_NEAR(drawn.min.y, previousTop, 0.1f) << "bands follow each other up the slope";
            // Carries the marker's height and not the drawn top, so the 0.1 allowed for one band
            // does not add up over the following ones.
            previousTop = markerHeight;
            // Compares with all earlier bands and not just the neighbour, so the first and third
            // must differ as well.
            for (const Color& c : colours) EXPECT_GT(Distance(c, r->GetColor()), 0.3f);
            colours.push_back(r->GetColor());
        }
    }
}

TEST_F(TrackTemplateLook, RunSnowLiesOnTheGroundAndBanksCoverBothEdges) {
    GameObject* chunk = Build("StageChunk");
    ASSERT_NE(chunk, nullptr);
    GameObject* ground = chunk->FindChild("Ground");
    ASSERT_NE(ground, nullptr);
    const Engine::Transform& g = ground->GetTransform();
    // Reads the ground's scale as its size, so half of it above the centre is the top: a ground at
    // y -0.5 with scale 1 has its top at 0.
    const float groundTop = g.Position().y + g.LossyScale().y / 2;
    const float halfWidth = g.LossyScale().x / 2, halfLength = g.LossyScale().z / 2;
    bool bSurface = false;
    for (const MeshRenderer* r : Renderers(*chunk)) {
        Bounds b = DrawnBounds(*r);
        const Color& c = r->GetColor();
        // One renderer has to be as wide and as long as the ground by itself; several smaller
        // patches do not add up. The 0.01 absorbs rounding in the transformed vertices.
        if (std::fabs(b.max.y - groundTop) < 0.01f && b.Size().x >= 2 * halfWidth - 0.01f && b.Size().z >= 2 * halfLength - 0.01f)
            bSurface = bSurface || (c.r > 0.85f && c.g > 0.85f && c.b > 0.85f);
    }
    EXPECT_TRUE(bSurface) << "no off-white surface at the ground collider's top across the whole piece";
    for (const char* edge : {"EdgeLeft", "EdgeRight"}) {
        SCOPED_TRACE(edge);
        GameObject* wall = chunk->FindChild(edge);
        ASSERT_NE(wall, nullptr);
        const float x = wall->GetTransform().Position().x;
        bool bBank = false;
        for (const MeshRenderer* r : Renderers(*chunk)) {
            // Only heightfields can count as banks, which keeps other wide parts of the piece from
            // being taken for one.
            if (r->Key().kind != Engine::MeshKind::Heightfield) continue;
            Bounds b = DrawnBounds(*r);
            // A raised bank that starts at the run's edge and climbs outward over the crash wall.
            bBank = bBank || (b.min.x <= x && b.max.x >= x && b.Size().y >= 2.0f && b.Size().z >= 2 * halfLength - 0.01f);
        }
        EXPECT_TRUE(bBank) << "no raised bank over this edge";
    }
}

// An ice patch reads as ice against the run's snow: its sheet, seen blended over the
// frosted rim beneath it, is a clearly blue tint far from the snow's off-white, and
// its glints stand out from the sheet as bright highlights (what makes it look glossy).
TEST_F(TrackTemplateLook, IcePatchesReadAsBlueGlossyIceOnTheSnow) {
    GameObject* chunk = Build("StageChunk");
    ASSERT_NE(chunk, nullptr);
    GameObject* snowObject = chunk->FindChild("Model/Snow");
    ASSERT_NE(snowObject, nullptr);
    ASSERT_NE(snowObject->GetComponent<MeshRenderer>(), nullptr);
    const Color snow = snowObject->GetComponent<MeshRenderer>()->GetColor();

    GameObject* ice = Build("HazardIce");
    ASSERT_NE(ice, nullptr);
    const MeshRenderer* sheet = nullptr;
    const MeshRenderer* rim = nullptr;
    std::vector<const MeshRenderer*> glints;
    for (const MeshRenderer* r : Renderers(*ice)) {
        const std::string& name = r->gameObject()->Name();
        if (name == "Sheet") sheet = r;
        if (name == "Rim") rim = r;
        // A prefix match, so numbered parts such as "Glint1" are all collected, while the sheet
        // and the rim need their exact names.
        if (name.rfind("Glint", 0) == 0) glints.push_back(r);
    }
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(rim, nullptr);
    ASSERT_FALSE(glints.empty());
    const Color& s = sheet->GetColor();
    const Color& u = rim->GetColor();
    // Ordinary alpha blending of the sheet over the rim. A sheet of (0.2, 0.6, 1) at alpha 0.75
    // over a rim of (0.8, 0.9, 1) is seen as (0.35, 0.675, 1): blue exceeds red by 0.65, and the
    // distance to pure white is about 0.73, so both limits below would be met.
    const Color seen{s.r * s.a + u.r * (1 - s.a), s.g * s.a + u.g * (1 - s.a), s.b * s.a + u.b * (1 - s.a), 1};
    EXPECT_GE(seen.b - seen.r, 0.55f) << "not clearly blue";
    EXPECT_GE(seen.b, seen.g);
    EXPECT_GE(Distance(seen, snow), 0.6f) << "too close to the snow";
    for (const MeshRenderer* glint : glints) {
        SCOPED_TRACE(glint->gameObject()->Name());
        EXPECT_GE(Distance(glint->GetColor(), seen), 0.6f) << "no highlight against the sheet";
        // The comparison is strict, so a glint level with the sheet fails too.
        EXPECT_GT(DrawnBounds(*glint).max.y, DrawnBounds(*sheet).max.y) << "under the sheet";
    }
}

// The developer showroom: every track template stands on the run under the
// game's camera framing (horizon in the upper third, fog beyond reaction distance).
TEST_F(TrackTemplateLook, ShowroomPlacesEveryTemplateUnderTheGameCamera) {
    // Must exist before the scene loads, so that messages logged during loading are counted.
    Engine::LogCapture capture;
    ASSERT_TRUE(mRuntime->GetScene().Load("Showroom"));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0);
    for (const std::string& name : TrackTemplateNames()) {
        if (name == "StageChunk") continue; // the run itself: Course/Chunk1..3
        // Each object is looked up under its template's name. The broken versions and
        // SlalomTracker are expected too, so a new catalogue entry also has to be placed in the
        // showroom.
        EXPECT_NE(mRuntime->GetScene().Find("Showroom/Objects/" + name), nullptr) << name;
    }
    for (const char* chunk : {"Showroom/Course/Chunk1", "Showroom/Course/Chunk2", "Showroom/Course/Chunk3"})
        EXPECT_NE(mRuntime->GetScene().Find(chunk), nullptr) << chunk;

    const Engine::Camera* camera = Engine::Camera::Main(mRuntime->GetScene());
    ASSERT_NE(camera, nullptr);
    const Engine::Camera::Settings& s = camera->GetSettings();
    const Vec3 forward = camera->transform().Forward();
    // Positive when the camera looks down, because forward.y is then negative. Dividing by the
    // horizontal length makes the result independent of the heading.
    const float pitchDown = std::atan2(-forward.y, std::hypot(forward.x, forward.z));
    // Height of the horizon on a screen running from -1 at the bottom to 1 at the top, where the
    // upper third begins at 1/3. With a 60 degree field of view and a pitch of 15 degrees it is
    // 0.268 / 0.577, about 0.46.
    const float horizonNdc = std::tan(pitchDown) / std::tan(s.fieldOfView * Engine::DEG_TO_RAD / 2);
    EXPECT_GE(horizonNdc, 1.0f / 3.0f) << "the horizon sits in the upper third";
    EXPECT_LT(horizonNdc, 1.0f);
    // 1.2 s at the top speed of 26 units per second, ahead of the rider at the origin.
    const float reactionAhead = 31.0f;
    const Vec3 eye = camera->transform().Position();
    // Distance in the vertical plane from the eye to the ground point ahead of the rider; sideways
    // offset is left out. An eye at height 5 and z -8 gives hypot(5, 39), about 39.3, and the fog
    // must start beyond that.
    const float reach = std::hypot(eye.y, reactionAhead - eye.z);
    EXPECT_TRUE(s.bFog);
    EXPECT_GT(s.fogStart, reach) << "fog hides what the player must react to";
    EXPECT_GT(s.farPlane, 300.0f) << "the mountains are drawn";
}
