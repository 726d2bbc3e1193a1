// One run must not leak into the next: every process-wide value is back as a
// new process has it after ProcessState::Reset, and none can be added
// without registering how.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "economy/SettingView.h"
#include "economy/SharedPopupManager.h"
#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "services/ProcessState.h"
#include "level/ColorPainter.h"
#include "woodturning/WoodturningCollection.h"

namespace ws {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each case: what one run leaves behind, and whether the value is back after
// the reset.
struct Leak {
  const char* name;
  std::function<void()> leave;
  std::function<bool()> isFresh;
};

TEST(ProcessStateTest, NoValueARunLeavesSurvivesTheReset) {
  ManualClock clock;
  Scene scene(clock);
  SettingView& settings = scene.CreateObject("SettingView").AddComponent<SettingView>();
  const std::vector<Leak> leaks = {
      // A spray stroke ends between two pulses: the next run's first stroke
      // would wait out the rest of the interval.
      {"ColorPainter::vibrationResetTime", [] { ColorPainter::vibrationResetTime = 0.03f; },
       [] { return ColorPainter::vibrationResetTime < 0; }},
      // The gallery's first visits are counted once a process: a new run
      // would send none.
      {"WoodturningCollection::enterCollectionCount", [] { WoodturningCollection::enterCollectionCount = 3; },
       [] { return WoodturningCollection::enterCollectionCount == 0; }},
      // The old run's popup would still answer for the new run's.
      {"SharedPopupManager's popups", [&] { SharedPopupManager::Register(settings); },
       [] { return !SharedPopupManager::Get<SettingView>(); }},
      // The resting menu asks for 30 frames a second; a level after the next
      // start would keep it.
      {"Time::targetFrameRate", [] { Time::targetFrameRate = 30; }, [] { return Time::targetFrameRate == 60; }},
      // Kept in a .cpp, out of the header scan's sight.
      {"Physics2D layer matrix", [] { Physics2D::IgnoreLayerCollision(8, 9); },
       [] { return !Physics2D::GetIgnoreLayerCollision(8, 9); }},
  };
  for (const Leak& leak : leaks) {
    SCOPED_TRACE(leak.name);
    leak.leave();
    ASSERT_FALSE(leak.isFresh());
    ProcessState::Reset();
    EXPECT_TRUE(leak.isFresh());
  }
}

// Decision: a scan of the headers rather than a reset-then-compare, since a
// compare can only reach the values that registered, and the fault is the
// one that did not. Every static data member declared at class scope (two
// spaces in, as the formatter writes members; deeper lines are statics inside
// inline functions: id counters and tables made once, the same every run)
// must be a true constant (`constexpr`, `const`) or have a `ProcessValue`
// registration naming it in its header or beside its definition in the
// module's .cpp of the same name.
TEST(ProcessStateTest, EveryStaticFieldOfAGameTypeRegistersItsReset) {
  // Lists and counts of live objects, which each object keeps itself as it
  // is made and destroyed: a reset would lose track of those still alive.
  // Counters that only ever rise, which caches compare against: going back
  // would let a stale cache match.
  // And what the program sets for a run before the run starts (main, the
  // window, the recorder), which the run's own reset must leave.
  const std::set<std::string> kNotARunsOwn = {"Texture::live_",        "SceneObject::live_",
                                              "Canvas::enabled_",      "TextLocalize::instances",
                                              "Screen::width",         "Screen::height",
                                              "Screen::safeArea",      "SystemInfo::graphicsDeviceType",
                                              "FrameDriver::observer_", "Scene::componentsAdded_"};
  const std::filesystem::path src = std::filesystem::path(WOODSHOP_ASSETS_DIR).parent_path() / "src";
  const std::regex member(R"(^  (?:static inline|inline static|static)\s+([^(=;{]*?)\b([A-Za-z_]\w*)\s*(?:=[^;]*|\{[^;]*\})?;)");
  const std::regex className(R"(^(?:class|struct)\s+(\w+))");
  int seen = 0;
  std::vector<std::string> missing;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".h") continue;
    std::string text = ReadText(entry.path());
    std::filesystem::path cpp = entry.path();
    cpp.replace_extension(".cpp");
    const std::string registrations = text + (std::filesystem::exists(cpp) ? ReadText(cpp) : "");
    std::istringstream lines(text);
    std::string line, owner;
    std::smatch m;
    while (std::getline(lines, line)) {
      if (std::regex_search(line, m, className)) owner = m[1];
      if (!std::regex_search(line, m, member)) continue;
      const std::string type = m[1];
      const std::string name = m[2];
      if (type.find("constexpr") != std::string::npos || type.find("const ") == 0 ||
          type.find("ProcessValue ") == 0)
        continue;
      ++seen;
      const std::string qualified = owner + "::" + name;
      if (kNotARunsOwn.count(qualified)) continue;
      const std::regex registration("ProcessValue\\s+\\w+\\s*\\{\\s*(?:\\w+::)*" + name + "\\s*\\}");
      if (!std::regex_search(registrations, registration))
        missing.push_back(std::filesystem::relative(entry.path(), src).string() + ": " + qualified);
    }
  }
  EXPECT_GT(seen, 80) << "the scan found too few static fields to be reading the headers";
  for (const std::string& field : missing) ADD_FAILURE() << field << " has no ProcessValue registration";
}

}  // namespace
}  // namespace ws
