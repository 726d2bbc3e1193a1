// The data folder belongs to one copy of the game at a time, and the
// temporary folders of the built-in players and replays go when their run
// does, or, after a kill, when the next run starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "app/RunRecording.h"
#include "engine/PngCodec.h"
#include "platform/DataFolderLock.h"
#include "ShellRun.h"

namespace ws {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string FileText(const fs::path& p) {
  std::stringstream ss;
  ss << std::ifstream(p, std::ios::binary).rdbuf();
  return ss.str();
}

// Every file of a folder tree: its bytes and when it last changed.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Contents(const fs::path& folder) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    out[fs::relative(e.path(), folder).string()] = {e.is_regular_file() ? FileText(e.path()) : "<folder>",
                                                    fs::last_write_time(e.path())};
  return out;
}

// A pid that no process has now: a child that has already ended.
pid_t DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class DataFolderCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(data);
    fs::create_directories(temp);
    std::ofstream(script) << R"({"screen": [540, 1170], "steps": [{"frames": 5}, {"quit": true}]})";
    // Waits far longer than any test: the copy runs until it is killed.
    std::ofstream(endless) << R"({"screen": [540, 1170], "steps": [{"wait": 1000000}]})";
  }
  void TearDown() override {
    for (pid_t pid : running) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    fs::remove_all(dir);
  }

  test::ShellResult Woodshop(const std::string& args, const std::string& env = "") {
    return test::RunShell("TMPDIR=" + temp.string() + " " + env + " timeout 120 " + WOODSHOP_BINARY + " " + args, dir);
  }
  // Starts the game in the background (standard error to `err`); its pid.
  pid_t Start(const std::string& args, const fs::path& err) {
    const std::string command =
        "TMPDIR=" + temp.string() + " exec " + WOODSHOP_BINARY + " " + args + " >/dev/null 2>" + err.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    running.push_back(pid);
    return pid;
  }
  // Waits until `err` says `what`, or the process ends; true when it said it.
  static bool WaitFor(pid_t pid, const fs::path& err, const std::string& what) {
    for (const auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until;) {
      if (FileText(err).find(what) != std::string::npos) return true;
      if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status)) << "ended by itself: " << status;
    std::erase(running, pid);
  }
  int Sessions() {
    const auto r = Woodshop("--headless --data-dir " + data.string() + " --frames 2 --dump-state");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto d = nlohmann::json::parse(r.out, nullptr, false);
    return d.is_discarded() ? -1 : d["userData"]["sessionCount"].get<int>();
  }
  // The temporary folder's entries named woodshop-*.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(temp))
      if (e.path().filename().string().starts_with("woodshop-")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir = fs::temp_directory_path() / ("ws-datafolder-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path data = dir / "data";
  fs::path temp = dir / "tmp";  // the runs' temporary folder
  fs::path script = dir / "script.json";
  fs::path endless = dir / "endless.json";
  std::vector<pid_t> running;
};

// While another copy holds the folder, every kind of run that would open it
// says so in one line, exits with its own status and changes nothing there:
// no save, no analytics line, no picture, no new file.
TEST_F(DataFolderCliTest, ASecondCopyTouchesNothingAndSaysSo) {
  ASSERT_EQ(Sessions(), 1);
  std::ofstream(data / "woodturning_vase.png") << "a kept picture";
  const auto recorded = Woodshop("--headless --data-dir " + (dir / "elsewhere").string() + " --script " +
                                 script.string() + " --record " + (dir / "run.wsrec").string());
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  // The other copy: this process, holding the lock as the game does.
  const DataFolderLock other = DataFolderLock::Take(data.string());
  ASSERT_TRUE(other.held());
  const auto before = Contents(data);
  const std::string line = GameHost::FolderInUseLine(data.string());
  const fs::path picture = dir / "window.png";
  struct Case {
    const char* what;
    std::string args;
    std::string env;
  } cases[] = {
      {"headless frames", "--headless --data-dir " + data.string() + " --frames 5 --dump-state", ""},
      {"a headless script", "--headless --data-dir " + data.string() + " --script " + script.string(), ""},
      {"a recorded script", "--headless --data-dir " + data.string() + " --script " + script.string() + " --record " +
                                (dir / "second.wsrec").string(), ""},
      {"a window", "--data-dir " + data.string() + " --screenshot " + picture.string() + " --after-frames 5",
       "SDL_VIDEODRIVER=offscreen"},
      {"a script in a window", "--data-dir " + data.string() + " --script " + script.string(),
       "SDL_VIDEODRIVER=offscreen"},
      {"a replay into the folder", "--headless --replay " + (dir / "run.wsrec").string() + " --data-dir " + data.string(),
       ""},
      {"a built-in player", "--headless --autoplay woodturning --levels 1 --data-dir " + data.string(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = Woodshop(c.args, c.env);
    if (!c.env.empty() && (r.status == 3 || r.status == 4)) {
      std::printf("[ SKIPPED  ] %s: no window here\n", c.what);
      continue;
    }
    EXPECT_EQ(r.status, GameHost::kFolderInUseStatus) << r.err;
    EXPECT_EQ(Count(r.err, line), 1u) << r.err;
    EXPECT_EQ(r.out, "") << "no dump, no hashes";
    EXPECT_TRUE(Contents(data) == before) << "the folder is exactly as it was";
    EXPECT_EQ(Leftovers(), std::vector<std::string>()) << "not even a failed run's recording";
    EXPECT_FALSE(fs::exists(dir / "second.wsrec"));
  }
  // The window shows it too: the message on the game's background, and no game behind it.
  if (fs::exists(picture)) {
    const PngImage shot = PngCodec::DecodeFile(picture.string());
    ASSERT_FALSE(shot.empty());
    int ink = 0, white = 0;
    for (const Color32 p : shot.pixels) {
      ink += p.r < 90 && p.g < 80 && p.b < 80;
      white += p.r == 255 && p.g == 255 && p.b == 255;
    }
    EXPECT_GT(ink, 1000) << "the message is drawn";
    EXPECT_EQ(white, 0) << "the loading screen's bar is not";
  }
}

// Real copies of the game, again and again: while one runs, the next is
// refused; once it is killed, the system has dropped its lock and the next
// starts and saves. Two started together: exactly one plays.
TEST_F(DataFolderCliTest, AKilledCopyLeavesNoStaleLock) {
  const std::string holdFolder = "--headless --data-dir " + data.string() + " --script " + endless.string();
  int lastSessions = 0;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path err = dir / ("first" + std::to_string(round) + ".txt");
    const pid_t first = Start(holdFolder, err);
    ASSERT_TRUE(WaitFor(first, err, "Woodshop started")) << FileText(err);
    const auto refused = Woodshop("--headless --data-dir " + data.string() + " --frames 5");
    EXPECT_EQ(refused.status, GameHost::kFolderInUseStatus) << refused.err;
    Kill(first);
    const int sessions = Sessions();
    EXPECT_GT(sessions, lastSessions) << "each round's second start plays and saves";
    lastSessions = sessions;
  }
  const fs::path errA = dir / "a.txt", errB = dir / "b.txt";
  const pid_t a = Start(holdFolder, errA);
  const pid_t b = Start(holdFolder, errB);
  int refusedStatus = 0;
  pid_t refused = 0;
  for (const auto until = Clock::now() + std::chrono::seconds(60); !refused && Clock::now() < until;) {
    for (pid_t pid : {a, b})
      if (::waitpid(pid, &refusedStatus, WNOHANG) == pid) refused = pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(refused, 0) << "neither copy gave way";
  std::erase(running, refused);
  EXPECT_TRUE(WIFEXITED(refusedStatus) && WEXITSTATUS(refusedStatus) == GameHost::kFolderInUseStatus);
  const pid_t player = refused == a ? b : a;
  EXPECT_TRUE(WaitFor(player, player == a ? errA : errB, "Woodshop started"));
  EXPECT_EQ(::waitpid(player, nullptr, WNOHANG), 0) << "the other one plays on";
  Kill(player);
}

// A built-in player's or a replay's temporary folder goes on every way out;
// one a kill left behind goes when the next such run starts. What belongs to
// a process still running, or is not a folder, stays.
TEST_F(DataFolderCliTest, ScratchFoldersGoOnEveryPathOutAndAKilledRunsAtTheNextStart) {
  const pid_t dead = DeadPid(), dead2 = DeadPid(), dead3 = DeadPid();
  fs::create_directories(temp / ("woodshop-autoplay-" + std::to_string(dead)) / "inside");
  std::ofstream(temp / ("woodshop-autoplay-" + std::to_string(dead)) / "inside" / "settings.db") << "x";
  fs::create_directories(temp / ("woodshop-replay-" + std::to_string(dead2)));
  const std::string alive = "woodshop-replay-" + std::to_string(::getpid());
  fs::create_directories(temp / alive);
  // Its pid is gone, but a process holds its lock (one the pid cannot name, as in another container).
  const std::string lockedName = "woodshop-autoplay-" + std::to_string(dead3);
  fs::create_directories(temp / lockedName);
  const DataFolderLock locked = DataFolderLock::Take((temp / lockedName).string());
  ASSERT_TRUE(locked.held());
  // A link of a leftover's name: only a real folder is removed, never what a link points to.
  fs::create_directories(dir / "victim");
  std::ofstream(dir / "victim" / "precious") << "keep";
  const std::string link = "woodshop-autoplay-" + std::to_string(DeadPid());
  fs::create_directory_symlink(dir / "victim", temp / link);
  const std::string failedRecording = "woodshop-failed-" + std::to_string(dead) + ".wsrec";
  std::ofstream(temp / failedRecording) << "for the bug report";
  const std::vector<std::string> kept = [&] {
    std::vector<std::string> k{alive, lockedName, link, failedRecording};
    std::sort(k.begin(), k.end());
    return k;
  }();

  // A replay refused after its folder was made (the header lacks its seed).
  const fs::path bad = dir / "bad.wsrec";
  std::ofstream(bad) << nlohmann::json{{"woodshopRecording", RunRecording::kVersion},
                                       {"kind", "game"},
                                       {"data", {{"settings", nlohmann::json::object()}, {"files", nlohmann::json::object()}}}}
                                .dump()
                     << "\n{\"end\": {\"frames\": 0}}\n";
  const auto refused = Woodshop("--headless --replay " + bad.string());
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_NE(refused.err.find("lacks its seed"), std::string::npos) << refused.err;
  EXPECT_EQ(Leftovers(), kept) << "the dead runs' folders went, the refused replay's too";
  EXPECT_EQ(FileText(dir / "victim" / "precious"), "keep");

  // A built-in player killed in the middle of its levels leaves its folder ...
  const fs::path err = dir / "autoplay.txt";
  const pid_t player = Start("--headless --autoplay woodturning --levels 50", err);
  const std::string own = "woodshop-autoplay-" + std::to_string(player);
  for (const auto until = Clock::now() + std::chrono::seconds(60);
       !fs::exists(temp / own / "settings.db") && !fs::exists(temp / own / "analytics.jsonl") && Clock::now() < until;)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::is_directory(temp / own)) << FileText(err);
  Kill(player);
  ASSERT_TRUE(fs::is_directory(temp / own));
  // ... which the next start removes; a run that ends by itself leaves nothing.
  const auto next = Woodshop("--headless --autoplay woodturning --levels 1");
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(Count(next.err, "removed " + (temp / own).string()), 1u) << next.err;
  EXPECT_EQ(Leftovers(), kept);
}

}  // namespace
}  // namespace ws
