#pragma once
// What the game makes before it can play, made behind the loading screen on
// worker threads so the first frame shows at once: the wood and table
// pictures, the catalogue with every picture it names, the sounds and the
// offer cards' target pictures. Finish joins the workers (waiting only for
// what is still running) and puts it all in the scene.
//
// While the workers run, nothing on the main thread may touch GameAssets:
// the screens built meanwhile take their few icons from MenuIcons, blank
// until Finish paints them (the loading screen shows none of them).
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/sound/SoundLibrary.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ProcessValues.h"
#include "engine/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "util/Background.h"
#include "woodturning/PatternCollection.h"

namespace ws {

class GameFlow;
class ItemDataCollection;

// The icons the menu's screens show once loaded: the screens hold them from
// the start, and Finish fills them in.
struct MenuIcons {
  Sprite coin, settings, star, advert, vibrateOn, vibrateOff, lock, calendar, check, chestClosed, chestOpen, key, shop;
  // Blank icons of GameAssets' icon size, so building the screens paints
  // nothing; call before any worker starts.
  static MenuIcons Make();
  // Copies the pictures GameAssets made into the icons; call only when no
  // worker touches GameAssets.
  void Paint() const;
};

struct ContentLoaderConfig {
  std::string assetsDir;
  // Window runs make every log and table picture up front; headless ones on demand.
  bool prewarmSkins = false;
  // No worker threads (a web page): the work runs in small steps in the frames
  // behind the loading screen instead, a few milliseconds of them a frame.
  bool stepped = !Background::kThreads;
};

class ContentLoader : public Component {
 public:
  Handle<GameFlow> flow;

  // The workers start once the first frame is drawn, so they do not hold it
  // back; `targets` are the lists whose pictures the cards show, `icons`
  // the screens' icons to paint.
  void Begin(const ContentLoaderConfig& config, std::vector<std::shared_ptr<const PatternTemplate>> targets,
             MenuIcons icons);
  void Update() override;
  // Joins and installs, once: the catalogue proxy, the game's audio, the
  // menu's icons, the cards' pictures and the menu's workshop. Later calls do nothing.
  void Finish();
  bool finished() const { return finished_; }
  // True once Finish would not run work of its own: always with worker threads
  // (it waits for them), once the last step has run when stepped.
  bool ready() const { return !config_.stepped || (started_ && nextStep_ == steps_.size()); }
  // The live loader, or nullptr.
  static ContentLoader* current() { return current_.Get(); }
  // Joins whatever still runs, so no worker outlives the scene.
  void OnDestroy() override;

 private:
  using Pictures = std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>>;
  void StartWorkers();
  template <class F>
  auto Job(F&& work);
  // The steps: each picture of the skins, then each job above in turn.
  void PlanSteps();
  void RunSteps();
  ContentLoaderConfig config_;
  std::vector<std::shared_ptr<const PatternTemplate>> targets_;
  MenuIcons icons_;
  bool started_ = false;
  int frames_ = 0;
  std::future<std::shared_ptr<ItemDataCollection>> catalogue_;
  std::future<SoundLibrary> sounds_;
  std::vector<std::future<Pictures>> pictures_;
  bool finished_ = false;
  std::vector<std::function<void()>> steps_;
  size_t nextStep_ = 0;
  static inline Handle<ContentLoader> current_;
  static inline ProcessValue currentReset_{current_};
};

}  // namespace ws
