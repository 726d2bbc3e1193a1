/*
 * Builds small UI scenes, turns them into a draw list and checks the vertices, indices, batches
 * and canvas entries that come out. A test makes canvases and rects with the fixture's helpers,
 * sets fields on the components, calls Build and reads the shared list; a changed field shows
 * there after the next Build. Two parameterised suites run tables of cases, one for partly filled
 * images and one for backdrops that may hide what lies below. Expected positions are screen
 * pixels, mostly measured from the screen centre (540, 1170), so they depend on the fixture's
 * screen size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "UiFixture.h"
#include "engine/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIRenderer.h"

namespace ws::testing {
namespace {

class DrawListTest : public UiTest {
 public:
  // Area of the triangles whose three corners are fully opaque (the body of
  // the shapes, without their fading edge rings).
  float OpaqueArea() const {
    float area = 0;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
      const UIVertex& a = list.vertices[list.indices[i]];
      const UIVertex& b = list.vertices[list.indices[i + 1]];
      const UIVertex& c = list.vertices[list.indices[i + 2]];
      // One see-through corner is enough to skip a triangle, which leaves out the edge rings.
      // Opaque shapes that overlap are summed twice, so the result equals the covered area just
      // for a single shape.
      if (a.color.a < 255 || b.color.a < 255 || c.color.a < 255) continue;
      const Vector2 ab = b.position - a.position, ac = c.position - a.position;
      // Half the cross product of two edges; abs makes the winding irrelevant. For ab = (150, 0)
      // and ac = (150, 50) it adds 3750, half of a 150 x 50 quad.
      area += 0.5f * std::abs(ab.x * ac.y - ab.y * ac.x);
    }
    return area;
  }
  Rect OpaqueBounds() const {
    // Inverted start values, so the first opaque vertex replaces both. With no opaque vertex the
    // returned rect has a huge negative size, so callers need at least one.
    Vector2 lo(1e9f), hi(-1e9f);
    for (const UIVertex& v : list.vertices)
      if (v.color.a == 255) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // May be called repeatedly in a test. The checks after a second call rely on the list being
  // replaced, not added to: old vertices would spoil the areas, the bounds and vertices[0].
  void Build() { renderer.Build(scene, list); }

  // Kept for the whole test, so anything it carries over from one Build to the next is under test
  // as well.
  UIRenderer renderer;
  UIDrawList list;
};

TEST_F(DrawListTest, PlainImageIsOneQuadAtItsScreenCorners) {
  Screen::SetSize(540, 1170);  // canvas scale 0.5
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& o = MakeRect("img", canvas, {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {100, 200}, .size = {300, 100}});
  Image& img = o.AddComponent<Image>();
  img.color = {1, 0, 0, 1};
  Build();
  ASSERT_EQ(list.vertices.size(), 4u);
  ASSERT_EQ(list.indices.size(), 6u);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, nullptr);
  // The rect spans 100 to 400 by 200 to 300 canvas units; at scale 0.5 that is 50 to 200 by 100 to
  // 150 pixels. Vertex 0 is the lower left corner and vertex 2 the one opposite.
  EXPECT_EQ(list.vertices[0].position, Vector2(50, 100));
  EXPECT_EQ(list.vertices[2].position, Vector2(200, 150));
  EXPECT_EQ(list.vertices[0].color, Color32(255, 0, 0, 255));
  EXPECT_FLOAT_EQ(OpaqueArea(), 150 * 50);
}

TEST_F(DrawListTest, CanvasesDrawBySortingOrderAndTexturesSplitBatches) {
  // Made first but with the higher order, so creation order alone would give the wrong result.
  SceneObject& top = MakeCanvas("Top", 2);
  SceneObject& bottom = MakeCanvas("Bottom", -1);
  auto tex = std::make_shared<Texture2D>(4, 4);
  MakeRect("a", top, {}).AddComponent<Image>();
  MakeRect("b", bottom, {}).AddComponent<Image>();
  // Sits between two plain siblings: drawing order must be kept, so b and d cannot share a batch
  // across it.
  Image& pic = MakeRect("c", bottom, {}).AddComponent<Image>();
  pic.sprite = Sprite::Create(tex);
  MakeRect("d", bottom, {}).AddComponent<Image>();
  Build();
  ASSERT_EQ(list.canvases.size(), 2u);
  EXPECT_EQ(list.canvases[0].canvas, bottom.GetComponent<Canvas>());
  EXPECT_EQ(list.canvases[1].canvas, top.GetComponent<Canvas>());
  EXPECT_EQ(list.canvases[0].batchCount, 3u);  // plain, textured, plain
  EXPECT_EQ(list.batches[1].texture, tex.get());
  // The plain image of the top canvas gets a batch of its own, though the last one of the bottom
  // canvas has no texture either.
  EXPECT_EQ(list.canvases[1].batchCount, 1u);
  // Four images of two triangles each.
  EXPECT_EQ(list.triangleCount(), 8);
}

// Popups that share an order (the shared popups all do) draw in the order they were made,
// whatever order the others come in.
TEST_F(DrawListTest, CanvasesOfOneOrderDrawInTheOrderTheyWereMade) {
  // Sorted by order, then by index: -2 is canvas 3, 0 is canvases 1, 4 and 6, and 3 is canvases 0,
  // 2 and 5. The repeats are interleaved, so a sort that doesn't keep equal elements in place
  // shows up.
  const int orders[] = {3, 0, 3, -2, 0, 3, 0};
  std::vector<const Canvas*> made;
  for (size_t i = 0; i < std::size(orders); ++i) {
    SceneObject& canvas = MakeCanvas("Canvas" + std::to_string(i), orders[i]);
    MakeRect("face", canvas, {}).AddComponent<Image>();
    made.push_back(canvas.GetComponent<Canvas>());
  }
  Build();
  const std::vector<const Canvas*> want = {made[3], made[1], made[4], made[6], made[0], made[2], made[5]};
  ASSERT_EQ(list.canvases.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(list.canvases[i].canvas, want[i]) << i;
}

// A locked item's look: the face and its picture fade towards grey, the
// shadow keeps its colour, and full saturation draws the picture itself.
TEST_F(DrawListTest, SaturationFadesTheFaceAndItsPictureNotTheShadow) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto tex = std::make_shared<Texture2D>(2, 1);
  tex->SetPixel(0, 0, {1, 0, 0, 1});
  // Half transparent, to show that fading leaves a texel's alpha alone.
  tex->SetPixel(1, 0, {0, 0.5f, 1, 0.5f});
  tex->Apply();
  Image& pic = MakeRect("pic", canvas, {}).AddComponent<Image>();
  pic.sprite = Sprite::Create(tex);
  // A tint with unequal channels, so the vertex colour has to be faded too, not just the texels.
  pic.color = {1, 0.5f, 0, 1};
  pic.shadowColor = {1, 0, 0, 0.5f};
  pic.saturation = 0;
  Build();
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].texture, nullptr);
  // Goes through the index buffer, since a batch knows where its indices start, not its vertices.
  EXPECT_EQ(list.vertices[list.indices[list.batches[0].firstIndex]].color.r, 255) << "the shadow stays red";
  const auto* faded = dynamic_cast<const Texture2D*>(list.batches[1].texture);
  ASSERT_NE(faded, nullptr);
  ASSERT_NE(faded, tex.get()) << "the sprite's own texels stay as they are";
  for (int x = 0; x < 2; ++x) {
    const Color c = faded->GetPixel(x, 0);
    // Channels are compared within one step of 1/255, which allows for rounding to 8 bits.
    EXPECT_NEAR(c.r, c.g, 1 / 255.0f) << x;
    EXPECT_NEAR(c.g, c.b, 1 / 255.0f) << x;
    EXPECT_EQ(c.a, tex->GetPixel(x, 0).a) << x;
  }
  const Color32 face = list.vertices[list.indices[list.batches[1].firstIndex]].color;
  EXPECT_EQ(face.r, face.g);
  EXPECT_EQ(face.g, face.b);
  // The source texel is still pure red, so the fading went into a separate texture.
  EXPECT_EQ(tex->GetPixel(0, 0).g, 0.0f);

  // Halfway, and a changed picture is faded afresh.
  pic.saturation = 0.5f;
  // The texel turns from red to green along with the new saturation. A faded copy left over from
  // the old picture would not have green well above red.
  tex->SetPixel(0, 0, {0, 1, 0, 1});
  tex->Apply();
  Build();
  const auto* half = dynamic_cast<const Texture2D*>(list.batches[1].texture);
  ASSERT_NE(half, nullptr);
  const Color green = half->GetPixel(0, 0);
  // The two bounds shut out both extremes: full grey would make green equal to red, and an unfaded
  // texel would leave red at 0.
  EXPECT_GT(green.g, green.r + 0.2f);
  EXPECT_GT(green.r, 0.2f);

  pic.saturation = 1;
  Build();
  EXPECT_EQ(list.batches[1].texture, tex.get());
}

// One row of the fill table. The amount is what the image is given, areaFraction the share of its
// square that must end up opaque.
struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  float amount;
  float areaFraction;
};

class FillTest : public DrawListTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledAreaMatchesTheAmount) {
  const FillCase fc = GetParam();
  SceneObject& canvas = MakeCanvas("Canvas");
  Image& img = MakeRect("bar", canvas, {.size = {400, 400}}).AddComponent<Image>();
  img.type = ImageType::Filled;
  img.fillMethod = fc.method;
  img.fillOrigin = fc.origin;
  img.fillAmount = fc.amount;
  Build();
  // Within one square pixel of 160000. A radial eighth, for instance, is a triangle with two legs
  // of 200, so 20000, which is 0.125 of the square.
  EXPECT_NEAR(OpaqueArea(), fc.areaFraction * 400 * 400, 1.0f);
}

// The radial amounts are multiples of an eighth because there a square's share of angle equals its
// share of area. Another amount needs its own areaFraction: 0.1 turns 36 degrees and covers about
// 14531, not 16000.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{"horizontal_third", FillMethod::Horizontal, Image::kOriginLeft, 0.3f, 0.3f},
                      FillCase{"vertical_from_top", FillMethod::Vertical, Image::kOriginTop, 0.5f, 0.5f},
                      FillCase{"radial_eighth", FillMethod::Radial360, Image::kRadialTop, 0.125f, 0.125f},
                      FillCase{"radial_quarter", FillMethod::Radial360, Image::kRadialTop, 0.25f, 0.25f},
                      FillCase{"radial_half", FillMethod::Radial360, Image::kRadialBottom, 0.5f, 0.5f},
                      FillCase{"radial_three_quarters", FillMethod::Radial360, Image::kRadialLeft, 0.75f, 0.75f},
                      FillCase{"empty", FillMethod::Radial360, Image::kRadialTop, 0.0f, 0.0f},
                      FillCase{"full", FillMethod::Radial360, Image::kRadialTop, 1.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawListTest, FillsGrowFromTheirOrigin) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Image& img = MakeRect("bar", canvas, {.size = {400, 400}}).AddComponent<Image>();
  img.type = ImageType::Filled;
  img.fillAmount = 0.25f;
  img.fillMethod = FillMethod::Horizontal;
  img.fillOrigin = Image::kOriginRight;
  Build();
  // The bar spans x 340 to 740 and y 970 to 1370; its rightmost quarter is 100 wide and starts at
  // 640.
  ExpectRectNear(OpaqueBounds(), {640, 970, 100, 400});

  // Clockwise from the top, a quarter covers the top-right quadrant.
  img.fillMethod = FillMethod::Radial360;
  img.fillOrigin = Image::kRadialTop;
  Build();
  ExpectRectNear(OpaqueBounds(), {540, 1170, 200, 200});
  // The same quarter turned the other way lands in the top left quadrant, mirrored about x = 540.
  img.fillClockwise = false;
  Build();
  ExpectRectNear(OpaqueBounds(), {340, 1170, 200, 200});
}

TEST_F(DrawListTest, RoundedRectHasRoundCornersAndASoftEdge) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Image& img = MakeRect("panel", canvas, {.size = {600, 300}}).AddComponent<Image>();
  img.shape = ImageShape::RoundedRect;
  img.cornerRadius = 36;
  Build();
  const float r = 36;
  // Each corner loses its r x r square less a quarter circle, together (4 - pi) * 36 * 36, about
  // 1112. The tolerance of 360 leaves room for arcs made of straight pieces but is too small for
  // square corners to pass.
  EXPECT_NEAR(OpaqueArea(), 600 * 300 - (4 - kPi) * r * r, 600 * 300 * 0.002f);
  // The corner itself is not covered; the fading ring ends 1 px outside.
  for (const UIVertex& v : list.vertices) {
    const Vector2 p = v.position - Vector2(540, 1170);
    EXPECT_LE(std::abs(p.x), 301.5f);
    EXPECT_LE(std::abs(p.y), 151.5f);
    // abs folds the four corners into one, whose arc centre lies at (264, 114) from the middle.
    // Where both parts are positive the vertex is in the corner zone and must stay within the
    // radius.
    const Vector2 fromCorner = glm::abs(p) - Vector2(300 - r, 150 - r);
    if (fromCorner.x > 0 && fromCorner.y > 0) {
      EXPECT_LE(glm::length(fromCorner), r + 1.5f);
    }
  }
  // At least one vertex must be fully transparent, otherwise the edge would be hard and the bounds
  // above would still hold.
  bool ring = false;
  for (const UIVertex& v : list.vertices) ring = ring || v.color.a == 0;
  EXPECT_TRUE(ring);
}

TEST_F(DrawListTest, LipAndShadowLieUnderTheFace) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Image& img = MakeRect("button", canvas, {.size = {300, 120}}).AddComponent<Image>();
  img.shape = ImageShape::RoundedRect;
  img.cornerRadius = 40;
  img.color = {0.5f, 0.5f, 0.5f, 1};
  img.lipHeight = 6;
  Build();
  // Lip first (darker, reaching 6 units lower), then the face.
  ASSERT_FALSE(list.vertices.empty());
  const UIVertex& lipCentre = list.vertices[0];
  // The face's 0.5 becomes 128 in 8 bits, so anything below it is the darker lip and not the face.
  EXPECT_LT(lipCentre.color.r, 128);
  float lowest = 1e9f;
  for (const UIVertex& v : list.vertices)
    if (v.color.a == 255) lowest = std::min(lowest, v.position.y);
  // The face is 120 high around 1170, so it ends at 1110 and the lip at 1104.
  EXPECT_NEAR(lowest, 1170 - 60 - 6, 0.01f);

  img.lipPress = 1;  // pressed: the lip is hidden under the face
  Build();
  lowest = 1e9f;
  for (const UIVertex& v : list.vertices)
    if (v.color.a == 255) lowest = std::min(lowest, v.position.y);
  EXPECT_NEAR(lowest, 1170 - 60, 0.01f);

  // Without a lip the first vertex can belong to the shadow.
  img.lipHeight = 0;
  img.shadowColor = {0, 0, 0, 0.3f};
  Build();
  // 0.3 * 255 is 76.5, rounded to 77. The face is opaque, so this alpha also tells that the shadow
  // was drawn first.
  EXPECT_EQ(list.vertices[0].color.a, 77) << "the shadow comes first, at its own alpha";
}

// One row of the backdrop table: a change to the scene and whether the backdrop still hides
// everything below it.
struct CoverCase {
  const char* name;
  // Changes the layer over the menu, or its backdrop, from a plain opaque one over the screen.
  std::function<void(SceneObject& layer, SceneObject& backdrop, Image& image)> change;
  bool covers;
};

class CoverTest : public DrawListTest, public ::testing::WithParamInterface<CoverCase> {};

// A layer over the menu (a loading screen) whose backdrop may hide all under it: then the
// menu's batches are marked hidden, and with them the 3D view, while the layer's own show.
TEST_P(CoverTest, AnOpaqueBackdropOverTheScreenHidesWhatIsUnderIt) {
  SceneObject& menu = MakeCanvas("Menu", 0);
  MakeRect("button", menu, {}).AddComponent<Image>();
  // The sprite forces a second batch, so the menu takes batches 0 and 1 and the layer begins at 2.
  MakeRect("icon", menu, {}).AddComponent<Image>().sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4));
  SceneObject& layer = MakeCanvas("Loading", 5);
  SceneObject& backdrop = MakeRect("backdrop", layer, {});
  RectTransform::Of(backdrop).StretchToParent();
  Image& image = backdrop.AddComponent<Image>();
  image.color = {0.96f, 0.9f, 0.8f, 1};
  MakeRect("bar", backdrop, {.size = {600, 40}}).AddComponent<Image>();
  // Applied once the scene is complete and before Build, so each case differs from the plain
  // opaque backdrop by its own change alone.
  GetParam().change(layer, backdrop, image);
  Build();
  EXPECT_EQ(list.coversScreen, GetParam().covers);
  // A covering backdrop moves the first shown batch past the menu's two; otherwise drawing starts
  // at batch 0.
  EXPECT_EQ(list.firstShownBatch, GetParam().covers ? 2u : 0u);
  ASSERT_EQ(list.canvases.size(), 2u);
  EXPECT_EQ(list.canvases[0].batchCount, 2u) << "the menu, plain and pictured";
  EXPECT_EQ(list.canvases[1].firstBatch, 2u) << "the layer starts its own batch";
  EXPECT_EQ(list.batches[0].indexCount, 6u) << "hidden batches stay in the list";
}

INSTANTIATE_TEST_SUITE_P(
    Backdrops, CoverTest,
    ::testing::Values(
        CoverCase{"plain_and_opaque", [](SceneObject&, SceneObject&, Image&) {}, true},
        CoverCase{"beyond_the_screen",
                  [](SceneObject&, SceneObject& b, Image&) { RectTransform::Of(b).sizeDelta = {200, 200}; }, true},
        CoverCase{"a_pixel_short",
                  [](SceneObject&, SceneObject& b, Image&) { RectTransform::Of(b).sizeDelta = {0, -2}; }, false},
        CoverCase{"translucent", [](SceneObject&, SceneObject&, Image& i) { i.color.a = 0.98f; }, false},
        CoverCase{"faded_by_a_group",
                  [](SceneObject& l, SceneObject&, Image&) { l.AddComponent<CanvasGroup>().alpha = 0.99f; }, false},
        CoverCase{"rounded",
                  [](SceneObject&, SceneObject&, Image& i) {
                    i.shape = ImageShape::RoundedRect;
                    i.cornerRadius = 20;
                  },
                  false},
        CoverCase{"half_filled",
                  [](SceneObject&, SceneObject&, Image& i) {
                    i.type = ImageType::Filled;
                    i.fillAmount = 0.5f;
                  },
                  false},
        CoverCase{"a_picture",
                  [](SceneObject&, SceneObject&, Image& i) {
                    // A picture may have see-through texels, so having a sprite is enough to lose
                    // the covering, whatever the tint.
                    i.sprite = Sprite::Create(std::make_shared<Texture2D>(4, 4));
                  },
                  false},
        CoverCase{"turned",
                  [](SceneObject&, SceneObject& b, Image&) {
                    // Large enough to cover the screen even when turned by 10 degrees, so the
                    // refusal comes from the rotation and not from a bare corner.
                    RectTransform::Of(b).sizeDelta = {4000, 4000};
                    b.transform().localRotation = glm::angleAxis(glm::radians(10.0f), Vector3(0, 0, 1));
                  },
                  false},
        CoverCase{"inside_a_mask", [](SceneObject& l, SceneObject&, Image&) { l.AddComponent<RectMask2D>(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// What the backdrop's own layer drew before it is hidden too, even in the same colour batch.
TEST_F(DrawListTest, ABackdropHidesTheEarlierPartsOfItsOwnLayer) {
  SceneObject& layer = MakeCanvas("Loading");
  // Plain like the backdrop and the bar. Without the split at the backdrop the three would fit one
  // batch, and the hidden part could not be skipped by batch number.
  MakeRect("before", layer, {}).AddComponent<Image>();
  SceneObject& backdrop = MakeRect("backdrop", layer, {});
  RectTransform::Of(backdrop).StretchToParent();
  backdrop.AddComponent<Image>();
  MakeRect("bar", backdrop, {}).AddComponent<Image>();
  Build();
  EXPECT_TRUE(list.coversScreen);
  ASSERT_EQ(list.firstShownBatch, 1u);
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].indexCount, 6u) << "the part before, alone";
  EXPECT_EQ(list.batches[1].indexCount, 12u) << "the backdrop and the bar";
}

TEST_F(DrawListTest, GroupsFadeAndMasksClip) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& view = MakeRect("view", canvas, {.size = {200, 200}});
  view.AddComponent<RectMask2D>();
  CanvasGroup& group = view.AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  // Wider than its 200 wide parent, so the mask has something to cut.
  MakeRect("inside", view, {.size = {500, 50}}).AddComponent<Image>();
  Build();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_TRUE(list.batches[0].clipped);
  // The view's own rect: 200 x 200 around (540, 1170).
  ExpectRectNear(list.batches[0].clipRect, {440, 1070, 200, 200});
  // The group's alpha of 0.5 multiplies the image's 255 and rounds to 128.
  EXPECT_EQ(list.vertices[0].color.a, 128);
  group.alpha = 0;
  Build();
  // At alpha 0 nothing is emitted at all, rather than triangles that cannot be seen.
  EXPECT_EQ(list.triangleCount(), 0);
}

}  // namespace
}  // namespace ws::testing
