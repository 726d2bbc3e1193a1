/*
 * Drives the sanding of the spinning piece and the sponge's comings and goings. Initialize finds
 * the piece's transform, notes where the sponge rests and indexes the skins; Begin copies the
 * profile and brings out the sponge; OnUpdate turns the piece; End puts everything away. The
 * copied profile in cachedEdge also marks the step as active, since ResetState acts only while it
 * holds points. Initialize has to come before Begin, which restores the position recorded there.
 */
#include "woodturning/WoodturningSpongeStep.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "woodturning/Sponge.h"
#include "woodturning/SpongeSizeView.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

namespace {

constexpr float kStartSize = 0.3f;
constexpr float kScreenDelay = 0.4f;

// "sponge_Yellow_2" -> "yellow"; "sponge_pink" -> "pink"; no underscore: empty.
std::string SkinId(std::string_view name) {
  const size_t first = name.find('_');
  if (first == std::string_view::npos) return {};
  const size_t second = name.find('_', first + 1);
  // In "sponge_Yellow_2" the underscores are at 6 and 13, so 13 - 6 - 1 = 6 characters are taken
  // from index 7.
  std::string id(name.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return id;
}

}  // namespace

void WoodturningSpongeStep::Initialize() {
  rightDirection = {1, 0, 0};
  cachedEdge.clear();
  woodTransform = woodShapeController ? &woodShapeController->transform() : nullptr;
  if (!sponge) {
    log::error("WoodturningSpongeStep: no sponge to sand with");
    return;
  }
  sponge->Initialize();
  sponge->sceneObject().SetActive(false);
  // Read after the sponge's own Initialize; Begin and ResetState both put the sponge back here.
  spongeStartPosition = sponge->transform().localPosition;
  if (spongeSizeView) spongeSizeView->SetPercent(kStartSize);
  for (const auto& m : materials) {
    if (!m) continue;
    // A name without an id after an underscore offers no skin.
    if (std::string id = SkinId(m->name); !id.empty()) spongeMaterials[std::move(id)] = m;
  }
}

void WoodturningSpongeStep::Begin() {
  if (woodShapeController) {
    const auto& edge = woodShapeController->Edge();
    cachedEdge.assign(edge.begin(), edge.end());
  }
  if (objectUI) {
    objectUI->SetActive(false);
    // Ends a delay left by an earlier Begin, so two of them cannot both show the screen.
    StopCoroutine(showRoutine_);
    showRoutine_ = StartCoroutine(ShowScreenAfter(kScreenDelay));
  }
  if (sponge) {
    sponge->sceneObject().SetActive(true);
    sponge->transform().localPosition = spongeStartPosition;
    sponge->Prepare();
  }
}

Routine WoodturningSpongeStep::ShowScreenAfter(float seconds) {
  co_await WaitSeconds{seconds};
  if (objectUI) objectUI->SetActive(true);
}

void WoodturningSpongeStep::OnUpdate(float dt) {
  if (!woodTransform) return;
  // Multiplying on the left spins the piece about an axis of its parent's frame. A frame of 1/60 s
  // turns it 1200 / 60 = 20 degrees.
  woodTransform->localRotation = glm::angleAxis(glm::radians(kSpinSpeed * dt), rightDirection) * woodTransform->localRotation;
}

void WoodturningSpongeStep::End() {
  if (sponge) sponge->sceneObject().SetActive(false);
  cachedEdge.clear();
  // Not shown again by a delay still running from Begin.
  StopCoroutine(showRoutine_);
  if (objectUI) objectUI->SetActive(false);
  isCompleted = true;
}

void WoodturningSpongeStep::ResetState() {
  // Outside Begin..End there is no starting shape: an empty one would wipe the piece.
  if (cachedEdge.empty()) return;
  if (woodShapeController) woodShapeController->SetEdge(cachedEdge);
  if (!sponge) return;
  sponge->transform().localPosition = spongeStartPosition;
  sponge->Prepare();
}

void WoodturningSpongeStep::Release() {
  cachedEdge.clear();
  // clear keeps the capacity, so the memory is asked back separately.
  cachedEdge.shrink_to_fit();
}

void WoodturningSpongeStep::SelectSponge(std::string_view id) {
  const auto it = spongeMaterials.find(id);
  // The skin sits on the second child, so GetChild(1) needs at least two.
  if (it == spongeMaterials.end() || !sponge || sponge->transform().childCount() < 2) return;
  if (auto* skin = sponge->transform().GetChild(1)->sceneObject().GetComponent<MeshRenderer>()) skin->SetMaterial(it->second);
}

}  // namespace ws
