/*
 * Registers the game's sprites, then reads the alpha channel of the sprite library's pixels to
 * check each named sprite by its rough silhouette instead of its exact pixels.
 */
#include <gtest/gtest.h>

#include "content/sprites/GameSprites.h"
#include "engine/render/SpriteLibrary.h"

using namespace pz;

TEST(GameSpritesTest, EachSpriteHasItsShape) {
    content::RegisterGameSprites();
    SpriteLibrary sprites;
    // Maps a point in the sprite's rectangle, with u and v from 0 to 1, to a pixel and returns its
    // fourth byte, alpha. A larger v is nearer the sprite's top.
    auto alpha = [&](const Vector4& uv, float u, float v) {
        int x = static_cast<int>((uv.x + (uv.z - uv.x) * u) * static_cast<float>(sprites.Width()));
        int y = static_cast<int>((uv.y + (uv.w - uv.y) * v) * static_cast<float>(sprites.Height()));
        return sprites.Pixels()[(static_cast<size_t>(y) * sprites.Width() + x) * 4 + 3];
    };
    Vector4 uv;
    for (const char* name : {"circle", "star", "coin"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(sprites.Find(name, uv));
        EXPECT_EQ(alpha(uv, 0.5f, 0.5f), 255);
        EXPECT_EQ(alpha(uv, 0.02f, 0.02f), 0);
    }
    ASSERT_TRUE(sprites.Find("star", uv));
    EXPECT_EQ(alpha(uv, 0.5f, 0.95f), 255); // the top tip
    EXPECT_EQ(alpha(uv, 0.2f, 0.85f), 0);   // between the top tips
    for (const char* name : {"key", "hand"}) {
        ASSERT_TRUE(sprites.Find(name, uv)) << name;
        // Samples 100 cell centres from 0.05 to 0.95 on both axes; 11 to 79 opaque ones exclude
        // both an empty sprite and a filled square.
        int covered = 0;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                covered += alpha(uv, 0.05f + 0.1f * i, 0.05f + 0.1f * j) > 128;
        EXPECT_GT(covered, 10) << name;
        EXPECT_LT(covered, 80) << name;
    }
    EXPECT_FALSE(sprites.Find("dragon", uv));
}
