/*
 * Builds the gallery by hand in code: it loads the two design collections, puts up a lathe as the
 * stand with a backdrop, lays out the screen and wires it to a WoodturningCollection that runs it
 * from then on. The optional callbacks in the config decide which extra buttons exist. Everything
 * hangs under the root object, apart from the event system, so taking down the root takes down the
 * whole mode.
 */
#include "content/GalleryScene.h"

#include "content/GameAssets.h"
#include "content/LatheDressing.h"
#include "content/UiKit.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/CameraSizeController.h"
#include "woodturning/LatheRig.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCollection.h"
#include "woodturning/WoodturningSerializer.h"

namespace ws {

WoodturningCollection* GalleryScene::Build(Scene& scene, const GalleryConfig& config) {
  PatternCollection common = TargetLibrary::LoadCollection(config.assetsDir, "common");
  PatternCollection special = TargetLibrary::LoadCollection(config.assetsDir, "special");
  // Checked before anything is created, so a failed build leaves the scene as it was. One
  // collection may be empty as long as the other has a design.
  if (common.GetCount() + special.GetCount() == 0) {
    log::error("The gallery cannot open: no designs in {}", config.assetsDir);
    return nullptr;
  }
  // The event system is shared by the whole scene and stays outside the gallery's root. One is
  // made only when none is current, as when the gallery opens without a menu around it.
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& root = scene.CreateObject("Gallery");
  // The lathe is the stand; its cut step never begins.
  const LatheRig rig = LatheRig::Build(scene, {}, &root.transform());
  SceneObject& backdrop = scene.CreateObject("Backdrop", &root.transform());
  backdrop.transform().localPosition = {0, -2, 30};
  backdrop.AddComponent<MeshFilter>().mesh = LatheDressing::BackdropMesh({.size = {60, 60}});
  backdrop.AddComponent<MeshRenderer>().SetMaterial(LatheDressing::BackdropMaterial());
  // The dressing is optional: without the lathe template or the pine material the gallery still
  // opens, and the piece keeps the material the rig gave it.
  if (const Template* lathe = GameAssets::Instance().FindTemplate("lathe_0")) (*lathe)(scene, &root.transform());
  if (auto material = GameAssets::Instance().FindMaterial("log_pine_main"))
    rig.wood->GetComponent<MeshRenderer>()->SetMaterial(material);

  Canvas& canvas = UiKit::MakeCanvas(scene, "CanvasGallery", 10);
  canvas.transform().SetParent(&root.transform(), false);  // the screen goes with the stand
  Transform& safe = *canvas.transform().Find("SafeArea");
  SceneObject& screen = UiKit::MakeRect(scene, safe, "WoodturningCollection", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(screen).StretchToParent();
  SceneObject& title = UiKit::MakeRect(scene, screen.transform(), "title", {0.5f, 1}, {0, -70}, {900, 120});
  UiKit::MakeLabel(scene, title.transform(), "Label", "GALLERY", 96, Palette::kInk);

  // Two alternative contents share the screen: this one for when there are pieces to step through,
  // and emptyUI below for when there are none. The collection gets both, and each holds the
  // buttons that make sense only with it.
  SceneObject& full = UiKit::MakeRect(scene, screen.transform(), "nonEmptyUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(full).StretchToParent();
  SceneObject& pill = UiKit::MakeRect(scene, full.transform(), "accuracyPill", {0.5f, 1}, {0, -240}, {420, 150});
  Image& pillImage = pill.AddComponent<Image>();
  pillImage.color = {1, 1, 1, 0.96f};
  pillImage.shape = ImageShape::RoundedRect;
  // Half of the pill's height of 150, which makes both ends full half circles. Change the two
  // together.
  pillImage.cornerRadius = 75;
  pillImage.shadowColor = {0.23f, 0.18f, 0.16f, 0.2f};
  SceneObject& accuracy = UiKit::MakeRect(scene, pill.transform(), "textAccuracy", {0.5f, 0.5f}, {0, 0}, {380, 130});
  // The label starts empty; the collection gets it as textAccuracy.
  Text& accuracyText = UiKit::MakeLabel(scene, accuracy.transform(), "Label", "", 96, Palette::kInk);
  Button& previous = UiKit::MakeButton(scene, full.transform(), "buttonPrevious", "<", Palette::kTeal, {0, 0},
                                       {70, 560}, {180, 180});
  Button& next = UiKit::MakeButton(scene, full.transform(), "buttonNext", ">", Palette::kTeal, {1, 0},
                                   {-70, 560}, {180, 180});
  Button& exportButton = UiKit::MakeButton(scene, full.transform(), "buttonExport", "EXPORT", Palette::kTeal,
                                           {0.5f, 0}, {-230, 300}, {420, 170});
  SceneObject& empty = UiKit::MakeRect(scene, screen.transform(), "emptyUI", {0.5f, 0.5f}, {0, 0}, {900, 300});
  UiKit::MakeLabel(scene, empty.transform(), "Label", "KEEP A PIECE TO SEE IT HERE", 60, Palette::kInk);

  auto& gallery = screen.AddComponent<WoodturningCollection>();
  gallery.woodShapeController = rig.wood;
  gallery.Awake();  // its stand was set after it woke
  // The collections are moved, not copied, so common and special must not be read after these two
  // lines; the count check above has to stay ahead of them.
  gallery.patternCollectionCommon = std::move(common);
  gallery.patternCollectionSpecial = std::move(special);
  gallery.textAccuracy = &accuracyText;
  gallery.buttonNext = &next;
  gallery.buttonPrevious = &previous;
  gallery.nonEmptyUI = &full;
  gallery.emptyUI = &empty;
  gallery.serializer = std::make_shared<WoodturningSerializer>(config.dataDir);
  // The click handlers hold a handle and test it, so a click that comes after the collection is
  // gone does nothing instead of reaching a dead object.
  Handle<WoodturningCollection> h(&gallery);
  next.onClick.Add([h] { if (h) h->NextProduct(); });
  previous.onClick.Add([h] { if (h) h->PrevProduct(); });
  exportButton.onClick.Add([h] { if (h) h->Export(); });
  // Retry stands at +230 and export at -230, each 420 wide, which leaves a gap of 40 between them.
  if (config.onTurnAgain) {
    Button& retry = UiKit::MakeButton(scene, full.transform(), "buttonRetry", "TURN AGAIN", Palette::kTomato,
                                      {0.5f, 0}, {230, 300}, {420, 170});
    retry.onClick.Add([h] { if (h) h->Retry(); });
    gallery.OnRepairProduct = config.onTurnAgain;
  } else {
    // With no retry button beside it, export moves from -230 to the middle.
    RectTransform::Of(exportButton.sceneObject()).anchoredPosition.x = 0;
  }
  if (config.onShowOffers) {
    Button& play = UiKit::MakeButton(scene, empty.transform(), "buttonPlay", "PLAY", Palette::kTomato, {0.5f, 0},
                                     {0, -200}, {460, 170});
    play.onClick.Add([h] { if (h) h->Play(); });
    gallery.OnShowOffers = config.onShowOffers;
  }
  if (config.onClose) {
    // Its parent is the screen itself and not one of the two contents, so the way out does not
    // depend on which of them is shown.
    Button& close = UiKit::MakeButton(scene, screen.transform(), "buttonClose", "X", Palette::kTomato, {0, 1},
                                      {40, -40}, {140, 140});
    close.onClick.Add(config.onClose);
  }
  // Showing comes last, once the designs, the serializer, the screen's parts and the callbacks are
  // all in place.
  gallery.Show();
  return &gallery;
}

}  // namespace ws
