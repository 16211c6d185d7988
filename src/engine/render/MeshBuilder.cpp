/*
 * Generates vertex and index lists for the primitive shapes, choosing the shape in Build by the
 * key's kind. Flat faces go through Quad, curved or gridded surfaces lay down rows of vertices
 * that Band stitches together, and Cap closes round ends. All of these add their faces through
 * Triangle, which settles the winding from the vertex normals, so normals must be right before
 * faces are added. Every shape ends with Finish, which needs the complete vertex list.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Appends a triangle wound so that its geometric normal agrees with the vertex
// normals: the GL backend culls by winding, so every shape must agree.
void Triangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // These references stay valid because only the index list grows below.
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    Vec3 face = (vb.position - va.position).Cross(vc.position - va.position);
    // The cross product is twice the triangle's area, so this drops areas under about 5e-8.
    if (face.SqrLength() < 1e-14f) return; // collapsed at a pole: nothing to draw
    Vec3 normals = va.normal + vb.normal + vc.normal;
    // Swapping two corners reverses the winding, so callers may list corners in either direction.
    // The sum of the three normals decides, which also works on curved surfaces where they differ.
    if (face.Dot(normals) < 0) std::swap(b, c);
    mesh.indices.push_back(a);
    mesh.indices.push_back(b);
    mesh.indices.push_back(c);
}

// Normalizes here, so callers can pass a direction of any length, as Cone and Heightfield do. The
// returned index is what Triangle expects.
std::uint32_t Vertex(MeshData& mesh, const Vec3& position, const Vec3& normal) {
    mesh.vertices.push_back({position, normal.Normalized()});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// A flat four-cornered face, corners in order around it.
void Quad(MeshData& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
    std::uint32_t i0 = Vertex(mesh, a, normal), i1 = Vertex(mesh, b, normal);
    std::uint32_t i2 = Vertex(mesh, c, normal), i3 = Vertex(mesh, d, normal);
    Triangle(mesh, i0, i1, i2);
    Triangle(mesh, i0, i2, i3);
}

// The radius is measured from the object origin, not from the middle of the vertices. A 2 x 2 x 2
// box gets the distance to its corners, sqrt(3). Vertices added afterwards would not be covered.
void Finish(MeshData& mesh) {
    float r2 = 0;
    for (const MeshVertex& v : mesh.vertices) r2 = std::max(r2, v.position.SqrLength());
    mesh.boundingRadius = std::sqrt(r2);
}

int ClampSegments(int segments) { return std::clamp(segments, MeshBuilder::MIN_SEGMENTS, MeshBuilder::MAX_SEGMENTS); }

// Connects two rows of (count) vertices starting at first and second.
void Band(MeshData& mesh, std::uint32_t first, std::uint32_t second, int count) {
    // A row of count vertices has count - 1 cells and does not wrap round; closed shapes repeat
    // their first column at the end instead. With first = 0 and second = 4, the first cell becomes
    // triangles (0, 4, 1) and (1, 4, 5).
    for (int j = 0; j + 1 < count; ++j) {
        std::uint32_t a = first + j, b = first + j + 1, c = second + j, d = second + j + 1;
        Triangle(mesh, a, c, b);
        Triangle(mesh, b, c, d);
    }
}

// A flat disc at height y facing up or down: a ring of segments fanned from its
// first corner, two triangles fewer than a fan from a centre and the same pixels.
void Cap(MeshData& mesh, float radius, float y, int segments, bool bUp) {
    // The disc gets vertices of its own because its normal is vertical; sharing the side's
    // vertices would smear the shading across the rim.
    Vec3 normal = bUp ? Vec3::Up() : Vec3::Down();
    std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    // No repeated seam vertex here, since the fan closes the ring by itself.
    for (int j = 0; j < segments; ++j) {
        float t = 2 * PI * j / segments;
        Vertex(mesh, {std::cos(t) * radius, y, std::sin(t) * radius}, normal);
    }
    // Eight segments give six triangles, all sharing the first corner.
    for (int j = 1; j + 1 < segments; ++j) Triangle(mesh, first, first + j, first + j + 1);
}

} // namespace

MeshData MeshBuilder::Build(const MeshKey& key) {
    switch (key.kind) {
    case MeshKind::Box: return Box(key.size);
    case MeshKind::Wedge: return Wedge(key.size);
    case MeshKind::Cylinder: return Cylinder(key.radius, key.height, key.segments, key.bBottomCap);
    case MeshKind::Cone: return Cone(key.radius, key.height, key.segments, key.bBottomCap);
    case MeshKind::Sphere: return Sphere(key.radius, key.segments, key.rings);
    case MeshKind::Capsule: return Capsule(key.radius, key.height, key.segments, key.rings);
    case MeshKind::Plane: return Plane(key.size);
    case MeshKind::Heightfield: return Heightfield(key.size, key.columns, key.rows, key.heights);
    }
    // Reached only by a kind value that matches no case above; it still yields a drawable mesh.
    return Box(key.size);
}

MeshData MeshBuilder::Box(const Vec3& size) {
    MeshData mesh;
    // Six faces with four corners and two triangles each: corners are not shared between faces, so
    // the edges stay sharp.
    mesh.vertices.reserve(24);
    mesh.indices.reserve(36);
    float x = size.x / 2, y = size.y / 2, z = size.z / 2;
    Quad(mesh, {x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}, Vec3::Right());
    Quad(mesh, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, Vec3::Left());
    Quad(mesh, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, Vec3::Up());
    Quad(mesh, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, Vec3::Down());
    Quad(mesh, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, Vec3::Forward());
    Quad(mesh, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}, Vec3::Back());
    Finish(mesh);
    return mesh;
}

// Three quads and two side triangles are enough, as the slope takes the place of both top and
// front. For size.y = 1 and size.z = 2 the slope runs along (0, 1, 2), and its normal (0, 2, -1)
// is at right angles to that: 2 - 2 = 0.
MeshData MeshBuilder::Wedge(const Vec3& size) {
    MeshData mesh;
    float x = size.x / 2, y = size.y / 2, z = size.z / 2;
    Quad(mesh, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, Vec3::Down());
    Quad(mesh, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, Vec3::Forward());
    // The slope rises size.y over size.z: its normal leans back toward -z.
    Quad(mesh, {-x, -y, -z}, {x, -y, -z}, {x, y, z}, {-x, y, z}, Vec3{0, size.z, -size.y});
    // The triangular sides sit at both x ends; the sign of side picks which way each faces.
    for (float side : {-x, x}) {
        Vec3 normal = side < 0 ? Vec3::Left() : Vec3::Right();
        std::uint32_t a = Vertex(mesh, {side, -y, -z}, normal);
        std::uint32_t b = Vertex(mesh, {side, -y, z}, normal);
        std::uint32_t c = Vertex(mesh, {side, y, z}, normal);
        Triangle(mesh, a, b, c);
    }
    Finish(mesh);
    return mesh;
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments, bool bBottomCap) {
    segments = ClampSegments(segments);
    MeshData mesh;
    float y = height / 2;
    std::uint32_t bottom = static_cast<std::uint32_t>(mesh.vertices.size());
    // Each ring holds segments + 1 vertices, the last at the same place as the first, so Band can
    // close the tube without wrapping. Eight segments give 18 side vertices, plus 8 for each cap.
    for (float ringY : {-y, y})
        for (int j = 0; j <= segments; ++j) {
            float t = 2 * PI * j / segments;
            Vec3 normal{std::cos(t), 0, std::sin(t)};
            Vertex(mesh, {normal.x * radius, ringY, normal.z * radius}, normal);
        }
    // The top ring starts segments + 1 vertices after the bottom one, which is why the rings must
    // be laid down in that order.
    Band(mesh, bottom, bottom + segments + 1, segments + 1);
    Cap(mesh, radius, y, segments, true);
    if (bBottomCap) Cap(mesh, radius, -y, segments, false);
    Finish(mesh);
    return mesh;
}

MeshData MeshBuilder::Cone(float radius, float height, int segments, bool bBottomCap) {
    segments = ClampSegments(segments);
    MeshData mesh;
    float y = height / 2;
    std::uint32_t base = static_cast<std::uint32_t>(mesh.vertices.size());
    // The side normal leans up by the radius and out by the height. For radius 1 and height 2 the
    // side climbs along (-1, 2) in the radial plane, and (2, 1) is at right angles to it.
    for (int j = 0; j <= segments; ++j) {
        float t = 2 * PI * j / segments;
        Vertex(mesh, {std::cos(t) * radius, -y, std::sin(t) * radius},
               {std::cos(t) * height, radius, std::sin(t) * height});
    }
    // One apex copy per segment, facing that segment's middle, so the side shades smoothly.
    std::uint32_t apex = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        float t = 2 * PI * (j + 0.5f) / segments;
        Vertex(mesh, {0, y, 0}, {std::cos(t) * height, radius, std::sin(t) * height});
    }
    // Pairs base corners j and j + 1 with apex copy j, whose normal points midway between them.
    for (int j = 0; j < segments; ++j) Triangle(mesh, base + j, apex + j, base + j + 1);
    if (bBottomCap) Cap(mesh, radius, -y, segments, false);
    Finish(mesh);
    return mesh;
}

MeshData MeshBuilder::Sphere(float radius, int segments, int rings) {
    segments = ClampSegments(segments);
    // Two rings is the least that works: a single one would leave only the two pole rows, with no
    // width between them.
    rings = std::clamp(rings, 2, MAX_SEGMENTS);
    MeshData mesh;
    mesh.vertices.reserve(static_cast<std::size_t>((segments + 1) * (rings + 1)));
    // Rows run from the top pole to the bottom one; four rings put them at 0, 45, 90, 135 and 180
    // degrees.
    for (int i = 0; i <= rings; ++i) {
        float phi = PI * i / rings;
        for (int j = 0; j <= segments; ++j) {
            float t = 2 * PI * j / segments;
            Vec3 normal{std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t)};
            Vertex(mesh, normal * radius, normal);
        }
    }
    // In the bands touching a pole, one triangle of each cell has two corners at the pole and is
    // dropped by Triangle.
    for (int i = 0; i < rings; ++i)
        Band(mesh, static_cast<std::uint32_t>(i * (segments + 1)), static_cast<std::uint32_t>((i + 1) * (segments + 1)),
             segments + 1);
    Finish(mesh);
    return mesh;
}

MeshData MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
    segments = ClampSegments(segments);
    // The rings are shared between the two half spheres, rounding down: 9 rings give 4 each, and
    // at least 1 is kept.
    int half = std::clamp(rings / 2, 1, MAX_SEGMENTS);
    // Height 4 with radius 1 gives body = 1, so the caps reach 1 + 1 = 2, half the height. A
    // height under twice the radius gives 0 and the shape becomes a sphere.
    float body = std::max(height / 2 - radius, 0.0f); // half the straight part
    MeshData mesh;
    // The equator row appears twice, once raised and once lowered by body; the band between those
    // two rows is the straight wall. With half = 4, rows 0 to 4 form the top and 5 to 9 the
    // bottom. When body is 0 that band has no area and Triangle drops it.
    int rowCount = 2 * (half + 1);
    for (int row = 0; row < rowCount; ++row) {
        bool bTop = row <= half;
        int i = bTop ? row : row - (half + 1);
        float phi = bTop ? (PI / 2) * i / half : PI / 2 + (PI / 2) * i / half;
        float centreY = bTop ? body : -body;
        for (int j = 0; j <= segments; ++j) {
            float t = 2 * PI * j / segments;
            Vec3 normal{std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t)};
            Vertex(mesh, normal * radius + Vec3{0, centreY, 0}, normal);
        }
    }
    for (int row = 0; row + 1 < rowCount; ++row)
        Band(mesh, static_cast<std::uint32_t>(row * (segments + 1)),
             static_cast<std::uint32_t>((row + 1) * (segments + 1)), segments + 1);
    Finish(mesh);
    return mesh;
}

// Only size.x and size.z count. The one quad is wound to face up, so with culling by winding it
// does not show from below.
MeshData MeshBuilder::Plane(const Vec3& size) {
    MeshData mesh;
    float x = size.x / 2, z = size.z / 2;
    Quad(mesh, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, Vec3::Up());
    Finish(mesh);
    return mesh;
}

MeshData MeshBuilder::Heightfield(const Vec3& size, int columns, int rows, const std::vector<float>& heights) {
    columns = std::clamp(columns, 1, MAX_GRID_CELLS);
    rows = std::clamp(rows, 1, MAX_GRID_CELLS);
    int stride = columns + 1;
    // Clamping lets border vertices ask for neighbours beyond the grid and get the edge sample. A
    // list that is too short reads as height 0 past its end.
    auto heightAt = [&](int col, int row) {
        col = std::clamp(col, 0, columns);
        row = std::clamp(row, 0, rows);
        std::size_t index = static_cast<std::size_t>(row * stride + col);
        return index < heights.size() ? heights[index] : 0.0f;
    };
    float cellX = size.x / columns, cellZ = size.z / rows;
    MeshData mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(stride * (rows + 1)));
    for (int row = 0; row <= rows; ++row)
        for (int col = 0; col <= columns; ++col) {
            // Slopes by central differences (one-sided at the border).
            float dx = (heightAt(col + 1, row) - heightAt(col - 1, row)) /
                       (cellX * static_cast<float>(std::min(col + 1, columns) - std::max(col - 1, 0)));
            // The divisor counts the cells really spanned: two inside the grid, one at a border.
            // With heights 0 and 3 in rows 0 and 1 and cellZ = 2, row 0 gets (3 - 0) / (2 * 1) =
            // 1.5.
            float dz = (heightAt(col, row + 1) - heightAt(col, row - 1)) /
                       (cellZ * static_cast<float>(std::min(row + 1, rows) - std::max(row - 1, 0)));
            // (-dx, 1, -dz) is at right angles to both surface directions (1, dx, 0) and (0, dz,
            // 1).
            Vertex(mesh, {-size.x / 2 + col * cellX, heightAt(col, row), -size.z / 2 + row * cellZ}, {-dx, 1, -dz});
        }
    // Neighbouring bands share a row of vertices, so the ground shades smoothly across cells.
    for (int row = 0; row < rows; ++row)
        Band(mesh, static_cast<std::uint32_t>(row * stride), static_cast<std::uint32_t>((row + 1) * stride), stride);
    Finish(mesh);
    return mesh;
}

} // namespace Engine
