// The player record as stored: whatever the text under "user_data" holds, a
// load ends with a sound record, and text it could not read whole is kept aside.
#include <algorithm>

#include "Corpus.h"
#include "FuzzRunner.h"
#include "HostileJson.h"
#include "engine/Clock.h"
#include "engine/MemoryStoredSettings.h"
#include "progress/UserData.h"

namespace ws::fuzz {
namespace {

// CheckLoad counts the settings keys that start with this text. What follows the prefix in a key
// is left unchecked.
constexpr std::string_view kDamagedPrefix = "user_data_damaged_";

// Gives the mutator four starting points: a record with many fields filled, a default one, an
// empty object, and hand-written text whose edges each lack a coordinate and which holds a key the
// record does not know. The first two come from ToJson, so they follow the written format as it
// changes.
std::vector<std::string> RecordSeeds() {
  UserData played;
  played.dailyBonusTimeData = "03/14/2026 08:30:00";
  played.firstOpenDateData = "01/02/2026 00:00:00";
  played.sessionCount = 12;
  played.dayActive = 40;
  played.woodturningLevel = 17;
  played.woodturningCommonOfferIndices = {3, 1, 4};
  played.money = 98765;
  played.woodLaserUnlocked = true;
  played.rated = true;
  played.currentLogId = "log_oak";
  played.unlockedLogIds = {"log_pine", "log_oak"};
  played.unlockedChiselIds = {"chisel_sqr_big", "chisel_rnd_small"};
  // The second id ends in a two-byte UTF-8 character, so a byte mutation can cut it in half and
  // leave invalid text inside a string.
  played.unlockedColorIds = {"color_3", "color_\xC3\xA9"};
  auto& piece = played.GetWoodturningProductData("bowl_01");
  piece.skinId = "wood_board_2";
  piece.edges = {{-3.75f, 0.0f}, {-1.5f, 0.54f}, {0.1f, 1.25f}};
  played.GetWoodturningProductData("vase_02").edges = {{0.0f, 0.0f}};
  return {played.ToJson(), UserData().ToJson(), "{}",
          R"({"money":5,"woodturingProductDatas":[{"id":"a","edges":[{"x":1},{"y":-2.5}]}],"unknownKey":[1,{"b":2}]})"};
}

// Invariants every loaded record keeps, whatever it was read from.
std::string CheckRecordSound(const UserData& r) {
  // The checks run in order and the first broken rule is returned as the failure text; an empty
  // string means the record is sound.
  if (r.sessionCount < 1) return "session count below 1";
  auto has = [](const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  if (!has(r.unlockedChiselIds, "chisel_sqr_big")) return "default chisel missing";
  // A current id and its unlocked list are stored apart, so damage can hit one without the other.
  // If a mutant of the first seed loses "log_oak" from unlockedLogIds while currentLogId still
  // names it, the load has to bring the two back into agreement. The same rule holds for the four
  // pairs below.
  if (!has(r.unlockedLogIds, r.currentLogId)) return "current log is not unlocked";
  if (!has(r.unlockTableIds, r.currentTableId)) return "current table is not unlocked";
  if (!has(r.unlockedLatheIds, r.currentLatheId)) return "current lathe is not unlocked";
  if (!has(r.unlockedLaserIds, r.currentLaserId)) return "current laser is not unlocked";
  if (!has(r.unlockedWoodBoardIds, r.currentWoodBoardId)) return "current wood board is not unlocked";
  if (r.money < 0 || r.money > UserData::kMaxMoney) return "coins outside 0 .. kMaxMoney";
  if (r.woodturingProductDatas.size() > UserData::kMaxKeptPieces) return "more kept pieces than the limit";
  for (const WoodturningProductData& piece : r.woodturingProductDatas)
    if (std::string fault = piece.Fault(); !fault.empty()) return "a kept piece outside its limits: " + fault;
  return {};
}

// FromJson gives nullopt with a reason, or a record that writes and reads back unchanged.
std::string CheckFromJson(const std::string& input) {
  std::string error;
  std::vector<std::string> wrong;
  const auto record = UserData::FromJson(input, error, &wrong);
  // Being refused is a pass as long as a reason is given. The list in wrong is not judged here,
  // since damaged input may hold wrong-typed fields; only the record's own output must be free of
  // them.
  if (!record) return error.empty() ? "refused without a reason" : "";
  const std::string text = record->ToJson();
  std::vector<std::string> wrongAgain;
  const auto again = UserData::FromJson(text, error, &wrongAgain);
  if (!again) return "its own output does not read back: " + error;
  if (!wrongAgain.empty()) return "its own output has wrong-typed field " + wrongAgain.front();
  // Comparing the two texts covers whatever ToJson writes, so a number that loses digits on the
  // way through shows up here without a field-by-field comparison.
  if (again->ToJson() != text) return "write/read/write is not stable";
  return {};
}

// Runs the load path against a store held in memory. UserData::current and the current
// StoredSettings are shared by the whole process, so each check sets them up anew and TearDown
// clears them.
class PlayerRecordFuzz : public QuietLogTest {
 protected:
  void TearDown() override {
    UserData::Unload();
    StoredSettings::SetCurrent(nullptr);
    QuietLogTest::TearDown();
  }

  // The whole start of a launch with `input` stored as the record.
  std::string CheckLoad(const std::string& input) {
    // A new store for each input keeps copies set aside for an earlier input out of the count
    // below.
    MemoryStoredSettings settings;
    settings.SetString(UserData::kStoredKey, input);
    StoredSettings::SetCurrent(&settings);
    // Drops the record left by the previous input, so that the one checked below comes from this
    // load.
    UserData::Unload();

    std::string error;
    std::vector<std::string> wrong;
    // Works out what to expect before Load runs. Empty text counts as clean because there is
    // nothing to lose, and text that parses but has a wrong-typed field counts as damaged.
    const bool clean = input.empty() || (UserData::FromJson(input, error, &wrong) && wrong.empty());

    // Load must succeed for refused text too, because the game then goes on with a new record.
    if (!UserData::Load(true, clock)) return "Load reported nothing loaded";
    if (!UserData::current) return "no record after Load";
    if (std::string why = CheckRecordSound(*UserData::current); !why.empty()) return why;

    // The damaged text must survive the save that follows.
    int keptCopies = 0;
    for (const auto& [key, value] : settings.values()) {
      if (key.rfind(kDamagedPrefix, 0) != 0) continue;
      ++keptCopies;
      if (value != StoredValue(input)) return "the kept-aside copy differs from the stored text";
    }
    // Clean input must leave no copy and damaged input exactly one, so both a lost text and a text
    // kept twice fail.
    if (clean && keptCopies != 0) return "a clean record was kept aside";
    if (!clean && keptCopies != 1) return "damaged text not kept aside exactly once";

    UserData::Save();
    const std::string saved = settings.GetString(UserData::kStoredKey);
    // A separate list is needed because wrong may still hold entries from the damaged input.
    std::vector<std::string> wrongSaved;
    const auto reread = UserData::FromJson(saved, error, &wrongSaved);
    if (!reread || !wrongSaved.empty()) return "the saved record does not read back cleanly";
    return {};
  }

  // A fixed time keeps runs repeatable. It is half an hour after the daily bonus time in the first
  // seed.
  ManualClock clock{DateTime::FromCivil(2026, 3, 14, 9, 0, 0)};
};

// The hand-picked hostile texts run first, then 1500 mutants. The fixed number passed to Run makes
// the same mutants come back, so a failure can be repeated.
TEST_F(PlayerRecordFuzz, FromJsonGivesASoundRecordOrAReason) {
  Mutator mutator(RecordSeeds(), InputKind::Json);
  FuzzRunner::RunCases("UserData::FromJson", HostileJson(), CheckFromJson);
  FuzzRunner::Run("UserData::FromJson", mutator, 1500, 0x5EED0001, CheckFromJson);
}

TEST_F(PlayerRecordFuzz, LoadStartsANewRecordAndKeepsDamagedTextAside) {
  Mutator mutator(RecordSeeds(), InputKind::Json);
  // CheckLoad needs the fixture's clock, so it is wrapped in a lambda, whereas CheckFromJson is
  // passed as it is.
  auto check = [this](const std::string& input) { return CheckLoad(input); };
  FuzzRunner::RunCases("UserData::Load", HostileJson(), check);
  FuzzRunner::Run("UserData::Load", mutator, 800, 0x5EED0002, check);
}

TEST_F(PlayerRecordFuzz, SuiteFilesReadOrAreRefused) {
  ReadJsonSuite("UserData::FromJson", 0, [](const std::string& input) {
    std::string error;
    return Reading{.refused = !UserData::FromJson(input, error), .unsound = CheckFromJson(input)};
  });
  // A record that is not read whole is kept aside: that is the refusal of a launch.
  ReadJsonSuite("UserData::Load", 1, [this](const std::string& input) {
    std::string error;
    std::vector<std::string> wrong;
    // Uses the stricter test of a whole read: a record with wrong-typed fields still parses, but
    // counts as refused because its text is set aside.
    const bool clean = UserData::FromJson(input, error, &wrong) && wrong.empty();
    return Reading{.refused = !clean, .unsound = CheckLoad(input)};
  });
}

}  // namespace
}  // namespace ws::fuzz
