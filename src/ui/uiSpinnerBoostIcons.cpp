/*
 * Lays flat boost icons over the 3D spinner cubes by projecting each stopped cube into canvas
 * units. Update reads the last spin, the cube row and the row's own camera each frame; if one of
 * these is missing, everything is hidden. An icon and its cube's question mark are switched as a
 * pair. Icons are kept by object id and path, so they are reused while the drawn boost stays the
 * same.
 */
#include "ui/uiSpinnerBoostIcons.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/ui3dSpinnerBlocks.h"
#include "ui/uiBoostSpinner.h"

namespace Frostrun {

namespace {
constexpr const char* QUESTION_MARK = "Model/MarkFront";
constexpr const char* CAMERA_PATH = "SpinnerCamera";
} // namespace

uiSpinnerBoostIcons::uiSpinnerBoostIcons() { SetTicks(Engine::Tick::Update); }

void uiSpinnerBoostIcons::ShowQuestionMark(Engine::GameObject* cube, bool bShow) {
    if (!cube) return;
    if (Engine::GameObject* mark = cube->FindChild(QUESTION_MARK); mark && mark->ActiveSelf() != bShow) mark->SetActive(bShow);
}

// Clears the slots from the given index up. The icon objects are switched off but kept for reuse;
// the cube ids are dropped once their marks are back.
void uiSpinnerBoostIcons::Hide(int from) {
    Engine::Scene& scene = gameObject()->GetScene();
    for (int i = from; i < MAX_ICONS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (Engine::GameObject* icon = scene.Resolve(mIcons[k].object); icon && icon->ActiveSelf()) icon->SetActive(false);
        ShowQuestionMark(scene.Resolve(mCubes[k]), true);
        mCubes[k] = {};
    }
}

void uiSpinnerBoostIcons::OnDisable() { Hide(0); }

void uiSpinnerBoostIcons::Update() {
    Engine::Scene& scene = gameObject()->GetScene();
    const uiBoostSpinner* spinner = gameObject()->GetComponentInParent<uiBoostSpinner>();
    Engine::GameObject* row = scene.FindRoot(uiBoostSpinner::SPIN_BLOCKS_NAME);
    const ui3dSpinnerBlocks* blocks = row && row->ActiveInHierarchy() ? row->GetComponent<ui3dSpinnerBlocks>() : nullptr;
    Engine::GameObject* cameraObject = row ? row->FindChild(CAMERA_PATH) : nullptr;
    const Engine::Camera* camera = cameraObject ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
    const auto* rect = gameObject()->GetComponent<Engine::RectTransform>();
    if (!spinner || !blocks || !camera || !rect) {
        Hide(0);
        mShown = 0;
        return;
    }
    const Engine::UiRect area = rect->CanvasRect();
    const Engine::Vec2 screen = Engine::Canvas::ScreenSize();
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    // The field of view is taken as the vertical angle: tanHalf is half the view height at
    // distance 1, and the aspect ratio widens it for x.
    const float tanHalf = std::tan(camera->GetSettings().fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const Engine::Transform& view = cameraObject->GetTransform();
    int shown = 0;
    // The smallest count keeps each index valid in the cube row, the icon slots and the last spin.
    // With 3 cubes showing and 2 drawn boosts it is 2, and Hide(2) below clears the third slot.
    const int cubes = std::min({blocks->NumShowing(), blocks->CubeCount(), MAX_ICONS, static_cast<int>(spinner->LastSpin().size())});
    for (int i = 0; i < cubes; ++i) {
        const auto k = static_cast<std::size_t>(i);
        widget3d_CubeAnimObj* cube = blocks->Cube(i);
        if (!cube || cube->CurrentState != widget3d_CubeAnimObj::AnimState::STOPPED) {
            if (Engine::GameObject* icon = scene.Resolve(mIcons[k].object); icon && icon->ActiveSelf()) icon->SetActive(false);
            ShowQuestionMark(cube ? cube->gameObject() : nullptr, true);
            continue;
        }
        const std::string& path = spinner->LastSpin()[k].mIconPath;
        Engine::GameObject* icon = scene.Resolve(mIcons[k].object);
        if (!icon || mIcons[k].path != path) {
            if (icon) scene.Destroy(icon);
            icon = Engine::Resources::Instantiate(scene, path, gameObject());
            mIcons[k] = {icon ? icon->Id() : Engine::GameObjectId{}, path};
            if (!icon) continue; // a boost without a drawable icon keeps its question mark
        }
        // Where the cube's centre falls on the screen, in this element's canvas units (y runs down).
        const Engine::Vec3 p = view.InverseTransformPoint(cube->gameObject()->GetTransform().Position());
        if (p.z <= 0.01f) continue;
        // Perspective divide, giving -1 to 1 inside the view. Example: a 90 degree view has
        // tanHalf 1; at x 1, y -0.5, z 2 and aspect 2, nx is 0.25 and ny is -0.25, so on a 1600 by
        // 800 area the icon's centre lands at 1000, 500.
        const float nx = p.x / (p.z * tanHalf * aspect), ny = p.y / (p.z * tanHalf);
        auto* iconRect = icon->GetComponent<Engine::RectTransform>();
        if (!iconRect) continue;
        iconRect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        iconRect->SetPivot({0.5f, 0.5f});
        iconRect->SetAnchoredPosition({area.w * 0.5f * (1.0f + nx), area.h * 0.5f * (1.0f - ny)});
        const float faceHeight = CUBE_SIZE / (p.z * tanHalf) * area.h * 0.5f;
        // In the same example the face is 0.8 / 2 * 800 * 0.5 = 160 units high, so the scale is
        // 0.7 * 160 / 96, about 1.17.
        const float s = FACE_SHARE * faceHeight / ICON_SIZE;
        icon->GetTransform().SetLocalScale({s, s, 1.0f});
        if (!icon->ActiveSelf()) icon->SetActive(true);
        ShowQuestionMark(cube->gameObject(), false);
        // Remembered so that Hide can bring the mark back even when Update no longer finds the
        // row.
        mCubes[k] = cube->gameObject()->Id();
        ++shown;
    }
    Hide(cubes);
    mShown = shown;
}

} // namespace Frostrun
