/*
 * Finishes the level through its last step, if there is one.
 */
#include "board/BoardLevelHandler.h"

namespace ws {

void BoardLevelHandler::NextLevel() {
  if (!steps.empty() && steps.back()) FinishLevel(*steps.back());
}

}  // namespace ws
