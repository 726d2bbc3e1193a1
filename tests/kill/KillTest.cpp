// Kills the game with SIGKILL at seeded random moments, most of them while it
// saves, and restarts it on the same data folder each time. After every kill
// the stored record must load and parse, hold at least what the last
// completed save held (coins never rise, unlocks and launches never vanish,
// nothing was put aside as damaged), and every kept picture must be the old
// file or a whole new one. Runs the built-in player of every mode of the mode
// table and a script that buys a chisel with coins, pauses and quits.
//   woodshop_killtest --game PATH [--kills N] [--seed S] [--dir DIR]
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/GameModes.h"
#include "engine/PngCodec.h"
#include "platform/DataFolder.h"
#include "platform/SqliteStoredSettings.h"
#include "progress/UserData.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Buys "rnd_small" (300 coins) once, and saves on pause and on quit.
constexpr const char* kSaveScript = R"({"steps": [
  {"frames": 8}, {"press": "rnd_small"}, {"frames": 4},
  {"pause": true}, {"frames": 2}, {"pause": false},
  {"drag": {"from": [0.3, 0.25], "to": [0.5, 0.5], "seconds": 0.3}},
  {"pause": true}, {"pause": false}, {"frames": 4}, {"quit": true}]})";

struct Kept {
  int money = 0;
  int sessions = 0;
  std::set<std::string> chisels;
  std::map<std::string, std::vector<unsigned char>> pictures;
};

struct Tally {
  int kills = 0, killsInSave = 0, finished = 0, faults = 0;
};

bool Fault(Tally& t, const std::string& what) {
  ++t.faults;
  std::fprintf(stderr, "killtest: FAULT: %s\n", what.c_str());
  return false;
}

// Reads the data folder as the next launch will; false (with a fault) when
// it holds less than `last`.
bool Check(const fs::path& dir, Kept& last, Tally& t) {
  auto settings = ws::SqliteStoredSettings::Open((dir / ws::SqliteStoredSettings::kFileName).string());
  if (!settings) return Fault(t, "the settings database does not open");
  for (const auto& [key, value] : settings->values())
    if (key.starts_with("user_data_damaged_")) return Fault(t, "the record was put aside as damaged: " + key);
  std::string error;
  const auto record = ws::UserData::FromJson(settings->GetString(ws::UserData::kStoredKey), error);
  if (!record) return Fault(t, "the stored record does not parse: " + error);
  Kept now;
  now.money = record->money;
  now.sessions = record->sessionCount;
  now.chisels.insert(record->unlockedChiselIds.begin(), record->unlockedChiselIds.end());
  if (now.money > last.money) return Fault(t, "coins rose from " + std::to_string(last.money) + " to " + std::to_string(now.money));
  if (now.sessions < last.sessions) return Fault(t, "launches fell from " + std::to_string(last.sessions));
  for (const auto& id : last.chisels)
    if (!now.chisels.contains(id)) return Fault(t, "the unlock " + id + " vanished");
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("woodturning_") || !name.ends_with(".png")) continue;
    const auto bytes = ws::DataFolder::ReadFile(entry.path().string(), 64u << 20).value_or(std::vector<unsigned char>());
    const auto old = last.pictures.find(name);
    if ((old == last.pictures.end() || old->second != bytes) && ws::PngCodec::Decode(bytes).empty())
      return Fault(t, "the picture " + name + " is torn");
    now.pictures[name] = bytes;
  }
  for (const auto& [name, bytes] : last.pictures)
    if (!now.pictures.contains(name)) return Fault(t, "the picture " + name + " vanished");
  last = now;
  return true;
}

// A first record with coins to spend and a kept picture.
void Seed(const fs::path& dir, Kept& last) {
  fs::create_directories(dir);
  auto settings = ws::SqliteStoredSettings::Open((dir / ws::SqliteStoredSettings::kFileName).string());
  settings->SetString(ws::UserData::kStoredKey, R"({"money":1000})");
  settings->Save();
  std::vector<ws::Color32> pixels(64 * 64, ws::Color32{200, 120, 40, 255});
  ws::PngCodec::EncodeToFile((dir / "woodturning_seed.png").string(), 64, 64, pixels);
  last.money = 1000;
}

pid_t Launch(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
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

}  // namespace

int main(int argc, char** argv) {
  std::string game;
  int kills = 50;
  unsigned long long seed = 1;
  fs::path dir = fs::temp_directory_path() / ("woodshop-killtest-" + std::to_string(::getpid()));
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--game") game = v;
    else if (a == "--kills") kills = std::stoi(v);
    else if (a == "--seed") seed = std::stoull(v);
    else if (a == "--dir") dir = v;
  }
  if (game.empty()) {
    std::fprintf(stderr, "usage: woodshop_killtest --game PATH [--kills N] [--seed S] [--dir DIR]\n");
    return 2;
  }
  fs::remove_all(dir);
  const fs::path data = dir / "data";
  const fs::path script = dir / "save.json";
  Kept last;
  Seed(data, last);
  std::ofstream(script) << kSaveScript;

  std::mt19937_64 random(seed);
  // The save script shops on the default mode's screen; the others join with their built-in players.
  std::vector<const ws::GameMode*> players;
  for (const ws::GameMode& m : ws::GameModes::All())
    if (m.autoplay) players.push_back(&m);
  const fs::path database = data / ws::SqliteStoredSettings::kFileName;
  const fs::path journal = data / (std::string(ws::SqliteStoredSettings::kFileName) + "-journal");
  Tally t;
  int run = 0;
  while (t.kills < kills && t.faults == 0) {
    ++run;
    // Two runs in three make saves; the others play a mode's built-in player.
    const bool saves = random() % 3 != 2;
    std::vector<std::string> args{game, "--headless", "--data-dir", data.string()};
    if (saves) {
      args.insert(args.end(), {"--play", ws::GameModes::Default().name, "--script", script.string()});
    } else {
      args.insert(args.end(), {"--autoplay", players[random() % players.size()]->name, "--levels", "1"});
    }
    // Most kills land at a save: a few microseconds after the database's
    // journal appears (a transaction is open) or the file changes (one has
    // just been committed); the others anywhere in the run.
    const bool inSave = saves && random() % 4 != 0;
    const auto delay = std::chrono::microseconds(inSave ? random() % 3000 : random() % 300000);
    const int skipSaves = static_cast<int>(random() % 3);
    const pid_t pid = Launch(args);
    const auto start = Clock::now();
    int status = 0;
    bool exited = false, killed = false;
    int savesSeen = 0;
    bool inJournal = false;
    auto lastChange = Modified(database);
    auto armed = inSave ? Clock::time_point::max() : start + delay;
    while (!exited) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      if (inSave && armed == Clock::time_point::max()) {
        const bool j = Exists(journal);
        const auto changed = Modified(database);
        if (((j && !inJournal) || changed != lastChange) && savesSeen++ >= skipSaves) armed = Clock::now() + delay;
        inJournal = j;
        lastChange = changed;
      }
      if (Clock::now() >= armed) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        killed = true;
        exited = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++t.kills;
      if (inSave) ++t.killsInSave;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      ++t.finished;
    } else {
      Fault(t, "run " + std::to_string(run) + " ended by itself with status " +
                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)));
    }
    Check(data, last, t);
  }
  std::printf("{\"kills\": %d, \"killsInSave\": %d, \"finishedRuns\": %d, \"faults\": %d, \"launches\": %d, "
              "\"coins\": %d}\n",
              t.kills, t.killsInSave, t.finished, t.faults, last.sessions, last.money);
  if (t.faults == 0) fs::remove_all(dir);
  return t.faults == 0 ? 0 : 1;
}
