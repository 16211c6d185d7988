// One texture in the current TextureStore, freed when this goes: pictures the
// game loads at run time (a downloaded promotion picture) own one of these.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/render/TextureStore.h"

namespace Engine {

class Texture {
public:
    Texture() = default;
    // rgba: width*height*4 bytes, rows top to bottom. Empty (Id() 0) without a store.
    Texture(int width, int height, const std::uint8_t* rgba) {
        if (TextureStore* store = TextureStore::Current()) {
            mId = store->Create(width, height, rgba);
            if (mId) {
                mWidth = width;
                mHeight = height;
            }
        }
    }
    ~Texture() { Free(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&& other) noexcept { *this = std::move(other); }
    Texture& operator=(Texture&& other) noexcept {
        if (this != &other) {
            Free();
            mId = std::exchange(other.mId, 0);
            mWidth = std::exchange(other.mWidth, 0);
            mHeight = std::exchange(other.mHeight, 0);
        }
        return *this;
    }

    void Free() {
        if (mId)
            if (TextureStore* store = TextureStore::Current()) store->Destroy(mId);
        mId = 0;
        mWidth = mHeight = 0;
    }
    TextureId Id() const { return mId; }
    int Width() const { return mWidth; }   // pixels
    int Height() const { return mHeight; } // pixels

private:
    TextureId mId = 0; // 0: none
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace Engine
