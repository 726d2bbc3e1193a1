#include "engine/BoundedFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ws {
namespace {

namespace fs = std::filesystem;

TEST(BoundedFile, ReadsUpToTheLimitAndRefusesOneByteMore) {
  const fs::path dir = fs::temp_directory_path() / ("ws_bounded_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string body(100'000, 'w');  // more than one read chunk
  std::ofstream(dir / "f", std::ios::binary) << body;
  struct Case {
    const char* what;
    fs::path path;
    size_t limit;
    const char* error;  // nullptr: read whole
  } cases[] = {
      {"under the limit", dir / "f", 200'000, nullptr},
      {"exactly the limit", dir / "f", body.size(), nullptr},
      {"one byte over", dir / "f", body.size() - 1, "is larger than 99999 bytes"},
      {"endless device: stops at the limit, the size on disk says 0", "/dev/zero", 1 << 20,
       "is larger than 1048576 bytes"},
      {"missing", dir / "nope", 10, "cannot be read"},
      {"a folder", dir, 10, "is a folder"},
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
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ws
