#pragma once
// Hostile-input suites written by others, kept beside the project at
// WOODSHOP_CORPORA_DIR: JSONTestSuite's parsing cases, PngSuite's images.
// Tests over them skip with one line where the folder is absent.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws::fuzz {

struct CorpusFile {
  std::string name;
  std::string bytes;
};

// Every file of WOODSHOP_CORPORA_DIR/<folder>, sorted by name; nullopt when the folder is absent.
std::optional<std::vector<CorpusFile>> ReadCorpus(const std::string& folder);

// What a reader made of one file.
struct Reading {
  bool refused = false;  // nothing of the file was taken (a record kept aside counts)
  std::string unsound;   // what is wrong with what was taken, or with the refusal; "" when sound
};

// Feeds every JSONTestSuite parsing case to `read`, under the fuzz watchdog.
// Text that is not a JSON object (every n_ case among it) must be refused with
// exactly `refusalLines` log lines; an object refused for its content logs at
// least that many. Skips the running test when the suite is absent.
void ReadJsonSuite(std::string_view reader, int refusalLines, const std::function<Reading(const std::string&)>& read);

}  // namespace ws::fuzz
