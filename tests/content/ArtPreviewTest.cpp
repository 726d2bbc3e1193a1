// Writes the generated art to /tmp/ws_art for a look by eye. Disabled in the
// normal run: --gtest_also_run_disabled_tests --gtest_filter=*Preview*
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/GameIcons.h"
#include "content/WoodTextures.h"
#include "woodturning/ChiselLibrary.h"
#include "engine/PngCodec.h"

namespace ws {
namespace {

void Save(const Texture2D& t, const std::string& name) {
  std::filesystem::create_directories("/tmp/ws_art");
  PngCodec::EncodeToFile("/tmp/ws_art/" + name + ".png", t.width(), t.height(), t.Pixels());
}

// Several pictures side by side, each scaled to `cell` texels, on a cream ground.
void Sheet(const std::vector<Texture2D>& pics, int cols, int cell, const std::string& name) {
  const int rows = (static_cast<int>(pics.size()) + cols - 1) / cols;
  Texture2D sheet(cols * cell, rows * cell);
  auto px = sheet.MutablePixels();
  for (auto& p : px) p = Color32(246, 235, 221, 255);
  for (size_t i = 0; i < pics.size(); ++i) {
    const int ox = static_cast<int>(i) % cols * cell, oy = (rows - 1 - static_cast<int>(i) / cols) * cell;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        const Color c = pics[i].GetPixelBilinear((x + 0.5f) / cell, (y + 0.5f) / cell);
        Color32& d = px[static_cast<size_t>(oy + y) * sheet.width() + ox + x];
        const Color under = ToColor(d);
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
  for (int k = 0; k <= static_cast<int>(IconKind::Calendar); ++k) icons.push_back(GameIcons::Icon(IconKind(k), 128));
  const auto lib = ChiselLibrary::Load(std::string(WOODSHOP_ASSETS_DIR) + "/chisels.json");
  for (const auto& d : lib.definitions()) icons.push_back(GameIcons::Chisel(d.blades, 128));
  Sheet(icons, 4, 128, "sheet_icons");
  std::vector<Texture2D> targets;
  for (const char* id : {"vase_01", "goblet_01", "pawn_01", "bowl_01", "king_01", "rolling_pin_01", "bat_01", "urn_01"})
    targets.push_back(GameIcons::Target(TargetPoints(id), WoodTextures::Woods()[0].color, 128, 256));
  Texture2D wide = GameIcons::Target(TargetPoints("rolling_pin_01"), WoodTextures::Woods()[3].color, 256, 128, false);
  Save(wide, "target_wide");
  Sheet(targets, 4, 256, "sheet_targets");
  std::vector<Texture2D> swatches;
  for (const auto& w : WoodTextures::Woods()) swatches.push_back(GameIcons::LogSwatch(WoodTextures::Log(w, 3, 256), 128));
  for (int s = 0; s < 6; ++s) swatches.push_back(GameIcons::TableSwatch(WoodTextures::Table(TableStyle(s), 3, 256), 128));
  Sheet(swatches, 6, 128, "sheet_swatches");
}

}  // namespace
}  // namespace ws
