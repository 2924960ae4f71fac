/*
 * Measures and renders text with real font files and mostly compares the results with each other,
 * so the checks do not depend on exact glyph widths. Sizes are in units, while the texture's pixel
 * width follows the content scale. The tests share one TextRenderer, so a scale set by one test
 * has to be put back before the next runs.
 */
#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace {

// With the null renderer text is still measured from the real face; only pixels are left out.
class TextRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { Renderer::setCurrent(&renderer); }
    void TearDown() override {
        Renderer::setCurrent(nullptr);
        text.setContentScale(1);
    }

    NullRenderer renderer;
    TextRenderer& text = TextRenderer::shared();
    TextStyle style = [] {
        TextStyle s;
        s.fontFile = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";
        s.fontSize = 24;
        return s;
    }();
};

TEST_F(TextRendererTest, SizeInUnitsDoesNotDependOnTheContentScale) {
    text.setContentScale(1);
    RenderedText plain = text.render("スコア 1234", style);
    text.setContentScale(3);
    RenderedText sharp = text.render("スコア 1234", style);
    ASSERT_TRUE(plain.texture);
    ASSERT_TRUE(sharp.texture);
    // The slack of 6 pixels is 2 units at scale 3, the same slack the two size checks below allow.
    EXPECT_NEAR(sharp.texture->width(), plain.texture->width() * 3, 6);
    EXPECT_NEAR(sharp.size.width, plain.size.width, 2.0f);
    EXPECT_NEAR(sharp.size.height, plain.size.height, 2.0f);
}

TEST_F(TextRendererTest, LinesOutlineAndEmptyText) {
    Size one = text.measure("あ", style);
    Size two = text.measure("あ\nい", style);
    EXPECT_NEAR(two.height, one.height * 2, 0.5f);
    EXPECT_NEAR(two.width, one.width, 0.5f);

    TextStyle outlined = style;
    outlined.outlineWidth = 3;
    Size thick = text.measure("あ", outlined);
    // The outline is added on the left and on the right, 3 + 3 = 6 units.
    EXPECT_NEAR(thick.width, one.width + 6, 0.5f);

    RenderedText empty = text.render("", style);
    EXPECT_FALSE(empty.texture);
    EXPECT_EQ(empty.size.width, 0);
}

TEST_F(TextRendererTest, GlyphsTheFaceLacksComeFromTheFallbackFace) {
    // DejaVu has Latin letters but no kana; the Japanese face found through fontconfig has both.
    TextStyle latin = style;
    latin.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    float kana = text.measure("ロボ", style).width;
    // The trailing space counts in the width, which lets this add up with the kana to the width of
    // the mixed string.
    float letters = text.measure("AB ", latin).width;
    EXPECT_NEAR(text.measure("ロボ", latin).width, kana, 1.0f);
    EXPECT_NEAR(text.measure("AB ロボ", latin).width, letters + kana, 1.0f);
    // If both faces had the same Latin widths, the sum above would also hold with the whole string
    // taken from the fallback face.
    EXPECT_NE(text.measure("AB ", style).width, letters) << "the two faces differ in Latin";
}

}  // namespace
}  // namespace engine
