/*
 * Loads folders of hostile input files and runs a JSON reader over one such suite, judging each
 * answer. ReadCorpus returns whole files in name order; ReadJsonSuite passes them to the fuzz
 * runner and turns each reading into an error text, empty when the reader behaved. The verdict
 * needs the log lines of each single read, so the count is taken just before and just after it.
 */
#include "Corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "FuzzRunner.h"
#include "LogLineCounter.h"

namespace ws::fuzz {

std::optional<std::vector<CorpusFile>> ReadCorpus(const std::string& folder) {
  const std::filesystem::path dir = std::filesystem::path(WOODSHOP_CORPORA_DIR) / folder;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  std::vector<CorpusFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.push_back({entry.path().filename().string(), bytes.str()});
  }
  // Directory order differs between machines; failures should read the same everywhere.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return files;
}

void ReadJsonSuite(std::string_view reader, int refusalLines, const std::function<Reading(const std::string&)>& read) {
  // One skip line a test, however many readers it runs over the suite.
  if (::testing::Test::IsSkipped()) return;
  const auto files = ReadCorpus("jsontestsuite/test_parsing");
  // GTEST_SKIP returns from this function only, so the calling test goes on to its next reader;
  // the check at the top keeps that one from skipping again.
  if (!files) GTEST_SKIP() << "no JSONTestSuite under " << WOODSHOP_CORPORA_DIR;
  std::vector<std::string> inputs;
  std::vector<const CorpusFile*> named;
  for (const CorpusFile& f : *files) {
    // The empty text is among the fixed hostile cases; to the player record it means "no record yet".
    if (f.bytes.empty()) continue;
    inputs.push_back(f.bytes);
    named.push_back(&f);
  }
  LogLineCounter log;
  // Relies on one call per input, in order, to pair each text with its file name.
  size_t next = 0;
  FuzzRunner::RunCases(reader, inputs, [&](const std::string& input) -> std::string {
    const std::string& name = named[next++]->name;
    log.Take();
    const Reading r = read(input);
    const int lines = log.Take();
    // Parsed without exceptions: broken text gives a discarded value, which is not an object.
    const bool object = nlohmann::json::parse(input, nullptr, false).is_object();
    if (!r.refused && !object) return name + ": taken, though it is no JSON object";
    if (!r.refused) return r.unsound.empty() ? "" : name + ": " + r.unsound;
    if (!r.unsound.empty()) return name + ": " + r.unsound;
    if (object ? lines < refusalLines : lines != refusalLines)
      return fmt::format("{}: refused with {} log line(s), {} expected (last: {})", name, lines, refusalLines, log.lastLine());
    return {};
  });
}

}  // namespace ws::fuzz
