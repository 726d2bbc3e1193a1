#pragma once
// Starts the game's services in their fixed order when the scene wakes:
// adverts, analytics (and, once it is ready, remote configuration and the
// identity reporting), the advert event hub, the rewarded notices.
#include <string>

#include "engine/Component.h"

namespace ws {

struct GameServicesConfig {
  std::string dataDir;
  std::string remoteConfigPath;  // empty: every fetch fails (no network)
  bool analyticsUnavailable = false;
  std::string adsMode = "normal";
};

class GameServices : public Component {
 public:
  GameServicesConfig config;
  bool analyticsReadyInvoked = false;

  // Creates the service objects; call once, right after adding the component.
  void Begin(const GameServicesConfig& c);
  void OnDestroy() override;

 private:
  void OnAnalyticsReady();
  // The device's identifier: a random id made on the first launch and kept.
  static std::string DeviceId();
};

}  // namespace ws
