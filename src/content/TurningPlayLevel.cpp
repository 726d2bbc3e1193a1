#include "content/TurningPlayLevel.h"

#include <cctype>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Text.h"
#include "progress/LocalizeManager.h"
#include "woodturning/Chisel.h"
#include "woodturning/PatternContructor.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningEvaluateStep.h"
#include "woodturning/paint/RenderTextureUtility.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {

// "egg_cup_01" -> the language table's "piece_egg_cup", else "EGG CUP".
std::string TurningPlayLevel::Title(const std::string& id) {
  std::string base = id;
  while (!base.empty() && (std::isdigit(static_cast<unsigned char>(base.back())) || base.back() == '_')) base.pop_back();
  if (LocalizeManager::IsInstanceExisting())
    if (const std::string* text = LocalizeManager::Instance()->GetTextString("piece_" + base); text && !text->empty())
      return *text;
  std::string out;
  for (char c : id) {
    if (std::isdigit(static_cast<unsigned char>(c))) continue;
    out += c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void TurningPlayLevel::Initiate() {
  SetSteps({Handle<StepBase>(cutStep.Get()), Handle<StepBase>(evaluateStep.Get())});
  if (wood) {
    woodPosition_ = wood->transform().localPosition;
    woodRotation_ = wood->transform().localRotation;
    // The log wears a paint texture as in the full level, so a kept piece has its picture.
    paintTexture_ = RenderTextureUtility::CreateRenderTexture(RenderTextureUtility::kPaintTextureSize);
    if (auto* renderer = wood->GetComponent<MeshRenderer>(); renderer && renderer->material())
      renderer->material()->SetTexture("_PaintTex", paintTexture_);
  }
  if (evaluateStep) {
    Handle<TurningPlayLevel> self(this);
    auto next = [self] {
      if (self) self->NextLevel();
    };
    evaluateStep->SetActions(next, next);
  }
  InitializeSteps();
}

void TurningPlayLevel::StartLevel() { PlayTarget(targetIndex); }

void TurningPlayLevel::Release() {
  RenderTextureUtility::ReleaseRenderTexture(paintTexture_);
  paintTexture_ = nullptr;
  ReleaseSteps();
}

void TurningPlayLevel::PlayTarget(int index) {
  if (!cutStep || targets.GetCount() == 0) return;
  targetIndex = index;
  auto target = targets.GetPatternTemplateAtIndex(index);
  cutStep->patternConstructorTemplate = target;
  if (evaluateStep) {
    evaluateStep->patternTemplate = target;
    evaluateStep->rewardMultiplier = static_cast<float>(maxReward) / 100.0f;
    evaluateStep->accuracy = -1;
  }
  if (wood) {
    wood->transform().localPosition = woodPosition_;
    wood->transform().localRotation = woodRotation_;
    wood->transform().localScale = Vector3(1);
  }
  RenderTextureUtility::ClearRenderTexture(paintTexture_);
  if (textTitle) textTitle->text = Title(target->id);
  StartSteps();
  PlaceDrawing();
  if (!cutStep->currentChisel) SelectChisel("rnd_big");
}

// The drawing lies on the lathe plane, inside the log: move it towards the
// camera, just in front of the wood, scaled so it still projects onto the
// same outline.
void TurningPlayLevel::PlaceDrawing() {
  if (cutStep && wood) PlaceDrawing(*cutStep, *wood);
}

void TurningPlayLevel::PlaceDrawing(WoodturningCutStep& cutStep, const WoodShapeController& wood) {
  const auto& mid = cutStep.patternConstructor_Mid;
  const Camera* cam = cutStep.mainCamera.Get();
  if (!mid || !cam) return;
  static const auto material = [] {
    auto m = std::make_shared<Material>("Woodshop/Particle");
    m->name = "target_drawing";
    m->renderQueue = 3000;
    return m;
  }();
  const Vector3 c = cam->transform().position();
  const float front = -wood.height - 0.05f;  // the log's nearest surface is at z = -radius
  const float s = (front - c.z) / (0 - c.z);
  for (MeshRenderer* r : {mid->rendererTop.Get(), mid->rendererBot.Get()}) {
    if (!r) continue;
    r->SetMaterial(material);
    r->SetSortingLayerName("Default");
    r->sortingOrder = 5;
    Transform& t = r->transform();
    t.SetPosition(c * (1 - s));
    t.localScale = Vector3(s);
  }
}

void TurningPlayLevel::SelectChisel(std::string_view id) {
  if (customization) customization->UpdateChisel(id);
}

void TurningPlayLevel::Done() {
  if (!cutStep || cutStep->isCompleted || stepIndex != 0) return;
  cutStep->End();
  OnEvalute.Invoke();
}

void TurningPlayLevel::NextLevel() {
  if (!evaluateStep) return;
  FinishLevel(*evaluateStep);
  PlayTarget(targetIndex + 1);
}

void TurningPlayLevel::Reset() {
  if (cutStep && !cutStep->isCompleted) cutStep->ResetState();
}

nlohmann::ordered_json TurningPlayLevel::Dump() const {
  nlohmann::ordered_json d = CutStepLevelHandler::Dump();
  const float accuracy = evaluateStep ? evaluateStep->accuracy : -1;
  d["accuracy"] = accuracy < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(accuracy);
  return d;
}

}  // namespace ws
