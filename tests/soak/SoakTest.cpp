// Every built-in player of the mode table plays many levels in one process,
// headless. After each level it counts what a leak would grow: resident
// memory, open files, live textures, pooled render textures and scene
// objects. Resident memory after the last level must stay within 5 % of
// after level 10, and no count may end above its level-10 value.
//   woodshop_soak [--levels N] [--every K]   (default 200 levels, a line per 10)
#include <dirent.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "content/GameModes.h"
#include "engine/RenderTexturePool.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"

namespace {

constexpr int kBaselineLevel = 10;
constexpr long kHeapBreathingKb = 1024;

struct Counts {
  long residentKb = 0;
  int files = 0, textures = 0, renderTextures = 0, sceneObjects = 0;
};

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int OpenFiles() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') ++n;
    ::closedir(d);
  }
  return n - 1;  // the listing's own
}

Counts Measure() {
  const auto& pool = ws::RenderTexturePool::Instance();
  return {ResidentKb(), OpenFiles(), ws::Texture::LiveCount(), pool.InUseCount() + pool.IdleCount(),
          ws::SceneObject::LiveCount()};
}

void Print(const char* mode, int level, const Counts& c) {
  std::printf("{\"mode\": \"%s\", \"level\": %d, \"residentKb\": %ld, \"files\": %d, \"textures\": %d, "
              "\"renderTextures\": %d, \"sceneObjects\": %d}\n",
              mode, level, c.residentKb, c.files, c.textures, c.renderTextures, c.sceneObjects);
  std::fflush(stdout);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

int main(int argc, char** argv) {
  int levels = 200, every = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--levels") levels = std::max(kBaselineLevel + 1, std::stoi(argv[i + 1]));
    else if (a == "--every") every = std::max(1, std::stoi(argv[i + 1]));
  }
  // Standard output carries only the JSON lines.
  spdlog::set_default_logger(spdlog::stderr_color_mt("soak"));
  int faults = 0;
  for (const ws::GameMode& mode : ws::GameModes::All()) {
    if (!mode.autoplay) continue;  // a mode without a built-in player has no levels to soak
    Counts baseline, last;
    int played = 0;
    const auto lines = mode.autoplay({.assetsDir = WOODSHOP_ASSETS_DIR,
                                      .targetPath = "",
                                      .levels = levels,
                                      .seed = std::nullopt,
                                      .onLevel = [&](const nlohmann::ordered_json&) {
                                        last = Measure();
                                        ++played;
                                        if (played == kBaselineLevel) baseline = last;
                                        if (played == 1 || played % every == 0 || played == levels)
                                          Print(mode.name, played, last);
                                      }});
    auto fault = [&](const std::string& what) {
      ++faults;
      std::fprintf(stderr, "soak: FAULT in %s: %s\n", mode.name, what.c_str());
    };
    if (static_cast<int>(lines.size()) != levels) fault("played " + std::to_string(lines.size()) + " levels");
    // AddressSanitizer keeps freed memory in quarantine, so resident memory says
    // nothing about leaks there (its leak check does); the counts still do.
    // The heap breathes by a few hundred kB between levels (the lathe's process is
    // only 9 MB), so growth counts past 5 % or 1 MB, whichever is more.
    const long allowedKb = std::max(baseline.residentKb * 5 / 100, kHeapBreathingKb);
    if (!kUnderAddressSanitizer && last.residentKb > baseline.residentKb + allowedKb)
      fault("resident memory grew from " + std::to_string(baseline.residentKb) + " kB to " +
            std::to_string(last.residentKb) + " kB");
    const std::pair<const char*, std::pair<int, int>> counts[] = {
        {"open files", {baseline.files, last.files}},
        {"textures", {baseline.textures, last.textures}},
        {"render textures", {baseline.renderTextures, last.renderTextures}},
        {"scene objects", {baseline.sceneObjects, last.sceneObjects}}};
    for (const auto& [what, values] : counts)
      if (values.second > values.first)
        fault(std::string(what) + " grew from " + std::to_string(values.first) + " to " + std::to_string(values.second));
  }
  return faults == 0 ? 0 : 1;
}
