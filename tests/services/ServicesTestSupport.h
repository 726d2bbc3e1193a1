/*
 * Lets tests run service code without real time, a network or an SDK. Frame moves the clock and
 * then the scene, and the fakes record the calls that reach them. The advert fake raises no notice
 * by itself: the test calls helpers such as Loaded or Hidden, which go through the listener the
 * code under test registered, so that registration must come first. The analytics fake writes into
 * a shared log that the test keeps. Log lines are caught by a sink attached to the default logger
 * for the lifetime of one object.
 */
#pragma once
// Shared pieces of the services tests: a scene on a manual clock, in-memory
// fakes of the SDK and services, and a log capture.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/Scene.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"
#include "services/ProcessState.h"
#include "services/AdsEventManager.h"
#include "services/AdsPosition.h"
#include "services/AdsSdk.h"
#include "services/AnalyticsBackend.h"
#include "services/MediatedAdsManager.h"
#include "services/RemoteConfigBackend.h"
#include "services/RemoteConfigController.h"

namespace ws::test {

// A fresh run: scene on a manual clock, process-wide values back to their start.
class ServicesFixture : public ::testing::Test {
 protected:
  ServicesFixture() {
    // Reset runs before the store is installed, so the store set here is the one in force when the
    // test starts.
    ProcessState::Reset();
    StoredSettings::SetCurrent(&store);
  }
  ~ServicesFixture() override {
    // Components are destroyed while the store and the process-wide state they may use are still
    // there; only then is that state reset.
    scene.reset();
    ProcessState::Reset();
  }
  // Runs frames of 1/60 s, real time moving with game time.
  void Run(double seconds) {
    // Rounds to the nearest frame, so a product just below a whole number doesn't lose one: 0.2 s
    // gives 12 frames and 5.2 s gives 312. Anything under half a frame runs none.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
  }
  void Frame(float dt = 1.0f / 60.0f) {
    // The clock moves first, so components stepped in this frame already see the new time.
    clock.Advance(dt);
    scene->Step(dt);
  }
  double Now() const { return clock.RealtimeSinceStartup(); }

  MemoryStoredSettings store;
  ManualClock clock;
  // Declared after the clock because its initializer uses it; members are built in this order and
  // destroyed in reverse, so the clock also outlives the scene.
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(clock);
};

// Collects the log lines written while it lives.
class LogCapture {
 public:
  // Holds the latest 256 lines; in a longer run the oldest are lost and Contains no longer finds
  // them.
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
    // Keeps the bare message, without time or level, so tests can compare the text alone.
    sink_->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Removes this sink only, by pointer, so other sinks and nested captures stay attached.
    std::erase(sinks, sink_);
  }
  std::vector<std::string> Lines() const { return sink_->last_formatted(); }
  // Looks for the text inside single lines; a text spread over two messages is not found.
  bool Contains(const std::string& text) const {
    for (const auto& l : Lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// An analytics service that records what it is sent.
struct RecordedEvent {
  std::string name;
  std::vector<AnalyticsParameter> params;
};

class FakeAnalyticsBackend final : public AnalyticsBackend {
 public:
  struct Log {
    std::vector<RecordedEvent> events;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<std::string> userIds;
    // The unanswered check; a test calls it with a status to answer when it chooses.
    std::function<void(DependencyStatus)> pendingCheck;
    std::vector<std::string> Names() const {
      std::vector<std::string> n;
      for (const auto& e : events) n.push_back(e.name);
      return n;
    }
  };
  // With `answerAt` set, the check is answered at once with it; else kept in the log.
  FakeAnalyticsBackend(std::shared_ptr<Log> log, std::optional<DependencyStatus> answerAt)
      : log_(std::move(log)), answer_(answerAt) {}
  void CheckDependencies(std::function<void(DependencyStatus)> done) override {
    // The immediate answer comes before this call returns. Otherwise the callback waits in the
    // log, and a second check would replace the first.
    if (answer_)
      done(*answer_);
    else
      log_->pendingCheck = std::move(done);
  }
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> p) override {
    // The name and the parameter list are copied, since the view and the span are only borrowed
    // from the caller.
    log_->events.push_back({std::string(name), {p.begin(), p.end()}});
  }
  void SetUserId(std::string_view id) override { log_->userIds.emplace_back(id); }
  void SetUserProperty(std::string_view k, std::string_view v) override { log_->properties.emplace_back(k, v); }

 private:
  // Shared with the test, so the records stay readable after the backend has been handed over or
  // destroyed.
  std::shared_ptr<Log> log_;
  std::optional<DependencyStatus> answer_;
};

// An advert SDK driven by the test: it records calls; the test raises notices
// through the listeners it was given.
class FakeAdsSdk final : public AdsSdk {
 public:
  MediationListener mediation;
  BannerListener banner;
  std::string sdkKey;
  int initializeCalls = 0;
  int bannerInitializeCalls = 0;
  bool online = true;
  std::map<AdFormat, bool> ready;
  std::map<AdFormat, std::vector<double>> loadTimes;  // real seconds of each LoadAd
  std::map<AdFormat, int> shows;
  std::map<BannerSlot, std::vector<std::string>> created;  // ad unit ids in order
  std::map<BannerSlot, std::vector<double>> bannerLoadTimes;
  std::map<BannerSlot, std::map<std::string, std::string>> lastExtras;
  std::map<BannerSlot, bool> shown;
  std::map<BannerSlot, bool> exists;
  std::function<void(std::optional<std::string>)> consentDone;
  // Must be set for load times to mean anything; while it is null they are recorded as 0.
  const Clock* clock = nullptr;

  // Looks up without operator[], which would insert an entry and can't be used in a const method.
  int Loads(AdFormat f) const { return loadTimes.count(f) ? static_cast<int>(loadTimes.at(f).size()) : 0; }
  int Shows(AdFormat f) const { return shows.count(f) ? shows.at(f) : 0; }

  // Raise notices as the SDK would.
  void Initialized(bool gdpr = false) { mediation.onInitialized(gdpr); }
  void Loaded(AdFormat f) {
    // Marked ready before the notice, so a listener that asks IsAdReady at once gets true.
    ready[f] = true;
    mediation.onLoaded(f, {.adUnitId = "unit", .networkName = "net"});
  }
  void LoadFailed(AdFormat f) { mediation.onLoadFailed(f, "unit", 204); }
  void Hidden(AdFormat f) { mediation.onHidden(f, {}); }
  void DisplayFailed(AdFormat f) { mediation.onDisplayFailed(f, {}); }
  void Displayed(AdFormat f) { mediation.onDisplayed(f, {}); }
  void Revenue(AdFormat f, double usd) { mediation.onRevenuePaid(f, {.adUnitId = "unit-7", .networkName = "NetX", .revenue = usd}); }
  void Reward() { mediation.onRewardGranted({}); }

  void SetMediationListener(MediationListener l) override { mediation = std::move(l); }
  void SetSdkKey(std::string_view k) override { sdkKey = k; }
  void InitializeMediation() override { ++initializeCalls; }
  void LoadAd(AdFormat f, std::string_view) override {
    // A new request makes the format not ready until the test calls Loaded, so a failed load needs
    // no change here.
    ready[f] = false;
    loadTimes[f].push_back(clock ? clock->RealtimeSinceStartup() : 0);
  }
  bool IsAdReady(AdFormat f, std::string_view) const override { return ready.count(f) && ready.at(f); }
  void ShowAd(AdFormat f, std::string_view) override {
    // Showing uses up the advert. No displayed or hidden notice follows until the test raises it.
    ready[f] = false;
    ++shows[f];
  }
  void ShowConsentFlow(std::function<void(std::optional<std::string>)> done) override { consentDone = std::move(done); }
  bool IsNetworkReachable() const override { return online; }

  void SetBannerListener(BannerListener l) override { banner = std::move(l); }
  void InitializeBannerNetwork() override { ++bannerInitializeCalls; }
  void CreateBanner(BannerSlot s, std::string_view unit) override {
    created[s].emplace_back(unit);
    exists[s] = true;
    // A created banner starts hidden, even when it replaces a visible one, so the code under test
    // has to show it again.
    shown[s] = false;
  }
  void LoadBanner(BannerSlot s, const std::map<std::string, std::string>& extras) override {
    bannerLoadTimes[s].push_back(clock ? clock->RealtimeSinceStartup() : 0);
    // Replaces the extras of the previous load, so an empty map clears them.
    lastExtras[s] = extras;
  }
  void ShowBanner(BannerSlot s) override { shown[s] = true; }
  void HideBanner(BannerSlot s) override { shown[s] = false; }
  void DestroyBanner(BannerSlot s) override {
    exists[s] = false;
    shown[s] = false;
  }
  // Depends on the banner existing, not on its being visible: a hidden one still reports 84.
  float BannerHeightInPixels(BannerSlot s) const override { return exists.count(s) && exists.at(s) ? 84.0f : 0.0f; }
};

}  // namespace ws::test
