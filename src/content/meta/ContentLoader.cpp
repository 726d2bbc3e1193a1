#include "content/meta/ContentLoader.h"

#include <chrono>

#include "content/art/GameAssets.h"
#include "content/sound/GameAudio.h"
#include "content/art/GameIcons.h"
#include "content/meta/MenuScene.h"
#include "economy/Palette.h"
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
// A stepped frame's share of the work: the rest of the frame is the browser's.
constexpr auto kStepBudget = std::chrono::milliseconds(8);

}  // namespace

namespace {

// Each icon with the picture GameAssets paints for it.
template <typename Icons, typename Visit>
void ForEachIcon(Icons& icons, Visit visit) {
  visit(icons.coin, IconKind::Coin);
  visit(icons.settings, IconKind::Settings);
  visit(icons.star, IconKind::Star);
  visit(icons.advert, IconKind::PlayAdvert);
  visit(icons.vibrateOn, IconKind::VibrateOn);
  visit(icons.vibrateOff, IconKind::VibrateOff);
  visit(icons.lock, IconKind::Lock);
  visit(icons.calendar, IconKind::Calendar);
  visit(icons.check, IconKind::Check);
  visit(icons.chestClosed, IconKind::ChestClosed);
  visit(icons.chestOpen, IconKind::ChestOpen);
  visit(icons.key, IconKind::Key);
  visit(icons.shop, IconKind::Shop);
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
    if (const auto picture = skins.Icon(kind)) *sprite.texture = *picture;
    sprite.texture->Apply();
  });
}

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
  else if (started_ && !finished_) RunSteps();
}

template <class F>
auto ContentLoader::Job(F&& work) {
  return config_.stepped ? std::async(std::launch::deferred, std::forward<F>(work))
                         : Background::Start(std::forward<F>(work));
}

void ContentLoader::PlanSteps() {
  SkinLibrary& skins = GameAssets::Instance().skins();
  MenuIcons kinds;
  ForEachIcon(kinds, [&](const Sprite&, IconKind kind) { steps_.push_back([&skins, kind] { skins.Icon(kind); }); });
  if (config_.prewarmSkins)
    for (auto& step : skins.PrewarmSteps()) steps_.push_back(std::move(step));
  // The jobs find their pictures made and run the rest.
  steps_.push_back([this] { catalogue_.wait(); });
  steps_.push_back([this] { sounds_.wait(); });
  for (size_t i = 0; i < pictures_.size(); ++i) steps_.push_back([this, i] { pictures_[i].wait(); });
}

void ContentLoader::RunSteps() {
  // At least one step a frame, so a slow machine still gets there.
  const auto start = std::chrono::steady_clock::now();
  while (nextStep_ < steps_.size()) {
    steps_[nextStep_++]();
    if (std::chrono::steady_clock::now() - start >= kStepBudget) break;
  }
}

void ContentLoader::StartWorkers() {
  started_ = true;
  // Everything GameAssets makes stays on this one worker until Finish.
  catalogue_ = Job([config = config_] {
    GameAssets& assets = GameAssets::Instance();
    MenuIcons kinds;
    ForEachIcon(kinds, [&assets](const Sprite&, IconKind kind) { assets.skins().Icon(kind); });
    if (config.prewarmSkins) assets.skins().Prewarm();
    ItemDataCollection::LoadReport report;
    auto catalogue = std::make_shared<ItemDataCollection>(
        ItemDataCollection::Load(config.assetsDir + "/catalogue.json", assets, &report));
    if (!report.ok()) log::error("catalogue: {} entries left out; the game runs with the rest", report.errors.size());
    return catalogue;
  });
  sounds_ = Job([] { return SoundLibrary::Build(); });
  const Color wood = GameAssets::Instance().skins().LogColor("log_pine").value_or(Palette::kApricot);
  // Stepped, each picture is a step of its own.
  const size_t jobs = config_.stepped ? targets_.size() : kPictureThreads;
  for (size_t t = 0; t < jobs; ++t)
    pictures_.push_back(Job([targets = targets_, wood, t, jobs] {
      Pictures out;
      for (size_t i = t; i < targets.size(); i += jobs) {
        auto texture = std::make_shared<Texture2D>(GameIcons::Target(targets[i]->points, wood, 160, 320));
        texture->name = targets[i]->id + "_picture";
        out.emplace_back(targets[i]->id, std::move(texture));
      }
      return out;
    }));
  if (config_.stepped) PlanSteps();
}

void ContentLoader::Finish() {
  if (finished_) return;
  if (!started_) StartWorkers();
  finished_ = true;
  Scene& s = scene();
  // An early ItemDataCollection::Instance() may have made an empty proxy already: fill that one.
  if (ItemDataCollectionProxy* proxy = ItemDataCollectionProxy::Instance()) proxy->itemDataCollection = catalogue_.get();
  GameAudio::Create(s, sounds_.get());
  icons_.Paint();
  for (auto& job : pictures_)
    for (auto& [id, texture] : job.get())
      if (flow) flow->targetPictures[id] = Sprite::Create(std::move(texture));
  pictures_.clear();
  if (!flow) return;
  flow->ShowOffers();
  MenuScene::Dress(s, *flow);
}

void ContentLoader::OnDestroy() {
  // Stepped, what has not run yet never started: nothing to wait for.
  if (config_.stepped) return;
  if (catalogue_.valid()) catalogue_.wait();
  if (sounds_.valid()) sounds_.wait();
  for (auto& job : pictures_)
    if (job.valid()) job.wait();
}

}  // namespace ws
