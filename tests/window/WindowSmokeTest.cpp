// The real window, drawn without a display server: what the GL renderer puts
// on screen for lit, painted, transparent and interface content, and the
// screenshot path.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "engine/PngCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/GLTexture.h"
#include "platform/WindowApp.h"

namespace ws::testing {
namespace {

const Color32 kTeal{0x1F, 0xA5, 0xA0, 255};
const Color32 kCherry{0xB5, 0x64, 0x3C, 255};
const Color32 kPine{0xE8, 0xC4, 0x8F, 255};
const Color kBackdropGrey{0.3f, 0.3f, 0.35f, 1};

// A unit sphere in front of a far teal backdrop, the sphere's material given.
void BuildSphereScene(Scene& s, const std::string& shader, std::shared_ptr<Texture2D> tex) {
  AddCamera(s, kBackdropGrey);
  auto backdrop = std::make_shared<Material>("Woodshop/Unlit");
  // The material gets a bare pointer, which keeps nothing alive. The texture is therefore static
  // here, while the sphere's texture is held by the caller for the whole run.
  static auto tealTex = MakeSolidTexture(kTeal);
  backdrop->SetMainTexture(tealTex.get());
  // Larger z is farther from the camera, so at z = 10 this lies behind the sphere at the origin.
  AddMesh(s, MakeQuad(40, 40), backdrop, {0, 0, 10});
  auto m = std::make_shared<Material>(shader);
  m->SetMainTexture(tex.get());
  AddMesh(s, MakeSphere(1, 24), m, {0, 0, 0});
}

// The flag says which look to expect: shading across the sphere, or the texture's plain colour.
struct ShaderCase {
  const char* shader;
  bool lit;
};

class ShaderLookTest : public WindowSmokeTest, public ::testing::WithParamInterface<ShaderCase> {};

TEST_P(ShaderLookTest, TexturedSphereStandsOutFromTheBackdrop) {
  const ShaderCase c = GetParam();
  auto tex = MakeSolidTexture(kCherry);
  SceneClient client;
  // Captures by reference, which holds because the case and the texture live in the test body
  // until Run has returned.
  client.build = [&](Scene& s) { BuildSphereScene(s, c.shader, tex); };
  OffscreenFrame f;
  // The frame is read only after Run reports success; otherwise the test ends here.
  if (!Run(client, 3, f)) return;
  ASSERT_EQ(f.width, kWidth);
  ASSERT_EQ(f.height, kHeight);

  // This corner lies outside the sphere. The tolerance of 3 leaves room for rounding.
  EXPECT_LE(Diff(f.At(4, 4), kTeal), 3) << "the unlit backdrop shows its own colour";
  const Color32 centre = f.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(Diff(centre, kTeal), 60) << "the sphere covers the backdrop";
  EXPECT_GT(centre.r, centre.g + 30) << "cherry hue";
  EXPECT_GT(centre.g, centre.b) << "cherry hue";
  // About half the radius towards the upper left and towards the lower right.
  const Color32 upperLeft = f.At(kWidth / 2 - 15, kHeight / 2 + 15);
  // Rows count from the bottom, so adding to y goes up the picture and subtracting goes down.
  const Color32 lowerRight = f.At(kWidth / 2 + 15, kHeight / 2 - 15);
  if (c.lit) {
    // Compares the sum of red and green, the two strongest channels of this colour, so the shading
    // shows clearly above the margin of 40.
    EXPECT_GT(upperLeft.r + upperLeft.g, lowerRight.r + lowerRight.g + 40) << "the key light comes from the upper left";
  } else {
    EXPECT_LE(Diff(centre, kCherry), 3) << "unlit shows the texture as it is";
    EXPECT_LE(Diff(upperLeft, lowerRight), 3);
  }
  EXPECT_EQ(client.quitCount, 1) << "the capture leaves through the quit path";
}

// The third case expects shading although no shader of that name is meant to exist.
INSTANTIATE_TEST_SUITE_P(Shaders, ShaderLookTest,
                         ::testing::Values(ShaderCase{"Woodshop/Lit", true}, ShaderCase{"Woodshop/Unlit", false},
                                           // An unknown name falls back to the lit look rather than vanishing.
                                           ShaderCase{"Nowhere/Missing", true}));

// Also while the paint changes every frame, as it does under a spray: the
// paint's upload must not take the place of the wood bound just before it.
class LogPaintTest : public WindowSmokeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LogPaintTest, LogPaintCoversTheWoodOnlyWherePainted) {
  const bool paintChangesEveryFrame = GetParam();
  auto wood = MakeSolidTexture(kPine);
  // Left half painted, right half bare (the log shader reads the paint bilinear).
  auto paint = std::make_shared<Texture2D>(64, 1);
  // Texels 0 to 31 are opaque blue. The others are not written and must count as transparent for
  // the wood to show there.
  for (int x = 0; x < 32; ++x) paint->SetPixel32(x, 0, {30, 60, 220, 255});
  paint->Apply();
  SceneClient client;
  client.build = [&](Scene& s) {
    AddCamera(s, kBackdropGrey);
    auto m = std::make_shared<Material>("Woodshop/Log");
    m->SetMainTexture(wood.get());
    m->SetTexture("_PaintTex", paint.get());
    AddMesh(s, MakeQuad(2, 2), m, {0, 0, 0});
  };
  // Apply marks the texture as changed although its texels are the same, which forces an upload in
  // each frame while the expected picture stays equal.
  if (paintChangesEveryFrame) client.onFrame = [&](Scene&, int) { paint->Apply(); };
  OffscreenFrame f;
  if (!Run(client, 3, f)) return;
  // The quad is centred, so the edge of the paint falls in the middle of the screen, where
  // bilinear reading mixes both sides. Sampling 15 pixels away avoids that blend.
  const Color32 painted = f.At(kWidth / 2 - 15, kHeight / 2);
  const Color32 bare = f.At(kWidth / 2 + 15, kHeight / 2);
  // In the pure colours blue exceeds red by 190 in the paint, and red exceeds blue by 89 in the
  // pine. The margins of 80 and 50 stay well below that.
  EXPECT_GT(painted.b, painted.r + 80) << "paint where its alpha is 1";
  EXPECT_GT(bare.r, bare.b + 50) << "bare pine where the paint is transparent";
}

INSTANTIATE_TEST_SUITE_P(Paint, LogPaintTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ChangingEveryFrame" : "Still"; });

// Names the layer and order of two overlapping quads and which of them must end up on top.
struct SortCase {
  const char* name;
  const char* redLayer;
  int redOrder;
  const char* greenLayer;
  int greenOrder;
  bool redOnTop;
};

class TransparentSortTest : public WindowSmokeTest, public ::testing::WithParamInterface<SortCase> {};

// Green is always nearer the camera; layer and order decide before distance.
TEST_P(TransparentSortTest, LayerThenOrderThenDistance) {
  const SortCase c = GetParam();
  // Listed from back to front: a later layer is drawn over an earlier one.
  SortingLayer::SetLayers({"Back", "Default", "Front"});
  // At alpha 220 the upper quad dominates but lets some of the lower one through. With plain alpha
  // blending, green over red gives about 45 red and 201 green, well beyond the margin of 100.
  auto red = MakeSolidTexture({230, 20, 20, 220});
  auto green = MakeSolidTexture({20, 230, 20, 220});
  SceneClient client;
  client.build = [&](Scene& s) {
    AddCamera(s, Color(0, 0, 0, 1));
    auto mr = std::make_shared<Material>("Woodshop/UnlitTransparent");
    mr->SetMainTexture(red.get());
    auto mg = std::make_shared<Material>("Woodshop/UnlitTransparent");
    mg->SetMainTexture(green.get());
    MeshRenderer& r = AddMesh(s, MakeQuad(2, 2), mr, {0, 0, 0});
    r.SetSortingLayerName(c.redLayer);
    r.sortingOrder = c.redOrder;
    // At z = -1 green is nearer than red at 0, so it wins whenever layer and order are equal.
    MeshRenderer& g = AddMesh(s, MakeQuad(2, 2), mg, {0, 0, -1});
    g.SetSortingLayerName(c.greenLayer);
    g.sortingOrder = c.greenOrder;
  };
  OffscreenFrame f;
  if (!Run(client, 2, f)) return;
  const Color32 p = f.At(kWidth / 2, kHeight / 2);
  if (c.redOnTop)
    EXPECT_GT(p.r, p.g + 100) << c.name;
  else
    EXPECT_GT(p.g, p.r + 100) << c.name;
}

// In "layer", red's order of 9 does not help it against the Front layer. In "layerBelow", green's
// order of 9 cannot lift it out of Back. Both show that order counts only within one layer.
INSTANTIATE_TEST_SUITE_P(Sorting, TransparentSortTest,
                         ::testing::Values(SortCase{"distance", "Default", 0, "Default", 0, false},
                                           SortCase{"order", "Default", 1, "Default", 0, true},
                                           SortCase{"layer", "Default", 9, "Front", 0, false},
                                           SortCase{"layerBelow", "Front", 0, "Back", 9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowSmokeTest, InterfaceDrawsOverTheScene) {
  auto tex = MakeSolidTexture(kCherry);
  SceneClient client;
  client.build = [&](Scene& s) {
    BuildSphereScene(s, "Woodshop/Unlit", tex);
    SceneObject& canvas = s.CreateObject("Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    SceneObject& panel = s.CreateObject("Panel", &canvas.transform());
    RectTransform& rt = RectTransform::Of(panel);
    // Anchors from 0 to a half with no extra size make the panel fill the lower-left quarter at
    // any window size.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {0, 0};
    panel.AddComponent<Image>().color = Color(0.1f, 0.8f, 0.2f, 1);
  };
  OffscreenFrame f;
  if (!Run(client, 2, f)) return;
  // The panel's colour times 255 is 25.5, 204 and 51, which rounds to 26, 204 and 51.
  EXPECT_LE(Diff(f.At(10, 10), {26, 204, 51, 255}), 3) << "the panel covers the lower-left quarter";
  // Three pixels inside the panel's upper-right corner, next to the screen centre, where the
  // sphere would otherwise show.
  EXPECT_LE(Diff(f.At(kWidth / 2 - 3, kHeight / 2 - 3), {26, 204, 51, 255}), 3) << "over the sphere too";
  EXPECT_LE(Diff(f.At(kWidth - 5, kHeight - 5), kTeal), 3) << "the rest shows the scene";
}

// A loading screen over the scene: only it shows while it stands (the first frame draws
// nothing else, not even the scene's programs are built), and the scene shows the frame it goes.
TEST_F(WindowSmokeTest, AScreenOverTheSceneHidesItUntilItGoes) {
  auto tex = MakeSolidTexture(kCherry);
  const Color32 cream{245, 230, 204, 255};
  // One frame captures the picture while the cover stands. Four frames capture the very frame in
  // which the callback takes the cover away.
  for (const int frames : {1, 4}) {
    SCOPED_TRACE(frames);
    // Filled by the build callback and used by the frame callback, so it has to live outside both.
    // It belongs to this pass's scene, and the next pass sets its own.
    SceneObject* cover = nullptr;
    SceneClient client;
    client.build = [&](Scene& s) {
      BuildSphereScene(s, "Woodshop/Unlit", tex);
      SceneObject& canvas = s.CreateObject("Canvas");
      RectTransform::Of(canvas);
      canvas.AddComponent<Canvas>();
      cover = &s.CreateObject("Loading", &canvas.transform());
      RectTransform::Of(*cover).StretchToParent();
      cover->AddComponent<Image>().color = Color(cream.r / 255.0f, cream.g / 255.0f, cream.b / 255.0f, 1);
    };
    client.onFrame = [&](Scene&, int frame) {
      if (frame == 4) cover->SetActive(false);
    };
    OffscreenFrame f;
    if (!Run(client, frames, f)) return;
    if (frames == 1) {
      EXPECT_LE(Diff(f.At(kWidth / 2, kHeight / 2), cream), 3) << "the screen over the sphere";
      EXPECT_LE(Diff(f.At(5, 5), cream), 3);
    } else {
      EXPECT_LE(Diff(f.At(kWidth / 2, kHeight / 2), kCherry), 40) << "the sphere, lit by nothing but its texture";
      EXPECT_LE(Diff(f.At(kWidth - 5, kHeight - 5), kTeal), 3) << "the backdrop behind it";
    }
  }
}

TEST_F(WindowSmokeTest, CpuChangesReachTheScreen) {
  auto tex = MakeSolidTexture(kCherry);
  // The test keeps its own share of the mesh so that it can edit the vertices after they have been
  // drawn.
  std::shared_ptr<Mesh> moving = MakeQuad(0.6f, 0.6f);
  SceneClient client;
  client.build = [&](Scene& s) {
    AddCamera(s, kBackdropGrey);
    auto m = std::make_shared<Material>("Woodshop/Unlit");
    m->SetMainTexture(tex.get());
    AddMesh(s, MakeQuad(1, 1), m, {-1, 0, 0});
    AddMesh(s, moving, m, {1, 0, 0});
    // A broken mesh is skipped, not drawn from garbage.
    auto broken = MakeQuad(1, 1);
    // Index 99 points past the quad's vertices. No pixel of this mesh is checked: the test is that
    // the run gets through and the other two quads still come out right.
    broken->triangles[2] = 99;
    broken->MarkChanged();
    AddMesh(s, broken, m, {0, 1.5f, 0});
  };
  client.onFrame = [&](Scene&, int frame) {
    // By the third frame the texture and the mesh have already been drawn, so the edits reach the
    // screen only through a second upload. The capture at frame 5 comes after it.
    if (frame != 3) return;
    std::vector<Color32> blue(16, Color32{20, 40, 230, 255});
    tex->SetPixels32(blue);
    tex->Apply();
    for (Vector3& v : moving->vertices) v.y += 10;  // out of view
    // Writing to the vertices does not announce the edit; this call does, as Apply does for the
    // texture.
    moving->MarkChanged();
  };
  OffscreenFrame f;
  if (!Run(client, 5, f)) return;
  const int y = kHeight / 2;
  // This takes the view at z = 0 as 1.732 units from centre to edge, so x = -1 lies 0.577 of the
  // half width left of the centre. In a window 200 pixels wide that would be 100 - 57 = 43. The
  // mirrored column is x = 1, where the moving quad was.
  const int leftX = kWidth / 2 - static_cast<int>(1 / 1.732f * kWidth / 2 * 5 / 5);  // world x = -1 at z = 0
  EXPECT_LE(Diff(f.At(leftX, y), {20, 40, 230, 255}), 3) << "the texture was uploaded again";
  // This scene has no backdrop quad, so the camera's clear colour shows where the mesh has left.
  EXPECT_LE(Diff(f.At(kWidth - leftX, y), ToColor32(kBackdropGrey)), 3) << "the mesh was uploaded again";
}

// The GPU copy's texels, read through a framebuffer (GL and GLES alike).
std::vector<Color32> ReadBack(const GLTexture& gl, int w, int h) {
  // Needs a current GL context and the texture's true size. GLES has no call that reads a texture
  // directly, so the texture is attached to a temporary framebuffer and read from there.
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.id(), 0);
  std::vector<Color32> texels(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Rows are packed without padding, so they land one after another in the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // Goes back to the window's default framebuffer, not to whichever one was bound before the call.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  return texels;
}

// A texture painted in parts is sent in parts, each part to its own place, and
// whole again after a whole change or a new size.
TEST_F(WindowSmokeTest, TextureChangesAreUploadedInPlace) {
  SceneClient client;
  client.build = [&](Scene& s) { AddCamera(s, kBackdropGrey); };
  // Faults are collected as text inside the callback and asserted once after the run, so one
  // report lists each step that went wrong.
  std::vector<std::string> faults;
  client.onFrame = [&](Scene&, int frame) {
    // The work is done inside a frame, where the window's GL context exists for the uploads and
    // the reading back.
    if (frame != 2) return;
    Texture2D cpu(16, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) cpu.SetPixel32(x, y, kCherry);
    cpu.Apply();
    GLTexture gl;
    // The region must be asked for before Upload, which brings the GPU copy up to date. Comparing
    // the whole texture afterwards also catches texels sent to the wrong place, not only missing
    // ones.
    const auto check = [&](const char* what, RectInt expected) {
      const RectInt region = gl.UploadRegion(cpu);
      if (region.x != expected.x || region.y != expected.y || region.width != expected.width ||
          region.height != expected.height)
        faults.push_back(std::string(what) + ": not the expected region");
      gl.Upload(cpu);
      if (ReadBack(gl, cpu.width(), cpu.height()) != std::vector<Color32>(cpu.Pixels().begin(), cpu.Pixels().end()))
        faults.push_back(std::string(what) + ": the GPU copy differs");
    };
    check("first use", {0, 0, 16, 8});
    const auto paint = [&](RectInt r, Color32 c) {
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) cpu.SetPixel32(x, y, c);
      // Reports just the painted rectangle, unlike Apply, which marks the whole texture.
      cpu.MarkChanged(r);
    };
    paint({3, 2, 4, 3}, kTeal);
    check("one stamp", {3, 2, 4, 3});
    paint({10, 5, 4, 2}, kPine);
    paint({2, 1, 2, 1}, kTeal);
    // The stamps cover x 10 to 13, y 5 to 6 and x 2 to 3, y 1. One box around both runs from x 2
    // to 13 and y 1 to 6, which is 12 wide and 6 high.
    check("two stamps between uploads", {2, 1, 12, 6});
    // Ends at x 15 and y 7, the last column and row, so an extent one texel off would show here.
    paint({14, 1, 2, 7}, kTeal);
    check("a stamp at the corner", {14, 1, 2, 7});
    // A single texel differs, but Apply does not say which one, so the whole texture is due.
    cpu.SetPixel32(5, 6, kPine);
    cpu.Apply();
    check("a whole change", {0, 0, 16, 8});
    cpu.Reinitialize(8, 4);
    // Only a part is marked, yet the whole must be sent, because the GPU copy still has the old
    // size of 16 by 8.
    paint({1, 1, 2, 2}, kPine);
    check("a new size", {0, 0, 8, 4});
  };
  OffscreenFrame f;
  if (!Run(client, 3, f)) return;
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST_F(WindowSmokeTest, ScreenshotsWritePngs) {
  // The process id keeps test processes running side by side out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("ws-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string atEnd = (dir / "end.png").string(), midway = (dir / "mid.png").string();
  auto tex = MakeSolidTexture(kCherry);
  SceneClient client;
  client.build = [&](Scene& s) { BuildSphereScene(s, "Woodshop/Unlit", tex); };
  bool midwayOk = false;
  client.onFrame = [&](Scene&, int frame) {
    // The callback is tested before use, since it is set only while the window lives; the check
    // after the run sees it empty again.
    if (frame == 2) midwayOk = client.screenshotter && client.screenshotter(midway);
  };
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int status = RunWindowed(client, {.width = kWidth, .height = kHeight, .screenshotPath = atEnd, .afterFrames = 3});
  // With either status the test is handed to Xvfb before anything is checked here.
  if (status == 3 || status == 4) return DelegateToXvfb();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(client.quitCount, 1);
  EXPECT_FALSE(client.screenshotter) << "the screenshotter does not outlive the window";
  EXPECT_TRUE(midwayOk) << "the scenario's screenshot step works in the window";
  for (const std::string& path : {atEnd, midway}) {
    const PngImage img = PngCodec::DecodeFile(path);
    ASSERT_EQ(img.width, kWidth) << path;
    ASSERT_EQ(img.height, kHeight) << path;
    // Pixels are stored row by row, so the centre is half the height times the row width, plus
    // half a row.
    const Color32 centre = img.pixels[static_cast<size_t>(kHeight / 2 * kWidth + kWidth / 2)];
    EXPECT_LE(Diff(centre, kCherry), 3) << path;
    EXPECT_LE(Diff(img.pixels[0], kTeal), 3) << path << ": row 0 is the bottom row";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ws::testing
