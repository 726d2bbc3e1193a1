/*
 * Checks a reader that returns a whole regular file within a byte limit, or no text and an exact
 * error message. Each test builds a temporary folder holding files, links and special entries,
 * runs a table of paths through the reader and removes the folder. The tables cover both link
 * policies: following, which is the default, and refusing.
 */
#include "engine/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ws {
namespace {

namespace fs = std::filesystem;

TEST(BoundedFile, ReadsRegularFilesUpToTheLimitAndRefusesEverythingElse) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("ws_bounded_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string body(100'000, 'w');  // more than one read chunk
  std::ofstream(dir / "f", std::ios::binary) << body;
  fs::create_symlink(dir / "f", dir / "link");
  // Nobody ever writes to the pipe: a reader that opens it waits for ever.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  const std::string socketPath = (dir / "sock").string();
  // std::string::copy adds no terminator, so one byte is left out of the copy and the
  // zero-initialised array supplies it.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* what;
    fs::path path;
    size_t limit;
    const char* error;  // nullptr: read whole
  } cases[] = {
      {"under the limit", dir / "f", 200'000, nullptr},
      {"exactly the limit", dir / "f", body.size(), nullptr},
      {"one byte over", dir / "f", body.size() - 1, "is larger than 99999 bytes"},
      {"a link to a regular file", dir / "link", 200'000, nullptr},
      {"missing", dir / "nope", 10, "cannot be read"},
      {"a folder", dir, 10, "is a folder"},
      {"a FIFO: refused at once, never waits for a writer", dir / "pipe", 10, "is not a regular file"},
      {"a link to a FIFO", dir / "link-to-pipe", 10, "is not a regular file"},
      {"a socket", dir / "sock", 10, "is not a regular file"},
      {"an endless device", "/dev/zero", 1 << 20, "is not a regular file"},
      {"an empty device", "/dev/null", 10, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto text = BoundedFile::Read(c.path, c.limit, error);
    if (c.error) {
      EXPECT_FALSE(text);
      EXPECT_EQ(error, c.error);
    } else {
      ASSERT_TRUE(text);
      EXPECT_EQ(*text, body);
    }
  }
  EXPECT_TRUE(BoundedFile::Missing(dir / "nope"));
  EXPECT_FALSE(BoundedFile::Missing(dir / "f"));
  ::close(sock);
  // Links are removed as links, so their targets are deleted only because they lie in the same
  // folder.
  fs::remove_all(dir);
}

// What is copied out of a folder others can plant names in: the folder's own
// regular file is read; a link at the name is refused, never followed.
TEST(BoundedFile, RefusingLinksReadsOnlyTheFoldersOwnRegularFiles) {
  const fs::path dir = fs::temp_directory_path() / ("ws_bounded_links_" + std::to_string(getpid()));
  // Clears what an interrupted run with the same process id may have left, since creating a link
  // over an existing name throws.
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "own", std::ios::binary) << "own";
  std::ofstream(dir / "outside", std::ios::binary) << "outside";
  fs::create_symlink(dir / "outside", dir / "link");
  fs::create_directory_symlink(dir / "sub", dir / "folderLink");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const struct {
    const char* name;
    const char* error;  // nullptr: read
  } cases[] = {
      {"own", nullptr}, {"link", "is a link"}, {"folderLink", "is a link"}, {"pipe", "is not a regular file"},
      {"sub", "is a folder"}, {"missing", "cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Under this policy a link is reported as a link whatever it points at, file or folder, while
    // the other entries keep their usual messages.
    const auto text = BoundedFile::Read(dir / c.name, 1 << 10, error, BoundedFile::Links::Refuse);
    if (c.error) {
      EXPECT_FALSE(text);
      EXPECT_EQ(error, c.error);
    } else {
      ASSERT_TRUE(text);
      EXPECT_EQ(*text, "own");
    }
  }
  // Followed, the link reads what it points at.
  std::string error;
  EXPECT_EQ(BoundedFile::Read(dir / "link", 1 << 10, error).value_or(""), "outside");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ws
