/*
 * Fills the gallery screen from the kept pieces in the current user's data. Show chooses between
 * the empty and the filled layout, then LoadIndex puts one record on the stand, looks up its
 * design and works out the accuracy. The stepping methods only move currentIndex and load again,
 * while Retry and Export act on what was chosen last through currentPattern and currentIndex.
 * Awake prepares the stand's piece and hands its object to Update, which keeps it turning.
 */
#include "woodturning/WoodturningCollection.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "engine/AnimationCurve.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/DataFolder.h"
#include "progress/UserData.h"
#include "progress/WoodturningProductData.h"
#include "services/AdsUtility.h"
#include "services/AnalyticsController.h"
#include "woodturning/GameUtilsAccuracy.h"
#include "woodturning/PieceExporter.h"
#include "woodturning/PieceTitle.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningSerializer.h"

namespace ws {
namespace {

// Without a current user the count is 0, so Show takes the empty layout and the stepping methods
// return before their modulo by the count.
int KeptCount() { return UserData::current ? static_cast<int>(UserData::current->woodturingProductDatas.size()) : 0; }

}  // namespace

void WoodturningCollection::Awake() {
  if (!woodShapeController) return;
  woodTransform = &woodShapeController->sceneObject();
  // The builder is initiated first because InitOrResetState ends by raising ShapeUpdateEvent.
  if (auto* builder = woodShapeController->GetComponent<TurningMeshBuilder>()) builder->Initiate();
  woodShapeController->InitOrResetState();
}

void WoodturningCollection::Update() {
  if (!woodTransform) return;
  Transform& t = woodTransform->transform();
  // The step is multiplied on the right, so it turns about the piece's own x, the turning axis. At
  // 30 degrees a second a full turn takes 12 seconds at any frame rate.
  t.localRotation = t.localRotation * glm::angleAxis(glm::radians(30.0f * Time::deltaTime), Vector3(1, 0, 0));
}

void WoodturningCollection::Show() {
  PopupUI::Show();
  const int count = KeptCount();
  SceneObject* stand = woodShapeController ? &woodShapeController->sceneObject() : nullptr;
  if (count == 0) {
    if (stand) stand->SetActive(false);
    if (nonEmptyUI) nonEmptyUI->SetActive(false);
    if (emptyUI) emptyUI->SetActive(true);
  } else {
    if (stand) stand->SetActive(true);
    if (nonEmptyUI) nonEmptyUI->SetActive(true);
    if (emptyUI) emptyUI->SetActive(false);
    for (Button* b : {buttonNext.Get(), buttonPrevious.Get()})
      if (b) b->sceneObject().SetActive(count > 1);
    // LoadIndex has the last word on the stand: it hides it again when the record has no design.
    LoadIndex(currentIndex);
  }
  // The counter is static, so the limit holds across screen objects: the 20th opening still logs,
  // the 21st does not.
  if (enterCollectionCount < kMaxEnterEvents) {
    if (AnalyticsController* analytics = AnalyticsController::Existing()) analytics->LogEvent("enter_collection");
    ++enterCollectionCount;
  }
}

void WoodturningCollection::Hide() { PopupUI::Hide(); }

void WoodturningCollection::NextProduct() {
  const int count = KeptCount();
  if (count == 0) return;
  currentIndex = (currentIndex + 1) % count;
  LoadIndex(currentIndex);
}

void WoodturningCollection::PrevProduct() {
  const int count = KeptCount();
  if (count == 0) return;
  // The count is added first because % keeps the sign of its left side. With 5 pieces, index 0
  // gives (5 + 0 - 1) % 5 = 4, the last one; without it the result would be -1.
  currentIndex = (count + currentIndex - 1) % count;
  LoadIndex(currentIndex);
}

void WoodturningCollection::LoadIndex(int index) {
  const int count = KeptCount();
  if (!UserData::current || index < 0 || index >= count) return;
  WoodturningProductData& record = UserData::current->woodturingProductDatas[static_cast<size_t>(index)];
  // The common collection is asked first, so its design wins when both know the id.
  auto design = patternCollectionCommon.GetPatternTemplate(record.id);
  if (!design) design = patternCollectionSpecial.GetPatternTemplate(record.id);
  // Stored even when null: a design left from the previous piece would make Retry turn the wrong
  // one.
  currentPattern = design;
  if (textName) textName->text = PieceTitle::Of(record.id);
  if (textPlace) textPlace->text = fmt::format("{} / {}", index + 1, count);
  if (textExported) textExported->sceneObject().SetActive(false);
  if (buttonRetry) buttonRetry->sceneObject().SetActive(design != nullptr);
  // Without its design a piece has nothing to be measured against: the stand stays empty.
  const bool measured = design && woodShapeController && serializer;
  if (woodShapeController) woodShapeController->sceneObject().SetActive(measured);
  // Number and text are cleared before the early return, so a piece that cannot be measured never
  // shows the accuracy of the one before it.
  shownAccuracy_ = -1;
  if (textAccuracy) textAccuracy->text.clear();
  if (!measured) return;
  // The record has to be loaded before the collider is read, since the collider's points are the
  // profile that gets measured.
  serializer->Load(*woodShapeController, record);
  std::span<const Vector2> profile;
  if (woodShapeController->edgeCollider2D) profile = woodShapeController->edgeCollider2D->points();
  const AnimationCurve* curve = accuracyCurve.get();
  shownAccuracy_ = GameUtils::CalculateWoodturingAccuracy(
      profile, design->points,
      curve ? std::function<float(float)>([curve](float a) { return curve->Evaluate(a); })
            : std::function<float(float)>{},
      GameUtils::KeptPieceAccuracyFloor(record.id));
  // nearbyint rounds halves to the even neighbour.
  if (textAccuracy) textAccuracy->text = std::to_string(static_cast<long>(std::nearbyint(shownAccuracy_))) + "%";
}

void WoodturningCollection::Retry() {
  if (!currentPattern) return;
  // The advert's callback and the completion action hold a handle instead of `this` and test it
  // when they run. The design is also read at that moment, not when the button was pressed.
  Handle<WoodturningCollection> self(this);
  AdsUtility::ShowInterstitialAds("collection_retry", [self] {
    if (!self || !self->currentPattern) return;
    self->OnRepairProduct.Invoke(self->currentPattern, [self] {
      if (self) self->Hide();
    });
  });
}

void WoodturningCollection::Play() {
  Hide();
  OnShowOffers.Invoke();
}

std::optional<std::string> WoodturningCollection::Export() const {
  if (!UserData::current || currentIndex >= KeptCount() || !serializer) return std::nullopt;
  WoodturningProductData& record = UserData::current->woodturingProductDatas[static_cast<size_t>(currentIndex)];
  const std::optional<std::string> picture = serializer->GetTexturePath(record.id);
  if (!picture) {
    log::warn("Export refused: the kept piece's id is not a plain name");
    return std::nullopt;
  }
  // Relies on the picture's path ending in a dot and three letters; the model then lies beside the
  // picture under the same name.
  const std::string path = picture->substr(0, picture->size() - 4) + ".glb";
  const Material* wood = nullptr;
  if (woodShapeController)
    if (auto* renderer = woodShapeController->GetComponent<MeshRenderer>()) wood = renderer->material().get();
  const Texture2D baseColor = PieceExporter::ComposeBaseColor(*serializer->LoadPaintTexture(record), wood);
  // The shape comes from the record's stored edges, not from the stand, so a piece without a known
  // design can be exported too.
  const std::vector<uint8_t> bytes = PieceExporter::ToGlb(record.edges, baseColor);
  if (bytes.empty() || !DataFolder::WriteFile(path, bytes)) {
    log::warn("Kept piece {} could not be exported to {}", record.id, path);
    return std::nullopt;
  }
  log::info("kept piece {} exported to {} ({} bytes)", record.id, path, bytes.size());
  return path;
}

void WoodturningCollection::ExportWithNotice() {
  // The export runs before the label is checked, so it happens even on a screen without
  // textExported.
  const std::optional<std::string> path = Export();
  if (!textExported) return;
  std::error_code ec;
  std::string shown = path ? std::filesystem::absolute(*path, ec).lexically_normal().string() : "";
  // The home folder as ~, so the whole path fits the line.
  if (const char* home = std::getenv("HOME"); home && *home && shown.starts_with(std::string(home) + "/"))
    shown = "~" + shown.substr(std::strlen(home));
  textExported->text = path ? "MODEL SAVED TO\n" + shown : "THE MODEL COULD NOT BE SAVED";
  textExported->sceneObject().SetActive(true);
}

void WoodturningCollection::Dump(nlohmann::ordered_json& out) const {
  // LoadIndex hides the export label without emptying it, so its text is reported only while the
  // label is active.
  out = {{"count", KeptCount()},
         {"currentIndex", currentIndex},
         {"design", currentPattern ? currentPattern->id : ""},
         {"accuracy", textAccuracy ? textAccuracy->text : ""},
         {"name", textName ? textName->text : ""},
         {"place", textPlace ? textPlace->text : ""},
         {"exported", textExported && textExported->sceneObject().activeSelf() ? textExported->text : ""},
         {"edgePoints", woodShapeController ? woodShapeController->Edge().size() : 0}};
}

}  // namespace ws
