// The won boosts' icons on the boost spinner's cubes: once a cube has stopped,
// the icon of the boost it drew sits over the cube's front face (in place of
// its question mark) until the cubes spin again. A child of the spinner screen
// that fills it; it reads the screen's last spin and the cube row each frame.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"

namespace Frostrun {

class uiSpinnerBoostIcons : public Engine::Component {
public:
    static constexpr int MAX_ICONS = 3;          // the spinner's cube limit
    static constexpr float FACE_SHARE = 0.7f;    // of the cube face's height the icon covers
    static constexpr float ICON_SIZE = 96.0f;    // canvas units of the icon templates
    static constexpr float CUBE_SIZE = 0.8f;     // metres, the cube template's box

    uiSpinnerBoostIcons();
    void Update() override;
    void OnDisable() override;

    // Icons showing now; for checks.
    int ShownCount() const { return mShown; }
    // The icon template shown on a cube; empty when none.
    const std::string& IconPath(int cube) const { return mIcons[static_cast<std::size_t>(cube)].path; }

private:
    struct Icon {
        Engine::GameObjectId object;
        std::string path; // template it was made from
    };
    void Hide(int from);
    void ShowQuestionMark(Engine::GameObject* cube, bool bShow);

    std::array<Icon, MAX_ICONS> mIcons{};
    std::array<Engine::GameObjectId, MAX_ICONS> mCubes{}; // the cube whose mark each icon hides
    int mShown = 0;
};

} // namespace Frostrun
