// Writes the generated art to /tmp/ws_art for a look by eye. Disabled in the
// normal run: --gtest_also_run_disabled_tests --gtest_filter=*Preview*
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/art/GameIcons.h"
#include "content/art/IconPainter.h"
#include "content/art/ItemArt.h"
#include "content/art/LatheDressing.h"
#include "woodturning/TurningMeshBuilder.h"
#include "content/art/WoodTextures.h"
#include "woodturning/ChiselLibrary.h"
#include "engine/PngCodec.h"

namespace ws {
namespace {

// The folder is made on each call, so any one preview can run alone and in any order; making a
// folder that already exists does nothing.
void Save(const Texture2D& t, const std::string& name) {
  std::filesystem::create_directories("/tmp/ws_art");
  PngCodec::EncodeToFile("/tmp/ws_art/" + name + ".png", t.width(), t.height(), t.Pixels());
}

// Several pictures side by side, each scaled to `cell` texels, on a cream ground.
void Sheet(const std::vector<Texture2D>& pics, int cols, int cell, const std::string& name) {
  // Rounds up, so a part-filled last row still gets its space: 9 pictures in 4 columns give (9 +
  // 3) / 4 = 3 rows.
  const int rows = (static_cast<int>(pics.size()) + cols - 1) / cols;
  Texture2D sheet(cols * cell, rows * cell);
  auto px = sheet.MutablePixels();
  for (auto& p : px) p = Color32(246, 235, 221, 255);
  for (size_t i = 0; i < pics.size(); ++i) {
    // The first row of pictures gets the highest oy and later rows count down to 0. With 8
    // pictures in 4 columns, picture 5 lands at ox = cell and oy = (2 - 1 - 1) * cell = 0.
    const int ox = static_cast<int>(i) % cols * cell, oy = (rows - 1 - static_cast<int>(i) / cols) * cell;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        // The half texel samples at the middle of a sheet texel. Both axes run over the whole
        // picture, so one that is not square is stretched to fill its square cell.
        const Color c = pics[i].GetPixelBilinear((x + 0.5f) / cell, (y + 0.5f) / cell);
        Color32& d = px[static_cast<size_t>(oy + y) * sheet.width() + ox + x];
        const Color under = ToColor(d);
        // Blends by the picture's own alpha over the ground already there and writes the result
        // opaque, so clear parts show cream in the saved sheet.
        d = ToColor32(Color(glm::mix(Vector3(under), Vector3(c), c.a), 1));
      }
  }
  Save(sheet, name);
}

TEST(ArtPreview, DISABLED_WriteTextures) {
  std::vector<Texture2D> logs, ends, tables;
  for (const auto& w : WoodTextures::Woods()) {
    logs.push_back(WoodTextures::Log(w, 7));
    Save(logs.back(), "log_" + w.name);
    Save(WoodTextures::Board(w, 7, 256), "board_" + w.name);
    ends.push_back(WoodTextures::EndGrain(w, 7));
  }
  Save(WoodTextures::Bark(7, 256), "bark");
  const TableStyle styles[] = {TableStyle::LightPlanks, TableStyle::DarkPlanks, TableStyle::Workbench,
                               TableStyle::Painted,     TableStyle::Plywood,    TableStyle::Marble,
                               TableStyle::CherryPlanks, TableStyle::Tiles};
  for (auto s : styles) tables.push_back(WoodTextures::Table(s, 7, 256));
  Sheet(logs, 3, 256, "sheet_logs");
  Sheet(ends, 3, 128, "sheet_ends");
  Sheet(tables, 4, 256, "sheet_tables");
  Save(WoodTextures::BrushDot(64), "brush");
}

// Looks in the common folder first and then the special one, so callers need only the id. With the
// id in neither, the parse gets no text and throws.
std::vector<Vector2> TargetPoints(const std::string& id) {
  std::ifstream f(std::string(WOODSHOP_ASSETS_DIR) + "/targets/common/" + id + ".json");
  if (!f) f = std::ifstream(std::string(WOODSHOP_ASSETS_DIR) + "/targets/special/" + id + ".json");
  const auto j = nlohmann::json::parse(f);
  std::vector<Vector2> pts;
  for (const auto& p : j["points"]) pts.emplace_back(p[0].get<float>(), p[1].get<float>());
  return pts;
}

TEST(ArtPreview, DISABLED_WriteIcons) {
  std::vector<Texture2D> icons;
  // Runs up to and including Key by casting the counter, so it relies on the kinds being numbered
  // from 0 without gaps; a kind placed after Key would be left out.
  for (int k = 0; k <= static_cast<int>(IconKind::Key); ++k) icons.push_back(GameIcons::Icon(IconKind(k), 128));
  const auto lib = ChiselLibrary::Load(std::string(WOODSHOP_ASSETS_DIR) + "/chisels.json");
  for (const auto& d : lib.definitions()) icons.push_back(GameIcons::Chisel(d.blades, 128));
  Sheet(icons, 4, 128, "sheet_icons");
  std::vector<Texture2D> targets;
  for (const char* id : {"vase_01", "goblet_01", "pawn_01", "bowl_01", "king_01", "rolling_pin_01", "bat_01", "urn_01"})
    targets.push_back(GameIcons::Target(TargetPoints(id), WoodTextures::Woods()[0].color, 128, 256));
  // The same points as in the list above, now on a canvas wider than it is tall, with the last
  // argument given as false.
  Texture2D wide = GameIcons::Target(TargetPoints("rolling_pin_01"), WoodTextures::Woods()[3].color, 256, 128, false);
  Save(wide, "target_wide");
  // The cells are square while these pictures are 128 by 256, so they appear on the sheet at twice
  // their width.
  Sheet(targets, 4, 256, "sheet_targets");
  std::vector<Texture2D> swatches;
  for (const auto& w : WoodTextures::Woods()) swatches.push_back(GameIcons::LogSwatch(WoodTextures::Log(w, 3, 256), 128));
  // The cast takes the styles numbered 0 to 5, so which tables appear here depends on the order of
  // the enum.
  for (int s = 0; s < 6; ++s) swatches.push_back(GameIcons::TableSwatch(WoodTextures::Table(TableStyle(s), 3, 256), 128));
  Sheet(swatches, 6, 128, "sheet_swatches");
}

TEST(ArtPreview, DISABLED_WriteItemArt) {
  // Patterns tiled 2 x 2 in ink, so a seam would show across the middle.
  std::vector<Texture2D> patterns, decals;
  for (const auto& name : ItemArt::PatternNames()) {
    const auto tile = ItemArt::MakePattern(name);
    Texture2D twice(256, 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // The remainder repeats the 128-texel tile: x = 128 reads column 0 again, right beside
        // column 127. Only the alpha is kept, as the tile's own colour is replaced by the ink.
        const Color c = tile->GetPixel(x % 128, y % 128);
        twice.SetPixel(x, y, Color(0.23f, 0.18f, 0.16f, c.a));
      }
    patterns.push_back(std::move(twice));
  }
  for (const auto& name : ItemArt::DecalNames()) decals.push_back(*ItemArt::MakeDecal(name));
  Sheet(patterns, 4, 256, "sheet_patterns");
  Sheet(decals, 4, 192, "sheet_decals");
}

// A rough painter's-order render of the lathe props as the game camera sees them.
TEST(ArtPreview, DISABLED_WriteLatheScene) {
  // One projected triangle with a single flat colour. Its depth is the sum of the three corner
  // depths, not their mean, which sorts the same way.
  struct Tri {
    float depth;
    IconPainter::Path pts;
    Color color;
  };
  std::vector<Tri> tris;
  const int W = 540, H = 1170;
  const Vector3 eye(0, -2.0f, -18.5f);
  // Pixels per unit at depth 1, for a 60 degree upright view: 585 / tan(30) is about 1013. At the
  // lathe's axis, 18.5 units away, one unit covers about 55 pixels.
  const float focal = 0.5f * H / std::tan(30 * kDeg2Rad) * 1.0f;
  const Vector3 key = glm::normalize(Vector3(-0.5f, 0.7f, -0.6f));
  // Projects a mesh's triangles and appends them to tris without drawing, since the far-to-near
  // order is known only once all the props are in. The offset only shifts; nothing is turned or
  // scaled.
  auto add = [&](const Mesh& m, Vector3 offset, const Texture2D* tex, bool lit) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
      IconPainter::Path pts;
      float depth = 0;
      Vector3 n(0);
      Vector2 uv(0);
      Color vc(0);
      for (int k = 0; k < 3; ++k) {
        const int i = m.triangles[t + k];
        const Vector3 p = m.vertices[i] + offset - eye;
        // Dividing by p.z gives the perspective. Nothing is clipped here, so a mesh must lie
        // wholly in front of the eye.
        pts.emplace_back(0.5f * W + p.x / p.z * focal, 0.5f * H + p.y / p.z * focal);
        depth += p.z;
        n += m.normals[i];
        if (!m.uv.empty()) uv += m.uv[i] / 3.0f;
        vc += (m.colors.empty() ? Color(1) : m.colors[i]) / 3.0f;
      }
      Color c = vc;
      if (tex) c *= tex->GetPixelBilinear(uv.x, uv.y);
      if (lit) {
        // Corner normals that cancel out have no direction to normalize, so such a triangle is
        // taken to face the viewer.
        n = glm::length(n) > 0 ? glm::normalize(n) : Vector3(0, 0, -1);
        // The eye looks along positive z, so a normal with positive z points away from it.
        // Flipping it lights both sides of thin parts alike.
        if (n.z > 0) n = -n;
        // A base of 0.55, up to 0.55 more for facing the key light, and a little extra for
        // surfaces turned to the left. A face square to the key reaches about 1.17.
        const float l = 0.55f + 0.55f * std::max(0.0f, glm::dot(n, key)) + 0.15f * std::max(0.0f, -n.x);
        c = Color(Vector3(c) * l, 1);
      }
      tris.push_back({depth, pts, c});
    }
  };
  add(*LatheDressing::BackdropMesh(), {0, 0, 12}, nullptr, false);
  for (const auto& part : LatheDressing::LatheMachine()) add(*part.mesh, {0, 0, 0}, nullptr, true);
  Texture2D skin = WoodTextures::Log(WoodTextures::Woods()[0], 7, 256);
  Mesh log;
  std::vector<Vector2> edge;
  // A profile of 76 points from -3.75 to 3.75, with radius 0.9 and a smooth groove that is deepest
  // at i = 40, where x = 0.25 and the radius is 0.65.
  for (int i = 0; i <= 75; ++i) edge.emplace_back(-3.75f + 0.1f * i, 0.9f - 0.25f * std::exp(-std::pow((i - 40) / 8.0f, 2.0f)));
  TurningMeshBuilder::BuildMesh(log, edge, {0, 0}, 7.5f, 1.8f, 50);
  add(log, {0, 0, 0}, &skin, true);
  const auto lib = ChiselLibrary::Load(std::string(WOODSHOP_ASSETS_DIR) + "/chisels.json");
  add(*LatheDressing::ChiselMesh(lib.definitions()[0].blades), {0, -6.65f + 2.6f, 0}, nullptr, true);
  for (int i = 0; i < 6; ++i) add(*LatheDressing::PeelStripMesh(i), {-1.5f + i * 0.6f, -1.6f, -1}, &skin, true);
  for (int i = 0; i < 6; ++i) add(*LatheDressing::FlakeMesh(i), {-1.2f + i * 0.5f, -2.0f, -1}, &skin, true);
  // Farthest first, so nearer triangles paint over them. The stable sort keeps equal depths in the
  // order they were added, so the picture does not vary between runs.
  std::stable_sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) { return a.depth > b.depth; });
  IconPainter ip(W, H);
  for (const auto& t : tris) ip.Fill(std::span(&t.pts, 1), t.color);
  Save(ip.ToTexture(), "lathe_scene");
}

}  // namespace
}  // namespace ws
