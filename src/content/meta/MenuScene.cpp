#include "content/meta/MenuScene.h"

#include <cmath>
#include <memory>

#include "engine/Screen.h"
#include "engine/ui/AspectLayout.h"
#include "content/meta/GalleryScene.h"
#include "content/art/GameAssets.h"
#include "content/art/LatheDressing.h"
#include "content/meta/MenuLogSkin.h"
#include "economy/UiKit.h"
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
#include "economy/DailyBonusView.h"
#include "economy/RatePopup.h"
#include "economy/RewardChestPopup.h"
#include "economy/SettingView.h"
#include "economy/SharedPopupManager.h"
#include "economy/ShopPopup.h"
#include "menu/LoadingView.h"
#include "menu/TransitionImage.h"
#include "menu/ButtonSelectMode.h"
#include "menu/ButtonTryIt.h"
#include "menu/MainMenuView.h"
#include "menu/MenuRestRate.h"
#include "menu/WoodturningOfferView.h"
#include "progress/ButtonVibration.h"
#include "progress/TextLocalize.h"
#include "progress/UserData.h"
#include "woodturning/LatheRig.h"
#include "woodturning/PieceTitle.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/TurningMeshBuilder.h"
#include "woodturning/WoodShapeController.h"

namespace ws {
namespace {

// Canvases, bottom first: the menu, the shop button (over a level's screens
// too), the popups, the loading screen, the fade.
constexpr int kMenuOrder = 20;
constexpr int kShopButtonOrder = 30;
constexpr int kPopupOrder = 100;
constexpr int kLoadingOrder = 500;
constexpr int kFadeOrder = 900;

// Landscape windows keep the menu's controls big enough for a finger.
Transform& SafeRoot(Scene& scene, const char* name, int order) {
  Canvas& canvas = UiKit::MakeCanvas(scene, name, order);
  canvas.landscapeHeight = Canvas::kFingerLandscapeHeight;
  return *canvas.transform().Find("SafeArea");
}

void Localize(Button& b, const char* key) {
  Transform* t = b.transform().Find("Label");
  if (!t) return;
  auto& l = t->sceneObject().AddComponent<TextLocalize>();
  l.textComponent = t->sceneObject().GetComponent<Text>();
  l.key = key;
  l.UpdateText();
}

Button& IconButton(Scene& scene, Transform& parent, std::string name, const Sprite& icon, Vector2 anchor,
                   Vector2 position) {
  Button& b = UiKit::MakeButton(scene, parent, std::move(name), "", Palette::kWhite, anchor, position, {140, 140});
  SceneObject& o = UiKit::MakeRect(scene, b.transform(), "Icon", {0.5f, 0.5f}, {0, 4}, {96, 96});
  auto& image = o.AddComponent<Image>();
  image.sprite = icon;
  image.raycastTarget = false;
  return b;
}

// `c` at `saturation` (0 grey .. 1 as it is), by its luminance.
Color Desaturated(Color c, float saturation) {
  const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {glm::mix(grey, c.r, saturation), glm::mix(grey, c.g, saturation), glm::mix(grey, c.b, saturation), c.a};
}

// The left edge of the second icon in the top row, a gap past the corner's.
constexpr float kTopRowSecond = 40 + 140 + 30;

// Where mode button `i` of `count` stands: the first (the start button) at
// the glow, the others side by side in one row above it (in a landscape
// window, in line beyond the gallery, clear of the lathe).
struct ModeButtonPlace {
  Vector2 upright, landscape, size;
};
ModeButtonPlace ModeButtonAt(size_t i, size_t count) {
  if (i == 0) return {{0, 400}, {-300, 130}, {620, 190}};
  constexpr float kRow = 620, kGap = 30;
  const float n = static_cast<float>(count - 1);
  const float width = (kRow - kGap * (n - 1)) / n;
  const float step = static_cast<float>(i - 1) * (width + kGap);
  // The gallery's right edge in a landscape window is at 530.
  return {{-kRow / 2 + width / 2 + step, 680}, {530 + kGap + width / 2 + step, 145}, {width, 160}};
}

// A small ink pill hung on the button's top edge: `icon` and `text`.
SceneObject& Tag(Scene& scene, Transform& button, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                 const Sprite& icon, const std::string& text, Color color, Color ink) {
  SceneObject& tag = UiKit::MakeRect(scene, button, name, anchor, position, size);
  Image& pill = UiKit::MakeRoundedImage(tag, color, size.y / 2);
  pill.raycastTarget = false;
  const float iconSide = size.y * 0.74f;
  SceneObject& picture = UiKit::MakeRect(scene, tag.transform(), "Icon", {0, 0.5f}, {14, 0}, {iconSide, iconSide});
  auto& image = picture.AddComponent<Image>();
  image.sprite = icon;
  image.raycastTarget = false;
  SceneObject& caption =
      UiKit::MakeRect(scene, tag.transform(), "Caption", {1, 0.5f}, {-16, 0}, {size.x - iconSide - 40, size.y - 12});
  Text& label = UiKit::MakeLabel(scene, caption.transform(), "Label", text, 44, ink);
  label.resizeTextForBestFit = true;
  label.resizeTextMaxSize = 44;
  return tag;
}

// A mode's button with its lock look: the face greyed and a tag with the
// mode's price or day while locked, and for a mode one may try, the try-it
// badge, which shows by the coins alone, whatever the lock.
Button& ModeButton(Scene& scene, Transform& parent, GameFlow& flow, size_t i, const ModeButtonPlace& place,
                   const MenuIcons& icons) {
  const PlayableMode& mode = flow.modes[i];
  const Color face = i == 0 ? Palette::kTomato : Palette::kTeal;
  Button& play = UiKit::MakeButton(scene, parent, mode.ButtonName(), mode.buttonText, face, {0.5f, 0}, place.upright,
                                   place.size);
  if (!mode.buttonTextKey.empty()) Localize(play, mode.buttonTextKey.c_str());
  if (Transform* label = play.transform().Find("Label")) {
    Text* text = label->sceneObject().GetComponent<Text>();
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = text->fontSize;
  }
  auto& select = play.sceneObject().AddComponent<ButtonSelectMode>();
  select.image = play.sceneObject().GetComponent<Image>();
  select.colorUnlocked = face;
  // The locked face: the colour at 45 % saturation, towards the veil's grey,
  // still dark enough for the white caption to read.
  select.colorLocked = glm::mix(Desaturated(face, 0.45f), Color(0.55f, 0.53f, 0.51f, 1), 0.35f);
  if (mode.unlockPrice > 0 || mode.unlockDay > 0) {
    SceneObject& locked = UiKit::MakeRect(scene, play.transform(), "locked", {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform::Of(locked).StretchToParent();
    select.objectLocked = &locked;
    const bool paid = mode.unlockPrice > 0;
    Tag(scene, locked.transform(), "lockTag", {0.5f, 1}, {0, 38}, {230, 76}, paid ? icons.coin : icons.lock,
        paid ? std::to_string(mode.unlockPrice) : "DAY " + std::to_string(mode.unlockDay), Palette::kInk,
        Palette::kWhite);
    if (paid && !mode.tryAdPosition.empty()) {
      SceneObject& badge = Tag(scene, play.transform(), "buttonTryIt", {0.5f, 0}, {0, -32}, {230, 64},
                               icons.advert, "TRY IT", Palette::kSun, Palette::kInk);
      // On the button, which stays active while the badge comes and goes.
      auto& tryIt = play.sceneObject().AddComponent<ButtonTryIt>();
      tryIt.target = &badge;
      tryIt.price = mode.unlockPrice;
      flow.modeTryIts.resize(i + 1);
      flow.modeTryIts[i] = &tryIt;
    }
  }
  flow.modeButtons.push_back(&select);
  return play;
}

// The menu's screen: coins, settings and vibration at the top, the title,
// the pulsing start button and the gallery below it.
SceneObject& MenuUI(Scene& scene, Transform& parent, GameFlow& flow, const MenuIcons& icons) {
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
  toggle.onImageChanged = [picture, on = icons.vibrateOn, off = icons.vibrateOff](const std::string& sprite) {
    if (picture) picture->sprite = sprite == "vibrate_on" ? on : off;
  };
  toggle.OnEnable();  // it woke before its look was bound
  Handle<ButtonVibration> vib(&toggle);
  vibration.onClick.Add([vib] {
    if (vib) vib->Toggle();
  });
  flow.buttonVibration = &vibration.sceneObject();
  // On the left below the title, as the shop button on the right, clear of the
  // title and the coin counter; in a landscape window, where the log stands at
  // that height, beside the settings in the top row.
  Button& bonus = IconButton(scene, ui.transform(), "buttonDailyBonus", icons.calendar, {0, 1}, {40, -420});
  flow.buttonDailyBonus = &bonus.sceneObject();

  SceneObject& title = UiKit::MakeRect(scene, ui.transform(), "textTitle", {0.5f, 1}, {0, -250}, {720, 180});  // clear of the corner buttons
  UiKit::MakeLabel(scene, title.transform(), "Label", "WOODSHOP", 150, Palette::kInk);

  SceneObject& glow = UiKit::MakeRect(scene, ui.transform(), "glow", {0.5f, 0}, {0, 372}, {720, 250});
  auto& glowImage = glow.AddComponent<Image>();
  glowImage.shape = ImageShape::RoundedRect;
  glowImage.cornerRadius = 125;
  glowImage.raycastTarget = false;
  // One button a mode: the first where the glow is, the others in a row above it.
  Handle<GameFlow> h(&flow);
  std::vector<Button*> playButtons;
  for (size_t i = 0; i < flow.modes.size(); ++i) {
    const ModeButtonPlace place = ModeButtonAt(i, flow.modes.size());
    Button& play = ModeButton(scene, ui.transform(), flow, i, place, icons);
    play.onClick.Add([h, i] {
      if (h) h->TryToPlay(static_cast<int>(i));
    });
    playButtons.push_back(&play);
  }
  ui.AddComponent<MenuRestRate>();
  auto& pulse = ui.AddComponent<MainMenuView>();
  if (!playButtons.empty()) pulse.startButtonTransform = &playButtons.front()->sceneObject();
  pulse.glowTextImage = &glowImage;

  Button& gallery = UiKit::MakeButton(scene, ui.transform(), "buttonCollection", "GALLERY", Palette::kTeal,
                                      {0.5f, 0}, {0, 200}, {460, 140});
  // A landscape window keeps the log clear: the title higher, the buttons side by side below the lathe.
  auto& layout = ui.AddComponent<AspectLayout>();
  layout.places = {{&RectTransform::Of(title), {0, -250}, {0, -190}},
                   {&RectTransform::Of(bonus.sceneObject()), {40, -420}, {kTopRowSecond, -55}},
                   {&RectTransform::Of(glow), {0, 372}, {-300, 102}},
                   {&RectTransform::Of(gallery.sceneObject()), {0, 200}, {300, 155}}};
  for (size_t i = 0; i < playButtons.size(); ++i) {
    const ModeButtonPlace place = ModeButtonAt(i, playButtons.size());
    layout.places.push_back({&RectTransform::Of(playButtons[i]->sceneObject()), place.upright, place.landscape});
  }
  layout.Apply();
  Localize(gallery, "title_gallery");
  gallery.onClick.Add([h] {
    if (h && h->openGallery) h->openGallery();
  });
  flow.buttonCollection = &gallery.sceneObject();
  return ui;
}

// The screen of the shop button: showing while the button does. Over the
// menu in a landscape window the button mirrors the bonus button in the top
// row, where the log leaves room; in a level it keeps below the level's own
// top-row controls.
class ShopButtonView : public Component, public ScreenUI {
 public:
  Handle<SceneObject> button;
  Handle<SceneObject> menu;
  SceneObject& ScreenObject() const override { return sceneObject(); }
  bool IsShowing() const override { return button && button->activeInHierarchy(); }
  void Update() override {
    if (!button) return;
    const bool topRow = Screen::width > Screen::height && menu && menu->activeSelf();
    RectTransform::Of(*button).anchoredPosition = topRow ? Vector2(-kTopRowSecond, -55) : Vector2(-40, -420);
  }
};

// The shop button at the right, below the title, on a canvas of its own: it
// stays while a level plays, where the mode offers the shop.
void ShopButton(Scene& scene, GameFlow& flow, ShopPopup& shopPopup, const MenuIcons& icons) {
  Transform& root = SafeRoot(scene, "CanvasShopButton", kShopButtonOrder);
  SceneObject& holder = scene.CreateObject("ShopButtonView", &root);
  RectTransform::Of(holder).StretchToParent();
  auto& view = holder.AddComponent<ShopButtonView>();
  Button& shop = IconButton(scene, holder.transform(), "buttonShop", icons.shop, {1, 1}, {-40, -420});
  view.button = &shop.sceneObject();
  view.menu = flow.mainMenuUIObject;
  view.Update();
  Handle<ShopPopup> popup(&shopPopup);
  shop.onClick.Add([popup] {
    if (popup) popup->Show();
  });
  flow.buttonShop = &shop.sceneObject();
}

// The menu's workshop wears the shop's log and table choices at once.
SceneSkinLinks MenuSkins(Handle<GameFlow> flow) {
  auto find = [flow](const char* name) -> SceneObject* {
    if (!flow || !flow->mainMenuObject) return nullptr;
    Transform* t = flow->mainMenuObject->transform().Find(name);
    return t ? &t->sceneObject() : nullptr;
  };
  SceneSkinLinks links;
  links.log = [find](const std::string&) {
    if (SceneObject* log = find("MenuLog"))
      if (auto* skin = log->GetComponent<MenuLogSkin>()) skin->Dress();
  };
  links.table = [find](const std::string& id) {
    SceneObject* table = find("Table");
    auto* renderer = table ? table->GetComponent<Renderer>() : nullptr;
    if (renderer && renderer->material()) renderer->material()->SetMainTexture(GameAssets::Instance().skins().TableTexture(id).get());
  };
  return links;
}

}  // namespace

GameFlow& MenuScene::Build(Scene& scene, const MenuSceneConfig& config) {
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  SceneObject& flowObject = scene.CreateObject("GameFlow");
  flowObject.SetActive(false);  // wakes once wired
  auto& flow = flowObject.AddComponent<GameFlow>();
  for (auto [list, name] : {std::pair{&flow.offersCommon, "common"}, std::pair{&flow.offersSpecial, "special"}})
    for (auto& piece : TargetLibrary::LoadCollection(config.assetsDir, name).patternContructors)
      list->entries.push_back(std::move(piece));
  flow.modes = config.modes;
  flow.startServices = config.startServices;
  flow.playMusic = config.playMusic;

  flow.mainMenuObject = &scene.CreateObject("MainMenu");
  flow.mainMenuUIObject = &MenuUI(scene, SafeRoot(scene, "CanvasMenu", kMenuOrder), flow, config.icons);
  Transform& popups = SafeRoot(scene, "CanvasPopups", kPopupOrder);
  SharedPopupManager::Register(WoodturningOfferView::Build(scene, popups, config.icons.coin, config.icons.advert,
                                                           [](std::string_view id) { return PieceTitle::Of(id); }));
  Handle<SettingView> settings = &SharedPopupManager::Register(SettingView::Build(scene, popups, config.links));
  SharedPopupManager::Register(RatePopup::Build(scene, popups, config.icons.star));
  Handle<DailyBonusView> bonus = &SharedPopupManager::Register(DailyBonusView::Build(
      scene, popups, {config.icons.coin, config.icons.advert, config.icons.check, config.icons.calendar}));
  const MenuIcons& icons = config.icons;
  SharedPopupManager::Register(RewardChestPopup::Build(
      scene, popups, {icons.coin, icons.advert, icons.chestClosed, icons.chestOpen, icons.key}));
  if (Transform* b = flow.mainMenuUIObject->transform().Find("buttonDailyBonus"))
    b->sceneObject().GetComponent<Button>()->onClick.Add([bonus] {
      if (bonus) bonus->Show();
    });
  ShopButton(scene, flow, SharedPopupManager::Register(ShopPopup::Build(scene, popups, config.icons.coin)),
             config.icons);
  flow.menuSkinLinks = MenuSkins(&flow);
  if (Transform* b = flow.mainMenuUIObject->transform().Find("buttonSettings"))
    b->sceneObject().GetComponent<Button>()->onClick.Add([settings] {
      if (settings) settings->Show();
    });
  flow.loadingView = &LoadingView::Build(scene, SafeRoot(scene, "CanvasLoading", kLoadingOrder));
  flow.loadingView->OnBarWaiting = config.awaitContent;
  flow.loadingView->IsContentReady = config.contentReady;
  flow.playLoadingImage = &TransitionImage::Build(scene, SafeRoot(scene, "CanvasTransition", kFadeOrder));
  // The gallery stands in for the menu's workshop while it shows.
  Handle<GameFlow> h(&flow);
  flow.openGallery = [h, assetsDir = config.assetsDir, dataDir = config.dataDir] {
    if (!h || h->scene().Find("Gallery")) return;
    Scene& scene = h->scene();
    const auto showMenu = [h](bool on) {
      if (!h) return;
      if (h->mainMenuObject) h->mainMenuObject->SetActive(on);
      if (h->mainMenuUIObject) h->mainMenuUIObject->SetActive(on);
      if (h->buttonShop) h->buttonShop->SetActive(on);
    };
    showMenu(false);
    const auto close = [h, showMenu] {
      if (!h) return;
      if (SceneObject* g = h->scene().Find("Gallery")) h->scene().Destroy(*g);
      showMenu(true);
    };
    const auto turnAgain = [h, close](std::shared_ptr<const PatternTemplate> design, std::function<void()> done) {
      if (!h) return;
      h->PlayFromGallery(std::move(design), [close, done] {
        if (done) done();
        close();
      });
    };
    const auto showOffers = [h, close] {
      close();
      if (h) h->TryToPlayWoodturning();
    };
    const bool opened = GalleryScene::Build(scene, {.assetsDir = assetsDir,
                                                    .dataDir = dataDir,
                                                    .onClose = close,
                                                    .onTurnAgain = turnAgain,
                                                    .onShowOffers = showOffers}) != nullptr;
    if (!opened) showMenu(true);
  };
  flowObject.SetActive(true);
  return flow;
}

void MenuScene::BuildCover(Scene& scene) {
  LoadingView& view = LoadingView::Build(scene, SafeRoot(scene, "CanvasLoading", kLoadingOrder));
  if (Text* word = view.textLoading.Get()) word->text.clear();
}

void MenuScene::Dress(Scene& scene, GameFlow& flow) {
  if (ShopPopup* shop = SharedPopupManager::Get<ShopPopup>()) shop->FillItems();
  if (!flow.mainMenuObject) return;
  GameAssets& assets = GameAssets::Instance();
  Transform& root = flow.mainMenuObject->transform();
  const UserData* record = UserData::current.get();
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
  // The row of the other modes' buttons above the start button: on an upright
  // screen the camera sinks that much more, so the log rises clear of it too.
  constexpr float kRowSink = 1.9f;
  const float tall = StartCameraController::TallShare(camera.aspect());
  const float rowSink = flow.modes.size() > 1 ? kRowSink * tall : 0.0f;
  const Vector3 pivotAt{0, 1.2f - kWideSink * (1 - tall) - rowSink, 0};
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
  holder.transform().localPosition = pivotAt + 40.0f * Vector3(0, -std::sin(pitch), std::cos(pitch));
  holder.transform().SetLocalEulerAngles({kPitch, 0, 0});
  holder.transform().localScale = {1.15f, 1.15f, 1};
  SceneObject& backdrop = scene.CreateObject("Backdrop", &holder.transform());
  backdrop.AddComponent<MeshFilter>().mesh = LatheDressing::BackdropMesh({.size = {1, 1}});
  backdrop.AddComponent<MeshRenderer>().SetMaterial(LatheDressing::BackdropMaterial());
  fit.bgTransform = &backdrop;
  fit.Fit();
  auto table = assets.skins().TableTexture(tableId);
  mesh("Table", LatheDressing::TableTopMesh(), LatheDressing::TableTopMaterial(table.get()), {0, -4.6f, 5.2f});
  if (const Template* lathe = assets.FindTemplate("lathe_0")) (*lathe)(scene, &root);

  // A fresh log between the centres.
  SceneObject& log = scene.CreateObject("MenuLog", &root);
  log.AddComponent<MeshFilter>();
  log.AddComponent<MeshRenderer>();
  log.AddComponent<MenuLogSkin>();
  auto& shape = log.AddComponent<WoodShapeController>();
  const LatheRigOptions fresh;
  shape.width = fresh.logWidth;
  shape.height = fresh.logHeight;
  SceneObject& collider = scene.CreateObject("MenuLogCollider", &root);
  shape.edgeCollider2D = &collider.AddComponent<EdgeCollider2D>();
  log.AddComponent<TurningMeshBuilder>().Initiate();
  shape.InitOrResetState();
}

}  // namespace ws
