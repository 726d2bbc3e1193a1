#pragma once
// The gallery: the kept pieces one at a time on a slowly turning stand, with
// the accuracy each reached against its design; stepping through them, turning
// the shown one again, and writing it out as a 3D model.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ProcessValues.h"
#include "engine/ui/PopupUI.h"
#include "woodturning/PatternCollection.h"

namespace ws {

class AnimationCurve;
class Button;
class SceneObject;
class Text;
class WoodShapeController;
class WoodturningSerializer;

class WoodturningCollection : public PopupUI {
 public:
  // "enter_collection" is logged on this many openings a run, no more.
  static constexpr int kMaxEnterEvents = 20;

  Handle<WoodShapeController> woodShapeController;  // the stand's own piece
  PatternCollection patternCollectionCommon;
  PatternCollection patternCollectionSpecial;
  Handle<Text> textAccuracy;
  // The shown piece's name and its place among the kept ones ("2 / 5").
  Handle<Text> textName;
  Handle<Text> textPlace;
  // Offered only for a piece whose design is known.
  Handle<Button> buttonRetry;
  // Where the last export went; hidden until then and when the shown piece changes.
  Handle<Text> textExported;
  Handle<Button> buttonNext;
  Handle<Button> buttonPrevious;
  Handle<SceneObject> nonEmptyUI;
  Handle<SceneObject> emptyUI;
  std::shared_ptr<const AnimationCurve> accuracyCurve;
  // The object that turns on the stand (the stand piece's own).
  Handle<SceneObject> woodTransform;
  // The shown record; kept while the screen object lives.
  int currentIndex = 0;
  // Starts a lathe level on a design, then runs the completion action.
  Callback<std::shared_ptr<const PatternTemplate>, std::function<void()>> OnRepairProduct;
  Callback<> OnShowOffers;
  std::shared_ptr<const PatternTemplate> currentPattern;
  // Openings that logged "enter_collection" this run.
  static inline int enterCollectionCount = 0;
  static inline ProcessValue enterCollectionCountReset_{enterCollectionCount};
  // Reads the pieces' pictures; its data folder also takes the exported models.
  std::shared_ptr<const WoodturningSerializer> serializer;

  void Show() override;
  void Hide() override;
  void NextProduct();
  void PrevProduct();
  // Shows record `index` on the stand with its name and place. A record whose design is in
  // neither collection shows its name on an empty stand, without a figure or TURN AGAIN.
  void LoadIndex(int index);
  // Turns the shown piece again after an interstitial; nothing (no advert) without a design.
  void Retry();
  // Back to the lathe's level offers.
  void Play();
  // Writes the shown piece as "<data>/woodturning_<id>.glb"; the path, or none (logged).
  std::optional<std::string> Export() const;
  // EXPORT: the same, and `textExported` tells the player where the model went.
  void ExportWithNotice();

  void Awake() override;
  void Update() override;
  void Dump(nlohmann::ordered_json& out) const override;

 private:
  float shownAccuracy_ = -1;
};

}  // namespace ws
