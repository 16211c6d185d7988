// Draws a scene each frame: collects the enabled MeshRenderers into instance
// batches (one draw call per mesh, opaque ones front to back, then transparent
// sheets lying flat such as blob shadows, one batch per mesh, then the other
// transparent ones back to front; round meshes small on screen as a coarser level),
// lights and fogs them through the main Camera and DirectionalLight over the
// scene's SkyGradient (when it has one), then draws
// the UI list on top; takes screenshots. The program makes one per window
// (GL) or one for --headless; tests make headless ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class Scene;
class UiDrawList;

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    // Clears TextureStore::Current when it is this renderer's store.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static std::unique_ptr<Renderer> CreateHeadless();
    // Needs a current OpenGL 3.3 core context; null (logged) when it cannot be used.
    static std::unique_ptr<Renderer> CreateGl();

    // ---- frame ----
    // The UI toolkit's list, drawn over the scene each frame; null means none. Must outlive its use.
    void SetUiDrawList(const UiDrawList* list) { mUi = list; }
    // Draws scene (null: only the clear colour and the UI) into a width x height pixel frame.
    void Render(const Scene* scene, int width, int height);

    // ---- screenshots ----
    // Draws the last frame again and writes it as PNG now (creating folders as needed).
    // Headless: a PNG of the clear colour at the frame size. False (logged) on failure.
    bool Screenshot(const std::string& path);
    // Draws the last frame again and reads it back (rows top to bottom). False when it cannot be read.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Taken right after the next Render (the F12 key uses this).
    void RequestScreenshot(const std::string& path) { mPendingScreenshot = path; }
    // rgba rows top to bottom. False when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

    // ---- parts ----
    TextureStore& Textures() { return *mBackend; }
    RenderBackend& Backend() { return *mBackend; }
    MeshCache& Meshes() { return mMeshes; }
    // What the last Render collected (instances, batches, camera).
    const RenderFrame& LastFrame() const { return mFrame; }
    int DrawCalls() const { return mBackend->DrawCalls(); }
    // Triangles the last Render handed the backend: each batch's mesh times its instances.
    std::int64_t Triangles() const { return mTriangles; }

    static constexpr int RESERVED_INSTANCES = 1024;

private:
    // In drawing order.
    enum class DrawLayer : std::uint8_t { Opaque, GroundSheet, Transparent };
    struct DrawItem {
        int mesh;
        float depth;   // metres in front of the camera
        int instance;  // index in mCollected
        DrawLayer layer;
    };

    void SetUpCamera(const Scene* scene, int width, int height);
    void Collect(const Scene& scene);
    void BuildBatches();
    // The coarsest level of a round mesh that looks the same as the finest at this size and fog.
    int PickLevel(const MeshLods& lods, const Vec3& scale, float depth, float distance) const;

    std::unique_ptr<RenderBackend> mBackend;
    MeshCache mMeshes;
    RenderFrame mFrame;
    std::vector<DrawItem> mItems;          // reserved; refilled each frame
    std::vector<InstanceData> mCollected;  // in collection order, before sorting
    std::vector<float> mNearestByMesh;     // metres to each mesh's nearest opaque instance; reserved
    std::vector<std::uint8_t> mPixels;     // screenshot scratch
    const UiDrawList* mUi = nullptr;       // null means no UI
    std::string mPendingScreenshot;        // empty means none requested
    float mTanHalfFovY = 0.577f;           // for culling
    float mAspect = 1.0f;
    float mNear = 0.3f, mFar = 1000.0f;    // metres
    float mPixelsPerMetre = 1.0f;          // on screen, of something one metre in front of the camera
    std::int64_t mTriangles = 0;
};

} // namespace Engine
