/*
 * Assembles the playable lathe under one root object and wires its parts together. Build first
 * settles the targets and checks that there is something to play, then creates the rig, the
 * workshop dressing, the chip flakes, the cut screen and last the level that ties them together.
 * The helpers above it make the backdrop, table and machine, and the scrolling row of chisel
 * buttons. The chisel row and the level share one skin customization component, so a button press
 * and the level's own default choice go through the same object. With startNow unset the caller
 * has to initiate and start the returned level.
 */
#include "content/TurningPlayScene.h"

#include "content/ChipParticleRenderer.h"
#include "content/CoinCounter.h"
#include "content/GameAudio.h"
#include "services/AudioVariantGroup.h"
#include "content/GameAssets.h"
#include "content/LatheDressing.h"
#include "content/TurningPlayLevel.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "level/CameraSizeController.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenUI.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "economy/CashInfoView.h"
#include "progress/ItemDataCollection.h"
#include "progress/TextLocalize.h"
#include "economy/TagUnlockSpawner.h"
#include "progress/UserData.h"
#include "woodturning/ButtonSelectChisel.h"
#include "woodturning/ChipParticles.h"
#include "woodturning/LatheRig.h"
#include "woodturning/TargetLibrary.h"
#include "woodturning/WoodShapeController.h"
#include "woodturning/WoodturningCutStep.h"
#include "woodturning/WoodturningCutUIView.h"
#include "woodturning/WoodturningSkinCustomization.h"

namespace ws {
namespace {

// Creates a child object that shows one mesh with one material; the position is local to the
// parent.
void AddMesh(Scene& scene, Transform* parent, const char* name, std::shared_ptr<Mesh> mesh,
             std::shared_ptr<Material> material, Vector3 position = Vector3(0)) {
  SceneObject& o = scene.CreateObject(name, parent);
  o.transform().localPosition = position;
  o.AddComponent<MeshFilter>().mesh = std::move(mesh);
  o.AddComponent<MeshRenderer>().SetMaterial(std::move(material));
}

// The workshop around the lathe: the backdrop far behind, the table under the
// machine, the machine itself.
void Dress(Scene& scene, Transform& root, GameAssets& assets, const std::string& tableId, Camera& camera) {
  // A unit 9:16 card far behind the lathe; the camera's fit scales it to cover the view.
  AddMesh(scene, &root, "Backdrop", LatheDressing::BackdropMesh({.size = {1, 1}}), LatheDressing::BackdropMaterial(),
          {0, -2, 30});
  // The camera's fit can only scale the backdrop once it knows it, so the backdrop is handed over
  // before Fit() runs. A camera without the controller leaves the card at its unit size.
  if (auto* fit = camera.GetComponent<CameraSizeController>()) {
    if (Transform* backdrop = root.Find("Backdrop")) fit->bgTransform = &backdrop->sceneObject();
    fit->Fit();
  }
  auto table = assets.skins().TableTexture(tableId);
  AddMesh(scene, &root, "Table", LatheDressing::TableTopMesh(), LatheDressing::TableTopMaterial(table.get()),
          {0, -4.6f, 5.2f});  // wholly behind the chisel's plane z = 0
  // The machine is optional: without its template the scene is still built, only without the
  // lathe's model.
  if (const Template* lathe = assets.FindTemplate("lathe_0")) (*lathe)(scene, &root);
}

// The row of chisel buttons along the bottom, scrolling sideways.
WoodturningCutUIView& ChiselRow(Scene& scene, Transform& ui, GameAssets& assets,
                                WoodturningSkinCustomization& customization) {
  SceneObject& bar = UiKit::MakeRect(scene, ui, "chiselBar", {0.5f, 0}, {0, 200}, {1080, 260});
  auto& panel = bar.AddComponent<Image>();
  panel.color = {1, 1, 1, 0.96f};
  panel.shape = ImageShape::RoundedRect;
  panel.cornerRadius = 36;
  panel.shadowColor = {0.23f, 0.18f, 0.16f, 0.2f};
  // Clips the buttons to the bar, since the content is usually laid out wider than what shows at
  // once.
  bar.AddComponent<RectMask2D>();
  // The width of 100 is a placeholder; the real width is set at the end, when the number of
  // buttons is known.
  SceneObject& content = UiKit::MakeRect(scene, bar.transform(), "Content", {0, 0.5f}, {0, 0}, {100, 220});
  auto& scroll = bar.AddComponent<ScrollRect>();
  scroll.viewport = &RectTransform::Of(bar);
  scroll.content = &RectTransform::Of(content);
  scroll.movementType = ScrollRect::MovementType::Clamped;

  auto& view = bar.AddComponent<WoodturningCutUIView>();
  // Static because the view keeps only the address, so the pack has to outlive every row that is
  // built.
  static const TagUnlockSpawner tags = TagUnlockSpawner::MakeDefault();
  view.tagUnlockPack = &tags;
  view.customization = &customization;
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  // Left edge of the next button. Buttons are 200 wide and placed 230 apart, which leaves gaps of
  // 30.
  float x = 30;
  if (catalogue) {
    for (const auto& chisel : catalogue->itemDataChisels) {
      Button& b = UiKit::MakeButton(scene, content.transform(), chisel.id, "", Palette::kWhite, {0, 0.5f},
                                    {x, 6}, {200, 200});
      // The selection component gets the button, its picture and its rectangle here, and is then
      // added to the view's list, in catalogue order.
      auto& select = b.sceneObject().AddComponent<ButtonSelectChisel>();
      select.button = &b;
      select.image = b.GetComponent<Image>();
      select.rectTransform = &RectTransform::Of(b.sceneObject());
      select.deselectedColor = Palette::kCream;
      select.selectedColor = Palette::kSun;
      SceneObject& icon = UiKit::MakeRect(scene, b.transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {160, 160});
      auto& picture = icon.AddComponent<Image>();
      // A catalogue chisel without a definition still gets its button, but the icon stays without
      // a sprite.
      if (const auto* def = assets.chisels().FindDefinition(chisel.id))
        picture.sprite = Sprite::Create(assets.skins().ChiselIcon(chisel.id, def->blades));
      picture.preserveAspect = true;
      // The icon lies over the button's face and must not take the touches meant for the button.
      picture.raycastTarget = false;
      view.chiselButtons.push_back(&select);
      x += 230;
    }
  }
  // After the loop x already includes the closing margin. Five chisels give 30 + 5 * 230 = 1180:
  // the last button ends at 1150, 30 short of the edge, and the row is 100 wider than the 1080
  // bar, so it scrolls.
  RectTransform::Of(content).sizeDelta = {x, 220};
  return view;
}

}  // namespace

TurningPlayLevel* TurningPlayScene::Build(Scene& scene, const TurningPlayConfig& config) {
  GameAssets& assets = GameAssets::Instance();
  PatternCollection targets;
  if (!config.targetPath.empty()) {
    if (auto t = TargetLibrary::LoadTarget(config.targetPath))
      targets.patternContructors.push_back(t);
    else
      log::warn("the target {} cannot be used; the shipped pieces are played instead", config.targetPath);
  }
  // Reached with an empty list both when no target path was given and when the given file could
  // not be loaded.
  if (targets.GetCount() == 0) targets = TargetLibrary::LoadCollection(config.assetsDir, "common");
  // Checked before any scene object is created here, so a nullptr return leaves no half-built
  // level behind.
  if (assets.chisels().GetCount() == 0 || targets.GetCount() == 0) {
    log::error("The lathe cannot open: {} chisels, {} targets", assets.chisels().GetCount(), targets.GetCount());
    return nullptr;
  }
  // An event system already in the scene is reused; one made here stands outside the level's root.
  if (!EventSystem::current()) scene.CreateObject("EventSystem").AddComponent<EventSystem>();
  const UserData* record = UserData::current.get();
  // With no user record, or no log chosen in it, the pine log is used; the table falls back in the
  // same way.
  const std::string logId = record && !record->currentLogId.empty() ? record->currentLogId : "log_pine";
  const std::string tableId = record && !record->currentTableId.empty() ? record->currentTableId : "table_1";

  SceneObject& root = scene.CreateObject("WoodturningLevel");
  const LatheRig rig = LatheRig::Build(scene, {}, &root.transform());
  Dress(scene, root.transform(), assets, tableId, *rig.camera);
  // The log's skin: the material's name is the skin id a kept piece records.
  if (auto logMaterial = assets.FindMaterial(logId + "_main"))
    rig.wood->GetComponent<MeshRenderer>()->SetMaterial(logMaterial);
  SceneObject& chips = scene.CreateObject("ChipFlakes", &root.transform());
  auto& flakes = chips.AddComponent<ChipParticleRenderer>();
  flakes.particles = rig.particles;
  // The flakes take the log's colour, or keep their default when the skin has none.
  if (auto wood = assets.skins().LogColor(logId)) flakes.color = *wood;

  auto& customization = root.AddComponent<WoodturningSkinCustomization>();
  customization.cutStep = rig.cutStep;

  // The cut step's screen: reset and done at the top, the coins between them,
  // the piece's name below, the chisels along the bottom.
  Canvas& canvas = UiKit::MakeCanvas(scene, "CanvasTurning", 10);
  canvas.transform().SetParent(&root.transform(), false);  // goes with the level
  Transform& safe = *canvas.transform().Find("SafeArea");
  SceneObject& ui = UiKit::MakeRect(scene, safe, "WoodturningCutUI", {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The rectangle is made with no size and then stretched, so it always covers the safe area.
  RectTransform::Of(ui).StretchToParent();
  ui.AddComponent<ScreenView>();
  Button& reset = UiKit::MakeButton(scene, ui.transform(), "buttonReset", "RESET", Palette::kTeal, {0, 1},
                                    {40, -40}, {270, 140});
  Button& done = UiKit::MakeButton(scene, ui.transform(), "buttonDone", "DONE", Palette::kTomato, {1, 1},
                                   {-40, -40}, {270, 140});
  // The button's name and its text key differ: "buttonReset" is the object, "button_reset" the key
  // its label is looked up by. UpdateText() is called at once so the label does not wait for a
  // later refresh.
  for (auto [button, key] : {std::pair{&reset, "button_reset"}, std::pair{&done, "button_done"}}) {
    Transform* label = button->transform().Find("Label");
    if (!label) continue;
    auto& localize = label->sceneObject().AddComponent<TextLocalize>();
    localize.textComponent = label->sceneObject().GetComponent<Text>();
    localize.key = key;
    localize.UpdateText();
  }
  CoinCounter::Build(scene, ui.transform(), Sprite::Create(assets.skins().Icon(IconKind::Coin)));
  // Only the inner label's text is set for each piece; this outer rectangle fixes where the name
  // stands and how wide it can grow.
  SceneObject& title = UiKit::MakeRect(scene, ui.transform(), "textTitle", {0.5f, 1}, {0, -230}, {700, 110});
  Text& titleText = UiKit::MakeLabel(scene, title.transform(), "Label", "", 76, Palette::kInk);
  ChiselRow(scene, ui.transform(), assets, customization);

  auto& level = root.AddComponent<TurningPlayLevel>();
  level.cutStep = rig.cutStep;
  level.wood = rig.wood;
  level.customization = &customization;
  level.targets = std::move(targets);
  level.textTitle = &titleText;
  // Gives the cut step the screen that belongs to it, with the buttons, coins, title and chisels
  // all under this one object.
  rig.cutStep->objectUI = &ui;

  // The buttons hold a handle and test it on each click, so a click that comes after the level is
  // gone does nothing.
  Handle<TurningPlayLevel> handle = &level;
  reset.onClick.Add([handle] {
    if (handle) handle->Reset();
  });
  done.onClick.Add([handle] {
    if (handle) handle->Done();
  });

  level.canvases.push_back(&canvas);
  if (!config.startNow) return &level;
  // Comes after all the wiring above, because starting the level reads the targets, the cut step,
  // the title and the customization.
  level.Initiate();
  level.StartLevel();
  // Opened directly, without the loading screen that starts it, the lathe starts the music.
  if (auto* audio = scene.FindObjectOfType<GameAudio>(); audio && audio->music) audio->music->PlayRandom();
  return &level;
}

}  // namespace ws
