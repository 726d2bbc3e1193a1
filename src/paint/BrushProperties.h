#pragma once
// The brush material's property ids, looked up once: what the paint steps set
// and the brush shader reads.
#include "engine/Shader.h"

namespace ws {

struct BrushProperties {
  int brushTex = Shader::PropertyToID("_BrushTex");
  int pMatrix = Shader::PropertyToID("_PMatrix");
  int mvMatrix = Shader::PropertyToID("_MVMatrix");
  int brushUVRect = Shader::PropertyToID("_BrushUVRect");
  int brushUVClamp = Shader::PropertyToID("_BrushUVClamp");
  int brushColor = Shader::PropertyToID("_BrushColor");
  int mainTex = Shader::PropertyToID("_MainTex");

  static const BrushProperties& Ids() {
    static const BrushProperties ids;
    return ids;
  }
};

}  // namespace ws
