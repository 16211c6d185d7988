// frostrun_icon_painter: draws the game's application icon (a red sled on a
// snowy slope under two mountains) as PNGs at the desktop's usual sizes. Run at
// build time; the install puts the files under share/icons.
//
//   frostrun_icon_painter OUTDIR SIZE...   writes OUTDIR/hicolor/NxN/apps/frostrun.png for each size
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Channels run from 0 to 1, and the colour is not multiplied by its alpha; Render does that while
// averaging.
struct Colour {
    float r, g, b, a;
};

struct Vec {
    float x, y;
};

// Signed distance to a box of half-size (hx, hy) with rounded corners, centred at the origin.
float RoundedBox(Vec p, float hx, float hy, float radius) {
    // Measures from the inner box that remains once the radius is taken off. With half-size 0.47
    // and radius 0.2, the point (0.47, 0) gives 0.2 - 0.2 = 0, on the edge, while (0.47, 0.47)
    // gives about 0.08, outside the rounded corner.
    float qx = std::fabs(p.x) - hx + radius;
    float qy = std::fabs(p.y) - hy + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Tests on which side of each edge the point lies. Mixed signs mean outside, so the corners may
// come in either order, and a point on an edge counts as inside.
bool InTriangle(Vec p, Vec a, Vec b, Vec c) {
    auto side = [](Vec p, Vec a, Vec b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    bool bNegative = d1 < 0 || d2 < 0 || d3 < 0;
    bool bPositive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(bNegative && bPositive);
}

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

constexpr Colour CLEAR = {0, 0, 0, 0};
constexpr Colour SKY_TOP = {0.13f, 0.32f, 0.60f, 1};
constexpr Colour SKY_LOW = {0.60f, 0.80f, 0.95f, 1};
constexpr Colour SUN = {1.00f, 0.85f, 0.45f, 1};
constexpr Colour ROCK_BACK = {0.36f, 0.47f, 0.65f, 1};
constexpr Colour ROCK_FRONT = {0.27f, 0.38f, 0.56f, 1};
constexpr Colour SNOW = {0.95f, 0.97f, 1.00f, 1};
constexpr Colour SNOW_SHADE = {0.78f, 0.87f, 0.97f, 1};
constexpr Colour SLED = {0.85f, 0.20f, 0.17f, 1};
constexpr Colour SLED_LIGHT = {0.96f, 0.42f, 0.33f, 1};
constexpr Colour RUNNER = {0.20f, 0.15f, 0.16f, 1};

// The picture in unit coordinates: x to the right, y down, the tile filling 0..1.
Colour Paint(Vec p) {
    // Shapes are painted back to front, each overwriting c, so the order below decides what covers
    // what. The tile leaves a clear margin of 0.03 on each side.
    if (RoundedBox({p.x - 0.5f, p.y - 0.5f}, 0.47f, 0.47f, 0.2f) > 0) return CLEAR;

    Colour c = Mix(SKY_TOP, SKY_LOW, std::clamp(p.y / 0.7f, 0.0f, 1.0f));
    if (std::hypot(p.x - 0.76f, p.y - 0.24f) < 0.08f) c = SUN;
    // The sine makes a wavy snow line around y = 0.36. The foot at 0.98 lies below the tile's edge
    // at 0.97, so it never shows.
    if (InTriangle(p, {0.58f, 0.20f}, {-0.07f, 0.98f}, {1.26f, 0.98f}))
        c = p.y < 0.36f + 0.025f * std::sin(p.x * 40.0f) ? SNOW : ROCK_BACK;
    if (InTriangle(p, {0.28f, 0.34f}, {-0.26f, 0.98f}, {0.81f, 0.98f}))
        c = p.y < 0.47f + 0.02f * std::sin(p.x * 35.0f + 1.0f) ? SNOW : ROCK_FRONT;

    // The slope falls to the right; the sled sits on it, tilted with it.
    constexpr float SLOPE_TOP = 0.58f;
    constexpr float SLOPE_RISE = 0.30f;
    // At the middle, x = 0.5, the surface is at 0.58 + 0.15 = 0.73, which is also the sled's
    // centre.
    float surface = SLOPE_TOP + SLOPE_RISE * p.x;
    if (p.y > surface) c = p.y < surface + 0.035f ? SNOW_SHADE : SNOW;

    const float angle = std::atan(SLOPE_RISE);
    const Vec centre = {0.50f, SLOPE_TOP + SLOPE_RISE * 0.50f};
    const Vec along = {std::cos(angle), std::sin(angle)};
    const Vec normal = {-along.y, along.x}; // points into the snow
    Vec d = {p.x - centre.x, p.y - centre.y};
    // Turns the point into the sled's own axes. Both are unit vectors at right angles, so lengths
    // stay as they were. Negative local.y is above the snow.
    Vec local = {d.x * along.x + d.y * along.y, d.x * normal.x + d.y * normal.y};

    for (float u : {-0.27f, -0.32f, -0.36f}) {
        // Each puff further back lies higher and is smaller: at u = -0.32 the rise is -0.03, which
        // puts the centre at -0.06 and shrinks the radius from 0.022 to 0.013.
        float rise = (u + 0.27f) * 0.6f;
        if (std::hypot(local.x - u, local.y + 0.03f - rise) < 0.022f + rise * 0.3f) c = SNOW;
    }
    if (RoundedBox({local.x, local.y + 0.018f}, 0.22f, 0.012f, 0.012f) < 0) c = RUNNER;
    for (float u : {-0.12f, 0.12f})
        if (RoundedBox({local.x - u, local.y + 0.035f}, 0.012f, 0.015f, 0.0f) < 0) c = RUNNER;
    float curl = std::hypot(local.x - 0.22f, local.y + 0.05f);
    // Keeps the front half of a ring of radius 0.035. Its lowest point, at -0.015, falls within
    // the runner's thickness, so the two join.
    if (local.x > 0.22f && std::fabs(curl - 0.035f) < 0.012f) c = RUNNER;
    // Drawn last to cover the tops of the struts. It spans local.y from -0.11 to -0.04, and the
    // part above -0.093 is the light strip.
    if (RoundedBox({local.x, local.y + 0.075f}, 0.20f, 0.035f, 0.03f) < 0) c = local.y < -0.093f ? SLED_LIGHT : SLED;
    return c;
}

// Averages a grid of samples for each pixel and returns RGBA bytes, row by row from the top.
std::vector<std::uint8_t> Render(int size) {
    // Small icons get more samples per pixel: their edges are most of the picture.
    const int samples = size <= 48 ? 8 : 4;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of their cells: with 4 per side they fall at
                    // 0.125, 0.375, 0.625 and 0.875 of the pixel.
                    Vec p = {(x + (sx + 0.5f) / samples) / size, (y + (sy + 0.5f) / samples) / size};
                    Colour c = Paint(p);
                    // Weighted by alpha, so clear samples do not darken the edge. If 8 of 16
                    // samples are red 0.95 and the rest clear, r / a is 7.6 / 8 = 0.95, and alpha
                    // becomes 0.5, stored as 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::uint8_t* out = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            float n = static_cast<float>(samples * samples);
            auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            // A pixel with no cover would divide zero by zero, so its colour is set to 0.
            out[0] = a > 0 ? byte(r / a) : 0;
            out[1] = a > 0 ? byte(g / a) : 0;
            out[2] = a > 0 ? byte(b / a) : 0;
            out[3] = byte(a / n);
        }
    }
    return pixels;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: frostrun_icon_painter OUTDIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        // Text that is not a number becomes 0 in atoi and is refused here. Icons for sizes earlier
        // in the list are already written by then.
        if (size < 1 || size > 4096) {
            std::fprintf(stderr, "not an icon size: %s\n", argv[i]);
            return 2;
        }
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::path folder = fs::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        fs::path file = folder / "frostrun.png";
        std::vector<std::uint8_t> pixels = Render(size);
        // A folder that already exists sets no error. The last argument is the bytes per row, four
        // per pixel without padding, as Render lays them out.
        if (ec || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
