/*
 * Measures, wraps, fits and draws text with the fonts installed on the system, and checks that
 * unusable font data is refused. Glyph sizes depend on those fonts, so they are checked by ratios,
 * ranges and wide tolerances. The drawing test builds the scene into a draw list and judges the
 * placement by the bounds of its vertices.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

namespace ws::testing {
namespace {

class TextTest : public UiTest {
 public:
  // Skipping in SetUp keeps the test body from running, so the canvas is not used while it is
  // still null.
  void SetUp() override {
    UiTest::SetUp();
    if (!Font::Default(false) || !Font::Default(true)) GTEST_SKIP() << "no system font installed";
    canvas = &MakeCanvas("Canvas");
  }
  Text& MakeText(const std::string& s, Vector2 size, float fontSize) {
    Text& t = MakeRect("text", *canvas, {.size = size}).AddComponent<Text>();
    t.text = s;
    t.fontSize = fontSize;
    return t;
  }
  // Box around all vertices in the list, so it measures a text only while nothing else is drawn.
  // The start values are inverted so that the first vertex sets both corners; an empty list would
  // give a negative size.
  Rect QuadBounds() const {
    Vector2 lo(1e9f), hi(-1e9f);
    for (const UIVertex& v : list.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  SceneObject* canvas = nullptr;
  UIRenderer renderer;
  UIDrawList list;
};

TEST_F(TextTest, MeasuresWithTheRealFont) {
  Text& wide = MakeText("WWW", {1000, 200}, 48);
  Text& thin = MakeText("iii", {1000, 200}, 48);
  EXPECT_GT(wide.preferredWidth(), 2 * thin.preferredWidth());
  const float w48 = wide.preferredWidth();
  wide.fontSize = 96;
  EXPECT_NEAR(wide.preferredWidth(), 2 * w48, 0.01f);
  wide.bold = true;
  EXPECT_GT(wide.preferredWidth(), 2 * w48) << "the bold face is wider";

  Font& f = *Font::Default(false);
  EXPECT_GT(f.Ascent(100), 60);
  EXPECT_LT(f.Descent(100), 0);
  // Descent is negative, so subtracting it adds the part below the baseline to the ascent.
  EXPECT_GT(f.LineHeight(100), f.Ascent(100) - f.Descent(100) - 0.01f);
}

TEST_F(TextTest, WrapsAtSpacesAndBestFitPicksTheLargestSizeThatFits) {
  Text& t = MakeText("NOT ENOUGH COINS", {360, 400}, 60);
  EXPECT_GE(t.lineCount(), 2);
  t.wrap = false;
  EXPECT_EQ(t.lineCount(), 1);

  t.wrap = false;
  RectTransform::Of(t.sceneObject()).sizeDelta = {500, 300};
  t.resizeTextForBestFit = true;
  t.resizeTextMinSize = 10;
  t.resizeTextMaxSize = 200;
  // A result strictly between 10 and 200 was found by fitting, not cut off at a limit. The probe
  // then shows it is the largest: the line fits 500 at this size and no longer does one unit above
  // it.
  const float s = t.appliedFontSize();
  EXPECT_GT(s, 10);
  EXPECT_LT(s, 200);
  Text& probe = MakeText(t.text, {500, 300}, s);
  probe.wrap = false;
  EXPECT_LE(probe.preferredWidth(), 500.01f);
  probe.fontSize = s + 1;
  EXPECT_GT(probe.preferredWidth(), 500);
}

TEST_F(TextTest, DrawsOneQuadPerVisibleGlyphFromTheAtlas) {
  Text& t = MakeText("HI 5", {600, 200}, 96);
  renderer.Build(scene, list);
  // Three visible glyphs with four vertices each make 12.
  ASSERT_EQ(list.vertices.size(), 12u);  // the space draws nothing
  const Font& f = *Font::Default(false);
  ASSERT_GT(f.pageCount(), 0);
  for (const UIBatch& b : list.batches) EXPECT_EQ(b.texture, f.Page(0));
  const Rect centred = QuadBounds();
  // The text's rect is 600 by 200 around the middle of the 1080 by 2340 screen, so it spans x 240
  // to 840 and y 1070 to 1270. The alignment checks below use these edges.
  EXPECT_NEAR(centred.center().x, 540, 8);
  EXPECT_NEAR(centred.center().y, 1170, 24);
  EXPECT_GT(centred.height, 60);  // cap height of 96 px text
  EXPECT_LT(centred.height, 96);

  t.alignment = TextAnchor::UpperLeft;
  renderer.Build(scene, list);
  const Rect left = QuadBounds();
  EXPECT_NEAR(left.x, 240, 12);
  EXPECT_NEAR(left.max().y, 1270, 24);
  t.alignment = TextAnchor::LowerRight;
  renderer.Build(scene, list);
  EXPECT_NEAR(QuadBounds().max().x, 840, 12);
  EXPECT_NEAR(QuadBounds().y, 1070, 30);

  // The atlas holds the glyph's coverage in alpha.
  const Texture2D& page = *f.Page(0);
  int covered = 0;
  for (const Color32& c : page.Pixels()) covered += c.a > 128;
  EXPECT_GT(covered, 100);
}

TEST_F(TextTest, BrokenOrMissingFontFilesAreRefused) {
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
  EXPECT_EQ(Font::FromBytes(std::vector<uint8_t>(64, 0x5a), "junk"), nullptr);
  std::vector<uint32_t> cps;
  // C3 A9 decodes to 0xE9, and the stray FF becomes the replacement character without stopping the
  // decoding. The literal is split because "\xFFb" would be read as one hex escape.
  DecodeUtf8("a\xC3\xA9\xFF" "b", cps);
  EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0xFFFD, 'b'}));
}

}  // namespace
}  // namespace ws::testing
