#pragma once
// The player's whole progress: one record per process (UserData::current),
// read once at start from the stored settings under "user_data" as compact
// JSON and written back when the app pauses or quits, and at once (Save())
// after every change of coins, unlocks, levels or kept pieces, so a kill or
// crash loses nothing paid for. Every screen reads and changes
// UserData::current in place; nobody keeps a copy.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "progress/WoodturningProductData.h"

namespace ws {

class Clock;
class StateHash;

class UserData {
 public:
  // Stored fields: declaration order is the key order of the stored JSON.
  std::string dailyBonusTimeData;
  int32_t dailyBonusIndex = 0;
  std::string firstOpenDateData;
  int32_t sessionCount = 0;
  int32_t dayActive = 0;
  int32_t woodturningLevel = 1;
  int32_t startCount = 0;
  int32_t passCount = 0;
  std::vector<int32_t> woodturningCommonOfferIndices;
  int32_t woodturningSpecialOfferIndex = 0;
  int32_t woodLaserLevel = 1;
  int32_t woodCarveLevel = 1;
  int32_t money = 150;
  bool woodLaserUnlocked = false;
  bool woodCarveUnlocked = false;
  int32_t interstitalImpression = 0;
  int32_t rewardedImpression = 0;
  bool rated = false;
  std::string currentLogId;
  std::string currentTableId;
  std::string currentLatheId;
  std::string currentWoodBoardId;
  std::string currentLaserId;
  std::vector<std::string> unlockTableIds;
  std::vector<std::string> unlockedLogIds;
  std::vector<std::string> unlockedChiselIds;
  std::vector<std::string> unlockedPatternIds;
  std::vector<std::string> unlockedColorIds;
  std::vector<std::string> unlockedGradientIds;
  std::vector<std::string> unlockedDecalIds;
  std::vector<std::string> unlockedWoodBoardIds;
  std::vector<std::string> unlockedLaserIds;
  std::vector<std::string> unlockedSprayCanIds;
  std::vector<std::string> unlockedLatheIds;
  // A deque: records handed out by GetWoodturningProductData stay put when more are appended.
  std::deque<WoodturningProductData> woodturingProductDatas;

  // In memory only: the daily-bonus moment, in step with dailyBonusTimeData.
  DateTime dailybonusDateTime;

  // The key of the record in the stored settings.
  static constexpr const char* kStoredKey = "user_data";
  // Coins never pass this count: nine digits fit the coin counter, no player comes near
  // (a level pays at most 900), and any count plus any reward or price stays far inside 32 bits.
  static constexpr int32_t kMaxMoney = 999'999'999;
  // At most this many kept pieces (one per design; the game ships 21 designs).
  static constexpr size_t kMaxKeptPieces = 128;

  // The one record; empty before the first load. Replaced in place on a forced
  // reload, so a reference to *current stays valid for the whole run.
  static std::unique_ptr<UserData> current;

  // True once a load has finished.
  static bool IsLoaded();
  // Loads from StoredSettings::Current() when `forceReload` or nothing is
  // loaded yet; returns whether it loaded. "Now" comes from SetClock's clock,
  // else the active scene's.
  static bool Load(bool forceReload);
  static bool Load(bool forceReload, const Clock& clock);
  // Writes the record under "user_data" and flushes (one transaction);
  // nothing before a load. Called after each change of coins, unlocks,
  // levels and kept pieces, and by the save sequence on pause and quit.
  static void Save();
  // Forgets the record (a new run in tests).
  static void Unload();
  // The clock Load() reads "now" from; must outlive its use; nullptr = the active scene's.
  static void SetClock(const Clock* clock);

  // Adds `amount` coins (a negative amount takes them), held within 0 .. kMaxMoney.
  void AddMoney(int64_t amount);

  // True during the very first launch (sessionCount is 1).
  bool IsFirstOpen() const { return sessionCount == 1; }
  // Sets the local moment from which the next daily bonus may be claimed.
  void SetDailyBonusTime(DateTime time);
  DateTime GetDailyBonusTime() const { return dailybonusDateTime; }
  // The kept piece with exactly this id, appended with defaults when missing.
  // The reference stays valid as long as the record.
  WoodturningProductData& GetWoodturningProductData(std::string_view id);

  // Compact JSON of the stored fields.
  std::string ToJson() const;
  // Feeds the stored fields, in declaration order, to `hash`: the record's
  // fingerprint at memory speed, without writing its JSON.
  void AddTo(StateHash& hash) const;
  // The record in `text`, or nullopt with the reason in `error` when the text is
  // not a JSON object. Damage is listed in `wrongFields` and read as safe values:
  // wrong-typed fields and a negative sessionCount or money keep their new-record
  // values, money above kMaxMoney is held there, and a kept piece past
  // kMaxKeptPieces or outside WoodturningProductData's limits is left out.
  static std::optional<UserData> FromJson(std::string_view text, std::string& error,
                                          std::vector<std::string>* wrongFields = nullptr);

  // The after-load fix-ups: session count, first-open date, day of play and
  // the default items, as of `now` (local).
  void OnAfterDeserialize(DateTime now);

 private:
  template <class Self, class F>
  static void VisitFields(Self& self, F&& f);
};

}  // namespace ws
