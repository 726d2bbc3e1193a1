/*
 * Counts contacts up on enter and down on exit.
 */
#include "board/Collider2DTrigger.h"

#include <algorithm>

namespace ws {

void Collider2DTrigger::OnTriggerEnter2D(Collider2D&) { ++triggerCount; }

// An exit arriving after OnDisable's reset must not push the count below zero.
void Collider2DTrigger::OnTriggerExit2D(Collider2D&) { triggerCount = std::max(0, triggerCount - 1); }

void Collider2DTrigger::OnDisable() { triggerCount = 0; }

}  // namespace ws
