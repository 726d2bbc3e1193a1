#pragma once
// Move-only owner of one linked GLSL program, with the material properties it
// reads (active uniforms named like properties: "_Color", "_MainTex" ...).
#include <string>
#include <string_view>
#include <vector>

namespace ws {

enum class GLSLDialect { Desktop330, ES300 };

class GLProgram {
 public:
  // One active uniform that a material property feeds.
  struct Param {
    int location = -1;
    int propertyId = 0;
    unsigned type = 0;  // GL type enum (GL_FLOAT_VEC4, GL_SAMPLER_2D ...)
    int unit = -1;      // texture unit, samplers only
    // What an unset property reads as: "_Color" white, "*_ST" no tiling,
    // "_MainTex" a white texture (whiteTexture), anything else zero.
    float fallback[4] = {0, 0, 0, 0};
    bool whiteTexture = false;
  };

  GLProgram() = default;
  ~GLProgram();
  GLProgram(GLProgram&& other) noexcept;
  GLProgram& operator=(GLProgram&& other) noexcept;
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;

  // Compiles both stages with the dialect's #version line and precision
  // prelude in front of the bodies; an empty program and the log in `error`
  // on failure. Needs a current GL context.
  static GLProgram Build(std::string_view vertexBody, std::string_view fragmentBody, GLSLDialect dialect,
                         std::string& error);

  explicit operator bool() const { return id_ != 0; }
  unsigned id() const { return id_; }
  // Location of an engine uniform ("ws_Model" ...), -1 when inactive.
  int Uniform(const char* name) const;
  // The property-fed uniforms, samplers with their units assigned.
  const std::vector<Param>& params() const { return params_; }
  // Deletes the program (the owner is empty afterwards).
  void Reset();

 private:
  void CollectParams();
  unsigned id_ = 0;
  std::vector<Param> params_;
};

}  // namespace ws
