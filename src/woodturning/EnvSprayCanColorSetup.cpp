/*
 * Gives each listed renderer its own colour once, at start.
 */
#include "woodturning/EnvSprayCanColorSetup.h"

#include <algorithm>

#include "engine/MaterialPropertyBlock.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"

namespace ws {

void EnvSprayCanColorSetup::Start() {
  static const int colorId = Shader::PropertyToID("_Color");
  const size_t n = std::min(renderers.size(), colors.size());
  for (size_t i = 0; i < n; ++i) {
    if (!renderers[i]) continue;
    MaterialPropertyBlock block;
    // Starting from a copy of the renderer's current block carries over the other properties
    // already set on it.
    if (const MaterialPropertyBlock* old = renderers[i]->GetPropertyBlock()) block = *old;
    block.SetColor(colorId, colors[i]);
    renderers[i]->SetPropertyBlock(block);
  }
}

}  // namespace ws
