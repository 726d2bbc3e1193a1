#pragma once
// The menu's log in the player's chosen skin, bare wood: it wears a material
// of its own, so the paint a level or the gallery binds on the shared log
// materials never shows on it. Dressed again each time the menu shows.
#include <memory>
#include <string>

#include "engine/Component.h"

namespace ws {

class Material;

class MenuLogSkin : public Component {
 public:
  // The skin a record without a choice wears.
  static constexpr const char* kDefaultLogId = "log_pine";

  // Dresses the renderer of its object in the record's log skin.
  void OnEnable() override { Dress(); }
  void Dress();
  // The log item dressed last ("log_pine"); empty before.
  const std::string& logId() const { return logId_; }

 private:
  std::string logId_;
  std::shared_ptr<Material> material_;
};

}  // namespace ws
