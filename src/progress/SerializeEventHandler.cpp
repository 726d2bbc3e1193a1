/*
 * Loads the player record on wake and writes it, with the settings, when the app pauses or quits.
 */
#include "progress/SerializeEventHandler.h"

#include "engine/Haptics.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "progress/OptionSetting.h"
#include "progress/UserData.h"

namespace ws {

void SerializeEventHandler::Awake() {
  UserData::Load(false);
  // Must follow the load, which provides the record.
  userData = UserData::current.get();
  sceneObject().dontDestroyOnLoad = true;
}

void SerializeEventHandler::OnApplicationPause(bool paused) {
  if (!paused) return;
  SaveData();
  if (Haptics* haptics = Haptics::Current(); haptics && haptics->IsInitialized()) haptics->Cancel();
}

void SerializeEventHandler::OnApplicationQuit() { SaveData(); }

void SerializeEventHandler::SaveData() {
  saveData = true;
  UserData::Save();
  OptionSetting::Save();
  // OptionSetting::Save only sets values, so this flush has to come after it.
  StoredSettings::Current().Save();
}

}  // namespace ws
