// Kills the game with SIGKILL at seeded random moments, most of them while it
// saves (a transaction open, one just committed, a kept picture just
// written), and restarts it on the same data folder each time. Its runs earn,
// buy, unlock and keep: the built-in player of every mode of the mode table
// plays in that folder, a script buys a log and a table in the menu's shop,
// and another buys a chisel with coins; both pause and quit. After every run the stored record must load and parse, nothing may be
// put aside as damaged, and nothing that had landed may be lost: coins never
// fall below what was stored before or what the run's last finished level
// paid, save for what the record shows was bought (a mode from its menu
// button too) or kept since (the daily
// bonus and the reward chest pay on the way, each saved at once); launches,
// unlocks and kept pieces never vanish; a kept piece's record always has its
// picture, a picture no piece names is only ever an interrupted keep's, and
// every picture decodes whole. First, two
// copies started together on one fresh folder: only one may play, and a kill
// of the one playing frees the folder for the next; and the woodturning
// player buying a board mode from the menu pays its price and no more.
//   woodshop_killtest --game PATH [--kills N | --long] [--seed S] [--dir DIR]
// --long (or WOODSHOP_KILLTEST_LONG=1 in the environment) kills 1,000 times.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/GameModes.h"
#include "economy/LevelCompletedUIView.h"
#include "engine/DateTime.h"
#include "engine/PngCodec.h"
#include "platform/DataFolder.h"
#include "platform/SqliteStoredSettings.h"
#include "progress/UnlockCurrency.h"
#include "progress/UserData.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLongKills = 1000;

// Buys "rnd_small" (300 coins) once, and saves on pause and on quit.
constexpr const char* kSaveScript = R"({"steps": [
  {"frames": 8}, {"press": "rnd_small"}, {"frames": 4},
  {"pause": true}, {"frames": 2}, {"pause": false},
  {"drag": {"from": [0.3, 0.25], "to": [0.5, 0.5], "seconds": 0.3}},
  {"pause": true}, {"pause": false}, {"frames": 4}, {"quit": true}]})";

// From launch: buys the oak log and a table in the menu's shop (when the
// coins allow; otherwise it only chooses), and saves on pause and on quit.
// Taps at the places of the shop button, the oak log, the tables tab and a
// table on the 540 x 1170 screen, not presses: a daily bonus that opens by
// itself over the menu takes them instead, and the run goes on.
constexpr const char* kShopScript = R"({"screen": [540, 1170], "steps": [
  {"wait": 14},
  {"tap": [0.898, 0.791]}, {"wait": 0.7}, {"tap": [0.5, 0.543]}, {"frames": 2},
  {"tap": [0.395, 0.660]}, {"wait": 0.7}, {"tap": [0.774, 0.543]}, {"frames": 2},
  {"pause": true}, {"frames": 2}, {"pause": false}, {"frames": 2}, {"quit": true}]})";

// What a data folder holds that the player earned.
struct Stored {
  int money = 0;
  int sessions = 0;
  std::set<std::string> unlocks;
  std::map<std::string, std::string> pieces;  // id: the kept edge as stored
  std::map<std::string, std::vector<unsigned char>> pictures;
};

// What a run printed before it ended or was killed: one line per level played.
struct Played {
  int levels = 0;
  int lastCoinsAfter = 0;
  int keeps = 0;
};

struct Tally {
  int kills = 0, killsInSave = 0, finished = 0, faults = 0, interruptedKeeps = 0;
};

bool Fault(Tally& t, const std::string& what) {
  ++t.faults;
  std::fprintf(stderr, "killtest: FAULT: %s\n", what.c_str());
  return false;
}

// The menu's modes a record's flag opens ("mode:" and the name in the unlocks).
const std::vector<ws::PlayableMode>& LockedModes() {
  static const std::vector<ws::PlayableMode> modes = [] {
    std::vector<ws::PlayableMode> locked;
    for (ws::PlayableMode& m : ws::GameModes::Playable({.assetsDir = WOODSHOP_ASSETS_DIR}))
      if (m.unlocked) locked.push_back(std::move(m));
    return locked;
  }();
  return modes;
}

// The coin price of every item bought with coins, from the shipped catalogue,
// and of every mode bought from its menu button.
std::map<std::string, int> CoinPrices() {
  std::map<std::string, int> prices;
  for (const ws::PlayableMode& m : LockedModes())
    if (m.unlockPrice > 0) prices["mode:" + m.name] = m.unlockPrice;
  std::ifstream in(std::string(WOODSHOP_ASSETS_DIR) + "/catalogue.json");
  const auto catalogue = nlohmann::json::parse(in, nullptr, false);
  if (!catalogue.is_object()) return prices;
  for (const auto& [kind, items] : catalogue.items())
    if (items.is_array())
      for (const auto& item : items)
        if (item.value("currencyType", 0) == static_cast<int>(ws::UnlockCurrency::Cash))
          prices[item.value("id", "")] = item.value("amount", 0);
  return prices;
}

Played ReadPlayed(const fs::path& out) {
  Played p;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("coinsAfter")) continue;  // a line cut by the kill
    ++p.levels;
    p.lastCoinsAfter = j["coinsAfter"].get<int>();
    p.keeps += j.value("kept", false) ? 1 : 0;
  }
  return p;
}

// Reads the data folder as the next launch will; false (with a fault) when
// it cannot be read whole.
bool Read(const fs::path& dir, Stored& now, Tally& t) {
  auto settings = ws::SqliteStoredSettings::Open((dir / ws::SqliteStoredSettings::kFileName).string());
  if (!settings) return Fault(t, "the settings database does not open");
  for (const auto& [key, value] : settings->values())
    if (key.starts_with("user_data_damaged_")) return Fault(t, "the record was put aside as damaged: " + key);
  std::string error;
  const auto record = ws::UserData::FromJson(settings->GetString(ws::UserData::kStoredKey), error);
  if (!record) return Fault(t, "the stored record does not parse: " + error);
  now.money = record->money;
  now.sessions = record->sessionCount;
  for (const auto* list : {&record->unlockTableIds, &record->unlockedLogIds, &record->unlockedChiselIds,
                           &record->unlockedPatternIds, &record->unlockedColorIds, &record->unlockedGradientIds,
                           &record->unlockedDecalIds, &record->unlockedWoodBoardIds, &record->unlockedLaserIds,
                           &record->unlockedSprayCanIds, &record->unlockedLatheIds})
    now.unlocks.insert(list->begin(), list->end());
  for (const ws::PlayableMode& m : LockedModes())
    if ((*record).*m.unlocked) now.unlocks.insert("mode:" + m.name);
  for (const auto& piece : record->woodturingProductDatas) now.pieces[piece.id] = piece.ToJson()["edges"].dump();
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("woodturning_") && name.ends_with(".png"))
      now.pictures[name] = ws::DataFolder::ReadFile(entry.path().string(), 64u << 20).value_or(std::vector<unsigned char>());
  }
  return true;
}

// The folder after a run against what it held before (`last`) and what the
// run said it had played; `last` becomes what the folder holds now.
bool Check(const fs::path& dir, Stored& last, const Played& played, bool killed,
           const std::map<std::string, int>& prices, Tally& t) {
  Stored now;
  if (!Read(dir, now, t)) return false;
  if (now.sessions < last.sessions) return Fault(t, "launches fell from " + std::to_string(last.sessions));
  for (const auto& id : last.unlocks)
    if (!now.unlocks.contains(id)) return Fault(t, "the unlock " + id + " vanished");
  for (const auto& [id, edge] : last.pieces)
    if (!now.pieces.contains(id)) return Fault(t, "the kept piece " + id + " vanished");
  for (const auto& [id, edge] : now.pieces)
    if (!now.pictures.contains("woodturning_" + id + ".png"))
      return Fault(t, "the kept piece " + id + " has no picture");
  for (const auto& [name, bytes] : now.pictures) {
    const std::string id = name.substr(12, name.size() - 12 - 4);
    const auto old = last.pictures.find(name);
    const bool written = old == last.pictures.end() || old->second != bytes;
    // A keep writes its picture first, then the piece and its price in one
    // transaction: a kill between the two leaves a picture no piece names,
    // and no coins taken. Only a killed run may leave one.
    if (!now.pieces.contains(id) && written && !killed)
      return Fault(t, "the picture " + name + " belongs to no kept piece");
    if (!now.pieces.contains(id) && written) ++t.interruptedKeeps;
    if (written && ws::PngCodec::Decode(bytes).empty()) return Fault(t, "the picture " + name + " is torn");
  }
  // What may have been paid since: the coin price of every new unlock, and a
  // keep for every piece kept or kept again (the same design turned the same
  // way has the same edge, but never the same paint).
  int bought = 0, keeps = 0;
  for (const auto& id : now.unlocks)
    if (!last.unlocks.contains(id) && prices.contains(id)) bought += prices.at(id);
  for (const auto& [id, edge] : now.pieces) {
    const std::string picture = "woodturning_" + id + ".png";
    const bool repainted = !last.pictures.contains(picture) || last.pictures.at(picture) != now.pictures.at(picture);
    if (!last.pieces.contains(id) || last.pieces.at(id) != edge || repainted) ++keeps;
  }
  const int keepPrice = ws::LevelCompletedUIView::kKeepPrice;
  auto below = [&](int landed, int mayHavePaid, const std::string& what) {
    if (now.money >= landed - mayHavePaid) return false;
    return !Fault(t, "coins fell to " + std::to_string(now.money) + " from " + std::to_string(landed) + " (" + what +
                         "), more than the " + std::to_string(mayHavePaid) + " paid since");
  };
  if (below(last.money, bought + keeps * keepPrice, "stored before the run")) return false;
  // The run's last finished level paid its coins; what was kept in it is in them.
  if (played.levels > 0 &&
      below(played.lastCoinsAfter, bought + std::max(0, keeps - played.keeps) * keepPrice, "its last level paid"))
    return false;
  last = now;
  return true;
}

// A first record with coins to spend and a kept piece with its picture.
void Seed(const fs::path& dir, Stored& last) {
  fs::create_directories(dir);
  auto settings = ws::SqliteStoredSettings::Open((dir / ws::SqliteStoredSettings::kFileName).string());
  settings->SetString(ws::UserData::kStoredKey,
                      R"({"money":1000,"woodturingProductDatas":[{"id":"seed","skinId":"pine","edges":[)"
                      R"({"x":-3.0,"y":0.0},{"x":-3.0,"y":1.0},{"x":3.0,"y":1.0},{"x":3.0,"y":0.0}]}]})");
  settings->Save();
  std::vector<ws::Color32> pixels(64 * 64, ws::Color32{200, 120, 40, 255});
  ws::PngCodec::EncodeToFile((dir / "woodturning_seed.png").string(), 64, 64, pixels);
  Tally ignore;
  Read(dir, last, ignore);
}

pid_t Launch(const std::vector<std::string>& args, const fs::path& out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::freopen(out.c_str(), "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  return pid;
}

bool Exists(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// The file's last change in nanoseconds, 0 when it is missing.
long long Modified(const fs::path& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

// The latest change among the kept pictures (a keep writes its picture first).
long long PicturesModified(const fs::path& dir) {
  long long latest = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("woodturning_")) latest = std::max(latest, Modified(entry.path()));
  }
  return latest;
}

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status); }

// Two copies of a built-in player started together on one folder: one plays,
// the other refuses the folder in use and plays nothing; the record holds
// what the one that played earned. Then a copy killed while it plays leaves
// the folder free for the next.
void TwoCopies(const std::string& game, const fs::path& dir, Tally& t) {
  const fs::path data = dir / "copies";
  Stored seeded;
  Seed(data, seeded);
  const std::vector<std::string> args{game, "--headless", "--data-dir", data.string(), "--autoplay", "woodturning",
                                      "--levels", "1"};
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t a = Launch(args, dir / "copy-a.out");
    const pid_t b = Launch(args, dir / "copy-b.out");
    int statusA = 0, statusB = 0;
    ::waitpid(a, &statusA, 0);
    ::waitpid(b, &statusB, 0);
    const Played playedA = ReadPlayed(dir / "copy-a.out"), playedB = ReadPlayed(dir / "copy-b.out");
    const std::string which = "two copies, round " + std::to_string(round + 1) + ": ";
    if (playedA.levels > 0 && playedB.levels > 0) {
      Fault(t, which + "both played on one folder");
      continue;
    }
    const Played& winner = playedA.levels > 0 ? playedA : playedB;
    const int loserStatus = playedA.levels > 0 ? statusB : statusA;
    if (winner.levels == 0) Fault(t, which + "neither played");
    if (ExitStatus(loserStatus) == 0) Fault(t, which + "the copy refused the folder in use and still exited 0");
    Stored now;
    if (winner.levels > 0 && Read(data, now, t) && now.money != winner.lastCoinsAfter)
      Fault(t, which + "the record holds " + std::to_string(now.money) + " coins, the copy that played ended with " +
                   std::to_string(winner.lastCoinsAfter));
  }
  // The system frees the folder of a killed copy: the next one plays.
  const fs::path database = data / ws::SqliteStoredSettings::kFileName;
  const auto before = Modified(database);
  const pid_t first = Launch(args, dir / "copy-a.out");
  const auto give = Clock::now() + std::chrono::seconds(20);
  while (Modified(database) == before && Clock::now() < give) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  const pid_t next = Launch(args, dir / "copy-b.out");
  int status = 0;
  ::waitpid(next, &status, 0);
  if (ExitStatus(status) != 0 || ReadPlayed(dir / "copy-b.out").levels != 1)
    Fault(t, "after a copy was killed, the next could not play (status " + std::to_string(ExitStatus(status)) + ")");
}

}  // namespace

// A mode bought from its menu button: the woodturning player, on the day the
// board modes are open with coins enough and the laser's turn next, buys it and
// plays it; the coins that left are its price, so the record's check holds.
void BuyMode(const std::string& game, const fs::path& dir, const std::map<std::string, int>& prices, Tally& t) {
  const fs::path data = dir / "buy";
  const fs::path out = dir / "buy.out";
  fs::create_directories(data);
  const ws::DateTime first = ws::DateTime::FromCivil(2030, 1, 1, 10, 0, 0);
  {
    auto settings = ws::SqliteStoredSettings::Open((data / ws::SqliteStoredSettings::kFileName).string());
    settings->SetString(ws::UserData::kStoredKey,
                        nlohmann::json{{"money", 2500},
                                       {"sessionCount", 1},
                                       {"passCount", 2},
                                       {"firstOpenDateData", first.Date().ToInvariantString()}}
                            .dump());
    settings->Save();
  }
  Stored last;
  Read(data, last, t);
  const pid_t pid = Launch({game, "--headless", "--data-dir", data.string(), "--now", "2030-01-03 10:00:00", "--ads",
                            "none", "--autoplay", "woodturning", "--levels", "1"},
                           out);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (ExitStatus(status) != 0) Fault(t, "buying a mode: the run ended with status " + std::to_string(ExitStatus(status)));
  if (!Check(data, last, ReadPlayed(out), false, prices, t)) return;
  if (!last.unlocks.contains("mode:woodlaser")) Fault(t, "buying a mode: the player never bought woodlaser");
}

int main(int argc, char** argv) {
  std::string game;
  int kills = 50;
  unsigned long long seed = 1;
  fs::path dir = fs::temp_directory_path() / ("woodshop-killtest-" + std::to_string(::getpid()));
  if (const char* e = std::getenv("WOODSHOP_KILLTEST_LONG"); e && std::string(e) == "1") kills = kLongKills;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i], v = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--long") {
      kills = kLongKills;
      continue;
    }
    if (a == "--game") game = v;
    else if (a == "--kills") kills = std::stoi(v);
    else if (a == "--seed") seed = std::stoull(v);
    else if (a == "--dir") dir = v;
    ++i;
  }
  if (game.empty()) {
    std::fprintf(stderr, "usage: woodshop_killtest --game PATH [--kills N | --long] [--seed S] [--dir DIR]\n");
    return 2;
  }
  fs::remove_all(dir);
  const auto started = Clock::now();
  Tally copies, t;
  TwoCopies(game, dir, copies);

  const fs::path data = dir / "data";
  const fs::path script = dir / "save.json";
  const fs::path out = dir / "run.out";
  Stored last;
  Seed(data, last);
  std::ofstream(script) << kSaveScript;
  const fs::path shopScript = dir / "shop.json";
  std::ofstream(shopScript) << kShopScript;
  const auto prices = CoinPrices();
  if (prices.empty()) Fault(t, "the catalogue's prices cannot be read");
  BuyMode(game, dir, prices, copies);

  std::mt19937_64 random(seed);
  // The save script shops on the default mode's screen; the built-in players play in the same folder.
  std::vector<const ws::GameMode*> players;
  for (const ws::GameMode& m : ws::GameModes::All())
    if (m.autoplay) players.push_back(&m);
  const fs::path database = data / ws::SqliteStoredSettings::kFileName;
  const fs::path journal = data / (std::string(ws::SqliteStoredSettings::kFileName) + "-journal");
  int run = 0;
  while (t.kills < kills && t.faults == 0) {
    ++run;
    // Two runs in three shop with the script; the others play two levels of a
    // mode's built-in player, so kills land after a level has paid too.
    const bool shops = random() % 3 != 2;
    // A day later every run: each launch finds the daily bonus due, which the
    // built-in players claim, as they open the chest every fifth level.
    const ws::DateTime day = ws::DateTime::FromCivil(2030, 1, 1, 10, 0, 0).AddDays(run);
    char now[32];
    std::snprintf(now, sizeof now, "%04d-%02d-%02d 10:00:00", day.Year(), day.Month(), day.Day());
    std::vector<std::string> args{game, "--headless", "--data-dir", data.string(), "--now", now};
    if (shops && random() % 2 == 0) {
      // The menu's shop, from launch; no app-open advert over the menu to wait out.
      args.insert(args.end(), {"--ads", "none", "--script", shopScript.string()});
    } else if (shops) {
      args.insert(args.end(), {"--play", ws::GameModes::Default().name, "--script", script.string()});
    } else {
      // A seed of its own: the same seed on the same record would play (and keep) the same way again.
      args.insert(args.end(), {"--autoplay", players[random() % players.size()]->name, "--levels", "2", "--seed",
                               std::to_string(random() % 1000000 + 1)});
    }
    // Most kills land at a save: a few microseconds after the database's
    // journal appears (a transaction is open), the file changes (one has just
    // been committed) or a kept picture is written; the others anywhere in the run.
    const bool inSave = random() % 4 != 0;
    const auto delay = std::chrono::microseconds(inSave ? random() % 3000 : random() % 300000);
    const int skipSaves = static_cast<int>(random() % 3);
    const pid_t pid = Launch(args, out);
    const auto start = Clock::now();
    int status = 0;
    bool killed = false;
    int savesSeen = 0;
    bool inJournal = false;
    auto lastChange = Modified(database);
    auto lastPicture = PicturesModified(data);
    auto armed = inSave ? Clock::time_point::max() : start + delay;
    for (;;) {
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
      if (inSave && armed == Clock::time_point::max()) {
        const bool j = Exists(journal);
        const auto changed = Modified(database);
        const auto picture = PicturesModified(data);
        if (((j && !inJournal) || changed != lastChange || picture != lastPicture) && savesSeen++ >= skipSaves)
          armed = Clock::now() + delay;
        inJournal = j;
        lastChange = changed;
        lastPicture = picture;
      }
      if (Clock::now() >= armed) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        killed = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++t.kills;
      if (inSave) ++t.killsInSave;
    } else if (ExitStatus(status) == 0) {
      ++t.finished;
    } else {
      Fault(t, "run " + std::to_string(run) + " ended by itself with status " + std::to_string(ExitStatus(status)));
    }
    Check(data, last, ReadPlayed(out), killed, prices, t);
  }
  t.faults += copies.faults;
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("{\"kills\": %d, \"killsInSave\": %d, \"finishedRuns\": %d, \"faults\": %d, \"launches\": %d, "
              "\"coins\": %d, \"keptPieces\": %zu, \"interruptedKeeps\": %d, \"unlocks\": %zu, \"seconds\": %.0f}\n",
              t.kills, t.killsInSave, t.finished, t.faults, last.sessions, last.money, last.pieces.size(),
              t.interruptedKeeps, last.unlocks.size(), seconds);
  if (t.faults == 0) fs::remove_all(dir);
  return t.faults == 0 ? 0 : 1;
}
