/*
 * Checks the pieces that text and icons are built from: UTF-8 decoding, text measurement, font
 * loading and the sprite atlas. Decoding and measuring are compared with known values and ratios,
 * while font loading must fail with a null result and a logged reason. Sprite shapes are
 * registered globally by name, and a SpriteLibrary draws them into its pixels when it is built, so
 * the order of registering and building matters.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtil.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

TEST(TextTest, Utf8DecodesAndRejectsBadBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // For C3 A9 the low bits combine as 3 * 64 + 0x29 = 0xE9. Bad input gives U+FFFD: a sequence
    // cut short yields one for both of its bytes, and a byte that cannot continue a sequence is
    // kept and decoded by itself.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\x80x", {0xFFFD, 'x'}}, // stray continuation byte
        {"\xE2\x82", {0xFFFD}},   // cut short at the end
        {"\xC3(", {0xFFFD, '('}}, // missing continuation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> out;
        // NextCodepoint moves i forward itself. It has to do so for bad bytes too, or this loop
        // would never end.
        for (size_t i = 0; i < c.text.size();)
            out.push_back(NextCodepoint(c.text, i));
        EXPECT_EQ(out, c.codepoints);
    }
}

TEST(TextTest, MeasureScalesWithSizeAndLines) {
    if (!Font::Default())
        GTEST_SKIP() << "DejaVu fonts are not installed";
    Vector2 one = RenderSystem::MeasureText("Coins 120", 32);
    Vector2 twice = RenderSystem::MeasureText("Coins 120", 64);
    // Only a rough lower bound, so it does not tie the test to the exact widths of the font.
    EXPECT_GT(one.x, 32 * 3);
    EXPECT_NEAR(twice.x, one.x * 2, 0.5f);
    EXPECT_NEAR(twice.y, one.y * 2, 0.5f);
    EXPECT_GT(RenderSystem::MeasureText("WWW", 32).x, RenderSystem::MeasureText("iii", 32).x);
    Vector2 two = RenderSystem::MeasureText("Coins 120\nx", 32);
    EXPECT_FLOAT_EQ(two.x, one.x); // the widest line
    EXPECT_NEAR(two.y, one.y * 2, 1e-3f);
    // The bytes EE 80 80 further down encode U+E000, a private use character that stands in for
    // one without a glyph.
    EXPECT_EQ(RenderSystem::MeasureText("", 32).x, 0.0f);
    // Characters the font lacks still take room instead of vanishing.
    EXPECT_GT(RenderSystem::MeasureText("\xEE\x80\x80", 32).x, 0.0f);
}

TEST(TextTest, MissingFontFileIsReported) {
    test::LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read /nonexistent/font.ttf"));
    std::string notFont = ::testing::TempDir() + "/not_a_font.ttf";
    // Asserted so that the second failure comes from the file's content and not from a missing
    // file.
    ASSERT_TRUE(FileUtil::WriteAtomic(notFont, std::string_view("plain text, not a font")));
    EXPECT_EQ(Font::Load(notFont), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a TrueType font"));
}

TEST(SpriteTest, RegisteredShapesFillTheirCellsAndUnknownNamesAreRefused) {
    // A square in the lower left quarter and a full cell; the square is then replaced by a dot.
    SpriteLibrary::Register("test-square",
                            [](Vector2 p) { return SpriteLibrary::Sample{p.x < 0.5f && p.y < 0.5f}; });
    SpriteLibrary::Register("test-full", [](Vector2) { return SpriteLibrary::Sample{true, 0.5f}; });
    // Maps a position inside a sprite's cell to an atlas pixel and returns one channel, 3 being
    // alpha. If the cell spanned 0.5 to 1 of a 128 pixel atlas, u = 0.25 would read column 0.625 *
    // 128 = 80. Keep u and v below 1, or the read leaves the cell.
    auto texel = [](const SpriteLibrary& sprites, const Vector4& uv, float u, float v, int channel) {
        int x = static_cast<int>((uv.x + (uv.z - uv.x) * u) * static_cast<float>(sprites.Width()));
        int y = static_cast<int>((uv.y + (uv.w - uv.y) * v) * static_cast<float>(sprites.Height()));
        return sprites.Pixels()[(static_cast<size_t>(y) * sprites.Width() + x) * 4 + channel];
    };
    {
        SpriteLibrary sprites;
        // Cells lie side by side in one row. The count comes from Names() because shapes
        // registered elsewhere in the process take up cells too.
        EXPECT_EQ(sprites.Width(), SpriteLibrary::kCell * static_cast<int>(SpriteLibrary::Names().size()));
        Vector4 uv;
        ASSERT_TRUE(sprites.Find("test-square", uv));
        EXPECT_EQ(texel(sprites, uv, 0.25f, 0.25f, 3), 255);
        EXPECT_EQ(texel(sprites, uv, 0.75f, 0.75f, 3), 0);
        ASSERT_TRUE(sprites.Find("test-full", uv));
        EXPECT_EQ(texel(sprites, uv, 0.9f, 0.9f, 3), 255);
        // A light of 0.5 becomes 0.5 * 255 = 127.5, stored as 128, while alpha says whether the
        // shape covers the point.
        EXPECT_EQ(texel(sprites, uv, 0.5f, 0.5f, 0), 128) << "brightness is the shape's light";
        EXPECT_FALSE(sprites.Find("dragon", uv));
    }
    // Registering a name again replaces its shape. The point (0.25, 0.25), solid before, must now
    // be clear, and only the strip right of 0.9 is filled.
    SpriteLibrary::Register("test-square", [](Vector2 p) { return SpriteLibrary::Sample{p.x > 0.9f}; });
    SpriteLibrary sprites;
    Vector4 uv;
    ASSERT_TRUE(sprites.Find("test-square", uv));
    EXPECT_EQ(texel(sprites, uv, 0.25f, 0.25f, 3), 0) << "a library built later draws the replacement";
    EXPECT_EQ(texel(sprites, uv, 0.95f, 0.5f, 3), 255);
}
