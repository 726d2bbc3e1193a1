#pragma once
// The rating prompt: one to five stars; four or five hand the player to the
// store's in-app review, fewer show the submit button.
#include <array>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/PopupUI.h"

namespace ws {

class Scene;
class Transform;
struct Sprite;

class Button;

class RatePopup : public PopupUI {
 public:
  // The prompt in the game's look under `parent` (a canvas's safe area), hidden.
  static RatePopup& Build(Scene& scene, Transform& parent, const Sprite& star);

  static constexpr float kBackgroundOpacity = 0.9f;

  Handle<CanvasGroup> canvasGroup;
  Handle<Image> backgroundImage;
  std::array<Handle<Image>, 5> startImages;
  Handle<RectTransform> main;
  Handle<SceneObject> submitButton;
  Handle<SceneObject> laterButton;
  int starScore = 0;
  // An unlit star: the fifth star's colour when the popup wakes.
  Color colorGrayStar{0.8f, 0.8f, 0.8f, 1};

  void Awake() override;
  // Opens with fresh stars and the later button, as at every showing.
  void Show() override;
  // Shows `delayed` seconds of game time later, or once `mayShow` holds
  // after that (it is asked every tenth of a second); until then it is not
  // there at all (it takes no taps). Hide or Show in the meantime drops it.
  void ShowDelayed(float delayed);
  // Whether the screen is free for the prompt (set by the game flow: the
  // menu alone, no other popup and no level); unset, it always is.
  std::function<bool()> mayShow;
  // Closes with the hide animation.
  void Hide() override;
  // 1 for the first star ... 5 for the fifth.
  void SelectStar(int index);
  void Submit() { Hide(); }
  void Dump(nlohmann::ordered_json& out) const override;

 private:
  void Present();
  void UpdateStars();
  void StartReview();
  void ShowWhenFree();

  Tween pendingShow_;
};

}  // namespace ws
