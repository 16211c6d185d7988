/*
 * Stands in for a GPU: a frame is reduced to a count of draw calls, and textures are byte arrays
 * in a map keyed by id. Draw and ReadPixels work from the frame they are given and leave that map
 * alone. Create, Update, Destroy, Size and Pixels share it, so an id can be used from its Create
 * until its Destroy.
 */
#include "engine/render/HeadlessRenderBackend.h"

#include <algorithm>
#include <cstring>

#include "engine/render/RenderFrame.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

namespace {
// Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 128. Clamping first keeps the
// cast in range, so 1.0 and anything above it give 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

void HeadlessRenderBackend::Draw(const RenderFrame& frame) {
    // One call for the sky, one per batch, and one per run of UI quads sharing a texture and clip, as GL draws them.
    int calls = static_cast<int>(frame.batches.size()) + (frame.bSky ? 1 : 0);
    if (frame.ui) {
        const std::vector<UiQuad>& quads = frame.ui->quads;
        // Each quad is compared only with the one before it, so quads textured A, A, B, A under
        // one clip count as three calls.
        for (std::size_t i = 0; i < quads.size(); ++i)
            if (i == 0 || quads[i].texture != quads[i - 1].texture || quads[i].clip != quads[i - 1].clip) ++calls;
    }
    mDrawCalls = calls;
    ++mFramesDrawn;
}

bool HeadlessRenderBackend::ReadPixels(const RenderFrame& frame, std::vector<std::uint8_t>& rgba) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4);
    const std::uint8_t pixel[4] = {ToByte(frame.clearColor.r), ToByte(frame.clearColor.g), ToByte(frame.clearColor.b),
                                   255};
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], pixel, 4);
    return true;
}

TextureId HeadlessRenderBackend::Create(int width, int height, const std::uint8_t* rgba) {
    // 0 reports failure and cannot clash with a real id, because mNextId starts at 1.
    if (width <= 0 || height <= 0) return 0;
    Texture texture;
    texture.width = width;
    texture.height = height;
    std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba) texture.rgba.assign(rgba, rgba + bytes);
    else texture.rgba.assign(bytes, 0);
    TextureId id = mNextId++;
    mTextures.emplace(id, std::move(texture));
    return id;
}

void HeadlessRenderBackend::Update(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) {
    auto found = mTextures.find(id);
    if (found == mTextures.end() || !rgba) return;
    Texture& t = found->second;
    // A rectangle that sticks out of the texture is dropped whole, not clipped.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t.width || y + height > t.height) return;
    // Source rows are packed at width pixels while the texture's rows are t.width apart, hence one
    // copy per row. In a texture 8 wide, x = 2 and y = 1 start at byte (1 * 8 + 2) * 4 = 40.
    for (int row = 0; row < height; ++row)
        std::memcpy(&t.rgba[(static_cast<std::size_t>(y + row) * t.width + x) * 4],
                    rgba + static_cast<std::size_t>(row) * width * 4, static_cast<std::size_t>(width) * 4);
}

void HeadlessRenderBackend::Destroy(TextureId id) { mTextures.erase(id); }

bool HeadlessRenderBackend::Size(TextureId id, int& width, int& height) const {
    auto found = mTextures.find(id);
    if (found == mTextures.end()) return false;
    width = found->second.width;
    height = found->second.height;
    return true;
}

// The pointer leads into the map's own entry: later Create calls leave it valid, Destroy of this
// id does not.
const std::vector<std::uint8_t>* HeadlessRenderBackend::Pixels(TextureId id) const {
    auto found = mTextures.find(id);
    return found == mTextures.end() ? nullptr : &found->second.rgba;
}

} // namespace Engine
