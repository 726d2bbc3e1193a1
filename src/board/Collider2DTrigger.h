#pragma once
// Counts the 2D colliders overlapping the trigger on its object: while the count is
// above 0 a board tool touches the board's outline, cutting material and not air.
#include "engine/Component.h"

namespace ws {

class Collider2DTrigger : public Component {
 public:
  // Colliders overlapping the trigger now.
  int triggerCount = 0;

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  // A switched-off trigger hears no contact end: it touches nothing any more.
  void OnDisable() override;
};

}  // namespace ws
