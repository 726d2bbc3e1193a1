/*
 * Spreads the slow part of start-up over background workers while the loading screen is drawn.
 * Begin() stores the inputs, Update() waits for the second frame and starts the workers, and
 * Finish() collects their results and hands them to the scene and the menu flow. Icons take a
 * shorter path: they exist as blank textures from the start and are filled in place later.
 */
#include "content/ContentLoader.h"

#include "content/GameAssets.h"
#include "content/GameAudio.h"
#include "content/GameIcons.h"
#include "content/MenuScene.h"
#include "content/Palette.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "menu/GameFlow.h"
#include "progress/ItemDataCollection.h"
#include "progress/ItemDataCollectionProxy.h"
#include "util/Background.h"

namespace ws {
namespace {

// Each picture takes tens of milliseconds; a few threads share them.
constexpr size_t kPictureThreads = 3;

}  // namespace

namespace {

// Each icon with the picture GameAssets paints for it.
template <typename Icons, typename Visit>
void ForEachIcon(Icons& icons, Visit visit) {
  // The one list of icons behind Make(), Paint() and the catalogue worker; an icon added here is
  // covered in all three.
  visit(icons.coin, IconKind::Coin);
  visit(icons.settings, IconKind::Settings);
  visit(icons.star, IconKind::Star);
  visit(icons.advert, IconKind::PlayAdvert);
  visit(icons.vibrateOn, IconKind::VibrateOn);
  visit(icons.vibrateOff, IconKind::VibrateOff);
}

}  // namespace

MenuIcons MenuIcons::Make() {
  // Painting them took a third of the launch; the loading screen needs none of them.
  const int size = GameAssets::Instance().skins().IconSize();
  MenuIcons icons;
  ForEachIcon(icons, [size](Sprite& sprite, IconKind) {
    auto blank = std::make_shared<Texture2D>(size, size);
    blank->name = "icon";
    sprite = Sprite::Create(std::move(blank));
  });
  return icons;
}

void MenuIcons::Paint() const {
  SkinLibrary& skins = GameAssets::Instance().skins();
  ForEachIcon(*this, [&skins](const Sprite& sprite, IconKind kind) {
    if (!sprite.texture) return;
    // Copies into the existing texture instead of replacing the pointer, so everything already
    // sharing the blank one gets the picture.
    if (const auto picture = skins.Icon(kind)) *sprite.texture = *picture;
    sprite.texture->Apply();
  });
}

// Must come before the workers start, as they take copies of the config and targets at that
// moment.
void ContentLoader::Begin(const ContentLoaderConfig& config,
                          std::vector<std::shared_ptr<const PatternTemplate>> targets, MenuIcons icons) {
  current_ = this;
  config_ = config;
  targets_ = std::move(targets);
  icons_ = std::move(icons);
}

void ContentLoader::Update() {
  // Frame 1 is the first one drawn; its picture is on screen during frame 2.
  if (!started_ && ++frames_ >= 2) StartWorkers();
}

void ContentLoader::StartWorkers() {
  started_ = true;
  // Everything GameAssets makes stays on this one worker until Finish.
  catalogue_ = Background::Start([config = config_] {
    GameAssets& assets = GameAssets::Instance();
    MenuIcons kinds;
    // The returned pictures are dropped; the call is there to have them painted on this worker
    // before Paint() asks for them.
    ForEachIcon(kinds, [&assets](const Sprite&, IconKind kind) { assets.skins().Icon(kind); });
    if (config.prewarmSkins) assets.skins().Prewarm();
    ItemDataCollection::LoadReport report;
    auto catalogue = std::make_shared<ItemDataCollection>(
        ItemDataCollection::Load(config.assetsDir + "/catalogue.json", assets, &report));
    if (!report.ok()) log::error("catalogue: {} entries left out; the game runs with the rest", report.errors.size());
    return catalogue;
  });
  sounds_ = Background::Start([] { return SoundLibrary::Build(); });
  const Color wood = GameAssets::Instance().skins().LogColor("log_pine").value_or(Palette::kApricot);
  for (size_t t = 0; t < kPictureThreads; ++t)
    pictures_.push_back(Background::Start([targets = targets_, wood, t] {
      Pictures out;
      // Each worker takes every third target from its own start, so none is done twice: with 7
      // targets, worker 0 takes 0, 3 and 6, worker 1 takes 1 and 4, and worker 2 takes 2 and 5.
      for (size_t i = t; i < targets.size(); i += kPictureThreads) {
        auto texture = std::make_shared<Texture2D>(GameIcons::Target(targets[i]->points, wood, 160, 320));
        texture->name = targets[i]->id + "_picture";
        out.emplace_back(targets[i]->id, std::move(texture));
      }
      return out;
    }));
}

void ContentLoader::Finish() {
  // Later calls do nothing, so the results are not collected and the audio not created a second
  // time.
  if (finished_) return;
  // When called before the second frame, the work starts here and the calls below wait for it.
  if (!started_) StartWorkers();
  finished_ = true;
  Scene& s = scene();
  // An early ItemDataCollection::Instance() may have made an empty proxy already: fill that one.
  if (ItemDataCollectionProxy* proxy = ItemDataCollectionProxy::Instance()) proxy->itemDataCollection = catalogue_.get();
  // Blocks until the sounds are built.
  GameAudio::Create(s, sounds_.get());
  icons_.Paint();
  for (auto& job : pictures_)
    for (auto& [id, texture] : job.get())
      if (flow) flow->targetPictures[id] = Sprite::Create(std::move(texture));
  pictures_.clear();
  // Without a flow, the audio and icons are still set up, but the target pictures are discarded
  // and no menu is dressed.
  if (!flow) return;
  flow->ShowOffers();
  MenuScene::Dress(s, *flow);
}

void ContentLoader::OnDestroy() {
  // Holds destruction until running workers are done. The valid() checks cover a loader that never
  // started them, since waiting on an empty future is not allowed.
  if (catalogue_.valid()) catalogue_.wait();
  if (sounds_.valid()) sounds_.wait();
  for (auto& job : pictures_)
    if (job.valid()) job.wait();
}

}  // namespace ws
