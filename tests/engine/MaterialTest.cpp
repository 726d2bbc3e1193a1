/*
 * Checks how shader properties are named, stored, copied and overridden. A name maps to an integer
 * id that does not change once given, and materials and property blocks both keep their values
 * under such ids. A block can be merged over a copy of a material's properties, where its values
 * win, and a renderer holds a copy of the last block it was given.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Clock.h"
#include "engine/Material.h"
#include "engine/MaterialPropertyBlock.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"

namespace ws {
namespace {

TEST(ShaderTest, PropertyIdsAreStableAndDistinct) {
  const int paint = Shader::PropertyToID("_PaintTex");
  const int main = Shader::PropertyToID("_MainTex");
  EXPECT_NE(paint, main);
  // Many more names are added so that an id or a stored name that depended on the table's earlier
  // size would show up below.
  for (int i = 0; i < 100; ++i) Shader::PropertyToID("_Filler" + std::to_string(i));
  // The name is put together at run time, so the lookup has to compare characters and not the
  // address of a literal.
  EXPECT_EQ(Shader::PropertyToID(std::string("_Paint") + "Tex"), paint) << "same name, same id, later too";
  EXPECT_EQ(Shader::PropertyName(paint), "_PaintTex");
  // Ids that were not handed out, negative or far too large, give an empty name.
  EXPECT_EQ(Shader::PropertyName(-1), "");
  EXPECT_EQ(Shader::PropertyName(1 << 30), "");
}

TEST(MaterialTest, PropertiesByIdAndName) {
  Material m("Woodshop/UVSpaceBrush");
  Texture2D brush(2, 2);
  RenderTexture paint(4, 4);
  const Matrix4x4 pm = glm::translate(Matrix4x4(1.0f), Vector3(1, 2, 3));
  m.SetFloat("_Tiling", 3.5f);
  m.SetInt("_Mode", 2);
  m.SetColor("_BrushColor", Color(1, 0.5f, 0, 1));
  m.SetVector("_BrushUVRect", Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  m.SetTexture("_BrushTex", &brush);
  m.SetTexture(Shader::PropertyToID("_MainTex"), &paint);
  m.SetMatrix("_PMatrix", pm);
  m.SetFloat("_Tiling", 4.0f);  // overwrite

  // The values above were mostly set by name and are read here by id, so both routes must reach
  // the same entry.
  EXPECT_EQ(m.GetFloat(Shader::PropertyToID("_Tiling")), 4.0f);
  EXPECT_EQ(m.GetInt(Shader::PropertyToID("_Mode")), 2);
  EXPECT_EQ(m.GetColor(Shader::PropertyToID("_BrushColor")), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(m.GetVector(Shader::PropertyToID("_BrushUVRect")), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.GetTexture(Shader::PropertyToID("_BrushTex")), &brush);
  // The cast checks that the stored pointer still leads to the render texture itself, though
  // mainTexture() hands it back as a more general type.
  EXPECT_EQ(dynamic_cast<RenderTexture*>(m.mainTexture()), &paint);
  EXPECT_EQ(m.GetMatrix(Shader::PropertyToID("_PMatrix")), pm);
  // Colours and vectors are one kind of property.
  EXPECT_EQ(m.GetVector(Shader::PropertyToID("_BrushColor")), Vector4(1, 0.5f, 0, 1));

  const int unset = Shader::PropertyToID("_NeverSet");
  EXPECT_FALSE(m.HasProperty(unset));
  // Reading an unset property gives a neutral value for its type: 0, null or the identity matrix.
  EXPECT_EQ(m.GetFloat(unset), 0);
  EXPECT_EQ(m.GetTexture(unset), nullptr);
  EXPECT_EQ(m.GetMatrix(unset), Matrix4x4(1.0f));
  EXPECT_EQ(m.color(), Color(1, 1, 1, 1)) << "unset _Color reads white";
  // The overload without a name writes _Color, the same property that color() reads.
  m.SetColor(Color(0, 0, 0, 0.5f));
  EXPECT_EQ(m.GetColor(Shader::PropertyToID("_Color")), Color(0, 0, 0, 0.5f));
}

TEST(MaterialTest, KeywordsAndCopies) {
  Material m("Woodshop/Log");
  m.EnableKeyword("_PAINT_ON");
  // Enabling twice keeps one entry, so the list holds 2 keywords with _GLOSS, and one disable is
  // enough to switch this one off.
  m.EnableKeyword("_PAINT_ON");
  m.EnableKeyword("_GLOSS");
  EXPECT_TRUE(m.IsKeywordEnabled("_PAINT_ON"));
  EXPECT_EQ(m.shaderKeywords().size(), 2u);
  m.DisableKeyword("_PAINT_ON");
  // Disabling a keyword that is not set must leave the others alone.
  m.DisableKeyword("_NOT_THERE");
  EXPECT_FALSE(m.IsKeywordEnabled("_PAINT_ON"));
  EXPECT_TRUE(m.IsKeywordEnabled("_GLOSS"));

  m.SetFloat("_Glossiness", 0.2f);
  Material copy(m);
  copy.SetFloat("_Glossiness", 0.9f);
  copy.DisableKeyword("_GLOSS");
  EXPECT_EQ(m.GetFloat(Shader::PropertyToID("_Glossiness")), 0.2f) << "a copy is independent";
  EXPECT_TRUE(m.IsKeywordEnabled("_GLOSS"));
  EXPECT_EQ(copy.shaderName, "Woodshop/Log");
  EXPECT_EQ(m.renderQueue, Material::kGeometryQueue);
}

TEST(MaterialPropertyBlockTest, OverridesWinWhenMerged) {
  Material m("Woodshop/Log");
  m.SetColor("_Color", Color(1, 0, 0, 1));
  m.SetFloat("_Tiling", 2);
  MaterialPropertyBlock block;
  EXPECT_TRUE(block.IsEmpty());
  block.SetColor("_Color", Color(0, 1, 0, 1));
  // Copying into a plain PropertySheet takes the material's properties by value, so the merge
  // below changes only drawn.
  PropertySheet drawn = m;
  drawn.MergeFrom(block);
  EXPECT_EQ(drawn.GetColor(Shader::PropertyToID("_Color")), Color(0, 1, 0, 1));
  // The block has no _Tiling, so the merge keeps the material's 2.
  EXPECT_EQ(drawn.GetFloat(Shader::PropertyToID("_Tiling")), 2);
  EXPECT_EQ(m.color(), Color(1, 0, 0, 1)) << "the material itself is untouched";
  block.Clear();
  EXPECT_TRUE(block.IsEmpty());
}

// A renderer keeps a copy of the block it is given, and a block given again replaces the
// whole of it: what the new block leaves out is gone, and the caller's block stays its own.
TEST(MaterialPropertyBlockTest, ABlockSetAgainReplacesTheRenderersWhole) {
  ManualClock clock;
  Scene scene(clock);
  MeshRenderer& renderer = scene.CreateObject("Piece").AddComponent<MeshRenderer>();
  const int tiling = Shader::PropertyToID("_Tiling"), color = Shader::PropertyToID("_Color");
  MaterialPropertyBlock first;
  first.SetFloat(tiling, 2);
  first.SetColor(color, Color(1, 0, 0, 1));
  renderer.SetPropertyBlock(first);
  MaterialPropertyBlock second;
  // Tiling is left out on purpose: if blocks were merged and not replaced, the 2 from the first
  // block would still be found.
  second.SetColor(color, Color(0, 0, 1, 1));
  renderer.SetPropertyBlock(second);
  ASSERT_NE(renderer.GetPropertyBlock(), nullptr);
  EXPECT_FALSE(renderer.GetPropertyBlock()->HasFloat(tiling));
  EXPECT_EQ(renderer.GetPropertyBlock()->GetColor(color), Color(0, 0, 1, 1));
  // Changed after the block was handed over, so a renderer that kept a pointer to it would now
  // report a tiling.
  second.SetFloat(tiling, 5);
  EXPECT_FALSE(renderer.GetPropertyBlock()->HasFloat(tiling)) << "a copy, not the caller's block";
  EXPECT_EQ(first.GetFloat(tiling), 2) << "the block set before is untouched";
}

}  // namespace
}  // namespace ws
