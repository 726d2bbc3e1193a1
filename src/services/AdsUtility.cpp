/*
 * Forwards advert requests to whichever manager is alive: rewarded, interstitial, app-open and
 * consent calls go to MediatedAdsManager, banner calls to DirectAdsManager. Requests look the
 * managers up through Existing, so asking for an advert does not build one; StartAds is the one
 * place here that uses Instance. The position of a rewarded or interstitial request is stored in
 * AdsPosition before it is forwarded, and the impression counters later build their event names
 * from it.
 */
#include "services/AdsUtility.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "progress/UserData.h"
#include "services/AdsEventManager.h"
#include "services/AdsPosition.h"
#include "services/AdsSdk.h"
#include "services/AdsSettings.h"
#include "services/AnalyticsController.h"
#include "services/DirectAdsManager.h"
#include "services/MediatedAdsManager.h"
#include "services/Notice.h"

namespace ws {

void AdsUtility::ShowRewardedAds(std::string_view position, std::function<void()> SucceededAction) {
  AdsPosition::positionRewarded = position;
  if (auto* m = MediatedAdsManager::Existing()) {
    m->ShowRewardedAds(std::move(SucceededAction));
    return;
  }
  log::warn("ads: no advert manager; rewarded request at {} dropped", position);
  // Tells listeners that the advert is still loading, which puts a notice on screen while
  // ShowRewardedNotices is in force. SucceededAction is not run, as no reward was earned.
  AdsEventManager::OnRewardedAdsNotReadyCauseLoading.Invoke();
}

void AdsUtility::ShowInterstitialAds(std::string_view position, std::function<void()> ClosedAction,
                                     std::function<void()> OnFailedInterval) {
  AdsPosition::positionInterstitial = position;
  if (auto* m = MediatedAdsManager::Existing()) {
    m->ShowInterstitialAds(std::move(ClosedAction), std::move(OnFailedInterval));
    return;
  }
  // Callers continue their flow from ClosedAction, so it runs even without a manager.
  // OnFailedInterval is left out, since no interval was checked.
  if (ClosedAction) ClosedAction();
}

void AdsUtility::ShowInterstitialAdsWithCollapsibleBannerOnFailedInterval(std::string_view position,
                                                                         std::function<void()> ClosedAction) {
  ShowInterstitialAds(position, std::move(ClosedAction), [] { ShowCollapsibleBanner(); });
}

void AdsUtility::ShowCollapsibleBanner() {
  if (auto* d = DirectAdsManager::Existing()) d->ShowCollapsibleBanner();
}

bool AdsUtility::IsRewardedAdsReady() {
  auto* m = MediatedAdsManager::Existing();
  return m && m->IsRewardedAdsReady();
}

void AdsUtility::SetBannerVisibility(bool flag) {
  if (auto* d = DirectAdsManager::Existing()) d->SetBannerVisibility(flag);
}

float AdsUtility::GetBannerHeightInPixels(bool& bannerSizeReady) {
  bannerSizeReady = false;
  auto* d = DirectAdsManager::Existing();
  return d ? d->GetBannerHeightInPixels(bannerSizeReady) : 0.0f;
}

bool AdsUtility::ShowAppOpenAds() {
  auto* m = MediatedAdsManager::Existing();
  return m && m->ShowAppOpenAds();
}

bool AdsUtility::IsInitiated() {
  auto* m = MediatedAdsManager::Existing();
  return m && m->isInitialized;
}

bool AdsUtility::IsGDPRRegion() {
  auto* m = MediatedAdsManager::Existing();
  return m && m->IsGDPRRegion();
}

void AdsUtility::LoadAndShowCMPFlow(std::function<void(bool, std::string)> OnCompleted) {
  if (auto* m = MediatedAdsManager::Existing()) {
    m->LoadAndShowCMPFlow(std::move(OnCompleted));
    return;
  }
  if (OnCompleted) OnCompleted(true, "NotInitialized");
}

void AdsUtility::StartAds(AdsSdk* sdk, const AdsSettings& settings) {
  AdsPosition::positionBanner = "banner_gameplay";
  AdsPosition::positionAppOpen = "app_open";
  MediatedAdsManager* mediated = MediatedAdsManager::Instance();
  DirectAdsManager* direct = DirectAdsManager::Instance();
  if (!mediated || !direct) {
    log::error("ads: no scene to run the advert managers in");
    return;
  }
  // Both managers get the SDK before StartManager, because its callback leads to
  // DirectAdsManager::Initialize, which gives up without one.
  mediated->Configure(sdk, settings);
  direct->Configure(sdk, settings);
  mediated->StartManager([] {
    // Looked up again when the callback runs, because the banner manager may be gone by then.
    if (auto* d = DirectAdsManager::Existing()) d->Initialize();
  });
}

void AdsUtility::CountInterstitialImpression() {
  if (!UserData::current) return;
  // The count goes up even when analytics cannot report it: with 4 stored, the record becomes 5
  // and the property is sent as "5".
  const int32_t count = ++UserData::current->interstitalImpression;
  if (auto* a = AnalyticsController::Existing()) {
    a->SetUserProperty("interstital_ad", std::to_string(count));
    a->LogEvent("inter_" + AdsPosition::positionInterstitial);
  }
}

void AdsUtility::CountRewardedImpression() {
  if (!UserData::current) return;
  const int32_t count = ++UserData::current->rewardedImpression;
  if (auto* a = AnalyticsController::Existing()) {
    a->SetUserProperty("rewarded_ad", std::to_string(count));
    a->LogEvent("reward_" + AdsPosition::positionRewarded);
  }
}

void AdsUtility::ShowRewardedNotices() {
  // Dropping earlier listeners first keeps a second call from registering twice and losing the ids
  // needed to remove the first pair.
  HideRewardedNotices();
  noInternetListener_ =
      AdsEventManager::OnRewardedAdsNotReadyCauseNoInternet.Add([] { Notice::Show("CHECK YOUR INTERNET"); });
  loadingListener_ =
      AdsEventManager::OnRewardedAdsNotReadyCauseLoading.Add([] { Notice::Show("LOADING REWARDED VIDEO"); });
}

void AdsUtility::HideRewardedNotices() {
  if (noInternetListener_) AdsEventManager::OnRewardedAdsNotReadyCauseNoInternet.Remove(noInternetListener_);
  if (loadingListener_) AdsEventManager::OnRewardedAdsNotReadyCauseLoading.Remove(loadingListener_);
  // Zero stands for no listener, so a repeated call removes nothing.
  noInternetListener_ = loadingListener_ = 0;
}

nlohmann::json AdsUtility::Dump() {
  nlohmann::json j = nlohmann::json::object();
  j["positions"] = {{"banner", AdsPosition::positionBanner},
                    {"appOpen", AdsPosition::positionAppOpen},
                    {"interstitial", AdsPosition::positionInterstitial},
                    {"rewarded", AdsPosition::positionRewarded}};
  auto* m = MediatedAdsManager::Existing();
  auto* d = DirectAdsManager::Existing();
  j["mediated"] = m ? m->Dump() : nlohmann::json(nullptr);
  j["banners"] = d ? d->Dump() : nlohmann::json(nullptr);
  // The SDK is reached through the mediation manager, so "screen" is null without it even if the
  // banner manager exists.
  AdsSdk* sdk = m ? m->sdk() : nullptr;
  j["screen"] = sdk ? sdk->DescribeScreen() : nlohmann::json(nullptr);
  return j;
}

}  // namespace ws
