/*
 * Makes the game's pictures on demand and keeps them by name, so that each is generated once and
 * then shared. The lazy getters check the id, then go through Cached, which looks in the texture
 * map before generating. Prewarm fills the same map ahead of time with worker threads, and
 * PrewarmSteps does so by calling the getters one at a time. Where a picture needs a seed, it
 * comes from its key, so the result doesn't depend on the order or route by which it was made. The
 * maps have no lock: the workers never touch them, and calls into the library belong on one
 * thread.
 */
#include "content/art/SkinLibrary.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <array>

#include "util/Background.h"

namespace ws {

namespace {

// The position is the number in the table's id, so \"table_5\" is Marble. Reordering would give
// existing ids another look; new styles belong at the end.
constexpr std::array<TableStyle, 8> kTableStyles = {TableStyle::Workbench,   TableStyle::LightPlanks,
                                                     TableStyle::DarkPlanks,  TableStyle::Painted,
                                                     TableStyle::Plywood,     TableStyle::Marble,
                                                     TableStyle::CherryPlanks, TableStyle::Tiles};

struct IconName {
  const char* name;
  IconKind kind;
};
// Read in both directions: Icon finds the name that serves as cache key for a kind, and
// FindTexture finds the kind for a name. A kind without an entry here gets no picture.
constexpr IconName kIconNames[] = {{"icon_coin", IconKind::Coin},         {"icon_star", IconKind::Star},
                                   {"icon_lock", IconKind::Lock},         {"icon_play_advert", IconKind::PlayAdvert},
                                   {"icon_settings", IconKind::Settings}, {"icon_home", IconKind::Home},
                                   {"icon_reset", IconKind::Reset},       {"icon_check", IconKind::Check},
                                   {"icon_calendar", IconKind::Calendar}, {"icon_vibrate_on", IconKind::VibrateOn},
                                   {"icon_vibrate_off", IconKind::VibrateOff},
                                   {"icon_chest_closed", IconKind::ChestClosed}, {"icon_chest_open", IconKind::ChestOpen},
                                   {"icon_key", IconKind::Key},
                                   {"icon_shop", IconKind::Shop}};

// \"log_pine\" is looked up as \"pine\". Callers use a null result as the test for an id that is
// not a log skin.
const WoodTextures::Wood* WoodOfLog(std::string_view id) {
  if (!id.starts_with("log_")) return nullptr;
  return WoodTextures::FindWood(id.substr(4));
}

std::shared_ptr<Texture2D> Share(Texture2D&& t) { return std::make_shared<Texture2D>(std::move(t)); }

}  // namespace

SkinLibrary::SkinLibrary(uint32_t seed, int textureSize, int iconSize)
    : seed_(seed), textureSize_(textureSize), iconSize_(iconSize) {}

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<std::string>& SkinLibrary::LogIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v;
    for (const auto& w : WoodTextures::Woods()) v.push_back("log_" + w.name);
    return v;
  }();
  return ids;
}

const std::vector<std::string>& SkinLibrary::TableIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v;
    for (size_t i = 0; i < kTableStyles.size(); ++i) v.push_back("table_" + std::to_string(i));
    return v;
  }();
  return ids;
}

// Compares whole ids instead of parsing the number, so \"table_8\" and \"table_01\" both give
// none.
std::optional<TableStyle> SkinLibrary::TableStyleOf(std::string_view id) {
  const auto& ids = TableIds();
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return kTableStyles[i];
  return std::nullopt;
}

// A 32-bit FNV-1a hash of the key, with the library's seed mixed into the starting value. The cast
// to an unsigned byte keeps the result the same whether or not char is signed. Changing a key
// changes its picture as well as its place in the cache.
uint32_t SkinLibrary::SeedFor(std::string_view key) const {
  uint32_t h = 2166136261u ^ seed_;
  for (char c : key) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// `make` runs only when the key is new, and the key alone decides that: anything else the picture
// depends on must be fixed for the library's life or be part of the key.
template <class Make>
std::shared_ptr<Texture2D> SkinLibrary::Cached(const std::string& key, Make make) {
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  auto t = Share(make());
  t->name = key;
  textures_.emplace(key, t);
  return t;
}

// Works in two rounds, because the swatches are cut from the finished log and table pictures.
// Pictures already in the cache are left out, so a second call generates nothing.
void SkinLibrary::Prewarm(int threads) {
  struct Job {
    std::string key;
    std::function<Texture2D()> make;
  };
  std::vector<Job> jobs;
  const auto add = [&](std::string key, std::function<Texture2D()> make) {
    if (!textures_.count(key)) jobs.push_back({std::move(key), std::move(make)});
  };
  // A few threads take the jobs in turn: each picture holds a large float
  // canvas while it is made, so fewer at once keep the peak memory down.
  const auto finish = [&] {
    // One empty slot for each job, sized before the threads start, so that workers never resize it
    // and each writes only to its own slot.
    std::vector<std::optional<Texture2D>> made(jobs.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    const auto work = [&] {
      // The atomic counter gives each job to one worker. With three jobs and two threads, they
      // take 0 and 1, whoever is done first takes 2, and each stops on drawing an index of 3 or
      // more.
      for (size_t i = next++; i < jobs.size(); i = next++) made[i].emplace(jobs[i].make());
    };
    // At least one thread is used even if `threads` is zero or negative, and never more than there
    // are jobs.
    const size_t n = std::min(jobs.size(), static_cast<size_t>(std::max(1, threads)));
    // Without thread support the calling thread does all the jobs here, and the loop below starts
    // nothing.
    if (!Background::kThreads) work();
    for (size_t t = 0; Background::kThreads && t < n; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    // All workers have been joined by now, so every slot is filled and the calling thread alone
    // changes the map.
    for (size_t i = 0; i < jobs.size(); ++i) {
      auto t = Share(std::move(*made[i]));
      t->name = jobs[i].key;
      textures_.emplace(jobs[i].key, std::move(t));
    }
    // The second round reuses this list; leftover jobs would be generated again.
    jobs.clear();
  };
  // The pictures first: logs, tables, the boards of every wood and the bark.
  for (const std::string& id : LogIds())
    if (const auto* wood = WoodOfLog(id))
      add(id, [wood, seed = SeedFor(id), size = textureSize_] { return WoodTextures::Log(*wood, seed, size); });
  for (const std::string& id : TableIds())
    if (const auto style = TableStyleOf(id))
      add(id, [style = *style, seed = SeedFor(id), size = textureSize_] { return WoodTextures::Table(style, seed, size); });
  for (const WoodTextures::Wood& wood : WoodTextures::Woods()) {
    // Key and seed have to match those in BoardTexture, or the later lazy call would miss this
    // picture and make another.
    const std::string key = "board_" + wood.name;
    add(key, [&wood, seed = SeedFor(key), size = textureSize_] { return WoodTextures::Board(wood, seed, size); });
  }
  add("bark", [seed = SeedFor("bark"), size = textureSize_] { return WoodTextures::Bark(seed, size); });
  // This has to come before the loops below: they look the skins up in the map and would queue no
  // swatch for one that isn't there yet.
  finish();
  // Then the catalogue's swatches, cut from them.
  for (const std::string& id : LogIds())
    if (auto skin = textures_.find(id); skin != textures_.end())
      add(id + "_icon", [skin = skin->second, size = iconSize_] { return GameIcons::LogSwatch(*skin, size); });
  for (const std::string& id : TableIds())
    if (auto top = textures_.find(id); top != textures_.end())
      add(id + "_icon", [top = top->second, size = iconSize_] { return GameIcons::TableSwatch(*top, size); });
  finish();
}

// The steps hold a pointer to this library, so it must outlive them. Each one calls a lazy getter,
// so running a step twice, or after the picture was requested elsewhere, only costs a lookup.
// Skins come before icons to spread the work; an icon step run early would make its skin too.
std::vector<std::function<void()>> SkinLibrary::PrewarmSteps() {
  std::vector<std::function<void()>> steps;
  for (const std::string& id : LogIds()) steps.push_back([this, id] { LogTexture(id); });
  for (const std::string& id : TableIds()) steps.push_back([this, id] { TableTexture(id); });
  for (const WoodTextures::Wood& wood : WoodTextures::Woods())
    steps.push_back([this, name = wood.name] { BoardTexture(name); });
  steps.push_back([this] { BarkTexture(); });
  for (const std::string& id : LogIds()) steps.push_back([this, id] { LogIcon(id); });
  for (const std::string& id : TableIds()) steps.push_back([this, id] { TableIcon(id); });
  return steps;
}

std::shared_ptr<Texture2D> SkinLibrary::LogTexture(std::string_view id) {
  const auto* wood = WoodOfLog(id);
  if (!wood) return nullptr;
  return Cached(std::string(id), [&] { return WoodTextures::Log(*wood, SeedFor(id), textureSize_); });
}

// Reads the colour from the wood's entry, without generating a picture.
std::optional<Color> SkinLibrary::LogColor(std::string_view id) const {
  const auto* wood = WoodOfLog(id);
  if (!wood) return std::nullopt;
  return wood->color;
}

// One material is shared by everyone who asks for this id, so a change made through one pointer
// shows for all. An unknown id returns null and leaves nothing in the map.
std::shared_ptr<Material> SkinLibrary::LogMaterial(std::string_view id) {
  const std::string key = std::string(id) + "_material";
  if (auto it = materials_.find(key); it != materials_.end()) return it->second;
  auto tex = LogTexture(id);
  if (!tex) return nullptr;
  auto m = std::make_shared<Material>("Woodshop/Log");
  m->name = key;
  m->SetColor(Color(1));
  // The material is given a raw pointer. The local `tex` ends with this call, and the copy in the
  // texture map keeps the picture alive.
  m->SetMainTexture(tex.get());
  materials_.emplace(key, m);
  return m;
}

std::shared_ptr<Material> SkinLibrary::PeelMaterial(std::string_view id) {
  // A suffix of its own keeps this material apart from the log material, as both live in one map.
  const std::string key = std::string(id) + "_peel";
  if (auto it = materials_.find(key); it != materials_.end()) return it->second;
  auto tex = LogTexture(id);
  if (!tex) return nullptr;
  auto m = std::make_shared<Material>("Woodshop/Particle");
  m->name = key;
  m->renderQueue = Material::kTransparentQueue;
  m->SetColor(Color(1));
  m->SetMainTexture(tex.get());
  materials_.emplace(key, m);
  return m;
}

// Needs the full skin first, so asking for an icon on its own also generates and keeps the large
// picture.
std::shared_ptr<Texture2D> SkinLibrary::LogIcon(std::string_view id) {
  auto skin = LogTexture(id);
  if (!skin) return nullptr;
  return Cached(std::string(id) + "_icon", [&] { return GameIcons::LogSwatch(*skin, iconSize_); });
}

std::shared_ptr<Texture2D> SkinLibrary::TableTexture(std::string_view id) {
  const auto style = TableStyleOf(id);
  if (!style) return nullptr;
  return Cached(std::string(id), [&] { return WoodTextures::Table(*style, SeedFor(id), textureSize_); });
}

std::shared_ptr<Texture2D> SkinLibrary::TableIcon(std::string_view id) {
  auto top = TableTexture(id);
  if (!top) return nullptr;
  return Cached(std::string(id) + "_icon", [&] { return GameIcons::TableSwatch(*top, iconSize_); });
}

// Takes the bare wood name, not a log id: \"oak\" is stored as \"board_oak\".
std::shared_ptr<Texture2D> SkinLibrary::BoardTexture(std::string_view wood) {
  const auto* w = WoodTextures::FindWood(wood);
  if (!w) return nullptr;
  const std::string key = "board_" + std::string(wood);
  return Cached(key, [&] { return WoodTextures::Board(*w, SeedFor(key), textureSize_); });
}

std::shared_ptr<Texture2D> SkinLibrary::BarkTexture() {
  return Cached("bark", [&] { return WoodTextures::Bark(SeedFor("bark"), textureSize_); });
}

std::shared_ptr<Texture2D> SkinLibrary::EndGrainTexture(std::string_view wood) {
  const auto* w = WoodTextures::FindWood(wood);
  if (!w) return nullptr;
  const std::string key = "end_grain_" + std::string(wood);
  // Half the side of the other wood pictures, but at least 64: a texture size of 512 gives 256,
  // and 100 gives 64 instead of 50.
  return Cached(key, [&] { return WoodTextures::EndGrain(*w, SeedFor(key), std::max(64, textureSize_ / 2)); });
}

std::shared_ptr<Texture2D> SkinLibrary::BrushDot() {
  // The dot is 64 whatever sizes the library was built with, and it uses no seed.
  return Cached("brush_dot", [] { return WoodTextures::BrushDot(64); });
}

std::shared_ptr<Texture2D> SkinLibrary::Icon(IconKind kind) {
  for (const auto& n : kIconNames)
    if (n.kind == kind) return Cached(n.name, [&] { return GameIcons::Icon(kind, iconSize_); });
  return nullptr;
}

// The blades are used only the first time an id is seen. Later calls with that id return the same
// icon, even if they pass other blades.
std::shared_ptr<Texture2D> SkinLibrary::ChiselIcon(std::string_view id, std::span<const std::vector<Vector2>> blades) {
  return Cached("chisel_" + std::string(id) + "_icon", [&] { return GameIcons::Chisel(blades, iconSize_); });
}

// Looks among the finished pictures first, then works out from the name which getter can make it.
// Chisel icons are found only by that first lookup, since their blades can't be recovered from a
// name.
std::shared_ptr<Texture2D> SkinLibrary::FindTexture(std::string_view name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  for (const auto& n : kIconNames)
    if (name == n.name) return Icon(n.kind);
  if (name == "bark") return BarkTexture();
  if (name == "brush_dot") return BrushDot();
  if (name.starts_with("board_")) return BoardTexture(name.substr(6));
  if (name.starts_with("end_grain_")) return EndGrainTexture(name.substr(10));
  constexpr std::string_view kIcon = "_icon";
  // Drops the suffix and tests what is left: \"table_1_icon\" becomes \"table_1\" and goes to
  // TableIcon. A chisel icon not made yet ends here with null.
  if (name.ends_with(kIcon)) {
    const auto base = name.substr(0, name.size() - kIcon.size());
    if (WoodOfLog(base)) return LogIcon(base);
    if (TableStyleOf(base)) return TableIcon(base);
    return nullptr;
  }
  if (WoodOfLog(name)) return LogTexture(name);
  if (TableStyleOf(name)) return TableTexture(name);
  return nullptr;
}

}  // namespace ws
