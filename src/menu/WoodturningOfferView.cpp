#include "menu/WoodturningOfferView.h"

#include "engine/ui/Text.h"
#include "menu/OfferDataView.h"

namespace ws {

void WoodturningOfferView::Show() {
  PopupUI::Show();
  PlayShowAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get(), kBackgroundOpacity);
}

void WoodturningOfferView::Hide() {
  PlayHideAnimation(mainRectTransform.Get(), canvasGroup.Get(), backgroundImage.Get());
}

void WoodturningOfferView::Dump(nlohmann::ordered_json& out) const {
  out["prices"] = nlohmann::ordered_json::array();
  out["titles"] = nlohmann::ordered_json::array();
  for (const auto& card : offerDatas) {
    out["prices"].push_back(card && card->textPrice ? card->textPrice->text : "");
    out["titles"].push_back(card && card->textTitle ? card->textTitle->text : "");
  }
}

}  // namespace ws
