/*
 * Maps each advert format to its analytics name; a value outside the enum counts as interstitial.
 */
#include "services/AdsSdk.h"

namespace ws {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app_open";
  }
  return "interstitial";
}

}  // namespace ws
