/*
 * Makes sprite textures on demand and keeps their ids for the store that created them.
 */
#include "engine/ui/UiSpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/ShapeRasterizer.h"

namespace Engine {

UiSpriteAtlas::~UiSpriteAtlas() { Release(); }

TextureId UiSpriteAtlas::Texture(UiSprite sprite) {
    // COUNT is refused too, as it would index past both arrays.
    if (sprite == UiSprite::None || sprite == UiSprite::COUNT) return 0;
    TextureStore* store = TextureStore::Current();
    if (!store) return 0;
    // A new renderer (a new store) means the old ids mean nothing there.
    if (store != mStore) {
        for (TextureId& id : mTextures) id = 0;
        for (bool& bFailed : mbFailed) bFailed = false;
        mStore = store;
    }
    TextureId& id = mTextures[static_cast<int>(sprite)];
    // A refusal is remembered, so the sprite is not rasterised and logged again on each call.
    if (id == 0 && !mbFailed[static_cast<int>(sprite)]) {
        auto pixels = ShapeRasterizer::Rasterize(sprite, SPRITE_SIZE);
        id = store->Create(SPRITE_SIZE, SPRITE_SIZE, pixels.data());
        if (id == 0) {
            mbFailed[static_cast<int>(sprite)] = true;
            Log::Warning("UI sprite texture could not be made");
        }
    }
    return id;
}

void UiSpriteAtlas::Release() {
    // Ids are destroyed only in the store that is still current; otherwise they are just
    // forgotten.
    if (mStore && mStore == TextureStore::Current())
        for (TextureId id : mTextures)
            if (id) mStore->Destroy(id);
    for (TextureId& id : mTextures) id = 0;
    // With no store remembered, the next Texture call also clears the failure flags.
    mStore = nullptr;
}

} // namespace Engine
