// A run-time picture's texture lives exactly as long as its owner: a promotion
// that is replaced or destroyed frees its picture from the store.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "ui/CrossPromoAd.h"

namespace {

// The store in use is one shared pointer, installed before each test and cleared in TearDown.
// GoogleTest runs TearDown before it destroys the fixture's members, so the pointer is gone before
// the renderer that owns the store.
class HeadlessStore : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Engine::Renderer::CreateHeadless();
        Engine::TextureStore::SetCurrent(&renderer->Textures());
    }
    void TearDown() override { Engine::TextureStore::SetCurrent(nullptr); }
    bool Alive(Engine::TextureId id) const {
        int w = 0, h = 0;
        return renderer->Textures().Size(id, w, h);
    }
    std::unique_ptr<Engine::Renderer> renderer;
    // 4 by 3 pixels at 4 bytes each gives 48 bytes; keep this in step with the 4 by 3 textures
    // built from it.
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(4 * 3 * 4, 200);
};

} // namespace

TEST_F(HeadlessStore, ATextureIsFreedWithItsOwnerAndMovesWithoutADoubleFree) {
    Engine::TextureId id = 0;
    {
        Engine::Texture texture(4, 3, pixels.data());
        id = texture.Id();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(texture.Width(), 4);
        EXPECT_TRUE(Alive(id));
        // Two owners leave scope together below, so the moved-from one must hold id 0 or the same
        // picture would be freed twice.
        Engine::Texture moved = std::move(texture);
        EXPECT_EQ(texture.Id(), 0u);
        EXPECT_EQ(moved.Id(), id);
        EXPECT_TRUE(Alive(id));
    }
    EXPECT_FALSE(Alive(id));
}

TEST_F(HeadlessStore, APromotionFreesItsPictureWhenDestroyedOrGivenANewOne) {
    Frostrun::CrossPromoAd ad(3, "m", "https://example.org/", "gamedata/p.png");
    ad.SetTexture(Engine::Texture(4, 3, pixels.data()));
    // The id is copied first, because the next SetTexture replaces the member it comes from.
    const Engine::TextureId first = ad.mTexture.Id();
    EXPECT_TRUE(ad.mTextureLoaded);
    ad.SetTexture(Engine::Texture(4, 3, pixels.data()));
    EXPECT_FALSE(Alive(first));
    const Engine::TextureId second = ad.mTexture.Id();
    EXPECT_TRUE(Alive(second));
    ad.DestroyAd();
    EXPECT_FALSE(ad.mTextureLoaded);
    EXPECT_FALSE(Alive(second));
}

// Runs without the fixture, so it clears the current store itself.
TEST(TextureWithoutStore, IsEmptyAndHarmless) {
    Engine::TextureStore::SetCurrent(nullptr);
    std::vector<std::uint8_t> pixels(16, 0);
    Engine::Texture texture(2, 2, pixels.data());
    EXPECT_EQ(texture.Id(), 0u);
    EXPECT_EQ(texture.Width(), 0);
}
