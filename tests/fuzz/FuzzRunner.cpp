/*
 * Drives a check over inputs one at a time and turns each complaint it returns into a test
 * failure. An input goes to the save file, if one is set, before the check sees it. Meanwhile a
 * second thread polls a counter that the loop raises before each input, and aborts the process
 * when it stands still. Seeds run first; the generator is seeded only after them, so the draws for
 * the mutants start from the given seed.
 */
#include "FuzzRunner.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/Random.h"

namespace ws::fuzz {
namespace {

// One input taking this long is a hang, even under the sanitizers.
constexpr int kStallSeconds = 60;

// Aborts the program with the stuck target's name when a round stops making progress.
class Watchdog {
 public:
  explicit Watchdog(std::string target) : target_(std::move(target)), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  // The round is stored before the count goes up, so once Watch sees a new tick it also sees that
  // tick's round or a later one.
  void Tick(int round) { round_.store(round); ++ticks_; }

 private:
  void Watch() {
    uint64_t seen = ticks_.load();
    int quietTicks = 0;
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const uint64_t now = ticks_.load();
      quietTicks = now == seen ? quietTicks + 1 : 0;
      seen = now;
      // Each poll sleeps 20 ms, so 50 make about a second and 60 * 50 = 3000 quiet polls in a row
      // lead to the abort; one tick sets the count back to 0.
      if (quietTicks >= kStallSeconds * 50) {
        std::fprintf(stderr, "fuzz %s: round %d hangs (no progress for %d s)\n", target_.c_str(), round_.load(),
                     kStallSeconds);
        std::abort();
      }
    }
  }

  std::string target_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> ticks_{0};
  std::atomic<int> round_{-1};
  // Must stay the last member: members are built in this order, and Watch reads the atomics as
  // soon as the thread starts.
  std::thread thread_;
};

void Save(const std::string& input) {
  static const char* path = std::getenv("WS_FUZZ_SAVE");
  if (!path) return;
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the check can crash the process.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(input.size()));
}

// A positive whole number from the environment, or nullopt when unset or not one.
std::optional<uint64_t> EnvNumber(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (*end != '\0' || v == 0) {
    std::fprintf(stderr, "fuzz: %s=%s is not a positive number; ignored\n", name, text);
    return std::nullopt;
  }
  return v;
}

bool CheckOne(std::string_view target, int round, const std::string& input, const Check& check) {
  Save(input);
  const std::string why = check(input);
  if (why.empty()) return true;
  // A negative round carries a list index: index 2 comes in as -3 and prints as 3 - 1, "case 2".
  ADD_FAILURE() << "fuzz " << target << ", " << (round < 0 ? "case " + std::to_string(-round - 1) : "round " + std::to_string(round))
                << ": " << why << "\ninput (" << input.size() << " bytes): " << FuzzRunner::Printable(input);
  return false;
}

}  // namespace

void FuzzRunner::Run(std::string_view target, Mutator& mutator, int rounds, uint64_t seed, const Check& check) {
  static const std::optional<uint64_t> longRounds = EnvNumber("WOODSHOP_FUZZ_RUNS");
  static const std::optional<uint64_t> longSeed = EnvNumber("WOODSHOP_FUZZ_SEED");
  if (longRounds) rounds = static_cast<int>(std::min<uint64_t>(*longRounds, INT32_MAX));
  // The factor is odd and EnvNumber refuses 0, so the product is never 0 and the seed does change;
  // targets with different seeds keep different ones.
  if (longSeed) seed ^= *longSeed * 0x9E3779B97F4A7C15ull;
  const auto start = std::chrono::steady_clock::now();
  Watchdog watchdog{std::string(target)};
  for (size_t i = 0; i < mutator.seeds().size(); ++i) {
    watchdog.Tick(-1);
    if (!CheckOne(target, -static_cast<int>(i) - 1, mutator.seeds()[i], check)) return;
  }
  Random::InitState(seed);
  for (int round = 0; round < rounds; ++round) {
    const std::string input = mutator.Next();
    watchdog.Tick(round);
    if (!CheckOne(target, round, input, check)) return;
  }
  if (longRounds)
    std::fprintf(stderr, "fuzz %.*s: %d rounds, seed %llx, %.1f s, all sound\n", static_cast<int>(target.size()),
                 target.data(), rounds, static_cast<unsigned long long>(seed),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void FuzzRunner::RunCases(std::string_view target, const std::vector<std::string>& inputs, const Check& check) {
  Watchdog watchdog{std::string(target)};
  for (size_t i = 0; i < inputs.size(); ++i) {
    watchdog.Tick(-1);
    // No early return here: a failing case does not hide the ones after it.
    CheckOne(target, -static_cast<int>(i) - 1, inputs[i], check);
  }
}

std::string FuzzRunner::Printable(std::string_view input, size_t limit) {
  std::string out;
  for (size_t i = 0; i < input.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    // Doubling the backslash keeps the text unambiguous: byte 0x0A prints as \x0a, the four
    // characters \x0a print as \\x0a.
    if (c == '\\') out += "\\\\";
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else out += fmt::format("\\x{:02x}", c);
  }
  if (input.size() > limit) out += fmt::format("... ({} more bytes)", input.size() - limit);
  return out;
}

std::string ReadAsset(const std::string& relative) {
  const std::string path = std::string(WOODSHOP_ASSETS_DIR) + "/" + relative;
  std::ifstream in(path, std::ios::binary);
  // EXPECT_TRUE does not return, so a missing file still yields an empty string.
  EXPECT_TRUE(in.good()) << "missing asset " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace ws::fuzz
