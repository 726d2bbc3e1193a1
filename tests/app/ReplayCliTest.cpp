// Recordings and their replays, end to end: the same touches, seed, clock and
// data folder give the same record, profile and paint, frame by frame.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "content/GameModes.h"

namespace ws {
namespace {

struct Outcome : test::ShellResult {
  // The {"hashes": ...} line, null when there is none.
  nlohmann::json Hashes() const { return Line("hashes"); }
  nlohmann::json Line(const std::string& key) const {
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
      auto j = nlohmann::json::parse(l, nullptr, false);
      if (j.is_object() && j.contains(key)) return j[key];
    }
    return nullptr;
  }
};

// A lathe run: drags, a reset, more cuts, done.
constexpr const char* kLatheScript = R"({"steps": [
  {"frames": 20},
  {"drag": {"from": [0.3, 0.25], "to": [0.4, 0.5], "seconds": 0.5}},
  {"down": [0.4, 0.5]}, {"move": {"to": [0.6, 0.5], "seconds": 0.8}}, {"up": true},
  {"press": "buttonReset"},
  {"frames": 10},
  {"drag": {"from": [0.35, 0.3], "to": [0.55, 0.5], "seconds": 0.8}},
  {"press": "buttonDone"},
  {"frames": 20}]})";

class ReplayCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("woodshop-replay-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "lathe.json") << kLatheScript;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  Outcome Woodshop(const std::string& args, const std::string& binary = WOODSHOP_BINARY) {
    return {test::RunShell(binary + " " + args, dir)};
  }
  // Records the lathe script on a data folder holding a saved game, with `binary`.
  Outcome RecordLathe(const std::string& recording, const std::string& binary = WOODSHOP_BINARY) {
    const auto data = dir / "data";
    // A first launch leaves a record, so the recording starts from a saved game.
    EXPECT_EQ(Woodshop("--headless --frames 3 --data-dir " + data.string(), binary).status, 0);
    return Woodshop("--headless --play turning --seed 11 --now \"2026-05-01 10:00:00\" --data-dir " +
                        data.string() + " --script " + (dir / "lathe.json").string() + " --record " + recording,
                    binary);
  }
  std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    return lines;
  }
  void WriteLines(const std::string& path, const std::vector<nlohmann::json>& lines) {
    std::ofstream out(path);
    for (const auto& l : lines) out << l.dump() << '\n';
  }
  std::filesystem::path dir;
};

TEST_F(ReplayCliTest, LatheRunReplaysToTheSameHashes) {
  const std::string rec = (dir / "lathe.wsrec").string();
  const Outcome recorded = RecordLathe(rec);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  ASSERT_TRUE(recorded.Hashes().is_object()) << recorded.out;
  EXPECT_GT(recorded.Hashes()["frames"].get<int>(), 150);

  // The replay starts in a folder of its own: the recording carries the saved game.
  const Outcome replayed = Woodshop("--headless --replay " + rec);
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  EXPECT_EQ(replayed.Hashes(), recorded.Hashes());
  EXPECT_TRUE(replayed.Line("replayDiffers").is_null());
  EXPECT_NE(recorded.Hashes()["record"], nlohmann::json("null")) << "the run had a player record";
}

// --dump-state prints the replayed run's end state, the same the recorded run ended in.
TEST_F(ReplayCliTest, TheReplayDumpsItsEndStateWhenAsked) {
  const std::string rec = (dir / "lathe.wsrec").string();
  ASSERT_EQ(RecordLathe(rec).status, 0);
  const Outcome replayed = Woodshop("--headless --dump-state --replay " + rec);
  ASSERT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  const nlohmann::json level = replayed.Line("level");
  ASSERT_TRUE(level.is_object()) << replayed.out;
  EXPECT_GT(level["edge"].size(), 8u) << "the replayed cuts are in the dump";
  EXPECT_EQ(replayed.Line("time")["frameCount"], replayed.Hashes()["frames"]);
}

TEST_F(ReplayCliTest, TamperedRecordingNamesTheFirstFrameThatDiffers) {
  const std::string rec = (dir / "lathe.wsrec").string();
  ASSERT_EQ(RecordLathe(rec).status, 0);
  auto lines = ReadLines(rec);
  // Moves one finger movement sideways: the chisel goes elsewhere in that frame.
  int touchedFrame = -1, frame = -1;
  for (auto& l : lines) {
    if (l.contains("frame")) frame = l["frame"].get<int>();
    if (touchedFrame < 0 && frame >= 60 && l.contains("touch") && l["touch"][0] == 1) {
      l["touch"][2] = l["touch"][2].get<double>() + 40.0;
      touchedFrame = frame + 1;
    }
  }
  ASSERT_GT(touchedFrame, 0);
  const std::string tampered = (dir / "tampered.wsrec").string();
  WriteLines(tampered, lines);
  const Outcome r = Woodshop("--headless --replay " + tampered);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const auto differs = r.Line("replayDiffers");
  ASSERT_TRUE(differs.is_object()) << r.out;
  // The chisel answers the finger within a frame or two, never before it.
  EXPECT_GE(differs["frame"].get<int>(), touchedFrame);
  EXPECT_LE(differs["frame"].get<int>(), touchedFrame + 2);
  EXPECT_NE(r.err.find("first differs at frame " + differs["frame"].dump()), std::string::npos) << r.err;

  // A changed state line is caught at its own frame, naming the part.
  auto lines2 = ReadLines(rec);
  for (auto& l : lines2)
    if (l.contains("frame") && l["frame"] == 100) {
      std::string s = l["state"];
      s[0] = s[0] == '0' ? '1' : '0';  // the record's hash
      l["state"] = s;
    }
  WriteLines(tampered, lines2);
  const auto exact = Woodshop("--headless --replay " + tampered).Line("replayDiffers");
  EXPECT_EQ(exact["frame"], 100);
  EXPECT_EQ(exact["part"], "record");

}

TEST_F(ReplayCliTest, BuiltInPlayerRunReplaysFromItsRecordedTouches) {
  const std::string rec = (dir / "auto.wsrec").string();
  const Outcome recorded = Woodshop("--headless --autoplay turning --levels 1 --record " + rec);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const Outcome replayed = Woodshop("--headless --replay " + rec);
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  EXPECT_EQ(replayed.Hashes(), recorded.Hashes());

  // The player's own touches do not count in a replay: the recorded ones do.
  auto lines = ReadLines(rec);
  for (auto& l : lines)
    if (l.contains("touch") && l["touch"][0] == 1) l["touch"][3] = l["touch"][3].get<double>() - 60.0;
  WriteLines(rec, lines);
  EXPECT_EQ(Woodshop("--headless --replay " + rec).status, 1);
}

// Every built-in player of the mode table is recorded and replayed alike, its
// touches fed through Input as the recorder sees them.
TEST_F(ReplayCliTest, EveryBuiltInPlayerOfTheTableReplays) {
  for (const GameMode& mode : GameModes::All()) {
    if (!mode.autoplay) continue;
    SCOPED_TRACE(mode.name);
    const std::string rec = (dir / (std::string(mode.name) + ".wsrec")).string();
    const Outcome recorded = Woodshop(std::string("--headless --autoplay ") + mode.name + " --levels 1 --record " + rec);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const Outcome replayed = Woodshop("--headless --replay " + rec);
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
    EXPECT_EQ(replayed.Hashes(), recorded.Hashes());
  }
}

// The player of whole levels in a folder with a saved game: the recording
// carries the folder, and its replay plays from it again.
TEST_F(ReplayCliTest, BuiltInPlayerInAFolderReplaysFromTheFoldersCopy) {
  const auto data = (dir / "data").string();
  ASSERT_EQ(Woodshop("--headless --autoplay woodturning --levels 1 --seed 5 --data-dir " + data).status, 0);
  const std::string rec = (dir / "auto.wsrec").string();
  const Outcome recorded =
      Woodshop("--headless --autoplay woodturning --levels 1 --seed 6 --data-dir " + data + " --record " + rec);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_FALSE(ReadLines(rec).front()["data"]["settings"].empty());
  const Outcome replayed = Woodshop("--headless --replay " + rec);
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  EXPECT_EQ(replayed.Hashes(), recorded.Hashes());
}

// On the third day the woodturning player enters both board modes from the
// menu; those levels replay as exactly.
TEST_F(ReplayCliTest, BuiltInPlayerInTheBoardModesReplays) {
  const auto data = (dir / "data").string();
  ASSERT_EQ(Woodshop("--headless --autoplay woodturning --levels 1 --now \"2030-01-01 10:00:00\" --data-dir " + data)
                .status,
            0);
  const std::string rec = (dir / "boards.wsrec").string();
  const Outcome recorded = Woodshop("--headless --autoplay woodturning --levels 2 --now \"2030-01-03 10:00:00\" "
                                    "--data-dir " + data + " --record " + rec);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_NE(recorded.out.find("\"mode\":\"woodcarve\""), std::string::npos) << recorded.out;
  EXPECT_NE(recorded.out.find("\"mode\":\"woodlaser\""), std::string::npos) << recorded.out;
  const Outcome replayed = Woodshop("--headless --replay " + rec);
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  EXPECT_EQ(replayed.Hashes(), recorded.Hashes());
}

TEST_F(ReplayCliTest, FailedScriptLeavesItsRecordingForTheBugReport) {
  std::ofstream(dir / "fails.json") << R"({"steps": [{"frames": 5}, {"press": "noSuchButton"}]})";
  const Outcome r = Woodshop("--headless --play turning --data-dir " + (dir / "data").string() + " --script " +
                         (dir / "fails.json").string());
  EXPECT_EQ(r.status, 1);
  const std::string marker = "for the bug report: ";
  const auto at = r.err.find(marker);
  ASSERT_NE(at, std::string::npos) << r.err;
  const std::string path = r.err.substr(at + marker.size(), r.err.find('\n', at) - at - marker.size());
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const Outcome replayed = Woodshop("--headless --replay " + path);
  std::filesystem::remove(path);
  EXPECT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.Hashes()["frames"], 5);
}

// Every refusal is at once, with status 2 and a line naming what is wrong.
TEST_F(ReplayCliTest, RefusesRecordingsItCannotUse) {
  const std::string rec = (dir / "lathe.wsrec").string();
  ASSERT_EQ(RecordLathe(rec).status, 0);
  const auto lines = ReadLines(rec);
  auto cut = lines;  // frames lost in the middle, the end line kept
  cut.erase(cut.begin() + 50, cut.begin() + 60);
  WriteLines((dir / "cut.wsrec").string(), cut);
  auto tail = lines;  // the last frames lost, the end line kept
  tail.erase(tail.end() - 40, tail.end() - 1);
  WriteLines((dir / "tail.wsrec").string(), tail);
  auto unended = lines;
  unended.pop_back();
  WriteLines((dir / "unended.wsrec").string(), unended);
  std::ifstream whole(rec);
  std::string text((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  std::ofstream(dir / "torn.wsrec") << text.substr(0, text.size() / 2) << "\n" << lines.back().dump() << "\n";
  std::ofstream(dir / "empty.wsrec");
  std::ofstream(dir / "old.wsrec") << "{\"woodshopRecording\": 1}\n{\"end\":{\"frames\":0}}\n";
  std::ofstream(dir / "text.wsrec") << "hello\n";
  std::filesystem::create_directories(dir / "folder.wsrec");
  // A file name that would leave the data folder is refused before anything is written.
  std::ofstream(dir / "escape.wsrec")
      << R"({"woodshopRecording":2,"kind":"game","seed":1,"now":"05/01/2026 10:00:00","screen":[540,1170],)"
      << R"("play":"","levels":1,"ads":"normal","data":{"settings":{},"files":{"../woodturning_x.png":"00"}}})"
      << "\n{\"end\":{\"frames\":0}}\n";
  const struct {
    std::string file, says;
  } cases[] = {
      {"/dev/zero", "is not a regular file"},  // endless: refused at once, never read
      {(dir / "folder.wsrec").string(), "is a folder"},
      {(dir / "missing.wsrec").string(), "cannot be read"},
      {(dir / "empty.wsrec").string(), "is empty"},
      {(dir / "text.wsrec").string(), "not a JSON object"},
      {(dir / "old.wsrec").string(), "version 1; this build replays version 2"},
      {(dir / "cut.wsrec").string(), "frames are missing"},
      {(dir / "tail.wsrec").string(), "frames are missing"},
      {(dir / "torn.wsrec").string(), "cut short"},
      {(dir / "unended.wsrec").string(), "no end line"},
      {(dir / "escape.wsrec").string(), "refused"},
  };
  for (const auto& c : cases) {
    const Outcome r = Woodshop("--headless --replay " + c.file);
    EXPECT_EQ(r.status, 2) << c.file << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.file << ": " << r.err;
    EXPECT_NE(r.err.find(c.file), std::string::npos) << "the line names the file: " << r.err;
  }
}

// The recording may be handed on with a bug report: it holds only the data
// folder's own files, never what a link there points at, and only its owner
// can read it.
TEST_F(ReplayCliTest, RecordingCopiesOnlyTheFoldersOwnFilesForItsOwnerAlone) {
  const auto data = dir / "data";
  ASSERT_EQ(Woodshop("--headless --frames 3 --data-dir " + data.string()).status, 0);
  const std::string secret = "not the game's to copy";
  std::ofstream(dir / "outside.txt") << secret;
  std::filesystem::create_symlink(dir / "outside.txt", data / "woodturning_linked.png");
  std::filesystem::create_symlink(dir / "outside.txt", data / "ads_settings.json");
  ASSERT_EQ(::mkfifo((data / "woodturning_pipe.png").c_str(), 0600), 0);
  const std::string rec = (dir / "run.wsrec").string();
  ::umask(0);  // the recording's mode is its own, not the umask's
  const Outcome r = Woodshop("--headless --play turning --data-dir " + data.string() + " --script " +
                             (dir / "lathe.json").string() + " --record " + rec);
  ::umask(022);
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(rec);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string secretHex;
  for (const unsigned char c : secret) secretHex += fmt::format("{:02x}", c);
  EXPECT_EQ(text.find(secretHex), std::string::npos) << "a linked file's bytes went into the recording";
  const auto files = ReadLines(rec).front()["data"]["files"];
  EXPECT_TRUE(files.empty()) << files.dump();
  EXPECT_NE(r.err.find("woodturning_linked.png is not a regular file"), std::string::npos) << r.err;
  struct stat st;
  ASSERT_EQ(::stat(rec.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The replay starts from the copied folder: it plays the same.
  EXPECT_EQ(Woodshop("--headless --replay " + rec).status, 0);

  // A failed run's recording, left in the temporary folder, too.
  std::ofstream(dir / "fails.json") << R"({"steps": [{"frames": 5}, {"press": "noSuchButton"}]})";
  ::umask(0);
  const Outcome failed = Woodshop("--headless --play turning --data-dir " + data.string() + " --script " +
                                  (dir / "fails.json").string());
  ::umask(022);
  const std::string marker = "for the bug report: ";
  const auto at = failed.err.find(marker);
  ASSERT_NE(at, std::string::npos) << failed.err;
  const std::string path = failed.err.substr(at + marker.size(), failed.err.find('\n', at) - at - marker.size());
  ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::filesystem::remove(path);
}

// The files an option names are read as far as the run itself reads them:
// an endless one is refused by name and the run goes on without it.
TEST_F(ReplayCliTest, EndlessOptionFilesAreRefusedByName) {
  for (const std::string option : {"--remote-config", "--target"}) {
    const std::string rec = (dir / "run.wsrec").string();
    const Outcome r = Woodshop("--headless --play turning --data-dir " + (dir / "data").string() + " " + option +
                               " /dev/zero --script " + (dir / "lathe.json").string() + " --record " + rec);
    EXPECT_NE(r.err.find(option + " /dev/zero is"), std::string::npos) << r.err;
    const auto header = ReadLines(rec).front();
    EXPECT_TRUE(header[option == "--target" ? "target" : "remoteConfig"].is_null());
  }
}

// The release build's recording replays in this build of the same commit
// (dev, asan): optimisation levels and sanitizers change no result.
TEST_F(ReplayCliTest, ReleaseRecordingReplaysInThisBuild) {
  const std::string release = WOODSHOP_RELEASE_BINARY;
  if (!std::filesystem::exists(release))
    GTEST_SKIP() << "no release build at " << release << " (tools/replay-across-builds.sh makes one)";
  const std::string rec = (dir / "release.wsrec").string();
  const Outcome recorded = RecordLathe(rec, release);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const Outcome replayed = Woodshop("--headless --replay " + rec);
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  EXPECT_EQ(replayed.Hashes(), recorded.Hashes());
}

}  // namespace
}  // namespace ws
