// A pattern pick lands the same texels, to the byte, as the pass written out
// texel by texel: the shipped patterns at their shipped tiling, in the shipped
// colours and a translucent one, over a sprayed snapshot holding bare wood,
// every alpha of a soft edge and opaque paint.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/art/GameAssets.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Texture2D.h"
#include "paint/PaintPass.h"
#include "paint/PatternPaintShader.h"
#include "progress/ItemDataCollection.h"

namespace ws {
namespace {

// Straight-alpha paint over paint, as the log shader reads it, written out on its own here.
Color32 Over(const Color& src, Color32 dst) {
  if (!(src.a > 0)) return dst;
  const Color d = ToColor(dst);
  const float sa = glm::min(src.a, 1.0f);
  const float keep = d.a * (1 - sa);
  const float a = sa + keep;
  return ToColor32(Color((Vector3(src) * sa + Vector3(d) * keep) / a, a));
}

// Every texel: the image sampled at the tiled coordinate through its own filter, tinted, over the snapshot.
Texture2D PickTexelByTexel(const Texture& snapshot, const Texture& image, Vector2 tiling, Color tint) {
  Texture2D out(snapshot.width(), snapshot.height());
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const float tu = (x + 0.5f) / out.width() * tiling.x, tv = (y + 0.5f) / out.height() * tiling.y;
      const Color s = image.Sample(tu - std::floor(tu), tv - std::floor(tv));
      out.MutablePixels()[static_cast<size_t>(y * out.width() + x)] = Over(s * tint, snapshot.GetPixel32(x, y));
    }
  return out;
}

// Spray as the spray step leaves it: bare bands, soft edges through every alpha, opaque bands.
void Spray(RenderTexture& t) {
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const int band = (x / 32 + y / 96) % 3;
      const auto edge = static_cast<uint8_t>((x * 7 + y * 3) % 256);
      const Color32 c{static_cast<uint8_t>(40 + x % 200), static_cast<uint8_t>(200 - y % 150),
                      static_cast<uint8_t>((x ^ y) & 255), band == 0 ? uint8_t{0} : band == 1 ? edge : uint8_t{255}};
      t.MutablePixels()[static_cast<size_t>(y * t.width() + x)] = c;
    }
  t.MarkChanged();
}

TEST(PatternPickTexelsTest, EveryShippedPatternAndColourLandsTheTexelsOfThePassTexelByTexel) {
  GameAssets::Configure(WOODSHOP_ASSETS_DIR, 32, 16);
  PaintPass::RegisterShaders();
  const ItemDataCollection catalogue =
      ItemDataCollection::Load(std::string(WOODSHOP_ASSETS_DIR) + "/catalogue.json", GameAssets::Instance());
  ASSERT_GE(catalogue.itemDataPatterns.size(), 10u);
  ASSERT_GE(catalogue.itemDataColors.size(), 4u);
  RenderTexture snapshot(512, 512, 16), paint(512, 512, 16);
  Spray(snapshot);
  Material material(PatternPaintShader::kName);
  int picks = 0, painted = 0;
  for (size_t p = 0; p < catalogue.itemDataPatterns.size(); ++p) {
    const ItemDataPattern& pattern = catalogue.itemDataPatterns[p];
    ASSERT_TRUE(pattern.texture) << pattern.id;
    // Each pattern in two colours of the palette, in turn, and once translucent.
    for (const Color tint : {catalogue.itemDataColors[p % catalogue.itemDataColors.size()].color,
                             catalogue.itemDataColors[(p + 3) % catalogue.itemDataColors.size()].color,
                             Color(0.3f, 0.8f, 0.5f, 0.6f)}) {
      material.SetTexture("_PatternTex", pattern.texture.get());
      material.SetVector("_Tiling", Vector4(pattern.scale, 0, 0));
      material.SetColor(tint);
      PaintPass::RenderFullTextureFrom(material, snapshot, paint);
      const Texture2D want = PickTexelByTexel(snapshot, *pattern.texture, pattern.scale, tint);
      int wrong = 0, firstWrong = -1;
      for (size_t i = 0; i < want.Pixels().size(); ++i) {
        const bool same = want.Pixels()[i] == paint.Pixels()[i];
        if (!same && firstWrong < 0) firstWrong = static_cast<int>(i);
        wrong += !same;
        painted += paint.Pixels()[i] != snapshot.Pixels()[i];
      }
      EXPECT_EQ(wrong, 0) << pattern.id << " first at texel " << firstWrong;
      ++picks;
    }
  }
  EXPECT_GT(painted, picks * 20000) << "the picks must lay paint for the comparison to mean anything";
}

}  // namespace
}  // namespace ws
