#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <stb/stb_image_write.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyGradient.h"

namespace Engine {

namespace {
constexpr float OPAQUE_ALPHA = 0.999f;
// A coarser level is drawn once its outline strays from the round shape by less
// than this on screen, the stray dimmed by the fog over it: below half a pixel
// the change of level cannot be told from the rasteriser's own rounding.
constexpr float LOD_TOLERANCE_PIXELS = 0.5f;
// A transparent object at most this thick along an axis within 45 degrees of up is a
// sheet lying on the snow (a blob shadow): what lies behind it on screen is under the
// snow and hidden by the depth test, so the sheets are drawn before the other
// transparent objects, grouped by mesh instead of back to front.
constexpr float GROUND_SHEET_THICKNESS = 0.03f; // metres
constexpr float GROUND_SHEET_MIN_UP = 0.7071f;  // the thin axis's cosine to world up
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : mBackend(std::move(backend)) {
    mFrame.instances.reserve(RESERVED_INSTANCES);
    mFrame.batches.reserve(256);
    mItems.reserve(RESERVED_INSTANCES);
    mCollected.reserve(RESERVED_INSTANCES);
    mNearestByMesh.reserve(256);
    mFrame.meshes = &mMeshes;
}

Renderer::~Renderer() {
    if (TextureStore::Current() == mBackend.get()) TextureStore::SetCurrent(nullptr);
}

std::unique_ptr<Renderer> Renderer::CreateHeadless() {
    return std::make_unique<Renderer>(std::make_unique<HeadlessRenderBackend>());
}

std::unique_ptr<Renderer> Renderer::CreateGl() {
    std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create();
    if (!backend) return nullptr;
    return std::make_unique<Renderer>(std::move(backend));
}

void Renderer::Render(const Scene* scene, int width, int height) {
    SetUpCamera(scene, width, height);
    mItems.clear();
    mCollected.clear();
    if (scene) Collect(*scene);
    BuildBatches();
    mFrame.ui = mUi;
    mBackend->Draw(mFrame);
    if (!mPendingScreenshot.empty()) {
        std::string path;
        path.swap(mPendingScreenshot);
        if (mBackend->ReadPixels(mFrame, mPixels) && WritePng(path, mFrame.width, mFrame.height, mPixels))
            Log::Info("Screenshot saved: " + path);
        else
            Log::Error("Screenshot could not be written: " + path);
    }
}

void Renderer::SetUpCamera(const Scene* scene, int width, int height) {
    mFrame.width = std::max(width, 1);
    mFrame.height = std::max(height, 1);
    Camera::Settings camera;
    Vec3 position;
    Quat rotation;
    if (const Camera* main = scene ? Camera::Main(*scene) : nullptr) {
        camera = main->GetSettings();
        position = main->transform().Position();
        rotation = main->transform().Rotation();
    }
    mAspect = static_cast<float>(mFrame.width) / static_cast<float>(mFrame.height);
    mTanHalfFovY = std::tan(camera.fieldOfView * DEG_TO_RAD * 0.5f);
    mNear = camera.nearPlane;
    mFar = camera.farPlane;
    mPixelsPerMetre = static_cast<float>(mFrame.height) / (2.0f * std::max(mTanHalfFovY, 1e-6f));
    mFrame.view = Mat4::View(position, rotation);
    mFrame.projection = Mat4::Perspective(camera.fieldOfView, mAspect, camera.nearPlane, camera.farPlane);
    mFrame.clearColor = camera.clearColor;
    mFrame.bFog = camera.bFog;
    mFrame.fogColor = camera.fogColor;
    mFrame.fogStart = camera.fogStart;
    mFrame.fogEnd = camera.fogEnd;

    const SkyGradient* sky = scene ? SkyGradient::Main(*scene) : nullptr;
    mFrame.bSky = sky != nullptr;
    if (sky) {
        const SkyGradient::Settings& s = sky->GetSettings();
        mFrame.skyZenith = s.zenith;
        mFrame.skyHorizon = s.horizon;
        mFrame.skyHeight = s.height * DEG_TO_RAD;
        // The course fades into the sky rather than into a wall of another colour.
        mFrame.fogColor = s.horizon;
        mFrame.clearColor = s.horizon;
        Vec3 forward = rotation * Vec3::Forward();
        Vec3 right = rotation * Vec3::Right() * (mTanHalfFovY * mAspect);
        Vec3 up = rotation * Vec3::Up() * mTanHalfFovY;
        mFrame.skyRays[0] = forward - right - up;
        mFrame.skyRays[1] = forward + right - up;
        mFrame.skyRays[2] = forward - right + up;
        mFrame.skyRays[3] = forward + right + up;
    }

    DirectionalLight::Settings light;
    Vec3 shines = Vec3{0.35f, -1.0f, 0.55f}.Normalized(); // a high morning sun from behind the camera
    if (const DirectionalLight* sun = scene ? DirectionalLight::Main(*scene) : nullptr) {
        light = sun->GetSettings();
        shines = sun->transform().Forward().Normalized();
    }
    mFrame.lightDirection = -shines;
    mFrame.lightColor = {light.color.r * light.intensity, light.color.g * light.intensity,
                         light.color.b * light.intensity, 1};
    mFrame.ambientColor = light.ambient;
}

void Renderer::Collect(const Scene& scene) {
    float tanX = mTanHalfFovY * mAspect;
    float slackY = std::sqrt(1 + mTanHalfFovY * mTanHalfFovY);
    float slackX = std::sqrt(1 + tanX * tanX);
    Mat4 view = mFrame.view;
    // Past the fog's end every pixel is the fog colour, which the sky (or the clear) already
    // shows there, so an object wholly beyond it changes nothing on screen.
    bool bFogCull = mFrame.bFog && mFrame.fogEnd > mFrame.fogStart;
    float fogEnd = mFrame.fogEnd;
    for (MeshRenderer* renderer : MeshRenderer::Enabled()) {
        GameObject* object = renderer->gameObject();
        if (!object || &object->GetScene() != &scene || renderer->GetColor().a <= 0.0f) continue;
        const Transform& t = object->GetTransform();
        Vec3 position = t.Position();
        Vec3 scale = t.LossyScale();
        int mesh = renderer->MeshIndex(mMeshes);
        float radius = mMeshes.Mesh(mesh).boundingRadius *
                       std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        // Sphere against the view frustum, in eye space (looking down -z).
        Vec3 eye = view.TransformPoint(position);
        float depth = -eye.z;
        if (depth < mNear - radius || depth > mFar + radius) continue;
        if (std::fabs(eye.y) - depth * mTanHalfFovY > radius * slackY) continue;
        if (std::fabs(eye.x) - depth * tanX > radius * slackX) continue;
        float distance = eye.Length();
        if (bFogCull && distance - radius > fogEnd) continue;
        const MeshLods& lods = mMeshes.Lods(mesh);
        if (lods.count > 1) mesh = PickLevel(lods, scale, depth, distance);

        Quat rotation = t.Rotation();
        DrawLayer layer = DrawLayer::Opaque;
        if (renderer->GetColor().a < OPAQUE_ALPHA) {
            float thickness = 2.0f * mMeshes.Mesh(mesh).boundingRadius * std::fabs(scale.y);
            bool bLevel = std::fabs((rotation * Vec3::Up()).y) >= GROUND_SHEET_MIN_UP;
            layer = thickness <= GROUND_SHEET_THICKNESS && bLevel ? DrawLayer::GroundSheet : DrawLayer::Transparent;
        }
        mCollected.push_back({Mat4::TRS(position, rotation, scale), renderer->GetColor()});
        mItems.push_back({mesh, depth, static_cast<int>(mCollected.size()) - 1, layer});
    }
}

int Renderer::PickLevel(const MeshLods& lods, const Vec3& scale, float depth, float distance) const {
    if (depth <= mNear) return lods.mesh[0];
    float across = std::max(std::fabs(scale.x), std::fabs(scale.z));
    if (lods.bRoundInY) across = std::max(across, std::fabs(scale.y));
    float pixels = lods.radius * across * mPixelsPerMetre / depth; // the round radius on screen
    if (mFrame.bFog && mFrame.fogEnd > mFrame.fogStart)
        pixels *= 1.0f - Clamp01((distance - mFrame.fogStart) / (mFrame.fogEnd - mFrame.fogStart));
    for (int level = lods.count - 1; level > 0; --level)
        if (lods.sagitta[static_cast<std::size_t>(level)] * pixels <= LOD_TOLERANCE_PIXELS)
            return lods.mesh[static_cast<std::size_t>(level)];
    return lods.mesh[0];
}

void Renderer::BuildBatches() {
    // Opaque meshes go nearest first, and each mesh's instances near to far, so the depth
    // test turns away what is hidden before it is shaded (a software rasteriser skips
    // shading a block whose pixels all fail it). A mesh is as near as its nearest instance.
    mNearestByMesh.assign(static_cast<std::size_t>(mMeshes.Count()), mFar + 1.0f);
    for (const DrawItem& item : mItems) {
        float& nearest = mNearestByMesh[static_cast<std::size_t>(item.mesh)];
        if (item.layer == DrawLayer::Opaque) nearest = std::min(nearest, item.depth);
    }
    std::sort(mItems.begin(), mItems.end(), [this](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        // Far ones first so near ones blend over them.
        if (a.layer == DrawLayer::Transparent) return a.depth > b.depth;
        // Sheets of one colour blend the same in any order; one batch per mesh.
        if (a.layer == DrawLayer::GroundSheet) {
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return a.depth > b.depth;
        }
        if (a.mesh != b.mesh) {
            float nearA = mNearestByMesh[static_cast<std::size_t>(a.mesh)];
            float nearB = mNearestByMesh[static_cast<std::size_t>(b.mesh)];
            if (nearA != nearB) return nearA < nearB;
            return a.mesh < b.mesh;
        }
        return a.depth < b.depth;
    });
    mFrame.instances.clear();
    mFrame.batches.clear();
    mFrame.opaqueBatchCount = 0;
    mTriangles = 0;
    DrawLayer layer = DrawLayer::Opaque;
    for (const DrawItem& item : mItems) {
        mTriangles += static_cast<std::int64_t>(mMeshes.Mesh(item.mesh).indices.size() / 3);
        mFrame.instances.push_back(mCollected[static_cast<std::size_t>(item.instance)]);
        int index = static_cast<int>(mFrame.instances.size()) - 1;
        bool bTransparent = item.layer != DrawLayer::Opaque;
        if (!mFrame.batches.empty() && mFrame.batches.back().mesh == item.mesh && layer == item.layer) {
            ++mFrame.batches.back().instanceCount;
        } else {
            mFrame.batches.push_back({item.mesh, index, 1, bTransparent});
            if (!bTransparent) mFrame.opaqueBatchCount = static_cast<int>(mFrame.batches.size());
        }
        layer = item.layer;
    }
}

bool Renderer::Screenshot(const std::string& path) {
    mFrame.ui = mUi;
    mBackend->Draw(mFrame);
    if (!mBackend->ReadPixels(mFrame, mPixels) || !WritePng(path, mFrame.width, mFrame.height, mPixels)) {
        Log::Error("Screenshot could not be written: " + path);
        return false;
    }
    return true;
}

bool Renderer::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    mFrame.ui = mUi;
    mBackend->Draw(mFrame);
    if (!mBackend->ReadPixels(mFrame, rgba)) return false;
    width = mFrame.width;
    height = mFrame.height;
    return width > 0 && height > 0;
}

bool Renderer::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    std::error_code error;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    stbi_flip_vertically_on_write(0);
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace Engine
