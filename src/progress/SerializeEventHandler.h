#pragma once
// Saves the player record and the settings when the app goes to the
// background or quits. One lives in the first scene for the whole run.
#include "engine/Component.h"

namespace ws {

class UserData;

class SerializeEventHandler : public Component {
 public:
  bool saveData = true;
  // The one record, set on wake; lives as long as the run.
  UserData* userData = nullptr;

  // Loads the record if nobody has yet and keeps this object across scene changes.
  void Awake() override;
  // Paused: the save sequence, then any running vibration is stopped. Resumed: nothing.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // The save sequence: the record (with its flush), the settings, a final flush.
  void SaveData();
};

}  // namespace ws
