// The OpenGL 3.3 core backend (shaders kept GLSL ES 3.00 compatible): draws the
// sky gradient, uploads meshes once, draws each batch as one instanced call with light and fog, then
// the UI quads with scissor clipping and alpha blending. Made by
// Renderer::CreateGl while the window's context is current.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Engine {

class MeshCache;

class GlRenderBackend : public RenderBackend {
public:
    // Null (logged "Renderer: cannot use OpenGL: <why>") when shaders or buffers cannot be made.
    static std::unique_ptr<GlRenderBackend> Create();
    ~GlRenderBackend() override;

    // ---- RenderBackend ----
    bool IsHeadless() const override { return false; }
    void Draw(const RenderFrame& frame) override;
    bool ReadPixels(const RenderFrame& frame, std::vector<std::uint8_t>& rgba) override;
    int DrawCalls() const override { return mDrawCalls; }

    // ---- TextureStore ----
    TextureId Create(int width, int height, const std::uint8_t* rgba) override;
    void Update(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) override;
    void Destroy(TextureId id) override;
    bool Size(TextureId id, int& width, int& height) const override;

    // "OpenGL 4.5 (Core Profile) Mesa ..." as the driver reports it.
    const std::string& Version() const { return mVersion; }

private:
    struct GlMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };
    struct GlTexture {
        unsigned name = 0;
        int width = 0, height = 0; // pixels
    };

    GlRenderBackend() = default;
    bool Init(std::string& error);
    void UploadMeshes(const MeshCache& meshes);
    void DrawSky(const RenderFrame& frame, bool bBehindScene);
    void UploadScene(const RenderFrame& frame);
    void DrawBatches(const RenderFrame& frame, std::size_t first, std::size_t end, bool bTransparent);
    void DrawUi(const RenderFrame& frame);
    void Release();

    std::string mVersion;
    std::vector<GlMesh> mMeshes;       // by MeshCache index
    std::uint32_t mMeshSerial = 0;     // the cache mMeshes came from; 0 means none
    unsigned mSceneProgram = 0;
    unsigned mUiProgram = 0;
    unsigned mSkyProgram = 0;
    unsigned mSkyVertexArray = 0; // empty: the sky quad comes from gl_VertexID
    int mSkyRaysLocation = -1, mSkyZenithLocation = -1, mSkyHorizonLocation = -1, mSkyHeightLocation = -1;
    int mViewLocation = -1, mProjectionLocation = -1, mLightDirectionLocation = -1, mLightColorLocation = -1,
        mAmbientLocation = -1, mFogColorLocation = -1, mFogLocation = -1, mUiProjectionLocation = -1,
        mUiTextureLocation = -1;
    unsigned mInstanceBuffer = 0;
    std::size_t mInstanceCapacity = 0; // bytes
    unsigned mUiVertexArray = 0;
    unsigned mUiBuffer = 0;
    std::size_t mUiCapacity = 0;       // bytes
    std::vector<float> mUiVertices;    // scratch, reserved; refilled each frame
    unsigned mWhiteTexture = 0;        // stands in for texture 0 (plain colour)
    std::unordered_map<TextureId, GlTexture> mTextures;
    TextureId mNextId = 1;
    int mDrawCalls = 0;
};

} // namespace Engine
