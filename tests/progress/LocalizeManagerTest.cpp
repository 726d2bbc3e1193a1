/*
 * Feeds hand-built tab-separated tables to a language manager and checks how they split into rows,
 * how the chosen language reaches labels in a scene, and what is logged for bad input. A
 * ring-buffer sink on the default logger lets tests count messages by a piece of their text. A
 * table goes into textAsset and is read either by the manager's start during a scene step or by
 * calling BuildLanguageData directly; CurrentLanguage then rewords the labels. The last test loads
 * the shipped table from disk instead and checks its keys and English texts.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "progress/LocalizeManager.h"
#include "progress/TextLocalize.h"

namespace ws {
namespace {

// A row of 14 cells: key, English, then the given cells (others empty).
std::string Row(const std::string& key, const std::string& english, std::vector<std::string> more = {}) {
  std::string r = key + "\t" + english;
  // Two cells plus twelve make the fourteen. Extra cells start at index 2, so {"", "Bfr"} puts
  // "Bfr" at index 3, and a list longer than twelve would be cut.
  more.resize(12);
  for (const auto& c : more) r += "\t" + c;
  return r;
}

class LocalizeTest : public ::testing::Test {
 protected:
  // The buffer holds the latest 64 messages and overwrites older ones, so a test that logs more
  // than that would lose counts.
  LocalizeTest() : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
    // Leaves the bare message, without time or level, so searches match the text alone.
    sink->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(sink);
    manager = &scene.CreateObject("LocalizeManager").AddComponent<LocalizeManager>();
  }
  // The default logger outlives the fixture and shares ownership of the sink, so without this each
  // test would leave one more sink collecting messages.
  ~LocalizeTest() override { std::erase(spdlog::default_logger()->sinks(), sink); }

  // Sets the table and lets the manager start (which reads it).
  void Table(std::string text) {
    manager->textAsset = std::move(text);
    clock.Advance(1 / 60.0);
    scene.Step(1 / 60.f);
  }
  // Builds an object named after its key, which lets a test find it again with scene.Find(key).
  // The label and its Text sit on the same object, so destroying that object ends both, and the
  // returned reference with them.
  Text& Label(const std::string& key, const std::string& authored) {
    SceneObject& o = scene.CreateObject(key);
    Text& t = o.AddComponent<Text>();
    t.text = authored;
    auto& l = o.AddComponent<TextLocalize>();
    l.key = key;
    l.textComponent = &t;
    return t;
  }
  // Counts buffered messages that contain `part`, adding each match as 0 or 1. Reading the sink
  // does not empty it, so counts build up within a test and callers compare with an earlier value.
  size_t ErrorLines(const std::string& part) const {
    size_t n = 0;
    for (const auto& l : sink->last_formatted()) n += l.find(part) != std::string::npos;
    return n;
  }

  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
  ManualClock clock;
  // Members are built in declaration order, so the clock has to stand before the scene that takes
  // it.
  Scene scene{clock};
  LocalizeManager* manager = nullptr;
};

TEST_F(LocalizeTest, RowsSplitAtEveryLineBreakKindAndTabs) {
  // Four rows, each ended by a different mix: CR LF, a lone CR, LF, and LF at the end of the text.
  // Treating CR LF as two breaks would give a fifth, blank row.
  Table(Row("a", "A") + "\r\n" + Row("b", "B", {"", "Bfr"}) + "\r" + Row("c", "C") + "\n" + Row("d", "") + "\n");
  ASSERT_EQ(manager->data.size(), 4u) << "CR LF counts once; the final line break makes no row";
  for (const auto& row : manager->data) EXPECT_EQ(row.size(), 14u);
  EXPECT_EQ(manager->data[1][3], "Bfr");
  EXPECT_EQ(manager->data[3][1], "") << "empty cells are kept";
}

TEST_F(LocalizeTest, ChoosingALanguageRewordsRegisteredTextsWithATranslation) {
  // The French text is the second extra cell, index 3 of the row. The second row has a key but no
  // English, which must leave its label as authored, just like a key that is absent.
  Table(Row("title", "SETTINGS", {"", "PARAMÈTRES"}) + "\n" + Row("empty", "") + "\n");
  Text& title = Label("title", "authored");
  Text& empty = Label("empty", "kept when empty");
  Text& unknown = Label("not_in_table", "kept when missing");
  manager->CurrentLanguage(LanguageType::English);
  EXPECT_EQ(title.text, "SETTINGS");
  EXPECT_EQ(empty.text, "kept when empty");
  EXPECT_EQ(unknown.text, "kept when missing");
  manager->CurrentLanguage(LanguageType::French);
  EXPECT_EQ(title.text, "PARAMÈTRES");
  // A known key gives a pointer and an unknown one gives null, so this check has to stop the test
  // before the pointer is followed.
  ASSERT_NE(manager->GetTextString("title"), nullptr);
  EXPECT_EQ(*manager->GetTextString("title"), "PARAMÈTRES");
  EXPECT_EQ(manager->GetTextString("nope"), nullptr);
}

TEST_F(LocalizeTest, TheSameLanguageTwiceDoesTheWorkOnce) {
  Table(Row("k", "K") + "\n");
  manager->CurrentLanguage(LanguageType::English);
  manager->CurrentLanguage(LanguageType::English);
  // Two calls, one rebuild: the second call finds its language already in force.
  EXPECT_EQ(manager->rebuildCount, 1);
  EXPECT_EQ(manager->CurrentLanguage(), LanguageType::English);
}

TEST_F(LocalizeTest, DestroyedTextsAreForgotten) {
  Table(Row("k", "K") + "\n");
  // The count is static and may include labels made elsewhere, so the test compares with this
  // starting value instead of zero.
  const size_t before = TextLocalize::InstanceCount();
  Label("k", "x");
  EXPECT_EQ(TextLocalize::InstanceCount(), before + 1);
  scene.Destroy(*scene.Find("k"));
  clock.Advance(1 / 60.0);
  scene.Step(1 / 60.f);
  EXPECT_EQ(TextLocalize::InstanceCount(), before);
  manager->CurrentLanguage(LanguageType::English);  // must not touch the destroyed text
}

// A short row or a stray blank line is skipped with one line naming it; the rest of the table works.
TEST_F(LocalizeTest, BadRowsAreSkippedOneLineEachAndTheRestIsUsed) {
  struct Case {
    const char* what;
    std::string table;
    std::vector<std::string> logged;  // one line each
  } cases[] = {
      {"short rows", Row("ok", "OK") + "\n" + "broken\tBROKEN\n" + "also\tshort\n" + Row("ok2", "OK2"),
       {"line 2 (key \"broken\")", "line 3 (key \"also\")"}},
      {"blank line inside", Row("ok", "OK") + "\n\n" + Row("ok2", "OK2") + "\n", {"line 2 (key \"\")"}},
      {"blank line at the end", Row("ok", "OK") + "\n" + Row("ok2", "OK2") + "\n\n", {"line 3 (key \"\")"}},
      {"a row too long", Row("ok", "OK") + "\n" + Row("long", "LONG") + "\textra\n" + Row("ok2", "OK2"),
       {"line 2 (key \"long\") has 15 cell(s)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink->last_formatted();
    // Messages from earlier cases are still in the buffer, so only the growth since here belongs
    // to this case.
    const size_t before = ErrorLines("language table");
    manager->textAsset = c.table;
    manager->BuildLanguageData();
    ASSERT_EQ(manager->data.size(), 2u);
    EXPECT_EQ(manager->data[0][0], "ok");
    EXPECT_EQ(manager->data[1][0], "ok2");
    EXPECT_EQ(ErrorLines("language table"), before + c.logged.size());
    // A count of exactly 1 over the whole buffer works because no two cases expect the same piece
    // of text; a new case has to keep that so.
    for (const auto& part : c.logged) EXPECT_EQ(ErrorLines(part), 1u) << part;
  }
  // The table of the last case is still loaded, so a good row after a bad one is shown to reach a
  // label.
  Text& ok2 = Label("ok2", "authored");
  manager->CurrentLanguage(LanguageType::English);
  EXPECT_EQ(ok2.text, "OK2");
}

// The scene reads the table as it builds the screens, before the manager
// starts: starting does not read it again, so each bad row is still one line.
TEST_F(LocalizeTest, ATableReadBeforeTheStartIsReadOnce) {
  manager->textAsset = Row("ok", "OK") + "\nbroken\tBROKEN\n";
  manager->BuildLanguageData();
  clock.Advance(1 / 60.0);
  scene.Step(1 / 60.f);
  EXPECT_EQ(ErrorLines("line 2 (key \"broken\")"), 1u);
  ASSERT_EQ(manager->data.size(), 1u);
}

// Bad bytes refuse the whole table, unlike a bad row, which is skipped alone. In the first case C3
// opens a two-byte sequence but 28 cannot continue it; in the second, E2 82 are two bytes of a
// three-byte sequence that the text ends inside.
TEST_F(LocalizeTest, TextThatIsNotUtf8IsOneLogLineAndTheAuthoredTextsStay) {
  struct Case {
    const char* what;
    std::string table;
    std::string logged;
  } cases[] = {
      {"not UTF-8", Row("ok", "OK\xC3\x28") + "\n", "not UTF-8"},
      {"truncated UTF-8", Row("ok", "OK") + "\xE2\x82", "not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sink->last_formatted();  // keep earlier lines apart
    const size_t before = ErrorLines("language table");
    manager->textAsset = c.table;
    manager->BuildLanguageData();
    EXPECT_TRUE(manager->data.empty());
    EXPECT_EQ(ErrorLines("language table"), before + 1);
    // At least one, not exactly one: both cases log the same words, so the second finds the first
    // one's line as well.
    EXPECT_GE(ErrorLines(c.logged), 1u);
  }
  Text& ok = Label("ok", "authored");
  manager->CurrentLanguage(LanguageType::English);
  EXPECT_EQ(ok.text, "authored");
}

TEST(ShippedLanguageTable, HasFourteenCellsUniqueKeysAndEveryEnglishText) {
  // Binary mode hands the line breaks to the manager just as they are in the file.
  std::ifstream in(std::string(WOODSHOP_ASSETS_DIR) + "/lang.tsv", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  ManualClock clock;
  Scene scene(clock);
  auto& m = scene.CreateObject("LocalizeManager").AddComponent<LocalizeManager>();
  m.textAsset = s.str();
  m.BuildLanguageData();
  // Stops here when nothing was read, since the loop below would pass without checking a single
  // row.
  ASSERT_FALSE(m.data.empty());
  std::set<std::string> keys, english;
  for (const auto& row : m.data) {
    // insert() reports false in `second` when the key is already in the set, which exposes a
    // repeated key.
    EXPECT_TRUE(keys.insert(row[0]).second) << "repeated key " << row[0];
    EXPECT_FALSE(row[1].empty()) << row[0];
    english.insert(row[1]);
  }
  // Notices are looked up by their English cell, not by key, and must match exactly: "LEVEL " and
  // "DAY " keep their trailing space.
  for (const char* notice :
       {"NOT ENOUGH COINS", "CHECK YOUR INTERNET", "LOADING REWARDED VIDEO", "UNLOCKED ON DAY 3", "LEVEL ", "DAY "})
    EXPECT_TRUE(english.count(notice)) << notice;
}

}  // namespace
}  // namespace ws
