// A picture from a texture (a downloaded image), drawn whole and centred in its
// rect at its own aspect ratio. It shows a texture someone else owns; with none
// it draws nothing.
#pragma once

#include "engine/render/TextureStore.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

class UiRawImage : public UiGraphic {
public:
    void Fill(UiDrawList& list, const UiNodeFrame& frame, int clip) override;

    // width and height in pixels give the aspect ratio; id 0 clears the picture.
    void SetTexture(TextureId id, int width, int height);
    TextureId Texture() const { return mTexture; }

    // The part of rect the picture covers: centred, as large as fits, aspect kept.
    static UiRect FitCentred(const UiRect& rect, int width, int height);

private:
    TextureId mTexture = 0; // not owned; 0: nothing drawn
    int mWidth = 0;         // pixels
    int mHeight = 0;
};

} // namespace Engine
