// One frame as the renderer hands it to a backend: camera, light and fog, the
// sky, the instances grouped into batches (opaque first, then transparent: flat
// ground sheets by mesh, the rest back to
// front), and the UI list drawn on top. Filled by Renderer, read by backends and tests.
#pragma once

#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Mat4.h"

namespace Engine {

class MeshCache;
class UiDrawList;

// The per-instance data the shaders read (80 bytes).
struct InstanceData {
    Mat4 model;   // object to world
    Color color;  // the MeshRenderer's colour: tint and alpha
};

// Instances [firstInstance, firstInstance + instanceCount) of one mesh: one draw call.
struct DrawBatch {
    int mesh = 0;           // index in the MeshCache
    int firstInstance = 0;
    int instanceCount = 0;
    bool bTransparent = false; // blended, no depth writes
};

struct RenderFrame {
    int width = 0, height = 0; // pixels
    Mat4 view;
    Mat4 projection;
    Color clearColor;
    Vec3 lightDirection{0, 1, 0}; // unit, from the surface toward the light
    Color lightColor = Color::White();
    Color ambientColor;
    bool bFog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 0; // metres from the camera

    // The sky gradient drawn behind the scene; without one the frame shows clearColor.
    bool bSky = false;
    Color skyZenith, skyHorizon;
    float skyHeight = 1.0f;  // radians above the horizon where the zenith colour is full
    Vec3 skyRays[4];         // world directions through the frame's corners: bottom-left, bottom-right, top-left, top-right

    std::vector<InstanceData> instances; // reserved; refilled, not freed, each frame
    std::vector<DrawBatch> batches;
    int opaqueBatchCount = 0;            // batches before this index are opaque
    const MeshCache* meshes = nullptr;   // null means no 3D objects
    const UiDrawList* ui = nullptr;      // null means no UI this frame
};

} // namespace Engine
