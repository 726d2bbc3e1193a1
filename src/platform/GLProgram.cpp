/*
 * Compiles and links GLSL programs and lists the uniforms that materials feed. Build joins a
 * dialect prelude to each body, links the two stages and then has CollectParams ask the driver for
 * the active uniforms, giving each sampler a fixed texture unit. The renderer can then walk that
 * list for a draw without looking names up again. A failure at any stage yields an empty program
 * with the reason in the error text.
 */
#include "platform/GLProgram.h"

#include "platform/GL.h"

#include <utility>

#include "engine/Shader.h"

namespace ws {
namespace {

// Both dialects get explicit precision so one body compiles on desktop GL
// and on GLES alike.
constexpr const char* kDesktopPrelude = "#version 330 core\n";
constexpr const char* kEsPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// Returns 0 on failure, with the stage's name and the driver's log in `error`. The #line directive
// restarts the numbering, so the lines in that log refer to the body and not to the prelude.
GLuint CompileStage(GLenum stage, std::string_view body, GLSLDialect dialect, std::string& error) {
  const std::string source = std::string(dialect == GLSLDialect::ES300 ? kEsPrelude : kDesktopPrelude) +
                             "#line 1\n" + std::string(body);
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one byte, so the string has room even when the driver reports no log; c_str() below
    // then cuts it at the terminator.
    std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.c_str();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLProgram::~GLProgram() { Reset(); }

GLProgram::GLProgram(GLProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), params_(std::move(other.params_)) {}

GLProgram& GLProgram::operator=(GLProgram&& other) noexcept {
  if (this != &other) {
    // The program already owned is deleted first, or its id would be lost when overwritten.
    Reset();
    id_ = std::exchange(other.id_, 0);
    params_ = std::move(other.params_);
  }
  return *this;
}

void GLProgram::Reset() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  params_.clear();
}

GLProgram GLProgram::Build(std::string_view vertexBody, std::string_view fragmentBody, GLSLDialect dialect,
                           std::string& error) {
  GLProgram p;
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexBody, dialect, error);
  if (!vs) return p;
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentBody, dialect, error);
  if (!fs) {
    // The vertex stage has already compiled and nothing else owns it yet.
    glDeleteShader(vs);
    return p;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // GL only marks an attached shader for deletion, so the link result is unaffected and the
  // shaders go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetProgramInfoLog(id, len, nullptr, log.data());
    error = std::string("link: ") + log.c_str();
    glDeleteProgram(id);
    return p;
  }
  // The id is handed over only after a good link; until then `p` is empty and can be returned as
  // the failure value.
  p.id_ = id;
  p.CollectParams();
  return p;
}

// GL ignores a write to location -1, so callers may set an inactive uniform without a check.
int GLProgram::Uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

void GLProgram::CollectParams() {
  GLint count = 0;
  glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
  // glUniform1i writes to the program in use, so this one must be bound while the sampler units
  // are assigned.
  glUseProgram(id_);
  int unit = 0;
  char name[128];
  for (GLint i = 0; i < count; ++i) {
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
    // Material properties start with an underscore; the engine's own are "ws_".
    if (len <= 1 || name[0] != '_') continue;
    Param prm;
    prm.location = glGetUniformLocation(id_, name);
    // A uniform inside a uniform block is active but has no location, and cannot be set this way.
    if (prm.location < 0) continue;
    prm.propertyId = Shader::PropertyToID(std::string_view(name, static_cast<size_t>(len)));
    prm.type = type;
    const std::string_view n(name, static_cast<size_t>(len));
    if (n == "_Color" || n == "_TintColor") {
      for (float& f : prm.fallback) f = 1;
    } else if (n.size() > 3 && n.substr(n.size() - 3) == "_ST") {
      // The first two components are the scale and the last two the offset, so an unset "_ST"
      // reads 1, 1, 0, 0.
      prm.fallback[0] = prm.fallback[1] = 1;
    }
    prm.whiteTexture = n == "_MainTex";
    if (type == GL_SAMPLER_2D) {
      // Units count samplers only: two samplers with a float between them get 0 and 1.
      prm.unit = unit++;
      glUniform1i(prm.location, prm.unit);
    }
    params_.push_back(prm);
  }
  glUseProgram(0);
}

}  // namespace ws
