/*
 * Turns an item's unlock kind and amount into a badge on its button. SpawnTagUnlock picks the
 * template by kind, Make instantiates it and finds its tag component, and position, scale and tint
 * are then applied alike to each kind. MakeDefault supplies templates from DefaultTag, which build
 * a badge from scratch at each spawn. A missing template or component is logged and gives null, so
 * the button just goes without a badge.
 */
#include "economy/TagUnlockSpawner.h"

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ItemData.h"
#include "economy/TagUnlockByAd.h"
#include "economy/TagUnlockByCoin.h"
#include "economy/TagUnlockByDay.h"
#include "economy/TagUnlockByLevel.h"

namespace ws {

namespace {

template <class T>
T* Make(const Template& t, RectTransform& parent, const char* kind) {
  if (!t) {
    log::warn("TagUnlockSpawner: no {} tag template", kind);
    return nullptr;
  }
  SceneObject& o = Instantiate(t, parent.scene(), &parent.transform());
  T* tag = o.GetComponent<T>();
  if (!tag) {
    log::warn("TagUnlockSpawner: the {} tag template builds no tag", kind);
    // The object is already under the button, so it is removed and not left there without a tag.
    parent.scene().Destroy(o);
  }
  return tag;
}

// Returns a template for tag class T. `label` is a pointer to the member that receives the text
// component, which lets one function serve four classes. The lambda keeps the two character
// pointers, not copies, so the strings must outlive it, as literals do.
template <class T>
Template DefaultTag(const char* name, Handle<Text> T::*label, const char* text) {
  return [name, label, text](Scene& scene, Transform* parent) -> SceneObject& {
    SceneObject& o = scene.CreateObject(name, parent);
    RectTransform& rt = RectTransform::Of(o);
    rt.sizeDelta = {150, 54};
    Image& bg = o.AddComponent<Image>();
    bg.shape = ImageShape::RoundedRect;
    // Half the height of 54, which makes the badge's ends round.
    bg.cornerRadius = 27;
    bg.raycastTarget = false;
    SceneObject& l = scene.CreateObject("label", &o.transform());
    RectTransform::Of(l).StretchToParent();
    Text& t = l.AddComponent<Text>();
    t.text = text;
    t.bold = true;
    t.fontSize = 30;
    // One line: a longer text ("LEVEL 10") shrinks to fit the badge.
    t.wrap = false;
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = 30;
    t.color = {1, 1, 1, 1};
    T& tag = o.AddComponent<T>();
    tag.rectTransform = &rt;
    tag.backgroundImage = &bg;
    tag.*label = &t;
    return o;
  };
}

}  // namespace

TagUnlockBase* TagUnlockSpawner::SpawnTagUnlock(const ItemData* itemData, RectTransform& parent) const {
  if (!itemData) return nullptr;
  TagUnlockBase* tag = nullptr;
  // `amount` is read by kind: 10 becomes "10" for Cash, "DAY 10" for Day and "LEVEL 10" for Level,
  // while Ads ignores it.
  switch (itemData->currencyType) {
    case UnlockCurrency::Cash:
      if (auto* t = Make<TagUnlockByCoin>(unlockByCoinTemplate, parent, "coin")) {
        t->SetCoin(itemData->amount);
        tag = t;
      }
      break;
    case UnlockCurrency::Ads:
      tag = Make<TagUnlockByAd>(unlockByAdTemplate, parent, "advert");
      break;
    case UnlockCurrency::Day:
      if (auto* t = Make<TagUnlockByDay>(unlockByDayTemplate, parent, "day")) {
        t->SetDay(itemData->amount);
        tag = t;
      }
      break;
    case UnlockCurrency::Level:
      if (auto* t = Make<TagUnlockByLevel>(unlockByLevelTemplate, parent, "level")) {
        t->SetLevel(itemData->amount);
        tag = t;
      }
      break;
    case UnlockCurrency::None:
      return nullptr;
  }
  if (!tag) return nullptr;
  if (tag->backgroundImage) tag->backgroundImage->color = color;
  // A template may leave rectTransform unset; the object's own is used then.
  RectTransform& rt = tag->rectTransform ? *tag->rectTransform : RectTransform::Of(tag->sceneObject());
  rt.anchoredPosition = anchoredPosition;
  tag->transform().localScale = Vector3(scale, scale, 1);
  return tag;
}

// The coin, day and level captions are placeholders that SpawnTagUnlock overwrites; "AD" stays.
TagUnlockSpawner TagUnlockSpawner::MakeDefault() {
  TagUnlockSpawner s;
  s.unlockByAdTemplate = DefaultTag<TagUnlockByAd>("tagUnlockByAd", &TagUnlockByAd::textAds, "AD");
  s.unlockByCoinTemplate = DefaultTag<TagUnlockByCoin>("tagUnlockByCoin", &TagUnlockByCoin::textCoin, "0");
  s.unlockByDayTemplate = DefaultTag<TagUnlockByDay>("tagUnlockByDay", &TagUnlockByDay::textDay, "DAY");
  s.unlockByLevelTemplate = DefaultTag<TagUnlockByLevel>("tagUnlockByLevel", &TagUnlockByLevel::textLevel, "LEVEL");
  s.anchoredPosition = {0, -40};
  s.color = ColorFromHex("#3A2E2A");
  return s;
}

}  // namespace ws
