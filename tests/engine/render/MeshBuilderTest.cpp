// The primitive shapes: sizes of the vertex and index lists, unit normals,
// triangles wound the way their normals face (the GL backend culls by winding),
// and the slope of the wedge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshCache.h"

using Engine::MeshBuilder;
using Engine::MeshData;
using Engine::MeshKey;
using Engine::MeshKind;
using Engine::Vec3;

namespace {

// Everything but the kind keeps the key's default, so each test sets just the fields it is about.
MeshKey Key(MeshKind kind) {
    MeshKey key;
    key.kind = kind;
    return key;
}

struct ShapeCase {
    std::string name;
    MeshKey key;
    std::size_t vertices;
    std::size_t indices;
};

// The expected counts are worked out by hand from small segment numbers, independently of the
// builder. A change in how a shape shares or splits its vertices has to be followed here.
std::vector<ShapeCase> ShapeCases() {
    MeshKey cylinder = Key(MeshKind::Cylinder);
    cylinder.segments = 12;
    MeshKey cone = Key(MeshKind::Cone);
    cone.segments = 10;
    MeshKey sphere = Key(MeshKind::Sphere);
    sphere.segments = 8;
    sphere.rings = 6;
    MeshKey capsule = Key(MeshKind::Capsule);
    capsule.segments = 8;
    capsule.rings = 6;
    capsule.height = 2;
    // Copied after the segments were set, so the open shape differs from the closed one in its cap
    // alone.
    MeshKey openCylinder = cylinder;
    openCylinder.bBottomCap = false;
    MeshKey openCone = cone;
    openCone.bBottomCap = false;
    MeshKey field = Key(MeshKind::Heightfield);
    // Columns and rows count cells, not corners: 4 by 3 cells need 5 * 4 = 20 corners and 4 * 3 *
    // 6 = 72 indices.
    field.columns = 4;
    field.rows = 3;
    field.size = {8, 0, 6};
    // The numbers worked out: the wedge is two triangles and three quads with corners of their
    // own, 6 + 12 = 18 vertices and 6 + 18 = 24 indices. The cylinder has 50 and 132, the cone 32
    // and 54. The sphere has 63 vertices and (96 - 16) * 3 = 240 indices, the capsule 72 and (112
    // - 16) * 3 = 288.
    return {
        {"box", Key(MeshKind::Box), 24, 36},
        {"wedge", Key(MeshKind::Wedge), 18, 24},
        // side 2*(n+1), two caps of n corners and n-2 triangles
        {"cylinder", cylinder, 4 * 12 + 2, 12 * 6 + 2 * 10 * 3},
        {"cylinder standing on the ground", openCylinder, 3 * 12 + 2, 12 * 6 + 10 * 3},
        // base ring n+1, apex copies n+1, base cap of n corners and n-2 triangles
        {"cone", cone, 3 * 10 + 2, 10 * 3 + 8 * 3},
        {"cone standing on the ground", openCone, 2 * 10 + 2, 10 * 3},
        // (segments+1)*(rings+1); the pole rows lose their collapsed triangles
        {"sphere", sphere, 9 * 7, (6 * 8 * 2 - 2 * 8) * 3},
        // two hemispheres of rings/2+1 rows each; poles collapse as on the sphere
        {"capsule", capsule, 9 * 8, (7 * 8 * 2 - 2 * 8) * 3},
        {"plane", Key(MeshKind::Plane), 4, 6},
        {"heightfield", field, 5 * 4, 4 * 3 * 6},
    };
}

} // namespace

TEST(MeshBuilderShapes, CountsNormalsAndWinding) {
    for (const ShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.name);
        MeshData mesh = MeshBuilder::Build(c.key);
        EXPECT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_EQ(mesh.indices.size(), c.indices);
        for (const auto& v : mesh.vertices) EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
        int wrong = 0;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            // The indices are asserted before they are used, so a bad one ends the test and does
            // not read outside the vertex list.
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            ASSERT_LT(mesh.indices[i + 1], mesh.vertices.size());
            ASSERT_LT(mesh.indices[i], mesh.vertices.size());
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& d = mesh.vertices[mesh.indices[i + 2]];
            // The cross product gives the side the winding faces: corners (0,0,0), (1,0,0),
            // (0,1,0) give (0,0,1), so their normals must lean toward +z.
            Vec3 face = (b.position - a.position).Cross(d.position - a.position);
            // The three normals are summed because on round shapes they differ from corner to
            // corner. A triangle without area gives 0 and counts as wrong too, which is why the
            // poles must drop their collapsed triangles.
            if (face.Dot(a.normal + b.normal + d.normal) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
        EXPECT_GT(mesh.boundingRadius, 0.0f);
    }
}

// Closed shapes: outward normals point away from the centre.
TEST(MeshBuilderShapes, ClosedShapesFaceOutward) {
    // Plane and heightfield are left out, since they are open surfaces with no inside.
    for (MeshKind kind : {MeshKind::Box, MeshKind::Wedge, MeshKind::Cylinder, MeshKind::Cone, MeshKind::Sphere,
                          MeshKind::Capsule}) {
        SCOPED_TRACE(static_cast<int>(kind));
        MeshData mesh = MeshBuilder::Build(Key(kind));
        for (const auto& v : mesh.vertices)
            if (v.position.SqrLength() > 1e-6f) {
                // The wedge needs the small tolerance: its slope passes through the centre, so the
                // product there is 0 up to rounding. The test also relies on the shapes being
                // centred on the origin.
                EXPECT_GE(v.normal.Dot(v.position), -1e-4f);
            }
    }
}

TEST(MeshBuilderShapes, BoxSpansItsSize) {
    // Three different sides, so mixed-up axes show. The extents are half the size either way, and
    // the radius reaches a corner: sqrt(1 + 4 + 9), about 3.74.
    MeshData mesh = MeshBuilder::Box({2, 4, 6});
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(lo, (Vec3{-1, -2, -3}));
    EXPECT_EQ(hi, (Vec3{1, 2, 3}));
    EXPECT_NEAR(mesh.boundingRadius, std::sqrt(1.0f + 4 + 9), 1e-5f);
}

TEST(MeshBuilderShapes, WedgeSlopeRisesTowardTheBack) {
    struct Case {
        std::string name;
        Vec3 size;
    };
    for (const Case& c : {Case{"unit", {1, 1, 1}}, Case{"long ramp", {2, 1, 4}}, Case{"steep", {1, 3, 1}}}) {
        SCOPED_TRACE(c.name);
        MeshData mesh = MeshBuilder::Wedge(c.size);
        // The slope climbs along (0, height, depth), and (0, depth, -height) is at right angles to
        // it. For the long ramp that is (0, 4, -1) normalized, about (0, 0.97, -0.24): mostly up
        // and a little to the front.
        Vec3 expected = Vec3{0, c.size.z, -c.size.y}.Normalized();
        int slopeVertices = 0;
        for (const auto& v : mesh.vertices)
            if ((v.normal - expected).Length() < 1e-4f) ++slopeVertices;
        // The slope is one quad whose four corners carry its normal and are not shared with the
        // neighbouring faces; shared ones would have blended normals.
        EXPECT_EQ(slopeVertices, 4);
        // The top edge is at the back (+z), the front edge on the ground.
        float topZ = -1e9f;
        for (const auto& v : mesh.vertices)
            if (std::fabs(v.position.y - c.size.y / 2) < 1e-5f) topZ = std::max(topZ, v.position.z);
        EXPECT_FLOAT_EQ(topZ, c.size.z / 2);
        // The first loop finds just the furthest top vertex; this one makes sure that no other top
        // vertex lies nearer the front.
        for (const auto& v : mesh.vertices)
            if (std::fabs(v.position.y - c.size.y / 2) < 1e-5f) {
                EXPECT_FLOAT_EQ(v.position.z, c.size.z / 2);
            }
    }
}

TEST(MeshBuilderShapes, HeightfieldFollowsItsHeights) {
    // A plane tilted up along x: height = x, so every normal is (-1, 1, 0)/sqrt(2).
    int columns = 4, rows = 2;
    Vec3 size{4, 0, 2};
    std::vector<float> heights;
    // Row by row, one height per corner: 3 rows of 5. The field is 4 wide and centred, so column 0
    // stands at x = -2 with height -2 and column 4 at x = 2 with height 2.
    for (int row = 0; row <= rows; ++row)
        for (int col = 0; col <= columns; ++col) heights.push_back(-2.0f + col);
    MeshData mesh = MeshBuilder::Heightfield(size, columns, rows, heights);
    Vec3 expected = Vec3{-1, 1, 0}.Normalized();
    for (const auto& v : mesh.vertices) {
        EXPECT_NEAR(v.position.y, v.position.x, 1e-5f);
        // This holds at the border too, where a corner has neighbours on one side only.
        EXPECT_NEAR((v.normal - expected).Length(), 0.0f, 1e-4f);
    }
    // Missing heights count as flat ground.
    MeshData flat = MeshBuilder::Heightfield(size, columns, rows, {});
    for (const auto& v : flat.vertices) EXPECT_EQ(v.position.y, 0.0f);
}

// Left-out bottom caps take every downward face with them and nothing else.
TEST(MeshBuilderShapes, OpenBottomsFaceNoWayDown) {
    for (MeshKind kind : {MeshKind::Cylinder, MeshKind::Cone}) {
        SCOPED_TRACE(static_cast<int>(kind));
        MeshKey key = Key(kind);
        key.bBottomCap = false;
        MeshData open = MeshBuilder::Build(key);
        // Side normals have a y of zero or more and the top cap points up, so just a bottom cap
        // could come near -1.
        for (const auto& v : open.vertices) EXPECT_GT(v.normal.y, -0.99f);
        // The cap's corners lie on the rim that the side already has, so leaving it out does not
        // shrink the radius.
        EXPECT_EQ(MeshBuilder::Build(Key(kind)).boundingRadius, open.boundingRadius);
    }
}

TEST(MeshCacheSharing, EqualKeysShareOneMesh) {
    Engine::MeshCache cache;
    MeshKey box = Key(MeshKind::Box);
    MeshKey bigBox = box;
    bigBox.size = {2, 2, 2};
    int a = cache.Acquire(box);
    int b = cache.Acquire(bigBox);
    EXPECT_NE(a, b);
    // An equal key gives back the index of the first request and adds nothing, so the count stays
    // at 2.
    EXPECT_EQ(cache.Acquire(box), a);
    EXPECT_EQ(cache.Count(), 2);
    // A cube with sides of 2 has its corners at sqrt(1 + 1 + 1) from the centre.
    EXPECT_NEAR(cache.Mesh(b).boundingRadius, std::sqrt(3.0f), 1e-5f);
    MeshKey openCone = Key(MeshKind::Cone);
    openCone.bBottomCap = false;
    // The cap flag is part of the key; without it an open cone could be handed to someone who
    // asked for a closed one.
    EXPECT_NE(cache.Acquire(openCone), cache.Acquire(Key(MeshKind::Cone)));
    Engine::MeshCache other;
    // Indices mean something within one cache only, and the serial tells two caches apart.
    EXPECT_NE(other.Serial(), cache.Serial());
}

// Round meshes come with coarser copies, each halving the segments down to a
// triangle; other shapes and already coarse ones keep a single level.
TEST(MeshCacheLevels, RoundMeshesHalveTheirSegments) {
    struct Case {
        std::string name;
        MeshKind kind;
        int segments;
        int rings;
        std::vector<int> levelSegments; // finest first
        std::vector<int> levelRings;
    };
    // Halves are rounded up, with at least 3 segments: 7 becomes 4 and then 3, while rings go from
    // 7 to 4 to 2. A chain that began higher may end in 4, 3, but a mesh that starts with 4
    // segments gets no coarser copy.
    const Case cases[] = {
        {"coin disc", MeshKind::Cylinder, 12, 8, {12, 6, 3}, {8, 4, 2}},
        {"tree tier", MeshKind::Cone, 7, 8, {7, 4, 3}, {8, 4, 2}},
        {"snowball", MeshKind::Sphere, 10, 7, {10, 5, 3}, {7, 4, 2}},
        {"rider's limb", MeshKind::Capsule, 8, 6, {8, 4, 3}, {6, 3, 2}},
        {"blob shadow stops after three levels", MeshKind::Cylinder, 20, 8, {20, 10, 5}, {8, 4, 2}},
        {"five segments: one coarser level", MeshKind::Cone, 5, 8, {5, 3}, {8, 4}},
        {"four segments stay as they are", MeshKind::Cone, 4, 8, {4}, {8}},
        {"a box has no round outline", MeshKind::Box, 16, 8, {16}, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::MeshCache cache;
        MeshKey key = Key(c.kind);
        key.segments = c.segments;
        key.rings = c.rings;
        int index = cache.Acquire(key);
        // The reference is kept while Acquire is called again below, so it has to stay valid when
        // the cache is asked for more meshes.
        const Engine::MeshLods& lods = cache.Lods(index);
        ASSERT_EQ(lods.count, static_cast<int>(c.levelSegments.size()));
        EXPECT_EQ(lods.mesh[0], index);
        for (int level = 0; level < lods.count; ++level) {
            SCOPED_TRACE(level);
            // A level differs from its source in segments and rings alone; size, radius and caps
            // carry over.
            MeshKey expected = key;
            expected.segments = c.levelSegments[static_cast<std::size_t>(level)];
            expected.rings = c.levelRings[static_cast<std::size_t>(level)];
            EXPECT_EQ(lods.mesh[static_cast<std::size_t>(level)], cache.Acquire(expected));
            EXPECT_EQ(cache.Mesh(lods.mesh[static_cast<std::size_t>(level)]).indices.size(),
                      MeshBuilder::Build(expected).indices.size());
            // Coarser levels must stray further and cost less, or choosing one by its stray would
            // gain nothing.
            if (level > 0) {
                EXPECT_GT(lods.sagitta[static_cast<std::size_t>(level)], lods.sagitta[static_cast<std::size_t>(level - 1)]);
                EXPECT_LT(cache.Mesh(lods.mesh[static_cast<std::size_t>(level)]).indices.size(),
                          cache.Mesh(lods.mesh[static_cast<std::size_t>(level - 1)]).indices.size());
            }
        }
        if (lods.count > 1) {
            // The sagitta is the gap between a unit circle and the middle of a chord: 1 - cos(PI /
            // n), about 0.034 for 12 segments, 0.134 for 6 and 0.5 for 3.
            EXPECT_NEAR(lods.sagitta[0], 1.0f - std::cos(Engine::PI / static_cast<float>(c.levelSegments[0])), 1e-6f);
        }
    }
}

// A coarser copy that another object already shows is the same mesh, and a mesh
// first made as a coarser copy gets levels of its own when an object asks for it.
TEST(MeshCacheLevels, LevelsShareMeshesWithEqualKeys) {
    Engine::MeshCache cache;
    MeshKey star = Key(MeshKind::Cone);
    star.segments = 4;
    star.rings = 4;
    // Acquired before the tree, whose first coarser level has the same key (7 segments halve to 4,
    // 8 rings to 4), so the cache has to find this mesh again.
    int starIndex = cache.Acquire(star);
    MeshKey tree = star;
    tree.segments = 7;
    tree.rings = 8;
    const Engine::MeshLods& treeLods = cache.Lods(cache.Acquire(tree));
    ASSERT_EQ(treeLods.count, 3);
    EXPECT_EQ(treeLods.mesh[1], starIndex);

    MeshKey coin = Key(MeshKind::Cylinder);
    coin.segments = 12;
    coin.rings = 8;
    int coinLevel1 = cache.Lods(cache.Acquire(coin)).mesh[1];
    MeshKey half = coin;
    half.segments = 6;
    half.rings = 4;
    // Made as the coin's second level, the mesh has no chain of its own until it is acquired
    // directly. It then keeps its index and gains the 3-segment level.
    EXPECT_EQ(cache.Lods(coinLevel1).count, 1) << "not asked for yet";
    EXPECT_EQ(cache.Acquire(half), coinLevel1);
    EXPECT_EQ(cache.Lods(coinLevel1).count, 2);
}
