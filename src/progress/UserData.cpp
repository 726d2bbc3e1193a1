/*
 * Keeps the player record in memory and moves it to and from its stored JSON. A load reads the
 * stored text, parses it over a new record's defaults, sets a copy of damaged text aside, applies
 * the after-load fix-ups and only then publishes the result as the current record. Writing,
 * reading and hashing all walk one field list, so they cover the same fields in the same order. A
 * save does nothing until a load has finished, which stops defaults from replacing stored
 * progress.
 */
#include "progress/UserData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ProcessValues.h"
#include "engine/Scene.h"
#include "engine/StateHash.h"
#include "engine/StoredSettings.h"
#include "progress/RecordReader.h"
#include "util/JsonNesting.h"

namespace ws {

using nlohmann::ordered_json;

std::unique_ptr<UserData> UserData::current;

namespace {
const ProcessValue gCurrentReset{UserData::current};
bool gLoaded = false;
const ProcessValue gLoadedReset{gLoaded};
const Clock* gClock = nullptr;
const ProcessValue gClockReset{gClock};

// Kept-aside copies of stored records that could not be read whole.
constexpr std::string_view kDamagedKeyPrefix = "user_data_damaged_";

const Clock& LoadClock() {
  if (gClock) return *gClock;
  if (Scene* scene = Scene::Active()) return scene->clock();
  static const ManualClock fallback;
  log::error("user data: no clock set up, dates are taken from {}", fallback.Now().ToInvariantString());
  return fallback;
}

// Stores `text` under a key no earlier copy uses and returns that key.
std::string KeepAside(StoredSettings& settings, const std::string& text, DateTime now) {
  std::string base = fmt::format("{}{}", kDamagedKeyPrefix, now.SecondsSince1970());
  std::string key = base;
  // The first copy has no suffix and numbering starts at 2: a second copy with the same time ends
  // in "_2", a third in "_3", so no earlier copy is overwritten.
  for (int n = 2; settings.HasKey(key); ++n) key = fmt::format("{}_{}", base, n);
  settings.SetString(key, text);
  return key;
}

void EnsureDefault(std::vector<std::string>& list, const char* id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) list.emplace_back(id);
}

void EnsureDefault(std::vector<std::string>& list, std::string& currentId, const char* id) {
  EnsureDefault(list, id);
  // Runs after the default is in the list, so the current id always ends up naming an unlocked
  // item. With the default "log_pine", a current id missing from the list becomes "log_pine",
  // while one that is listed stays.
  if (currentId.empty() || std::find(list.begin(), list.end(), currentId) == list.end()) currentId = id;
}

// Leaves out the kept pieces that can never be drawn or exported, and those past the
// limit, each named in `wrong`.
void DropDamagedPieces(std::deque<WoodturningProductData>& pieces, std::vector<std::string>& wrong) {
  std::deque<WoodturningProductData> kept;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string fault = pieces[i].Fault();
    // The limit counts the pieces kept so far, not the index, so faulty ones use up no place: of
    // 130 pieces with the first faulty, 128 stay and the last is reported as past the limit.
    if (fault.empty() && kept.size() >= UserData::kMaxKeptPieces)
      fault = fmt::format("past the limit of {} kept pieces", UserData::kMaxKeptPieces);
    if (fault.empty())
      kept.push_back(std::move(pieces[i]));
    else
      wrong.push_back(fmt::format("woodturingProductDatas[{}] ({})", i, fault));
  }
  pieces = std::move(kept);
}

ordered_json ToJsonValue(int32_t v) { return v; }
ordered_json ToJsonValue(bool v) { return v; }
ordered_json ToJsonValue(const std::string& v) { return v; }
ordered_json ToJsonValue(const std::vector<int32_t>& v) { return ordered_json(v); }
ordered_json ToJsonValue(const std::vector<std::string>& v) { return ordered_json(v); }
ordered_json ToJsonValue(const std::deque<WoodturningProductData>& v) {
  ordered_json list = ordered_json::array();
  for (const auto& piece : v) list.push_back(piece.ToJson());
  return list;
}

void AddField(StateHash& h, int32_t v) { h.AddValue(v); }
void AddField(StateHash& h, bool v) { h.AddValue(v); }
void AddField(StateHash& h, const std::string& v) { h.Add(v); }
void AddField(StateHash& h, const std::vector<int32_t>& v) { h.AddValues(std::span<const int32_t>(v)); }
void AddField(StateHash& h, const std::vector<std::string>& v) {
  // The size goes in first so that neighbouring lists cannot run together: ["a","b"] then [] gives
  // 2, a, b, 0, while ["a"] then ["b"] gives 1, a, 1, b.
  h.AddValue(static_cast<uint64_t>(v.size()));
  for (const auto& s : v) h.Add(s);
}
void AddField(StateHash& h, const std::deque<WoodturningProductData>& v) {
  h.AddValue(static_cast<uint64_t>(v.size()));
  for (const auto& piece : v) {
    h.Add(piece.id);
    h.Add(piece.skinId);
    h.AddValues(std::span<const Vector2>(piece.edges));
  }
}
}  // namespace

// Self is const for writing and hashing and mutable for reading, so one list serves all three. The
// strings are the stored keys, odd spellings included: changing one makes existing records lose
// that field. The order sets both the JSON key order and the hash. dailybonusDateTime is not
// listed, since Load rebuilds it from dailyBonusTimeData.
template <class Self, class F>
void UserData::VisitFields(Self& self, F&& f) {
  f("dailyBonusTimeData", self.dailyBonusTimeData);
  f("dailyBonusIndex", self.dailyBonusIndex);
  f("firstOpenDateData", self.firstOpenDateData);
  f("sessionCount", self.sessionCount);
  f("dayActive", self.dayActive);
  f("woodturningLevel", self.woodturningLevel);
  f("startCount", self.startCount);
  f("passCount", self.passCount);
  f("woodturningCommonOfferIndices", self.woodturningCommonOfferIndices);
  f("woodturningSpecialOfferIndex", self.woodturningSpecialOfferIndex);
  f("woodLaserLevel", self.woodLaserLevel);
  f("woodCarveLevel", self.woodCarveLevel);
  f("money", self.money);
  f("woodLaserUnlocked", self.woodLaserUnlocked);
  f("woodCarveUnlocked", self.woodCarveUnlocked);
  f("interstitalImpression", self.interstitalImpression);
  f("rewardedImpression", self.rewardedImpression);
  f("rated", self.rated);
  f("currentLogId", self.currentLogId);
  f("currentTableId", self.currentTableId);
  f("currentLatheId", self.currentLatheId);
  f("currentWoodBoardId", self.currentWoodBoardId);
  f("currentLaserId", self.currentLaserId);
  f("unlockTableIds", self.unlockTableIds);
  f("unlockedLogIds", self.unlockedLogIds);
  f("unlockedChiselIds", self.unlockedChiselIds);
  f("unlockedPatternIds", self.unlockedPatternIds);
  f("unlockedColorIds", self.unlockedColorIds);
  f("unlockedGradientIds", self.unlockedGradientIds);
  f("unlockedDecalIds", self.unlockedDecalIds);
  f("unlockedWoodBoardIds", self.unlockedWoodBoardIds);
  f("unlockedLaserIds", self.unlockedLaserIds);
  f("unlockedSprayCanIds", self.unlockedSprayCanIds);
  f("unlockedLatheIds", self.unlockedLatheIds);
  f("woodturingProductDatas", self.woodturingProductDatas);
}

std::string UserData::ToJson() const {
  ordered_json j = ordered_json::object();
  VisitFields(*this, [&](const char* key, const auto& field) { j[key] = ToJsonValue(field); });
  // Game texts are UTF-8; a stray invalid byte is replaced rather than failing the save.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void UserData::AddTo(StateHash& hash) const {
  VisitFields(*this, [&](const char*, const auto& field) { AddField(hash, field); });
}

std::optional<UserData> UserData::FromJson(std::string_view text, std::string& error,
                                           std::vector<std::string>* wrongFields) {
  // A record nests four levels; far deeper text would overflow the stack while it is parsed.
  constexpr int kMaxDepth = 32;
  if (JsonNestsDeeperThan(text, kMaxDepth)) {
    error = fmt::format("nested deeper than {} levels", kMaxDepth);
    return std::nullopt;
  }
  ordered_json j;
  try {
    j = ordered_json::parse(text.begin(), text.end());
  } catch (const ordered_json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = fmt::format("a JSON {} where an object was expected", j.type_name());
    return std::nullopt;
  }
  // Starts from a new record, so a field the reader does not set keeps its default, such as 150
  // coins or level 1.
  UserData record;
  RecordReader reader(j);
  VisitFields(record, [&](const char* key, auto& field) { reader.Read(key, field); });
  std::vector<std::string> wrong = reader.wrongFields();
  // Launches and coins cannot number below zero: such a count is damage, like a wrong type.
  if (record.sessionCount < 0) {
    // Back to 0, which OnAfterDeserialize then treats as a first launch: the count becomes 1 and
    // the first-open date is set to today.
    record.sessionCount = UserData().sessionCount;
    wrong.emplace_back("sessionCount");
  }
  if (record.money < 0) {
    wrong.push_back(fmt::format("money ({}, below 0)", record.money));
    record.money = UserData().money;
  } else if (record.money > kMaxMoney) {
    wrong.push_back(fmt::format("money ({}, above {}: held there)", record.money, kMaxMoney));
    record.money = kMaxMoney;
  }
  DropDamagedPieces(record.woodturingProductDatas, wrong);
  if (wrongFields) *wrongFields = std::move(wrong);
  return record;
}

bool UserData::IsLoaded() { return gLoaded; }

void UserData::SetClock(const Clock* clock) { gClock = clock; }

bool UserData::Load(bool forceReload) {
  // Tested here as well as in the other overload, so a call that has nothing to do never looks up
  // a clock or logs the lack of one.
  if (!forceReload && gLoaded) return false;
  return Load(forceReload, LoadClock());
}

// A forced load discards changes made in memory since the last save, as the record is rebuilt from
// the stored text.
bool UserData::Load(bool forceReload, const Clock& clock) {
  if (!forceReload && gLoaded) return false;
  StoredSettings& settings = StoredSettings::Current();
  const DateTime now = clock.Now();
  const std::string text = settings.GetString(kStoredKey);

  std::optional<UserData> record;
  if (!text.empty()) {
    std::string error;
    std::vector<std::string> wrong;
    record = FromJson(text, error, &wrong);
    // Whatever cannot be read is kept aside before the next save replaces it.
    if (!record) {
      std::string key = KeepAside(settings, text, now);
      log::error("user data: stored record unreadable ({}); kept {} bytes under \"{}\", starting a new record",
                 error, text.size(), key);
    } else if (!wrong.empty()) {
      std::string key = KeepAside(settings, text, now);
      log::error("user data: damaged field(s) {} read as safe values; original kept under \"{}\"",
                 fmt::join(wrong, ", "), key);
    }
  }
  if (!record) record.emplace();

  // A missing or unreadable bonus time becomes today's date, so the bonus can be claimed at once,
  // and the text field is rewritten to match.
  if (auto bonus = DateTime::ParseInvariant(record->dailyBonusTimeData))
    record->dailybonusDateTime = *bonus;
  else
    record->SetDailyBonusTime(now.Date());

  // Counts a session on every call, so it runs once per load, and before publishing, so that
  // UserData::current never shows a loaded record without its default items.
  record->OnAfterDeserialize(now);

  // Moving into the existing object keeps references to *current valid, but references to its kept
  // pieces do not survive, and their in-memory pictures are gone.
  if (current)
    *current = std::move(*record);
  else
    current = std::make_unique<UserData>(std::move(*record));
  gLoaded = true;
  return true;
}

void UserData::Save() {
  if (!current || !gLoaded) return;
  StoredSettings& settings = StoredSettings::Current();
  settings.SetString(kStoredKey, current->ToJson());
  settings.Save();
}

void UserData::Unload() {
  current.reset();
  gLoaded = false;
}

void UserData::AddMoney(int64_t amount) {
  // The amount is bounded first, so the sum itself cannot overflow.
  const int64_t step = std::clamp<int64_t>(amount, -int64_t{INT32_MAX}, int64_t{INT32_MAX});
  // The sum is made in 64 bits before narrowing: 999,999,990 plus 20 gives 999,999,999. Taking 250
  // from 100 gives 0 with no sign of a shortfall, so whether a price can be paid has to be checked
  // before the call.
  money = static_cast<int32_t>(std::clamp<int64_t>(int64_t{money} + step, 0, kMaxMoney));
}

void UserData::SetDailyBonusTime(DateTime time) {
  dailybonusDateTime = time;
  dailyBonusTimeData = time.ToInvariantString();
}

WoodturningProductData& UserData::GetWoodturningProductData(std::string_view id) {
  for (auto& piece : woodturingProductDatas)
    if (piece.id == id) return piece;
  // Asking for an unknown id adds a piece, which the next Save writes. With no edge points it has
  // no Fault, so loading does not drop it as damaged.
  WoodturningProductData& piece = woodturingProductDatas.emplace_back();
  piece.id = std::string(id);
  return piece;
}

void UserData::OnAfterDeserialize(DateTime now) {
  // Taken before the increment, as 0 marks a record that has not been through a launch yet.
  const int32_t oldSessionCount = sessionCount;
  // A hostile stored count must not overflow.
  if (sessionCount < std::numeric_limits<int32_t>::max()) ++sessionCount;

  if (oldSessionCount == 0 || firstOpenDateData.empty()) firstOpenDateData = now.Date().ToInvariantString();

  if (auto firstOpen = DateTime::ParseInvariant(firstOpenDateData)) {
    // Whole days, truncated toward zero, as a time span counts them.
    double days = std::trunc(now.SecondsSince(*firstOpen) / 86400.0);
    // With a first-open date at midnight and now 30 hours later, 1.25 days truncate to 1, giving
    // day 2; a clock set 36 hours before that date gives -1, so day 0. The clamp comes before the
    // cast because converting an out-of-range double to an integer is undefined. An unreadable
    // date leaves dayActive as stored.
    dayActive = static_cast<int32_t>(std::clamp(days + 1.0, double(std::numeric_limits<int32_t>::min()),
                                                double(std::numeric_limits<int32_t>::max())));
  }

  EnsureDefault(unlockedChiselIds, "chisel_sqr_big");
  EnsureDefault(unlockedWoodBoardIds, currentWoodBoardId, "wood_board_0");
  EnsureDefault(unlockedLatheIds, currentLatheId, "lathe_0");
  EnsureDefault(unlockedLaserIds, currentLaserId, "laser_0");
  EnsureDefault(unlockedLogIds, currentLogId, "log_pine");
  EnsureDefault(unlockTableIds, currentTableId, "table_1");
}

}  // namespace ws
