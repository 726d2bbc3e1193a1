#pragma once
// The GLSL programs the game's materials name ("Woodshop/Lit", "Woodshop/Log",
// "Woodshop/Unlit", "Woodshop/UnlitTransparent", "Woodshop/Particle", "UI",
// "Woodshop/GuideLine", "Woodshop/Beam"),
// plus the interface pass's own. Bodies are written once for GLSL 3.30 core
// and GLSL ES 3.00.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GLProgram.h"

namespace ws {

class GLShaderLibrary {
 public:
  // A built program with the locations of the engine's uniforms.
  struct Entry {
    std::string name;
    GLProgram program;
    bool blended = false;
    int model = -1, view = -1, proj = -1, normalMatrix = -1;
    int ambient = -1, keyDir = -1, keyColor = -1, fillDir = -1, fillColor = -1;
  };

  // Builds every program; false with the failing shader's log in `error`.
  // Needs a current GL context.
  bool Build(GLSLDialect dialect, std::string& error);
  // The program for a material's shader name; an unknown name logs once and
  // gets "Woodshop/Lit".
  const Entry& Find(std::string_view shaderName);
  // The screen-space interface pass (position in pixels, uv, colour).
  const Entry& uiPass() const { return *ui_; }
  // Whether a shader draws with alpha blending (no GL needed).
  static bool Blends(std::string_view shaderName);
  // Deletes the programs (context still current).
  void Reset();

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unique_ptr<Entry> ui_;
  Entry* lit_ = nullptr;
  std::vector<std::string> unknownLogged_;
};

}  // namespace ws
