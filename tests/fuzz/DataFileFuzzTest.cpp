// The game's data files: target pieces, chisels, the catalogue and the
// language table. A damaged file loads what is sound in it and nothing else.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "../progress/CatalogueTestSupport.h"
#include "Corpus.h"
#include "FuzzRunner.h"
#include "HostileJson.h"
#include "LogLineCounter.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "progress/LocalizeManager.h"
#include "woodturning/ChiselLibrary.h"
#include "woodturning/TargetLibrary.h"

namespace ws::fuzz {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

std::vector<std::string> TargetSeeds() {
  std::vector<std::string> seeds;
  for (const char* list : {"common", "special"})
    for (const auto& entry : std::filesystem::directory_iterator(std::string(WOODSHOP_ASSETS_DIR) + "/targets/" + list))
      seeds.push_back(ReadAsset(std::string("targets/") + list + "/" + entry.path().filename().string()));
  std::sort(seeds.begin(), seeds.end());  // directory order differs between machines
  // The smallest shape: three points, the fewest that CheckTargetResult lets pass.
  seeds.push_back(R"({"points":[[-1,0],[0,-1],[1,0]]})");
  return seeds;
}

// A null target is a refusal and counts as sound; the result is empty when nothing is wrong. What
// did load must have an id of 1 to 64 characters, from 3 to kMaxPoints points on the log, and a
// template.
std::string CheckTargetResult(const std::shared_ptr<const PatternTemplate>& t) {
  const TargetLimits limits;
  if (!t) return {};
  if (t->id.empty() || t->id.size() > 64) return "an id that is not a plain name";
  if (t->points.size() < 3 || t->points.size() > TargetLibrary::kMaxPoints) return "a point count out of range";
  // The log is centred on x and hangs below y = 0, so x stays within half the width either way and
  // y between -height and 0, with 0.01 of slack. Finite is asked first because comparisons with
  // NaN are false and would let it through.
  for (Vector2 p : t->points)
    if (!Finite(p) || std::abs(p.x) > limits.width / 2 + 0.01f || p.y > 0.01f || p.y < -limits.height - 0.01f)
      return "a point off the log";
  if (!t->create) return "no template";
  return {};
}

std::string CheckTarget(const std::string& input) {
  return CheckTargetResult(TargetLibrary::ParseTarget(input, "fuzz/target_01.json", TargetLimits()));
}

// An empty library passes: dropping every chisel is allowed, keeping a bad one is not. Each kept
// id must occur once and be found again through Find, so that the list and the lookup agree.
std::string CheckChiselLibrary(const ChiselLibrary& lib) {
  std::set<std::string> ids;
  for (const auto& d : lib.definitions()) {
    if (!ids.insert(d.id).second) return "chisel '" + d.id + "' listed twice";
    if (!lib.Find(d.id)) return "chisel '" + d.id + "' has no template";
    if (d.blades.empty()) return "chisel '" + d.id + "' has no blade";
    for (const auto& blade : d.blades) {
      if (blade.size() < 3) return "a blade of fewer than 3 points";
      for (Vector2 p : blade)
        if (!Finite(p)) return "a blade point that is not finite";
    }
    if (!Finite(d.minClipRange) || d.minClipRange.x < 0 || d.minClipRange.y < 0) return "a bad clip range";
    for (float v : {d.currentSpeed, d.targetSpeed, d.speedLerpParam})
      if (!std::isfinite(v) || v < 0) return "a speed that is negative or not finite";
  }
  return {};
}

std::string CheckChisels(const std::string& input) { return CheckChiselLibrary(ChiselLibrary::Parse(input, "fuzz/chisels.json")); }

const test::FakeItemAssets& Assets() {
  static const test::FakeItemAssets assets;
  return assets;
}

std::string CheckCollection(const ItemDataCollection& c, const ItemDataCollection::LoadReport& report) {
  if (report.loaded != c.ItemCount()) return "the report counts other items than were loaded";
  std::string why;
  // Generic over the list type, so one check serves every list whose elements can be seen as
  // ItemData. The id set is new for each list: the same id may appear in two kinds but not twice
  // in one.
  auto base = [&](const auto& items, const char* kind) {
    std::set<std::string> ids;
    for (const ItemData& i : items) {
      if (i.id.empty()) why = std::string(kind) + ": an empty id";
      else if (!ids.insert(i.id).second) why = std::string(kind) + ": duplicate id " + i.id;
      else if (i.amount < 0) why = std::string(kind) + ": a negative price";
    }
  };
  base(c.itemDataWoodBoards, "wood boards");
  base(c.itemDataLathes, "lathes");
  base(c.itemDataSanders, "sanders");
  base(c.itemDataLasers, "lasers");
  base(c.itemDataChisels, "chisels");
  base(c.itemDataLogs, "logs");
  base(c.itemDataTables, "tables");
  base(c.itemDataPatterns, "patterns");
  base(c.itemDataDecals, "decals");
  base(c.itemDataColors, "colours");
  base(c.itemDataColorPalettes, "palettes");
  base(c.itemDataColorGradients, "gradients");
  if (!why.empty()) return why;
  for (const auto& t : c.itemDataTables)
    if (!Finite(t.offset) || !Finite(t.scale)) return "table '" + t.id + "' has a non-finite offset or scale";
  for (const auto& p : c.itemDataPatterns)
    if (!Finite(p.scale)) return "pattern '" + p.id + "' has a non-finite scale";
  for (const auto& g : c.itemDataColorGradients) {
    for (const auto& k : g.gradient.colorKeys)
      if (!std::isfinite(k.time)) return "gradient '" + g.id + "' has a non-finite key time";
    for (const auto& k : g.gradient.alphaKeys)
      if (!std::isfinite(k.time) || !std::isfinite(k.alpha)) return "gradient '" + g.id + "' has a non-finite alpha key";
    // Finite key times and alphas do not yet prove a finite colour, so the gradient is also
    // evaluated at both ends and at a point between.
    for (float t : {0.0f, 0.3f, 1.0f})
      if (!Finite(g.gradient.Evaluate(t))) return "gradient '" + g.id + "' evaluates to a non-finite colour";
  }
  return {};
}

std::string CheckCatalogue(const std::string& input) {
  ItemDataCollection::LoadReport report;
  const ItemDataCollection c = ItemDataCollection::Parse(input, "fuzz.json", Assets(), &report);
  return CheckCollection(c, report);
}

class DataFileFuzz : public QuietLogTest {};

TEST_F(DataFileFuzz, TargetPiecesLoadSoundOrNotAtAll) {
  Mutator mutator(TargetSeeds(), InputKind::Json);
  FuzzRunner::RunCases("TargetLibrary::ParseTarget", HostileJson(), CheckTarget);
  FuzzRunner::Run("TargetLibrary::ParseTarget", mutator, 700, 0x5EED0201, CheckTarget);
}

TEST_F(DataFileFuzz, TargetFilesOnDiskLoadSoundOrNotAtAll) {
  // The file path adds the size limit and the name-derived id.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ws_fuzz_targets_" + std::to_string(::getpid()));
  // The process id in the folder name keeps test processes that run side by side out of each
  // other's files.
  std::filesystem::create_directories(dir);
  const auto file = dir / "fuzz_target.json";
  Mutator mutator(TargetSeeds(), InputKind::Json);
  FuzzRunner::Run("TargetLibrary::LoadTarget", mutator, 150, 0x5EED0202, [&](const std::string& input) -> std::string {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // LoadTarget opens the file. Each input replaces the one before it whole, with no tail of a
    // longer one left over.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(input.data(), std::streamsize(input.size()));
    const auto t = TargetLibrary::LoadTarget(file);
    if (t && input.size() > TargetLibrary::kMaxFileBytes) return "a file over the size limit loaded";
    return t ? CheckTarget(input) : "";
  });
  std::filesystem::remove_all(dir);
}

TEST_F(DataFileFuzz, TargetListKeepsOnlyNamesOfItsOwnFolder) {
  // A list entry names a file under targets/<list>/; "../" or a path must not reach further.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ws_fuzz_lists_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "targets" / "common");
  std::ofstream(dir / "targets" / "common" / "bowl_01.json") << ReadAsset("targets/common/bowl_01.json");
  // A sound target in the wrong place: from targets/common, the entry ../../outside would reach
  // it. Its content would load if the name were followed, so only a check of the name can keep it
  // out.
  std::ofstream(dir / "outside.json") << ReadAsset("targets/common/bowl_01.json");
  Mutator mutator({ReadAsset("targets/collections.json"), R"({"common":["bowl_01","../../outside","bowl_01"]})"}, InputKind::Json);
  FuzzRunner::Run("TargetLibrary::LoadCollection", mutator, 300, 0x5EED0203, [&](const std::string& input) -> std::string {
    std::ofstream(dir / "targets" / "collections.json", std::ios::binary | std::ios::trunc)
        .write(input.data(), std::streamsize(input.size()));
    const PatternCollection c = TargetLibrary::LoadCollection(dir, "common");
    // bowl_01 is the one file the folder holds, so a target with another id came from elsewhere.
    // An empty collection passes as well.
    for (const auto& t : c.patternContructors)
      if (!t || t->id != "bowl_01") return "a target from outside the list's folder";
    return {};
  });
  std::filesystem::remove_all(dir);
}

TEST_F(DataFileFuzz, ChiselFileKeepsOnlySoundChisels) {
  Mutator mutator({ReadAsset("chisels.json")}, InputKind::Json);
  FuzzRunner::RunCases("ChiselLibrary::Parse", HostileJson(), CheckChisels);
  FuzzRunner::Run("ChiselLibrary::Parse", mutator, 900, 0x5EED0301, CheckChisels);
}

TEST_F(DataFileFuzz, CatalogueKeepsOnlySoundEntries) {
  // The last two literals have no comma between them and join into one seed. It gives the mutator
  // small entries with an offset, a scale, colour keys and alpha keys, whatever the catalogue file
  // holds.
  Mutator mutator({ReadAsset("catalogue.json"),
                   R"({"itemDataTables":[{"id":"t","currencyType":0,"amount":3,"iconSprite":"i","texture":"x","offset":[0.5,-1],"scale":[2,2]}],)"
                   R"("itemDataColorGradients":[{"id":"g","currencyType":0,"amount":0,"gradient":{"colors":[["#FF0000",0],["#00FF00AA",1]],"alphas":[[1,0],[0.5,1]]}}]})"},
                  InputKind::Json);
  FuzzRunner::RunCases("ItemDataCollection::Parse", HostileJson(), CheckCatalogue);
  // Numbers beyond float range were taken as infinite offsets, scales and key times.
  const std::string table = R"({"itemDataTables":[{"id":"t","currencyType":0,"amount":0,"iconSprite":"i","texture":"x",)";
  const std::string gradient = R"({"itemDataColorGradients":[{"id":"g","currencyType":0,"amount":0,"gradient":)";
  // 1e400 is too large even for a double, while -1e39 fits a double and overflows only as a float,
  // whose limit is about 3.4e38. Both must be caught.
  for (const std::string& text : {table + R"("scale":[1e400,1]}]})", table + R"("offset":[0,-1e39]}]})",
                                  gradient + R"({"colors":[["#FF0000",1e400]]}}]})", gradient + R"({"colors":[["#FF0000",0]],"alphas":[[-1e400,0]]}}]})"}) {
    test::FakeItemAssets assets;
    ItemDataCollection::LoadReport report;
    // The bad entry is the only one in its text, so nothing may remain and exactly one error is
    // reported.
    EXPECT_EQ(ItemDataCollection::Parse(text, "regression.json", assets, &report).ItemCount(), 0u) << text;
    EXPECT_EQ(report.errors.size(), 1u) << text;
  }
  FuzzRunner::Run("ItemDataCollection::Parse", mutator, 500, 0x5EED0401, CheckCatalogue);
}

// Each reader shows a refusal in its own way: a null target, an empty chisel list or a catalogue
// of no items. ReadJsonSuite checks the log lines, and the checks used for fuzzing judge what was
// taken.
TEST_F(DataFileFuzz, SuiteFilesLoadSoundOrAreRefusedWithOneLine) {
  ReadJsonSuite("TargetLibrary::ParseTarget", 1, [](const std::string& input) {
    const auto t = TargetLibrary::ParseTarget(input, "suite.json", TargetLimits());
    return Reading{.refused = !t, .unsound = CheckTargetResult(t)};
  });
  ReadJsonSuite("ChiselLibrary::Parse", 1, [](const std::string& input) {
    const ChiselLibrary lib = ChiselLibrary::Parse(input, "suite.json");
    return Reading{.refused = lib.definitions().empty(), .unsound = CheckChiselLibrary(lib)};
  });
  ReadJsonSuite("ItemDataCollection::Parse", 1, [](const std::string& input) {
    ItemDataCollection::LoadReport report;
    const ItemDataCollection c = ItemDataCollection::Parse(input, "suite.json", Assets(), &report);
    return Reading{.refused = c.ItemCount() == 0, .unsound = CheckCollection(c, report)};
  });
}

class LanguageTableFuzz : public QuietLogTest {
 protected:
  // A refused table leaves no rows, so the loops have nothing to test and it passes. For a kept
  // one the cell count is checked before row[0] is used as the key.
  std::string CheckTable(const std::string& input) {
    manager->textAsset = input;
    manager->BuildLanguageData();
    for (const auto& row : manager->data)
      if (row.size() != static_cast<size_t>(kLanguageColumns)) return "a row kept with the wrong number of cells";
    // Every language change must find every key of a kept table. Choosing the
    // language in use keeps the texts it has, so go through another one.
    manager->CurrentLanguage(LanguageType::Indonesian);
    manager->CurrentLanguage(LanguageType::English);
    for (const auto& row : manager->data)
      if (!manager->GetTextString(row[0])) return "key '" + row[0] + "' has no text after a language change";
    return {};
  }

  // Declared in the order of need: scene is built on the clock, and manager points to a component
  // made through scene. Members are built in this order and destroyed in reverse.
  ManualClock clock;
  Scene scene{clock};
  LocalizeManager* manager = &scene.CreateObject("Localize").AddComponent<LocalizeManager>();
};

TEST_F(LanguageTableFuzz, DamagedTableIsRefusedWhole) {
  std::string tiny = "key";
  for (int i = 1; i < kLanguageColumns; ++i) tiny += "\ttext " + std::to_string(i);
  // The tiny seed repeats its key and mixes CR LF with LF, so line ends and duplicates are within
  // reach of small mutations.
  Mutator mutator({ReadAsset("lang.tsv"), tiny + "\r\n" + tiny + "\n"}, InputKind::Text);
  // The bytes EF BB BF are a UTF-8 byte order mark with no text after it; the other cases are
  // empty or bare separators, the longest a single line of 100001 empty cells.
  FuzzRunner::RunCases("LocalizeManager", {"", "\n", "\t", "\xEF\xBB\xBF", std::string(13, '\t'), std::string(100000, '\t')},
                       [this](const std::string& s) { return CheckTable(s); });
  FuzzRunner::Run("LocalizeManager", mutator, 1500, 0x5EED0501, [this](const std::string& s) { return CheckTable(s); });
}

// One row of the table: `key`, `english` in its column, made-up texts in the others.
std::string Row(const std::string& key, const std::string& english = "text") {
  std::string row = key + "\t" + english;
  for (int i = 2; i < kLanguageColumns; ++i) row += "\ttext " + std::to_string(i);
  return row;
}

TEST_F(LanguageTableFuzz, HostileRowsKeepTheTableWholeOrRefuseItWithOneLine) {
  // The field lines is the exact number of log lines one build must write; english matters only
  // for kept tables.
  struct Case {
    const char* what;
    std::string text;
    bool kept;
    std::string english;  // the text of key "a" once kept
    int lines;
  };
  const std::string huge(1 << 20, 'w');
  std::string nulForTab = Row("a");
  // The row starts with a, tab, text, tab, so a search from index 3 finds the second tab, at 6.
  // Overwriting it fuses two cells and leaves the row one short.
  nulForTab[nulForTab.find('\t', 3)] = '\0';
  // A short row beside a sound one is dropped with one log line, while a cell too many or bad
  // UTF-8 refuses the whole table. Three line breaks after the last row are its own end and two
  // blank lines, hence 2. ED A0 80 would decode to U+D800 and F4 90 80 80 to U+110000. Texts with
  // a NUL inside are built with a length, as a plain literal would stop there.
  const Case cases[] = {
      {"two sound rows", Row("a", "x") + "\n" + Row("b") + "\n", true, "x", 0},
      {"CR LF and a lone CR between rows", Row("a", "x") + "\r\n" + Row("b") + "\r" + Row("c"), true, "x", 0},
      {"a repeated key", Row("a", "first") + "\n" + Row("a", "second"), true, "first", 1},
      {"a huge field", Row("a", huge), true, huge, 0},
      {"a NUL inside a text", Row("a", std::string("x\0y", 3)), true, std::string("x\0y", 3), 0},
      {"a short row is skipped", Row("a") + "\nb\tonly\n", true, "text", 1},
      {"a row with a cell too many", Row("a") + "\textra\n", false, "", 1},
      {"a NUL where a tab belongs", nulForTab, false, "", 1},
      {"a blank line between rows is skipped", Row("a") + "\n\n" + Row("b"), true, "text", 1},
      {"blank lines at the end are skipped", Row("a") + "\n\n\n", true, "text", 2},
      {"a huge key without cells is skipped", Row("a") + "\n" + huge, true, "text", 1},
      {"a stray continuation byte", Row("a", "x\x80y"), false, "", 1},
      {"a sequence cut short by the end", Row("a") + "\xE2\x82", false, "", 1},
      {"an overlong slash", Row("a", "\xC0\xAF"), false, "", 1},
      {"a UTF-16 surrogate", Row("a", "\xED\xA0\x80"), false, "", 1},
      {"a code point past U+10FFFF", Row("a", "\xF4\x90\x80\x80"), false, "", 1},
  };
  LogLineCounter log;
  for (const Case& c : cases) {
    // CheckTable in the round before built its table a second time and may have logged again;
    // those lines are dropped here.
    log.Take();
    manager->textAsset = c.text;
    manager->BuildLanguageData();
    EXPECT_EQ(log.Take(), c.lines) << c.what << ": " << log.lastLine();
    // The manager is shared by the cases, so an empty table also shows that the rows of the case
    // before are gone.
    if (!c.kept) {
      EXPECT_TRUE(manager->data.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(CheckTable(c.text), "") << c.what;
    // Texts follow a table only when a language is chosen, and choosing the same one does nothing.
    manager->CurrentLanguage(LanguageType::Vietnamese);
    manager->CurrentLanguage(LanguageType::English);
    const std::string* english = manager->GetTextString("a");
    ASSERT_NE(english, nullptr) << c.what;
    EXPECT_EQ(*english, c.english) << c.what;
  }
}

}  // namespace
}  // namespace ws::fuzz
