/*
 * Assembles the gallery in one pass: the designs are loaded first, then the lathe stand with its
 * backdrop, then a canvas whose screen object carries the WoodturningCollection that steps through
 * the pieces. The builder makes the texts and buttons, hands them to that component by pointer,
 * and routes the clicks back to it through a handle. Optional callbacks in the config decide which
 * of the extra buttons exist. Show comes last, when everything the component was given is in
 * place.
 */
#include "content/meta/GalleryScene.h"

#include "content/art/GameAssets.h"
#include "content/art/LatheDressing.h"
#include "economy/UiKit.h"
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
  // Tested before anything is created, so a failed opening leaves the scene as it was and the menu
  // can simply show itself again on nullptr. One collection with designs is enough.
  if (common.GetCount() + special.GetCount() == 0) {
    log::error("The gallery cannot open: no designs in {}", config.assetsDir);
    return nullptr;
  }
  // Behind the menu an event system exists already; a gallery opened alone makes its own. It is
  // not placed under the root below, so it outlives the gallery.
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  // The menu finds the gallery by this name: it refuses a second opening while the object exists
  // and destroys it on closing. Whatever should vanish with the gallery must hang below it.
  SceneObject& root = scene.CreateObject("Gallery");
  // The lathe is the stand; its cut step never begins.
  const LatheRig rig = LatheRig::Build(scene, {}, &root.transform());
  SceneObject& backdrop = scene.CreateObject("Backdrop", &root.transform());
  backdrop.transform().localPosition = {0, -2, 30};
  // Wide enough for a landscape window's view too.
  backdrop.AddComponent<MeshFilter>().mesh = LatheDressing::BackdropMesh({.size = {160, 60}});
  backdrop.AddComponent<MeshRenderer>().SetMaterial(LatheDressing::BackdropMaterial());
  if (const Template* lathe = GameAssets::Instance().FindTemplate("lathe_0")) (*lathe)(scene, &root.transform());
  // This is the shared material, not a copy, so paint bound on it shows on whatever else wears it.
  // If none is found, the log keeps what the rig gave it.
  if (auto material = GameAssets::Instance().FindMaterial("log_pine_main"))
    rig.wood->GetComponent<MeshRenderer>()->SetMaterial(material);

  // Order 10 lies below the menu scene's canvases, which start at 20, so its popups, loading
  // screen and fade still cover the gallery.
  Canvas& canvas = UiKit::MakeCanvas(scene, "CanvasGallery", 10);
  canvas.landscapeHeight = Canvas::kFingerLandscapeHeight;  // as the menu it stands in
  canvas.transform().SetParent(&root.transform(), false);  // the screen goes with the stand
  Transform& safe = *canvas.transform().Find("SafeArea");
  SceneObject& screen = UiKit::MakeRect(scene, safe, "WoodturningCollection", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(screen).StretchToParent();
  SceneObject& title = UiKit::MakeRect(scene, screen.transform(), "title", {0.5f, 1}, {0, -50}, {900, 100});
  UiKit::MakeLabel(scene, title.transform(), "Label", "GALLERY", 84, Palette::kInk);

  // What needs a piece to show hangs under this object, and the message for an empty gallery under
  // emptyUI, so either side can be switched as a whole. The title and the close button belong to
  // neither.
  SceneObject& full = UiKit::MakeRect(scene, screen.transform(), "nonEmptyUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform::Of(full).StretchToParent();
  // Under the title the piece's name, then its accuracy on one line: the band
  // above the stand is short in a landscape window.
  SceneObject& name = UiKit::MakeRect(scene, full.transform(), "textName", {0.5f, 1}, {0, -150}, {900, 80});
  Text& nameText = UiKit::MakeLabel(scene, name.transform(), "Label", "", 64, Palette::kInk);
  SceneObject& pill = UiKit::MakeRect(scene, full.transform(), "accuracyPill", {0.5f, 1}, {0, -245}, {560, 120});
  Image& pillImage = pill.AddComponent<Image>();
  pillImage.color = {1, 1, 1, 0.96f};
  pillImage.shape = ImageShape::RoundedRect;
  // Half the pill's height of 120, which makes its ends full half circles.
  pillImage.cornerRadius = 60;
  pillImage.shadowColor = {0.23f, 0.18f, 0.16f, 0.2f};
  SceneObject& caption = UiKit::MakeRect(scene, pill.transform(), "textAccuracyTitle", {0, 0.5f}, {30, 0}, {260, 60});
  Text& captionText = UiKit::MakeLabel(scene, caption.transform(), "Label", "ACCURACY", 40, Palette::kTeal);
  captionText.alignment = TextAnchor::MiddleRight;
  SceneObject& accuracy = UiKit::MakeRect(scene, pill.transform(), "textAccuracy", {1, 0.5f}, {-30, 0}, {220, 100});
  Text& accuracyText = UiKit::MakeLabel(scene, accuracy.transform(), "Label", "", 80, Palette::kInk);
  // Caption and number are aligned towards each other: the caption's box ends at 290 of the pill's
  // 560 and the number's starts at 310, so they stay 20 apart whatever the digits.
  accuracyText.alignment = TextAnchor::MiddleLeft;
  // The place between the stepping arrows, as a pager reads.
  SceneObject& place = UiKit::MakeRect(scene, full.transform(), "textPlace", {0.5f, 0}, {0, 580}, {400, 70});
  Text& placeText = UiKit::MakeLabel(scene, place.transform(), "Label", "", 56, Palette::kInk);
  Button& previous = UiKit::MakeButton(scene, full.transform(), "buttonPrevious", "<", Palette::kTeal, {0, 0},
                                       {70, 560}, {180, 180});
  Button& next = UiKit::MakeButton(scene, full.transform(), "buttonNext", ">", Palette::kTeal, {1, 0},
                                   {-70, 560}, {180, 180});
  Button& exportButton = UiKit::MakeButton(scene, full.transform(), "buttonExport", "EXPORT", Palette::kTeal,
                                           {0.5f, 0}, {-230, 300}, {420, 170});
  // Where the model went, below the buttons until the shown piece changes.
  SceneObject& exported = UiKit::MakeRect(scene, full.transform(), "textExported", {0.5f, 0}, {0, 100}, {-80, 150});
  // As wide as the screen allows: a long path keeps a readable size in a wide window.
  RectTransform::Of(exported).anchorMin.x = 0;
  // With the anchors at both sides, the size's x of -80 counts from the parent's width: a screen
  // 1080 wide leaves 1000 for the text, 40 free at each side.
  RectTransform::Of(exported).anchorMax.x = 1;
  Text& exportedText = UiKit::MakeLabel(scene, exported.transform(), "Label", "", 48, Palette::kInk);
  exportedText.wrap = false;
  exportedText.sceneObject().SetActive(false);
  SceneObject& empty = UiKit::MakeRect(scene, screen.transform(), "emptyUI", {0.5f, 0.5f}, {0, 0}, {900, 300});
  UiKit::MakeLabel(scene, empty.transform(), "Label", "KEEP A PIECE TO SEE IT HERE", 60, Palette::kInk);

  auto& gallery = screen.AddComponent<WoodturningCollection>();
  gallery.woodShapeController = rig.wood;
  gallery.Awake();  // its stand was set after it woke
  // The collections are moved out of the locals here, so nothing further down may read them.
  gallery.patternCollectionCommon = std::move(common);
  gallery.patternCollectionSpecial = std::move(special);
  gallery.textAccuracy = &accuracyText;
  gallery.textName = &nameText;
  gallery.textPlace = &placeText;
  gallery.textExported = &exportedText;
  gallery.buttonNext = &next;
  gallery.buttonPrevious = &previous;
  gallery.nonEmptyUI = &full;
  gallery.emptyUI = &empty;
  gallery.serializer = std::make_shared<WoodturningSerializer>(config.dataDir);
  // The clicks hold a handle and test it, so one that comes after the gallery is gone does
  // nothing.
  Handle<WoodturningCollection> h(&gallery);
  next.onClick.Add([h] { if (h) h->NextProduct(); });
  previous.onClick.Add([h] { if (h) h->PrevProduct(); });
  exportButton.onClick.Add([h] { if (h) h->ExportWithNotice(); });
  // Export and retry share a row: 420 wide and centred 230 off the middle, they leave 40 between
  // them.
  if (config.onTurnAgain) {
    Button& retry = UiKit::MakeButton(scene, full.transform(), "buttonRetry", "TURN AGAIN", Palette::kTomato,
                                      {0.5f, 0}, {230, 300}, {420, 170});
    retry.onClick.Add([h] { if (h) h->Retry(); });
    gallery.buttonRetry = &retry;
    gallery.OnRepairProduct = config.onTurnAgain;
  } else {
    // Without its neighbour the export button moves to the middle of the row.
    RectTransform::Of(exportButton.sceneObject()).anchoredPosition.x = 0;
  }
  // The button hangs from the foot of the message's box: 170 high and set 200 down, it leaves 30
  // below the text's area.
  if (config.onShowOffers) {
    Button& play = UiKit::MakeButton(scene, empty.transform(), "buttonPlay", "PLAY", Palette::kTomato, {0.5f, 0},
                                     {0, -200}, {460, 170});
    play.onClick.Add([h] { if (h) h->Play(); });
    gallery.OnShowOffers = config.onShowOffers;
  }
  if (config.onClose) {
    Button& close = UiKit::MakeButton(scene, screen.transform(), "buttonClose", "X", Palette::kTomato, {0, 1},
                                      {40, -40}, {140, 140});
    close.onClick.Add(config.onClose);
  }
  gallery.Show();
  return &gallery;
}

}  // namespace ws
