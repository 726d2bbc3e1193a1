#pragma once
// The GLSL programs the game's materials name ("Woodshop/Lit", "Woodshop/Log",
// "Woodshop/Unlit", "Woodshop/UnlitTransparent", "Woodshop/Particle", "UI",
// "Woodshop/GuideLine", "Woodshop/Beam", the board's "Woodshop/BoardSurface"
// and the stencil's two faces "Woodshop/StencilPaper" and
// "Woodshop/StencilPaperBack"), plus the interface pass's own. Bodies are
// written once for GLSL 3.30 core and GLSL ES 3.00. A shader with a keyword is
// built twice, the second time with the keyword defined; a material that
// enables it draws with that one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GLProgram.h"

namespace ws {

class Material;

class GLShaderLibrary {
 public:
  // A built program with the locations of the engine's uniforms.
  struct Entry {
    std::string name;
    // Defined in this variant; empty for the plain one.
    std::string keyword;
    GLProgram program;
    bool blended = false;
    int model = -1, view = -1, proj = -1, normalMatrix = -1;
    int ambient = -1, keyDir = -1, keyColor = -1, fillDir = -1, fillColor = -1;
  };

  // Builds the programs in two parts, false with the failing shader's log in `error`:
  // the interface pass alone (all a loading screen draws with), then the materials'
  // programs (about 20 ms on a software renderer), once. Needs a current GL context.
  bool BuildInterface(GLSLDialect dialect, std::string& error);
  bool BuildMeshes(std::string& error);
  bool meshesBuilt() const { return lit_ != nullptr; }
  // The program for a material's shader name; an unknown name logs once and
  // gets "Woodshop/Lit". Only once the materials' programs are built.
  const Entry& Find(std::string_view shaderName);
  // The same for a material: the variant of an enabled keyword when there is one.
  const Entry& Find(const Material& material);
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
  GLSLDialect dialect_{};
  std::vector<std::string> unknownLogged_;
};

}  // namespace ws
