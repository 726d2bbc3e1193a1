#pragma once
// The offer popup: four cards (three common targets, one special for a
// rewarded advert); a card's press raises OnSelectOffer with its index.
#include <nlohmann/json.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/PopupUI.h"

namespace ws {

class Scene;
class Transform;
struct Sprite;

class OfferDataView;

class WoodturningOfferView : public PopupUI {
 public:
  // The popup in the game's look under `parent` (a canvas's safe area), hidden:
  // four cards with the coin and advert icons; `titleOf` names a card's piece.
  static WoodturningOfferView& Build(Scene& scene, Transform& parent, const Sprite& coin, const Sprite& advert,
                                     std::function<std::string(std::string_view)> titleOf);

  static constexpr float kBackgroundOpacity = 0.90234375f;

  std::vector<Handle<OfferDataView>> offerDatas;
  Handle<RectTransform> mainRectTransform;
  Handle<CanvasGroup> canvasGroup;
  Handle<Image> backgroundImage;
  Callback<int> OnSelectOffer;

  // The base show with the popup animation.
  void Show() override;
  // Closes with the popup animation.
  void Hide() override;
  void SelectOffer(int index) { OnSelectOffer.Invoke(index); }
  // The prices and titles on the cards.
  void Dump(nlohmann::ordered_json& out) const override;
};

}  // namespace ws
