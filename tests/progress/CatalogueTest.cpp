/*
 * Checks how the item catalogue is read from JSON, looked up and reported on. Most tests parse
 * short texts against a fake asset source that knows every name except those listed as missing,
 * then look at both the items kept and the error lines in the report. A refused entry costs only
 * itself: it adds one error and the rest still loads. The last group loads the catalogue file from
 * the assets folder and holds it to what the game needs, such as free starting items and a mix of
 * unlock kinds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "CatalogueTestSupport.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "progress/ItemDataCollectionProxy.h"

namespace ws {
namespace {

using test::FakeItemAssets;
using test::ParseCatalogue;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which the JSON
// parser then rejects with an exception, failing the test.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One item of each kind, plus a chisel whose asset name differs from its template's id.
const char* kSmall = R"({
  "itemDataWoodBoards": [{"id": "wood_board_0", "iconSprite": "i", "barkTexture": "b", "barkNormalMap": "bn",
                          "woodTexture": "w", "woodNormalMap": "wn"}],
  "itemDataLathes": [{"id": "lathe_0", "iconSprite": "i", "latheMachine": "lathe"}],
  "itemDataSanders": [{"id": "sander_0", "iconSprite": "i", "sanderTool": "sander"}],
  "itemDataLasers": [{"id": "laser_0", "iconSprite": "i", "laserController": "laser"}],
  "itemDataChisels": [{"id": "Chisel Round Big", "iconSprite": "i", "chisel": "rnd_big", "currencyType": 3824, "amount": 300}],
  "itemDataLogs": [{"id": "log_pine", "icon": "i", "mainMaterial": "m", "peerMaterial": "p"}],
  "itemDataTables": [{"id": "table_1", "iconSprite": "i", "texture": "t", "offset": [0.5, 1], "scale": [2, 3]}],
  "itemDataPatterns": [{"id": "pattern_dots", "texture": "t", "currencyType": 6842, "amount": 5}],
  "itemDataDecals": [{"id": "decal_star", "decalSprite": "d", "currencyType": 5843, "amount": 3}],
  "itemDataColors": [{"id": "color_tomato", "color": "#F0644A", "currencyType": 4893}],
  "itemDataColorPalettes": [{"id": "palette_a", "colors": ["#000000", "#FFFFFF80"]}],
  "itemDataColorGradients": [{"id": "gradient_a", "gradient": {"colors": [["#FF0000", 0], ["#0000FF", 1]]}}]
})";

TEST(Catalogue, EveryLookupFindsItsKindExactly) {
  ItemDataCollection::LoadReport report;
  const ItemDataCollection c = ParseCatalogue(kSmall, report);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  ASSERT_TRUE(report.ok()) << report.errors.front();
  // Each getter returns a pointer to its own item type; the common signature turns them all into
  // const ItemData* so that one loop can test them.
  struct Case {
    const char* id;
    std::function<const ItemData*(const ItemDataCollection&, std::string_view)> get;
  } cases[] = {
      {"wood_board_0", [](auto& c, auto id) { return c.GetWoodBoard(id); }},
      {"lathe_0", [](auto& c, auto id) { return c.GetLathe(id); }},
      {"sander_0", [](auto& c, auto id) { return c.GetSander(id); }},
      {"laser_0", [](auto& c, auto id) { return c.GetLaser(id); }},
      {"rnd_big", [](auto& c, auto id) { return c.GetChisel(id); }},
      {"log_pine", [](auto& c, auto id) { return c.GetLog(id); }},
      {"table_1", [](auto& c, auto id) { return c.GetTable(id); }},
      {"pattern_dots", [](auto& c, auto id) { return c.GetPattern(id); }},
      {"decal_star", [](auto& c, auto id) { return c.GetDecal(id); }},
      {"color_tomato", [](auto& c, auto id) { return c.GetColor(id); }},
      {"palette_a", [](auto& c, auto id) { return c.GetColorPalette(id); }},
      {"gradient_a", [](auto& c, auto id) { return c.GetColorGradient(id); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    EXPECT_NE(k.get(c, k.id), nullptr);
    std::string upper = k.id;
    // Every id here has a small letter, so the capitals always make a different id. The cast is
    // needed because toupper is undefined for negative char values.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(k.get(c, upper), nullptr) << "lookups are case-sensitive";
    // A trailing space is not trimmed away; ids match whole or not at all.
    EXPECT_EQ(k.get(c, std::string(k.id) + " "), nullptr);
  }
  // A lookup of one kind never answers with an item of another.
  EXPECT_EQ(c.GetLog("table_1"), nullptr);
  // Twelve lists with one item each, so no entry was dropped or counted twice.
  EXPECT_EQ(c.ItemCount(), 12u);
}

// A chisel entry has two names: its own id and that of the template it points to. Only the
// template's id works as the lookup key, while the item still keeps its own.
TEST(Catalogue, ChiselIsFoundByItsTemplatesIdNotItsAssetName) {
  ItemDataCollection::LoadReport report;
  const ItemDataCollection c = ParseCatalogue(kSmall, report);
  const ItemDataChisel* chisel = c.GetChisel("rnd_big");
  ASSERT_NE(chisel, nullptr);
  EXPECT_EQ(chisel->id, "Chisel Round Big");
  EXPECT_EQ(chisel->chisel.id, "rnd_big");
  EXPECT_EQ(c.GetChisel("Chisel Round Big"), nullptr);
}

TEST(Catalogue, FieldsAreReadAsStored) {
  ItemDataCollection::LoadReport report;
  const ItemDataCollection c = ParseCatalogue(kSmall, report);
  // The file stores unlock kinds as numbers, and these checks pin the mapping: 3824 must read as
  // Cash, 6842 as Level, 5843 as Day and 4893 as Ads.
  EXPECT_EQ(c.GetChisel("rnd_big")->currencyType, UnlockCurrency::Cash);
  EXPECT_EQ(c.GetChisel("rnd_big")->amount, 300);
  EXPECT_EQ(c.GetPattern("pattern_dots")->currencyType, UnlockCurrency::Level);
  EXPECT_EQ(c.GetPattern("pattern_dots")->scale, Vector2(1, 1)) << "default tiling";
  EXPECT_EQ(c.GetDecal("decal_star")->currencyType, UnlockCurrency::Day);
  EXPECT_EQ(c.GetColor("color_tomato")->currencyType, UnlockCurrency::Ads);
  // The log has no "currencyType" in the text, and a missing one means the item is free.
  EXPECT_EQ(c.GetLog("log_pine")->currencyType, UnlockCurrency::None);
  EXPECT_EQ(c.GetTable("table_1")->offset, Vector2(0.5f, 1));
  EXPECT_EQ(c.GetTable("table_1")->scale, Vector2(2, 3));
  // The hex pair F0 is 240, scaled to the range 0 to 1.
  EXPECT_NEAR(c.GetColor("color_tomato")->color.r, 240 / 255.0f, 1e-6);
  // The optional fourth pair is the alpha: 80 in hex is 128, so about half transparent.
  EXPECT_NEAR(c.GetColorPalette("palette_a")->colors[1].a, 128 / 255.0f, 1e-6);
  // Red at 0 and blue at 1 blend evenly, so halfway each has dropped or risen to 0.5.
  const Color mid = c.GetColorGradient("gradient_a")->gradient.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-3);
  EXPECT_NEAR(mid.b, 0.5f, 1e-3);
}

TEST(Catalogue, RefusedEntriesAreNamedAndTheRestLoads) {
  struct Case {
    const char* what;
    std::string json;
    std::string error;  // part of the one error line
    // How many items must still load: 1 where a good entry stands beside the refused one, 0 where
    // there is none.
    size_t kept;
  } cases[] = {
      {"duplicate id",
       R"({"itemDataLogs": [{"id": "log_oak", "icon": "i", "mainMaterial": "m", "peerMaterial": "p"},
                            {"id": "log_oak", "icon": "i", "mainMaterial": "m", "peerMaterial": "p", "amount": 9}]})",
       "itemDataLogs[1] \"log_oak\": duplicate id \"log_oak\"", 1},
      {"duplicate chisel template",
       R"({"itemDataChisels": [{"id": "a", "iconSprite": "i", "chisel": "rnd_big"},
                               {"id": "b", "iconSprite": "i", "chisel": "rnd_big"}]})",
       "itemDataChisels[1] \"b\": duplicate chisel \"rnd_big\"", 1},
      {"unknown kind", R"({"itemDataHammers": [], "itemDataColors": [{"id": "c", "color": "#000000"}]})",
       "unknown item kind \"itemDataHammers\"", 1},
      {"missing asset",
       R"({"itemDataDecals": [{"id": "decal_gone", "decalSprite": "no_such_picture"}, {"id": "decal_ok", "decalSprite": "d"}]})",
       "itemDataDecals[0] \"decal_gone\": missing picture \"no_such_picture\"", 1},
      {"missing chisel", R"({"itemDataChisels": [{"id": "x", "iconSprite": "i", "chisel": "no_such_chisel"}]})",
       "missing chisel \"no_such_chisel\"", 0},
      {"unknown unlock kind", R"({"itemDataColors": [{"id": "c", "color": "#000000", "currencyType": 7}]})",
       "itemDataColors[0] \"c\": \"currencyType\" 7 is no unlock kind", 0},
      {"negative price",
       R"({"itemDataColors": [{"id": "c", "color": "#000000", "currencyType": 3824, "amount": -500}]})",
       "\"amount\" -500 is out of range", 0},
      {"bad colour", R"({"itemDataColors": [{"id": "c", "color": "red"}]})", "\"color\" is not a #RRGGBB(AA) colour",
       0},
      {"no id", R"({"itemDataColors": [{"color": "#000000"}]})", "itemDataColors[0]: \"id\" is missing", 0},
      {"not an object", R"({"itemDataColors": [3]})", "itemDataColors[0] is not an object", 0},
      {"kind not a list", R"({"itemDataColors": {"id": "c"}})", "\"itemDataColors\" is not a list", 0},
      {"broken file", R"({"itemDataColors": [)", "test.json: not a JSON object", 0},
      {"not an object at the top", "[1, 2]", "not a JSON object", 0},
  };
  FakeItemAssets assets;
  // The list serves all the cases, but only the two about missing assets use these names.
  assets.missing = {"no_such_picture", "no_such_chisel"};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ItemDataCollection::LoadReport report;
    const ItemDataCollection c = ParseCatalogue(k.json, report, assets);
    // Exactly one line per fault, so a refused entry does not set off further errors. ASSERT also
    // guards the errors[0] below.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find(k.error), std::string::npos) << report.errors[0];
    EXPECT_EQ(c.ItemCount(), k.kept);
    // The report's own count has to agree with what the catalogue holds.
    EXPECT_EQ(report.loaded, k.kept);
  }
}

TEST(Catalogue, TheFirstOfTwoEqualIdsIsTheOneKept) {
  ItemDataCollection::LoadReport report;
  const ItemDataCollection c = ParseCatalogue(
      R"({"itemDataColors": [{"id": "c", "color": "#FF0000"}, {"id": "c", "color": "#00FF00"}]})", report);
  ASSERT_NE(c.GetColor("c"), nullptr);
  // Red is the first entry, green the second. A colour written without an alpha pair is opaque.
  EXPECT_EQ(c.GetColor("c")->color, Color(1, 0, 0, 1));
}

TEST(Catalogue, UnreadableFileGivesAnEmptyCatalogueAndOneError) {
  ItemDataCollection::LoadReport report;
  // Load reads from a path, where the other tests pass text to Parse. An unreadable file throws
  // nothing: it gives an empty catalogue and a line in the report.
  const ItemDataCollection c = ItemDataCollection::Load("/nonexistent/catalogue.json", FakeItemAssets{}, &report);
  EXPECT_EQ(c.ItemCount(), 0u);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("cannot be read"), std::string::npos);
}

TEST(Catalogue, InstanceIsTheProxysCatalogue) {
  ManualClock clock;
  Scene scene(clock);
  auto catalogue = std::make_shared<ItemDataCollection>();
  ItemDataColor color;
  color.id = "color_white";
  // The item is added by hand, without Parse, and GetColor must still find it, so a lookup may not
  // depend on something only loading prepares.
  catalogue->itemDataColors.push_back(color);
  // Adding the component and setting its catalogue is enough for Instance to find it; no frame of
  // the scene is run.
  scene.CreateObject("proxy").AddComponent<ItemDataCollectionProxy>().itemDataCollection = catalogue;
  ASSERT_EQ(ItemDataCollection::Instance(), catalogue.get());
  EXPECT_NE(ItemDataCollection::Instance()->GetColor("color_white"), nullptr);
}

// ---- The shipped catalogue.

class ShippedCatalogue : public ::testing::Test {
 protected:
  // Loads the real catalogue with the fake asset source. The fake knows every name not listed as
  // missing, so of the assets only chisel names are really checked, against chisels.json.
  void SetUp() override {
    const std::string assetsDir = WOODSHOP_ASSETS_DIR;
    // The chisel ids the lathe knows: a chisel entry naming another one is a missing asset.
    const auto chisels = nlohmann::json::parse(ReadFile(assetsDir + "/chisels.json"));
    for (const auto& c : chisels["chisels"]) chiselIds.insert(c["id"].get<std::string>());
    const nlohmann::json root = nlohmann::json::parse(ReadFile(assetsDir + "/catalogue.json"));
    for (const auto& c : root["itemDataChisels"]) {
      const std::string id = c["chisel"];
      // A chisel unknown to the lathe is marked missing, so that Load reports it as it would any
      // other absent asset. This has to be done before Load, which asks the source while reading.
      if (!chiselIds.count(id)) assets.missing.insert(id);
    }
    catalogue = ItemDataCollection::Load(assetsDir + "/catalogue.json", assets, &report);
  }
  std::set<std::string> chiselIds;
  FakeItemAssets assets;
  ItemDataCollection::LoadReport report;
  ItemDataCollection catalogue;
};

TEST_F(ShippedCatalogue, LoadsWithoutErrorsAndHoldsTheIdsTheCodeNames) {
  EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
  EXPECT_NE(catalogue.GetChisel("rnd_big"), nullptr);
  EXPECT_NE(catalogue.GetChisel("chisel_sqr_big"), nullptr);
  EXPECT_NE(catalogue.GetWoodBoard("wood_board_0"), nullptr);
  EXPECT_NE(catalogue.GetWoodBoard("wood_board_2"), nullptr);
  EXPECT_NE(catalogue.GetLathe("lathe_0"), nullptr);
  EXPECT_NE(catalogue.GetSander("sander_0"), nullptr);
  EXPECT_NE(catalogue.GetLaser("laser_0"), nullptr);
  EXPECT_NE(catalogue.GetLog("log_pine"), nullptr);
  EXPECT_NE(catalogue.GetTable("table_1"), nullptr);
  // Searching backwards from position 0 can only match at the start, so this tests for the prefix
  // "log_".
  for (const auto& log : catalogue.itemDataLogs) EXPECT_EQ(log.id.rfind("log_", 0), 0u) << log.id;
  // Load refuses unknown and repeated chisels, and the report has no errors, so equal counts mean
  // that each of the lathe's chisels has exactly one entry.
  EXPECT_EQ(catalogue.itemDataChisels.size(), chiselIds.size()) << "every chisel of the lathe is offered";
}

// These are lower bounds, so adding items never breaks the test, but emptying or thinning out a
// list does.
TEST_F(ShippedCatalogue, HasTheContentOfARealGame) {
  EXPECT_GE(catalogue.itemDataChisels.size(), 6u);
  EXPECT_GE(catalogue.itemDataLogs.size(), 6u);
  EXPECT_GE(catalogue.itemDataTables.size(), 6u);
  EXPECT_GE(catalogue.itemDataLasers.size(), 4u);
  EXPECT_GE(catalogue.itemDataWoodBoards.size(), 5u);
  EXPECT_GE(catalogue.itemDataPatterns.size(), 12u);
  EXPECT_GE(catalogue.itemDataDecals.size(), 16u);
  EXPECT_GE(catalogue.itemDataColors.size(), 24u);
  EXPECT_GE(catalogue.itemDataColorPalettes.size(), 3u);
  EXPECT_GE(catalogue.itemDataColorGradients.size(), 8u);
}

TEST_F(ShippedCatalogue, DefaultsAreFreeAndEveryChoiceScreenMixesTheUnlockKinds) {
  // The items a new player starts with must not need unlocking.
  for (const ItemData* free : std::initializer_list<const ItemData*>{
           catalogue.GetChisel("rnd_big"), catalogue.GetChisel("chisel_sqr_big"), catalogue.GetLog("log_pine"),
           catalogue.GetTable("table_1"), catalogue.GetLathe("lathe_0"), catalogue.GetSander("sander_0"),
           catalogue.GetLaser("laser_0"), catalogue.GetWoodBoard("wood_board_0"),
           catalogue.GetWoodBoard("wood_board_2")}) {
    // A lookup gives null for an unknown id, and the next line reads through the pointer, so the
    // test has to stop here.
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->currencyType, UnlockCurrency::None) << free->id;
  }
  // Counts the different unlock kinds in a list. The set drops repeats, so three Cash items and
  // one free one count as 2. The parameter is auto because every list has its own item type.
  auto kinds = [](const auto& list) {
    std::set<UnlockCurrency> s;
    for (const auto& i : list) s.insert(i.currencyType);
    return s.size();
  };
  // None, Cash, Level, Day and Ads are the five kinds met in these tests. A list that loses its
  // last item of one kind drops to 4 and fails.
  EXPECT_EQ(kinds(catalogue.itemDataChisels), 5u);
  EXPECT_EQ(kinds(catalogue.itemDataLogs), 5u);
  EXPECT_EQ(kinds(catalogue.itemDataTables), 5u);
  EXPECT_EQ(kinds(catalogue.itemDataPatterns), 5u);
  EXPECT_EQ(kinds(catalogue.itemDataDecals), 5u);
  EXPECT_EQ(kinds(catalogue.itemDataColors), 5u);
  EXPECT_EQ(kinds(catalogue.itemDataColorGradients), 5u);
}

}  // namespace
}  // namespace ws
