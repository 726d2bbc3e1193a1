// Board level files: a damaged or forged level is refused with one log line, and
// every level taken is one the router can go round and the paint can rasterise.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Corpus.h"
#include "FuzzRunner.h"
#include "HostileJson.h"
#include "LogLineCounter.h"
#include "board/LevelProperty.h"
#include "board/RouterPath.h"
#include "engine/Texture2D.h"

namespace ws::fuzz {
namespace {

// The mutator picks seeds by index and a failure names a seed by its index, so the order must be
// the same everywhere for either to be repeatable.
std::vector<std::string> LevelSeeds() {
  std::vector<std::string> seeds;
  for (const char* mode : {"woodcarve", "woodlaser"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(WOODSHOP_ASSETS_DIR) + "/levels/" + mode))
      seeds.push_back(ReadAsset(std::string("levels/") + mode + "/" + entry.path().filename().string()));
  std::sort(seeds.begin(), seeds.end());  // directory order differs between machines
  return seeds;
}

// Even-odd test: counts the edges that a ray from p to the right crosses. For the square (0,0)
// (2,0) (2,2) (0,2) and p = (1,1) only the edge at x = 2 lies to the right, one crossing, so p is
// inside. Horizontal edges fail the first comparison, so the division never gets a zero divisor.
bool Inside(const std::vector<Vector2>& ring, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
        p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
      inside = !inside;
  return inside;
}

std::string CheckLevelResult(const std::shared_ptr<LevelProperty>& level) {
  // A refusal counts as sound; only a level that was handed back is examined.
  if (!level) return {};
  const Vector2 size = level->spriteSize;
  // Written as a negated "in range" so that a NaN side, for which these comparisons are false, is
  // reported too.
  if (!(size.x >= LevelProperty::kMinSpriteSide && size.y >= LevelProperty::kMinSpriteSide &&
        size.x <= LevelProperty::kMaxSpriteSide && size.y <= LevelProperty::kMaxSpriteSide))
    return "a sprite size out of range";
  // Points are measured from the picture's centre. The reach is half a side plus 1.1% of the
  // longer one: 200 x 100 gives 102.2 and 52.2.
  const Vector2 reach = size * 0.5f + 0.011f * std::max(size.x, size.y);
  const auto onPicture = [&](Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= reach.x && std::abs(p.y) <= reach.y;
  };
  if (level->points.size() < 3 || level->points.size() > LevelProperty::kMaxOutlinePoints) return "an outline of the wrong size";
  if (!std::all_of(level->points.begin(), level->points.end(), onPicture)) return "an outline point off the picture";
  if (!Inside(level->points, level->center)) return "the centre outside the outline";
  const auto shape = RouterPath::ShapePoints(level->points, level->TargetScale());
  const auto path = RouterPath::Build(shape, LevelProperty::kBoardSide);
  // One point comes before the loop, and the loop ends where it began: 10 shape points need 12
  // path points, the last equal to path[1].
  if (path.size() != shape.size() + 2 || path[1] != path.back()) return "no router path round the outline";
  if (level->maskColors.size() != level->maskPolygons.size() || level->decorColors.size() != level->decorPolygons.size())
    return "a layer without its colour";
  for (const auto* kind : {&level->maskPolygons, &level->shadowPolygons, &level->decorPolygons})
    for (const LevelPolygons& layer : *kind)
      for (const auto& ring : layer)
        if (ring.size() < 3 || !std::all_of(ring.begin(), ring.end(), onPicture)) return "a layer polygon off the picture";
  // Comes after the polygon checks, so a bad ring is reported before textures are built from it.
  level->BuildTextures(16);
  if (level->maskTextures.size() != level->maskPolygons.size() || level->decorTextures.size() != level->decorPolygons.size())
    return "a layer without its texture";
  return {};
}

std::string CheckLevel(const std::string& input) { return CheckLevelResult(LevelProperty::Parse(input, "fuzz/level.json")); }

class LevelFileFuzz : public QuietLogTest {};

TEST_F(LevelFileFuzz, LevelTextsLoadSoundOrNotAtAll) {
  Mutator mutator(LevelSeeds(), InputKind::Json);
  FuzzRunner::RunCases("LevelProperty::Parse", HostileJson(), CheckLevel);
  FuzzRunner::Run("LevelProperty::Parse", mutator, 600, 0x5EED0701, CheckLevel);
}

TEST_F(LevelFileFuzz, LevelFilesOnDiskLoadSoundOrNotAtAll) {
  // The file path adds the size limit.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ws_fuzz_levels_" + std::to_string(::getpid()));
  // The process id in the name keeps test processes running side by side out of each other's file.
  std::filesystem::create_directories(dir);
  const auto file = dir / "level.json";
  Mutator mutator(LevelSeeds(), InputKind::Json);
  FuzzRunner::Run("LevelProperty::Load", mutator, 150, 0x5EED0702, [&](const std::string& input) -> std::string {
    // Truncating keeps the tail of a longer earlier mutant out of a shorter one, and the stream
    // closes here, before Load opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(input.data(), std::streamsize(input.size()));
    const auto level = LevelProperty::Load(file);
    if (level && input.size() > LevelProperty::kMaxFileBytes) return "a file over the size limit loaded";
    return CheckLevelResult(level);
  });
  // Reached after an unsound result too, since Run records the failure and returns.
  std::filesystem::remove_all(dir);
}

TEST_F(LevelFileFuzz, SuiteFilesLoadSoundOrAreRefusedWithOneLine) {
  ReadJsonSuite("LevelProperty::Parse", 1, [](const std::string& input) {
    const auto level = LevelProperty::Parse(input, "suite.json");
    // CheckLevelResult returns an empty text for a null level, so a reading is never both refused
    // and unsound.
    return Reading{.refused = !level, .unsound = CheckLevelResult(level)};
  });
}

}  // namespace
}  // namespace ws::fuzz
