/*
 * Checks that all three paint textures are present, logging an error only once per run, whichever
 * step fails first.
 */
#include "woodturning/PaintStepBase.h"

#include <typeinfo>

#include "engine/Log.h"
#include "util/SingletonComponent.h"

namespace ws {

bool PaintStepBase::HasTextures() const {
  if (mainTexture && tempTexture && cachedTexture) return true;
  static bool said = false;
  if (!said) log::error("{}: no paint textures were handed over", PlainTypeName(typeid(*this)));
  said = true;
  return false;
}

}  // namespace ws
