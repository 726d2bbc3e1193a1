/*
 * Holds the process-wide pointer to the current settings store and falls back to one in-memory
 * store while it is null.
 */
#include "engine/StoredSettings.h"

#include "engine/Log.h"
#include "engine/MemoryStoredSettings.h"
#include "engine/ProcessValues.h"

namespace ws {
namespace {
StoredSettings* gCurrent = nullptr;
const ProcessValue gCurrentReset{gCurrent};

StoredSettings& StandIn() {
  static MemoryStoredSettings standIn;
  static bool warned = false;
  // The fallback store is shared by later calls too, but the warning comes once.
  if (!warned) {
    warned = true;
    log::warn("stored settings: none set up, using memory only (nothing will be kept)");
  }
  return standIn;
}
}  // namespace

StoredSettings& StoredSettings::Current() { return gCurrent ? *gCurrent : StandIn(); }

void StoredSettings::SetCurrent(StoredSettings* settings) { gCurrent = settings; }

}  // namespace ws
