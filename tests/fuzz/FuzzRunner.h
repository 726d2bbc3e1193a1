#pragma once
// Feeds mutants of valid inputs to one decoder: a fixed seed, a fixed number
// of rounds, a watchdog for hangs and a soundness check of every result.
// To replay a failure under a debugger set WS_FUZZ_SAVE=<file>: each input is
// written there before it is decoded, so the last one is the culprit.
// The long run: WOODSHOP_FUZZ_RUNS=<n> gives every target n rounds in place of
// its short CI count, WOODSHOP_FUZZ_SEED=<n> draws other mutants than CI's, and
// each target prints its rounds and seconds.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Mutator.h"

namespace ws::fuzz {

// Decodes `input`; returns "" when the result is sound, else what is wrong with it.
using Check = std::function<std::string(const std::string& input)>;

class FuzzRunner {
 public:
  // Checks every seed as it is, then `rounds` mutants (or WOODSHOP_FUZZ_RUNS);
  // fails the running test at the first unsound result, printing the input.
  static void Run(std::string_view target, Mutator& mutator, int rounds, uint64_t seed, const Check& check);
  // Checks a list of fixed inputs (regressions, hand-made hostile cases).
  static void RunCases(std::string_view target, const std::vector<std::string>& inputs, const Check& check);

  // The input as printable text, cut after `limit` bytes.
  static std::string Printable(std::string_view input, size_t limit = 400);
};

// Fuzz tests run with the log off: damaged input logs on purpose, thousands of times.
class QuietLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level_ = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
  }
  void TearDown() override { spdlog::set_level(level_); }

 private:
  spdlog::level::level_enum level_ = spdlog::level::info;
};

// The whole text of a shipped asset file (WOODSHOP_ASSETS_DIR/relative); fails the test when missing.
std::string ReadAsset(const std::string& relative);

}  // namespace ws::fuzz
