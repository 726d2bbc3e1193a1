#include "platform/GLShaderLibrary.h"

#include "engine/Log.h"
#include "engine/Material.h"

namespace ws {
namespace {

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
layout(location = 4) in vec4 a_color;
uniform mat4 ws_Model;
uniform mat4 ws_View;
uniform mat4 ws_Proj;
uniform mat3 ws_NormalMatrix;
uniform vec4 _MainTex_ST;
out vec3 v_normal;
out vec3 v_viewPos;
out vec3 v_worldPos;
out vec2 v_uv;
out vec2 v_rawUv;
out vec4 v_color;
void main() {
  vec4 worldPos = ws_Model * vec4(a_position, 1.0);
  v_worldPos = worldPos.xyz;
  vec4 viewPos = ws_View * worldPos;
  v_viewPos = viewPos.xyz;
  v_normal = ws_NormalMatrix * a_normal;
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_rawUv = a_uv;
  v_color = a_color;
  gl_Position = ws_Proj * viewPos;
}
)";

// A warm key light from the upper left, a cool fill from the lower right and
// ambient taken from the backdrop, all in view space so the look does not
// depend on where the camera stands. Faces seen from behind are lit as if
// turned to the viewer (nothing is culled).
constexpr const char* kLighting = R"(
uniform vec3 ws_Ambient;
uniform vec3 ws_KeyDir;
uniform vec3 ws_KeyColor;
uniform vec3 ws_FillDir;
uniform vec3 ws_FillColor;
vec3 Shade(vec3 albedo, vec3 normal, vec3 viewPos) {
  vec3 n = normalize(normal);
  vec3 v = normalize(-viewPos);
  if (dot(n, v) < 0.0) n = -n;
  float key = max(dot(n, ws_KeyDir), 0.0);
  float fill = max(dot(n, ws_FillDir), 0.0);
  float shine = pow(max(dot(n, normalize(ws_KeyDir + v)), 0.0), 32.0) * 0.10;
  return albedo * (ws_Ambient + ws_KeyColor * key + ws_FillColor * fill) + ws_KeyColor * shine;
}
)";

constexpr const char* kFragmentInputs = R"(
in vec3 v_normal;
in vec3 v_viewPos;
in vec3 v_worldPos;
in vec2 v_uv;
in vec2 v_rawUv;
in vec4 v_color;
out vec4 fragColor;
)";

constexpr const char* kLitFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
  vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
  fragColor = vec4(Shade(c.rgb, v_normal, v_viewPos), c.a);
}
)";

// Bare wood wherever the paint is transparent black. The paint is stored with
// straight alpha; filtered as it is, a texel of paint beside a bare one would
// blend towards black (a dark rim round every painted edge), so the shader
// filters it itself, always bilinear: the four texels (read at their centres,
// so the texture's wrap mode holds) weighted with their alpha, then mixed.
constexpr const char* kPaintFilter = R"(
uniform sampler2D _PaintTex;
vec4 PaintTexel(vec2 texel, vec2 size) {
  vec4 c = texture(_PaintTex, (texel + 0.5) / size);
  return vec4(c.rgb * c.a, c.a);
}
vec4 PaintAt(vec2 uv) {
  vec2 size = vec2(textureSize(_PaintTex, 0));
  vec2 f = uv * size - 0.5;
  vec2 i = floor(f);
  vec2 w = f - i;
  return mix(mix(PaintTexel(i, size), PaintTexel(i + vec2(1.0, 0.0), size), w.x),
             mix(PaintTexel(i + vec2(0.0, 1.0), size), PaintTexel(i + vec2(1.0, 1.0), size), w.x), w.y);
}
)";

constexpr const char* kLogFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
  vec3 wood = texture(_MainTex, v_uv).rgb * _Color.rgb * v_color.rgb;
  vec4 paint = PaintAt(v_rawUv);
  fragColor = vec4(Shade(wood * (1.0 - paint.a) + paint.rgb, v_normal, v_viewPos), 1.0);
}
)";

// The board's face: its wood, and with PAINT_ON the board paint laid over the
// 30 x 30 square round the scene origin (row 0 along its far edge, z = +15).
// "_PaintSpace" takes a moved board's points back to where it was painted
// (identity while it lies on the table), so the paint goes with the board.
constexpr const char* kBoardSurfaceFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform mat4 _PaintSpace;
void main() {
  vec3 wood = texture(_MainTex, v_uv).rgb * _Color.rgb * v_color.rgb;
#ifdef PAINT_ON
  vec3 painted = (_PaintSpace * vec4(v_worldPos, 1.0)).xyz;
  vec2 square = vec2(painted.x, -painted.z) / 30.0 + 0.5;
  vec4 paint = PaintAt(square);
  wood = wood * (1.0 - paint.a) + paint.rgb;
#endif
  fragColor = vec4(Shade(wood, v_normal, v_viewPos), 1.0);
}
)";

// The stencil's faces: paper, open where "_MaskTex" covers, cut along the fold
// line "_Line" (a x + b z + c > 0 is the lifted side: the front no longer
// lies there, and the flap only shows where it has been folded to).
constexpr const char* kStencilCut = R"(
uniform sampler2D _MaskTex;
uniform vec4 _Line;
uniform vec4 _Color;
bool Cut() {
  if (dot(_Line.xy, v_worldPos.xz) + _Line.z > 0.0) return true;
  return texture(_MaskTex, v_rawUv).a > 0.5;
}
// The cut edge of an opening, darker: the paper's thickness seen at a slant.
float Rim() {
  return 1.0 - 0.45 * smoothstep(0.05, 0.5, texture(_MaskTex, v_rawUv).a);
}
)";

constexpr const char* kStencilFrontFragment = R"(
void main() {
  if (Cut()) discard;
  vec3 paper = _Color.rgb * v_color.rgb * Rim();
#ifdef PAINT_ON
  vec4 paint = PaintAt(v_rawUv);
  paper = paper * (1.0 - paint.a) + paint.rgb;
#endif
  fragColor = vec4(Shade(paper, v_normal, v_viewPos), 1.0);
}
)";

// The flap shows the sheet's back: the same paper a shade greyer.
constexpr const char* kStencilBackFragment = R"(
void main() {
  if (Cut()) discard;
  fragColor = vec4(Shade(_Color.rgb * v_color.rgb * 0.9 * Rim(), v_normal, v_viewPos), 1.0);
}
)";

constexpr const char* kUnlitFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() {
  fragColor = texture(_MainTex, v_uv) * _Color * v_color;
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 ws_Proj;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = ws_Proj * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color;
}
)";

// The part of a ribbon between two distances along its path ("_LowerBound",
// "_UpperBound", in the path's u), soft across its width so it glows.
constexpr const char* kGuideLineFragment = R"(
uniform vec4 _Color;
uniform float _LowerBound;
uniform float _UpperBound;
void main() {
  if (v_rawUv.x < _LowerBound || v_rawUv.x > _UpperBound) discard;
  float across = abs(v_rawUv.y * 2.0 - 1.0);
  float glow = 1.0 - across * across;
  vec3 core = mix(_Color.rgb, vec3(1.0), smoothstep(0.55, 1.0, glow) * 0.6);
  fragColor = vec4(core * v_color.rgb, _Color.a * glow * v_color.a);
}
)";

// A laser beam: its colour with bands running down it ("_UVOffset" scrolls them).
constexpr const char* kBeamFragment = R"(
uniform vec4 _Color;
uniform float _UVOffset;
void main() {
  float band = 0.82 + 0.18 * sin((v_rawUv.x * 24.0 + _UVOffset) * 6.2831853);
  fragColor = vec4(min(_Color.rgb * v_color.rgb * (0.7 + 0.5 * band), vec3(1.0)), _Color.a * v_color.a * band);
}
)";

struct Recipe {
  const char* name;
  const char* fragment;
  bool lit;
  bool blended;
  // Bodies in front of the fragment's own, after the lighting.
  const char* parts[2] = {"", ""};
  // Built a second time with this defined; nullptr for none.
  const char* keyword = nullptr;
};

// Unlit, particles and "UI" on a mesh share one body: texture x colour x
// vertex colour, which is exactly what each needs.
constexpr Recipe kRecipes[] = {
    {"Woodshop/Lit", kLitFragment, true, false},
    {"Woodshop/Log", kLogFragment, true, false, {kPaintFilter, ""}},
    {"Woodshop/BoardSurface", kBoardSurfaceFragment, true, false, {kPaintFilter, ""}, "PAINT_ON"},
    {"Woodshop/StencilPaper", kStencilFrontFragment, true, false, {kPaintFilter, kStencilCut}, "PAINT_ON"},
    {"Woodshop/StencilPaperBack", kStencilBackFragment, true, false, {kStencilCut, ""}},
    {"Woodshop/Unlit", kUnlitFragment, false, false},
    {"Woodshop/UnlitTransparent", kUnlitFragment, false, true},
    {"Woodshop/Particle", kUnlitFragment, false, true},
    {"UI", kUnlitFragment, false, true},
    {"Woodshop/GuideLine", kGuideLineFragment, false, true},
    {"Woodshop/Beam", kBeamFragment, false, true},
};

void Locate(GLShaderLibrary::Entry& e) {
  const GLProgram& p = e.program;
  e.model = p.Uniform("ws_Model");
  e.view = p.Uniform("ws_View");
  e.proj = p.Uniform("ws_Proj");
  e.normalMatrix = p.Uniform("ws_NormalMatrix");
  e.ambient = p.Uniform("ws_Ambient");
  e.keyDir = p.Uniform("ws_KeyDir");
  e.keyColor = p.Uniform("ws_KeyColor");
  e.fillDir = p.Uniform("ws_FillDir");
  e.fillColor = p.Uniform("ws_FillColor");
}

}  // namespace

bool GLShaderLibrary::Blends(std::string_view shaderName) {
  for (const Recipe& r : kRecipes)
    if (shaderName == r.name) return r.blended;
  return false;
}

bool GLShaderLibrary::BuildInterface(GLSLDialect dialect, std::string& error) {
  Reset();
  dialect_ = dialect;
  ui_ = std::make_unique<Entry>();
  ui_->name = "ui-pass";
  ui_->blended = true;
  std::string why;
  ui_->program = GLProgram::Build(kUiVertex, kUiFragment, dialect, why);
  if (!ui_->program) {
    error = "ui pass: " + why;
    Reset();
    return false;
  }
  Locate(*ui_);
  return true;
}

bool GLShaderLibrary::BuildMeshes(std::string& error) {
  if (meshesBuilt()) return true;
  const GLSLDialect dialect = dialect_;
  for (const Recipe& r : kRecipes)
    for (const char* keyword : {static_cast<const char*>(nullptr), r.keyword}) {
      auto e = std::make_unique<Entry>();
      e->name = r.name;
      e->keyword = keyword ? keyword : "";
      e->blended = r.blended;
      const std::string define = keyword ? std::string("#define ") + keyword + "\n" : std::string();
      const std::string fragment = define + kFragmentInputs + (r.lit ? kLighting : "") + r.parts[0] + r.parts[1] +
                                   r.fragment;
      std::string why;
      e->program = GLProgram::Build(kMeshVertex, fragment, dialect, why);
      if (!e->program) {
        error = std::string(r.name) + (keyword ? std::string(" ") + keyword : std::string()) + ": " + why;
        entries_.clear();
        lit_ = nullptr;
        return false;
      }
      Locate(*e);
      if (e->name == "Woodshop/Lit") lit_ = e.get();
      entries_.push_back(std::move(e));
      if (r.keyword == nullptr) break;
    }
  return true;
}

const GLShaderLibrary::Entry& GLShaderLibrary::Find(const Material& material) {
  for (const auto& e : entries_)
    if (!e->keyword.empty() && e->name == material.shaderName && material.IsKeywordEnabled(e->keyword)) return *e;
  return Find(material.shaderName);
}

const GLShaderLibrary::Entry& GLShaderLibrary::Find(std::string_view shaderName) {
  for (const auto& e : entries_)
    if (e->name == shaderName && e->keyword.empty()) return *e;
  bool logged = false;
  for (const auto& n : unknownLogged_) logged = logged || n == shaderName;
  if (!logged) {
    log::warn("renderer: no shader named '{}'; drawing it with Woodshop/Lit", shaderName);
    unknownLogged_.emplace_back(shaderName);
  }
  return *lit_;
}

void GLShaderLibrary::Reset() {
  entries_.clear();
  ui_.reset();
  lit_ = nullptr;
}

}  // namespace ws
