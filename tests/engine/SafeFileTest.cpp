// Writing files without ever writing through a link or into a name that was
// already there, and appending only to a regular file.
#include "engine/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ws {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so the tests compare with exact, non-empty text.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The span only views the text, which must stay alive for as long as the span is used.
std::span<const std::byte> Bytes(std::string_view s) { return std::as_bytes(std::span<const char>(s.data(), s.size())); }

// A data folder and, outside it, a file someone wants the game to overwrite.
class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears anything an earlier run left under the same name, so the listing in Names() starts
    // from an empty folder.
    fs::remove_all(root);
    fs::create_directories(data);
    std::ofstream(outside) << "outside";
  }
  void TearDown() override { fs::remove_all(root); }
  // Every name in the data folder.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Temporary file names contain the process id, so the tests need it to plant links at exactly
  // those names.
  std::string Pid() const { return std::to_string(::getpid()); }

  // Must come before data and outside, which are built from it. The process id and the test's name
  // give each test a folder of its own.
  fs::path root = fs::temp_directory_path() / ("ws-safefile-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path data = root / "data";
  fs::path outside = root / "outside.txt";
};

TEST_F(SafeFileTest, AWholeWriteReplacesTheFileAndLeavesNothingBeside) {
  const fs::path file = data / "picture.png";
  std::string error;
  ASSERT_TRUE(SafeFile::Write(file, Bytes("first"), error)) << error;
  ASSERT_TRUE(SafeFile::Write(file, Bytes("second, longer"), error)) << error;
  EXPECT_EQ(Read(file), "second, longer");
  // Listing the whole folder catches a leftover temporary file whatever its name.
  EXPECT_EQ(Names(), std::vector<std::string>{"picture.png"});
}

TEST_F(SafeFileTest, LinksPlantedAtTheTemporaryNamesOrThePathAreNeverWrittenThrough) {
  const fs::path file = data / "picture.png";
  // The last two follow the pattern of Write's own temporary names: no number at first, then -1
  // and up. Write has to step past both to a free name and still succeed.
  const std::vector<std::string> planted = {"picture.png.tmp", "picture.png." + Pid() + ".tmp",
                                            "picture.png." + Pid() + "-1.tmp"};
  for (const std::string& name : planted) fs::create_symlink(outside, data / name);
  std::string error;
  ASSERT_TRUE(SafeFile::Write(file, Bytes("picture"), error)) << error;
  EXPECT_EQ(Read(outside), "outside");
  EXPECT_EQ(Read(file), "picture");
  for (const std::string& name : planted) EXPECT_TRUE(fs::is_symlink(data / name)) << name << " is left alone";

  // A link at the path itself is replaced, not followed.
  fs::remove(file);
  fs::create_symlink(outside, file);
  ASSERT_TRUE(SafeFile::Write(file, Bytes("again"), error)) << error;
  EXPECT_EQ(Read(outside), "outside");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Read(file), "again");
}

TEST_F(SafeFileTest, AFailedWriteLeavesThePathAsItWasAndNoTemporaryFile) {
  // A folder where the file should be: the rename fails at the very end.
  fs::create_directories(data / "picture.png" / "inside");
  std::string error;
  // A file cannot be renamed over a folder. By then the temporary file exists, so the listing
  // below shows that the failure path removes it.
  EXPECT_FALSE(SafeFile::Write(data / "picture.png", Bytes("picture"), error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(data / "picture.png" / "inside"));
  EXPECT_EQ(Names(), std::vector<std::string>{"picture.png"});

  // Every temporary name taken: refused, nothing opened.
  for (int n = 0; n < 16; ++n)
    fs::create_symlink(outside, data / ("other.png." + Pid() + (n ? "-" + std::to_string(n) : "") + ".tmp"));
  // The loop took the name without a number and those from -1 to -15, 16 in all. The test relies
  // on Write trying no further than that, so a higher limit there needs a higher count here.
  error.clear();
  EXPECT_FALSE(SafeFile::Write(data / "other.png", Bytes("x"), error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_EQ(Read(outside), "outside");
  EXPECT_FALSE(fs::exists(data / "other.png"));
}

TEST_F(SafeFileTest, AFileIsAtItsPathOnlyOnceCommitted) {
  const fs::path file = data / "run.wsrec";
  std::ofstream(file) << "old";
  std::string error;
  {
    // Lives only in this inner scope, so it is destroyed without a Commit; that must drop the new
    // bytes and keep the old file.
    std::optional<SafeFile> out = SafeFile::Create(file, error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->Put("half", error));
    // Put has not touched the path itself: what was written so far is beside it until Commit.
    EXPECT_EQ(Read(file), "old");
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"run.wsrec"}) << "dropped uncommitted: no temporary file stays";

  std::optional<SafeFile> out = SafeFile::Create(file, error, SafeFile::Access::OwnerOnly);
  ASSERT_TRUE(out) << error;
  // The && stops at the first failure, so error still holds that step's message when it is
  // printed.
  ASSERT_TRUE(out->Put("whole", error) && out->Commit(error)) << error;
  EXPECT_EQ(Read(file), "whole");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask removes the file type bits. 0600 is read and write for the owner and nothing for
  // anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SafeFileTest, AppendsGoOnlyToARegularFile) {
  const fs::path log = data / "analytics.jsonl";
  std::string error;
  // Each line opens the file afresh, so the second must land behind the first and not replace it.
  // The first round also shows that Append creates a missing file.
  for (const char* line : {"one\n", "two\n"}) {
    std::optional<SafeFile> out = SafeFile::Append(log, error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->Put(line, error) && out->Commit(error)) << error;
  }
  EXPECT_EQ(Read(log), "one\ntwo\n");

  struct Case {
    const char* name;
    // Puts something other than a regular file at the path before Append is tried on it.
    std::function<void(const fs::path&)> plant;
    // Text the error message must contain, so that a refusal for another reason does not pass.
    const char* why;
  };
  // Following the dangling link would create its target, which the last check looks for. Opening a
  // pipe for writing normally blocks until a reader comes, so that case would hang the test if
  // Append waited.
  const std::vector<Case> cases = {
      {"link", [&](const fs::path& p) { fs::create_symlink(outside, p); }, "is a link"},
      {"dangling link", [&](const fs::path& p) { fs::create_symlink(root / "nowhere", p); }, "is a link"},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "cannot be opened"},
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, "cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path p = data / (std::string(c.name) + ".jsonl");
    c.plant(p);
    error.clear();
    EXPECT_FALSE(SafeFile::Append(p, error)) << "refused at once, never blocking";
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  EXPECT_EQ(Read(outside), "outside");
  EXPECT_FALSE(fs::exists(root / "nowhere")) << "a dangling link creates nothing";
}

}  // namespace
}  // namespace ws
