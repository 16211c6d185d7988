// The sprites' textures: each made once by ShapeRasterizer and uploaded to the
// current TextureStore on first use. Owned by the UiSystem.
#pragma once

#include "engine/render/TextureStore.h"
#include "engine/ui/UiSprite.h"

namespace Engine {

class UiSpriteAtlas {
public:
    static constexpr int SPRITE_SIZE = 128; // texture pixels per side

    UiSpriteAtlas() = default;
    ~UiSpriteAtlas();
    UiSpriteAtlas(const UiSpriteAtlas&) = delete;
    UiSpriteAtlas& operator=(const UiSpriteAtlas&) = delete;

    // 0 for None, or when there is no texture store.
    TextureId Texture(UiSprite sprite);
    // Frees the textures (they are made again on next use).
    void Release();

private:
    TextureId mTextures[static_cast<int>(UiSprite::COUNT)] = {}; // 0 means not made yet
    bool mbFailed[static_cast<int>(UiSprite::COUNT)] = {};     // the store refused it: drawn untextured
    TextureStore* mStore = nullptr; // the store the textures live in; null means none made
};

} // namespace Engine
