/*
 * Asks the page's woodshopPersist to save on the web; compiles to nothing elsewhere.
 */
#include "platform/BrowserStorage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace ws::BrowserStorage {

void Persist() {
#if defined(__EMSCRIPTEN__)
  EM_ASM({ Module.woodshopPersist(); });
#endif
}

}  // namespace ws::BrowserStorage
