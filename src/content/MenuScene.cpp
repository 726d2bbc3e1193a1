/*
 * Builds the menu in two steps. Build makes the game flow object, its canvases, buttons and
 * popups, and wires them with callbacks; Dress later adds the camera, backdrop, table, lathe and
 * log under the main menu object. The flow is the hub: it holds handles to each part, and the
 * buttons call back into it. It stays inactive until Build has filled it. The gallery is opened
 * through a callback on the flow, which hides the menu and brings it back on closing.
 */
#include "content/MenuScene.h"

#include <cmath>
#include <memory>

#include "content/AspectLayout.h"
#include "content/GalleryScene.h"
#include "content/GameAssets.h"
#include "content/LatheDressing.h"
#include "content/MenuLogSkin.h"
#include "content/MenuPopups.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenUI.h"
#include "engine/ui/Text.h"
#include "level/CameraSizeController.h"
#include "level/StartCameraController.h"
#include "menu/GameFlow.h"
#include "economy/CashInfoView.h"
#include "economy/RatePopup.h"
#include "menu/LoadingView.h"
#include "menu/TransitionImage.h"
#include "menu/MainMenuView.h"
#include "menu/MenuRestRate.h"
#include "menu/WoodturningOfferView.h"
#include "progress/ButtonVibration.h"
#include "progress/TextLocalize.h"
#include "progress/UserData.h"
#include "woodturning/LatheRig.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"

namespace ws {
namespace {

// Canvases, bottom first: the menu, the popups, the loading screen, the fade.
constexpr int kMenuOrder = 20;
// Above the menu, so an open popup covers its buttons.
constexpr int kPopupOrder = 100;
// Above the popups, so nothing shows through while loading.
constexpr int kLoadingOrder = 500;
// Topmost, so the fade can cover the loading screen as well.
constexpr int kFadeOrder = 900;

// Landscape windows keep the menu's controls big enough for a finger.
Transform& SafeRoot(Scene& scene, const char* name, int order) {
  Canvas& canvas = UiKit::MakeCanvas(scene, name, order);
  canvas.landscapeHeight = Canvas::kFingerLandscapeHeight;
  return *canvas.transform().Find("SafeArea");
}

// Does nothing for a button without a child named Label. The key is set after the component is
// added, so the text is refreshed by hand.
void Localize(Button& b, const char* key) {
  Transform* t = b.transform().Find("Label");
  if (!t) return;
  auto& l = t->sceneObject().AddComponent<TextLocalize>();
  l.textComponent = t->sceneObject().GetComponent<Text>();
  l.key = key;
  l.UpdateText();
}

// The picture is a child named Icon, and MenuUI finds it by that name to swap the vibration
// picture. It lets touches through to the button.
Button& IconButton(Scene& scene, Transform& parent, std::string name, const Sprite& icon, Vector2 anchor,
                   Vector2 position) {
  Button& b = UiKit::MakeButton(scene, parent, std::move(name), "", Palette::kWhite, anchor, position, {140, 140});
  SceneObject& o = UiKit::MakeRect(scene, b.transform(), "Icon", {0.5f, 0.5f}, {0, 4}, {96, 96});
  auto& image = o.AddComponent<Image>();
  image.sprite = icon;
  image.raycastTarget = false;
  return b;
}

// The menu's screen: coins, settings and vibration at the top, the title,
// the pulsing start button and the gallery below it.
SceneObject& MenuUI(Scene& scene, Transform& parent, GameFlow& flow, const MenuIcons& icons) {
  // Needs flow.modes filled beforehand, as it makes one button a mode, and leaves handles to what
  // it builds in the flow. The settings button gets its action in Build, since the popup does not
  // exist yet.
  SceneObject& ui = scene.CreateObject("MainMenuView", &parent);
  RectTransform::Of(ui).StretchToParent();
  ui.AddComponent<ScreenView>();
  flow.cashInfoView =
      &UiKit::MakeCoinCounter(scene, ui.transform(), icons.coin, {0.5f, 1}, {0, -UiKit::kCoinCounterInset});

  Button& settings = IconButton(scene, ui.transform(), "buttonSettings", icons.settings, {0, 1}, {40, -55});
  flow.buttonSettings = &settings.sceneObject();
  Button& vibration = IconButton(scene, ui.transform(), "buttonVibration", icons.vibrateOn, {1, 1}, {-40, -55});
  auto& toggle = vibration.sceneObject().AddComponent<ButtonVibration>();
  toggle.spriteOn = "vibrate_on";
  toggle.spriteOff = "vibrate_off";
  Handle<Image> picture = vibration.transform().Find("Icon")->sceneObject().GetComponent<Image>();
  // The toggle reports a sprite name, and this maps it to a picture: vibrate_on gives the on icon
  // and any other name the off icon. The names must match the two set above.
  toggle.onImageChanged = [picture, on = icons.vibrateOn, off = icons.vibrateOff](const std::string& sprite) {
    if (picture) picture->sprite = sprite == "vibrate_on" ? on : off;
  };
  toggle.OnEnable();  // it woke before its look was bound
  Handle<ButtonVibration> vib(&toggle);
  vibration.onClick.Add([vib] {
    if (vib) vib->Toggle();
  });
  flow.buttonVibration = &vibration.sceneObject();

  SceneObject& title = UiKit::MakeRect(scene, ui.transform(), "textTitle", {0.5f, 1}, {0, -250}, {900, 180});
  UiKit::MakeLabel(scene, title.transform(), "Label", "WOODSHOP", 150, Palette::kInk);

  // Made before the play buttons so that it lies behind them. It starts 28 units lower than the
  // first button and is 100 wider.
  SceneObject& glow = UiKit::MakeRect(scene, ui.transform(), "glow", {0.5f, 0}, {0, 372}, {720, 250});
  auto& glowImage = glow.AddComponent<Image>();
  glowImage.shape = ImageShape::RoundedRect;
  glowImage.cornerRadius = 125;
  glowImage.raycastTarget = false;
  // One button a mode, the first where the glow is, the others stacked above it.
  Handle<GameFlow> h(&flow);
  std::vector<Button*> playButtons;
  for (size_t i = 0; i < flow.modes.size(); ++i) {
    const PlayableMode& mode = flow.modes[i];
    // Buttons are 190 high and 230 apart, which leaves 40 between them. The third sits at 400 +
    // 460 = 860.
    const float rise = 230.0f * static_cast<float>(i);
    Button& play = UiKit::MakeButton(scene, ui.transform(), mode.ButtonName(), mode.buttonText, Palette::kTomato,
                                     {0.5f, 0}, {0, 400 + rise}, {620, 190});
    if (!mode.buttonTextKey.empty()) Localize(play, mode.buttonTextKey.c_str());
    // The callback carries the mode's index, so flow.modes must keep its order after the buttons
    // are made; modeButtons follows the same order.
    play.onClick.Add([h, i] {
      if (h) h->TryToPlay(static_cast<int>(i));
    });
    flow.modeButtons.push_back(&play.sceneObject());
    playButtons.push_back(&play);
  }
  ui.AddComponent<MenuRestRate>();
  auto& pulse = ui.AddComponent<MainMenuView>();
  // Only the first mode's button is given to the pulse; with no modes the field stays unset.
  if (!playButtons.empty()) pulse.startButtonTransform = &playButtons.front()->sceneObject();
  pulse.glowTextImage = &glowImage;

  Button& gallery = UiKit::MakeButton(scene, ui.transform(), "buttonCollection", "GALLERY", Palette::kTeal,
                                      {0.5f, 0}, {0, 200}, {460, 140});
  // A landscape window keeps the log clear: the title higher, the buttons side by side below the lathe.
  auto& layout = ui.AddComponent<AspectLayout>();
  // Each entry is an object, its position in a tall window and its position in a wide one. The
  // first position repeats the one used when the object was built, so change both together. The
  // glow stays 28 below the first button in either layout.
  layout.places = {{&RectTransform::Of(title), {0, -250}, {0, -190}},
                   {&RectTransform::Of(glow), {0, 372}, {-300, 102}},
                   {&RectTransform::Of(gallery.sceneObject()), {0, 200}, {300, 155}}};
  for (size_t i = 0; i < playButtons.size(); ++i) {
    const float rise = 230.0f * static_cast<float>(i);
    layout.places.push_back({&RectTransform::Of(playButtons[i]->sceneObject()), {0, 400 + rise}, {-300, 130 + rise}});
  }
  // The component was added with an empty list, so the layout is applied by hand once the list is
  // full.
  layout.Apply();
  Localize(gallery, "title_gallery");
  // Build sets openGallery after this button is made, so it is looked up at the click and not
  // captured now.
  gallery.onClick.Add([h] {
    if (h && h->openGallery) h->openGallery();
  });
  flow.buttonCollection = &gallery.sceneObject();
  return ui;
}

}  // namespace

// The order matters: modes before the menu, which makes their buttons, and the popups before the
// settings button can be wired. The flow is switched on last.
GameFlow& MenuScene::Build(Scene& scene, const MenuSceneConfig& config) {
  // Made only if none is current, so a scene that already has one keeps it.
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& flowObject = scene.CreateObject("GameFlow");
  flowObject.SetActive(false);  // wakes once wired
  auto& flow = flowObject.AddComponent<GameFlow>();
  // Loads the two offer collections by name and appends their pieces to the matching lists in the
  // flow.
  for (auto [list, name] : {std::pair{&flow.offersCommon, "common"}, std::pair{&flow.offersSpecial, "special"}})
    for (auto& piece : TargetLibrary::LoadCollection(config.assetsDir, name).patternContructors)
      list->entries.push_back(std::move(piece));
  flow.modes = config.modes;
  flow.startServices = config.startServices;
  flow.playMusic = config.playMusic;

  // Left empty here; Dress hangs the workshop under it.
  flow.mainMenuObject = &scene.CreateObject("MainMenu");
  flow.mainMenuUIObject = &MenuUI(scene, SafeRoot(scene, "CanvasMenu", kMenuOrder), flow, config.icons);
  Transform& popups = SafeRoot(scene, "CanvasPopups", kPopupOrder);
  flow.woodturningOfferView = &MenuPopups::Offers(scene, popups, config.icons);
  flow.settingView = &MenuPopups::Settings(scene, popups);
  flow.settingView->links = config.links;
  flow.ratePopup = &MenuPopups::Rate(scene, popups, config.icons.star);
  Handle<SettingView> settings = flow.settingView;
  // Looked up by the name MenuUI gave it, so renaming the button there would leave it without an
  // action.
  if (Transform* b = flow.mainMenuUIObject->transform().Find("buttonSettings"))
    b->sceneObject().GetComponent<Button>()->onClick.Add([settings] {
      if (settings) settings->Show();
    });
  flow.loadingView = &MenuPopups::Loading(scene, SafeRoot(scene, "CanvasLoading", kLoadingOrder));
  flow.loadingView->OnBarWaiting = config.awaitContent;
  flow.loadingView->IsContentReady = config.contentReady;
  flow.playLoadingImage = &MenuPopups::Transition(scene, SafeRoot(scene, "CanvasTransition", kFadeOrder));
  // The gallery stands in for the menu's workshop while it shows.
  Handle<GameFlow> h(&flow);
  // The folders are copied into the callback, so the config need not outlive Build. The flow is
  // held by handle, since the flow itself stores this function.
  flow.openGallery = [h, assetsDir = config.assetsDir, dataDir = config.dataDir] {
    // A second click while the gallery is open does nothing.
    if (!h || h->scene().Find("Gallery")) return;
    Scene& scene = h->scene();
    // Switches the workshop and the menu's screen together, so neither shows without the other.
    const auto showMenu = [h](bool on) {
      if (!h) return;
      if (h->mainMenuObject) h->mainMenuObject->SetActive(on);
      if (h->mainMenuUIObject) h->mainMenuUIObject->SetActive(on);
    };
    showMenu(false);
    // The gallery is found by name again when closing, so a repeated close finds nothing to
    // destroy and just shows the menu.
    const auto close = [h, showMenu] {
      if (!h) return;
      if (SceneObject* g = h->scene().Find("Gallery")) h->scene().Destroy(*g);
      showMenu(true);
    };
    const auto turnAgain = [h, close](std::shared_ptr<const PatternTemplate> design, std::function<void()> done) {
      if (!h) return;
      // The gallery's own callback runs before close, because close destroys the gallery it came
      // from.
      h->PlayFromGallery(std::move(design), [close, done] {
        if (done) done();
        close();
      });
    };
    // The menu is shown again first, then the offers are asked for on top of it.
    const auto showOffers = [h, close] {
      close();
      if (h) h->TryToPlayWoodturning();
    };
    const bool opened = GalleryScene::Build(scene, {.assetsDir = assetsDir,
                                                    .dataDir = dataDir,
                                                    .onClose = close,
                                                    .onTurnAgain = turnAgain,
                                                    .onShowOffers = showOffers}) != nullptr;
    // The menu was hidden before the build, so it must be brought back if the gallery could not be
    // made.
    if (!opened) showMenu(true);
  };
  flowObject.SetActive(true);
  return flow;
}

// Call after Build, and once for a flow: each call adds another full set of objects under the
// menu. Without a main menu object it does nothing.
void MenuScene::Dress(Scene& scene, GameFlow& flow) {
  if (!flow.mainMenuObject) return;
  GameAssets& assets = GameAssets::Instance();
  Transform& root = flow.mainMenuObject->transform();
  const UserData* record = UserData::current.get();
  // Falls back to the first table when there is no record yet or the record names none.
  const std::string tableId = record && !record->currentTableId.empty() ? record->currentTableId : "table_1";

  // The camera sways on a pivot in front of the lathe; its child sits
  // farther back on taller screens (the pivot's scale turns the child's
  // short distance into the workshop's units).
  constexpr float kPitch = 10;
  SceneObject& pivot = scene.CreateObject("MenuCameraPivot", &root);
  SceneObject& cameraObject = scene.CreateObject("MenuCamera", &pivot.transform());
  auto& camera = cameraObject.AddComponent<Camera>();
  // From 3:4 on the buttons take more of the screen's height than on a phone:
  // the camera sinks, so the log rises clear of them.
  constexpr float kWideSink = 2.4f;
  // A tall share of 1 leaves the pivot at 1.2, a share of 0 lowers it to -1.2, and a half puts it
  // at 0.
  const Vector3 pivotAt{0, 1.2f - kWideSink * (1 - StartCameraController::TallShare(camera.aspect())), 0};
  pivot.transform().localPosition = pivotAt;
  pivot.transform().localScale = Vector3(17);
  pivot.transform().SetLocalEulerAngles({kPitch, 0, 0});
  // Where the sway puts it when it starts, so the backdrop is fitted from there.
  cameraObject.transform().localPosition.z = StartCameraController::CameraDepthForAspect(camera.aspect());
  auto& fit = cameraObject.AddComponent<CameraSizeController>();
  fit.camera = &camera;
  auto& sway = pivot.AddComponent<StartCameraController>();
  sway.rotateMagnitude = 4;
  sway.rotateFrequency = 0.6f;
  flow.cameraGame = &camera;

  // Makes a drawn object under the menu's root, so that it is hidden and shown with the menu.
  auto mesh = [&](const char* name, std::shared_ptr<Mesh> m, std::shared_ptr<Material> material, Vector3 at) {
    SceneObject& o = scene.CreateObject(name, &root);
    o.transform().localPosition = at;
    o.AddComponent<MeshFilter>().mesh = std::move(m);
    o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
    return &o;
  };
  // The backdrop faces the pitched camera square on, so the fit covers the view.
  const float pitch = glm::radians(kPitch);
  // Its holder leaves a margin for the sway: the fit covers the still view only.
  SceneObject& holder = scene.CreateObject("BackdropHolder", &root);
  // Puts the holder 40 units from the pivot along the tilted view: at 10 degrees that is about 6.9
  // down and 39.4 ahead. It must use the same pitch as the pivot.
  holder.transform().localPosition = pivotAt + 40.0f * Vector3(0, -std::sin(pitch), std::cos(pitch));
  holder.transform().SetLocalEulerAngles({kPitch, 0, 0});
  // The 15% margin is on the holder and not on the backdrop, since the backdrop is what the fit is
  // given to work on.
  holder.transform().localScale = {1.15f, 1.15f, 1};
  SceneObject& backdrop = scene.CreateObject("Backdrop", &holder.transform());
  backdrop.AddComponent<MeshFilter>().mesh = LatheDressing::BackdropMesh({.size = {1, 1}});
  backdrop.AddComponent<MeshRenderer>().SetMaterial(LatheDressing::BackdropMaterial());
  fit.bgTransform = &backdrop;
  // Called after the pivot, the camera's depth and the holder are set, as the fit is made for the
  // view they give.
  fit.Fit();
  auto table = assets.skins().TableTexture(tableId);
  mesh("Table", LatheDressing::TableTopMesh(), LatheDressing::TableTopMaterial(table.get()), {0, -4.6f, 5.2f});
  // A missing lathe template just leaves the lathe out; the rest of the scene is still built.
  if (const Template* lathe = assets.FindTemplate("lathe_0")) (*lathe)(scene, &root);

  // A fresh log between the centres.
  SceneObject& log = scene.CreateObject("MenuLog", &root);
  log.AddComponent<MeshFilter>();
  log.AddComponent<MeshRenderer>();
  log.AddComponent<MenuLogSkin>();
  auto& shape = log.AddComponent<WoodShapeController>();
  // Default options, so the menu's log takes its size from the same values as the lathe rig's
  // defaults.
  const LatheRigOptions fresh;
  shape.width = fresh.logWidth;
  shape.height = fresh.logHeight;
  SceneObject& collider = scene.CreateObject("MenuLogCollider", &root);
  // The shape's size and collider are set before its state is initialised at the end. The collider
  // sits on an object of its own, beside the log.
  shape.edgeCollider2D = &collider.AddComponent<EdgeCollider2D>();
  log.AddComponent<TurningMeshBuilder>().Initiate();
  shape.InitOrResetState();
}

}  // namespace ws
