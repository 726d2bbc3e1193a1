#pragma once
// Per-renderer property overrides, laid over the material's own properties
// when that renderer draws.
#include "engine/PropertySheet.h"

namespace ws {

class MaterialPropertyBlock : public PropertySheet {};

}  // namespace ws
