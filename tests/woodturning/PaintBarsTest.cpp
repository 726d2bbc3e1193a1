/*
 * Checks the item bars of the pattern and decal screens against a small scene wired by hand. A
 * catalogue of five items per kind goes into the scene and a cleared user record goes beside it;
 * BuildPattern or BuildDecal then wires a view to its step or painter and shows it. Taps go in
 * through the buttons, and results are read back from the bar, the user record and the paint
 * textures. The catalogue and the record must be adjusted before a Build call, because a bar is
 * filled once and later showings reuse its buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../services/AdsTestFixture.h"
#include "PaintStepFixture.h"
#include "economy/ButtonSelectColor.h"
#include "economy/ButtonSelectDecal.h"
#include "economy/ButtonSelectPattern.h"
#include "economy/TagUnlockSpawner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/ItemDataCollectionProxy.h"
#include "progress/UserData.h"
#include "woodturning/WoodturningDecalUIView.h"
#include "woodturning/WoodturningPatternUIView.h"

namespace ws::test {
namespace {

// Follows from the cell layout: 25 of padding plus half of a 140 wide button gives 95. Columns
// then step by 150, a button and a gap of 10.
constexpr float kFirstX = 95;  // the first start button's centre
constexpr float kContentWidth = 500;

// One catalogue entry in the form shared by patterns, decals and colours; `id` is only a suffix
// until Describe puts the kind's prefix before it.
struct Item {
  const char* id;
  UnlockCurrency currency;
  int amount;
};

// Free, free, coins, a level, an advert.
const std::vector<Item> kItems = {{"a", UnlockCurrency::None, 0},
                                  {"b", UnlockCurrency::None, 0},
                                  {"c", UnlockCurrency::Cash, 150},
                                  {"d", UnlockCurrency::Level, 3},
                                  {"e", UnlockCurrency::Ads, 0}};

// Works for the three item kinds because they share these field names. "pattern_" with "c" becomes
// "pattern_c", priced at 150 coins.
template <class T>
void Describe(T& item, const Item& d, const std::string& prefix) {
  item.id = prefix + d.id;
  item.currencyType = d.currency;
  item.amount = d.amount;
}

// An item button as the scene builds one: a button, its face and a picture.
template <class B>
ButtonUnlockBase& MakeButton(Scene& scene, Transform* parent, Handle<Image> B::*picture) {
  // The button, its face and its rectangle sit on one object, while the picture and the veil are
  // children, so the veil can be switched off without hiding the button.
  SceneObject& o = scene.CreateObject("button", parent);
  auto& b = o.AddComponent<B>();
  b.button = &o.AddComponent<Button>();
  b.image = &o.AddComponent<Image>();
  b.rectTransform = &RectTransform::Of(o);
  b.rectTransform->sizeDelta = {140, 140};
  SceneObject& pic = scene.CreateObject("picture", &o.transform());
  // `picture` names the field of B that holds its image, since each button type calls it something
  // else. The base class's `picture` gets the same image, which lets tests read its saturation
  // without knowing B.
  b.*picture = &pic.AddComponent<Image>();
  b.picture = b.*picture;
  b.lockVeil = &scene.CreateObject("veil", &o.transform()).AddComponent<Image>();
  return b;
}

// Builds a bar's content with its first buttons and leaves a template for the rest. The start
// buttons are placed here by hand; the view has to continue the same columns for the copies it
// makes.
template <class B>
void Bar(ItemBar& bar, Scene& scene, Transform& parent, const char* name, int startButtons,
         Handle<Image> B::*picture) {
  SceneObject& content = scene.CreateObject(name, &parent);
  RectTransform& r = RectTransform::Of(content);
  // Anchors and pivot share the left middle, so extra width extends to the right and the buttons
  // already placed keep their x.
  r.anchorMin = r.anchorMax = r.pivot = {0, 0.5f};
  r.sizeDelta = {kContentWidth, 190};
  bar.content = &r;
  for (int i = 0; i < startButtons; ++i) {
    ButtonUnlockBase& b = MakeButton<B>(scene, &content.transform(), picture);
    b.rectTransform->anchoredPosition = {kFirstX + 150.0f * i, 6};
    bar.startButtons.push_back(&b);
  }
  // `picture` is captured by value because the template is called long after Bar has returned.
  // Positions are left to the caller, as the new button gets none here.
  bar.buttonTemplate = [picture](Scene& s, Transform* p) -> SceneObject& {
    return MakeButton<B>(s, p, picture).sceneObject();
  };
}

// Holds the catalogue, the record and the objects of one screen. Only the members of the screen
// that was built are set: after BuildDecal, `patternView` and `step` are still null.
class PaintBarsTest : public AdsFixture {
 protected:
  PaintBarsTest() {
    PaintPass::RegisterShaders();
    // The user record is static state shared between tests, so it is given this test's clock,
    // dropped and loaded afresh before anything is changed in it.
    UserData::SetClock(&clock);
    UserData::Unload();
    UserData::Load(false);
    // Patterns and decals start with nothing unlocked. The colour list is left as loaded, so tests
    // that depend on its contents set it themselves.
    user().unlockedPatternIds.clear();
    user().unlockedDecalIds.clear();
    // Exactly the level item "d" asks for, so it counts as reached.
    user().woodturningLevel = 3;
    auto c = std::make_shared<ItemDataCollection>();
    for (const Item& d : kItems) {
      Describe(c->itemDataPatterns.emplace_back(), d, "pattern_");
      // A new texture is made for each entry. The five look alike, but comparing the pointers
      // still tells which item was picked.
      c->itemDataPatterns.back().texture = HalfTile();
      c->itemDataPatterns.back().scale = {4, 2};
      Describe(c->itemDataDecals.emplace_back(), d, "decal_");
      c->itemDataDecals.back().decalSprite = Sprite::Create(Solid(Color(1, 0.5f, 0, 1)));
      Describe(c->itemDataColors.emplace_back(), d, "color_");
      // The size is read after the entry was added, so red runs 0.1, 0.2 up to 0.5 and no two
      // colours are equal.
      c->itemDataColors.back().color = Color(0.1f * static_cast<float>(c->itemDataColors.size()), 0.5f, 0.2f, 1);
    }
    catalogue = c;
    scene->CreateObject("catalogue").AddComponent<ItemDataCollectionProxy>().itemDataCollection = catalogue;
    spawner = TagUnlockSpawner::MakeDefault();
  }
  ~PaintBarsTest() override {
    // The scene belongs to the base class and would outlive this class's textures and spawner, to
    // which its components hold pointers. It therefore goes first, and the clock is taken from the
    // record only after the record is unloaded.
    scene.reset();
    UserData::Unload();
    UserData::SetClock(nullptr);
    RenderTexture::active = nullptr;
  }
  // Valid only while a record is loaded, that is from the constructor's Load to the destructor's
  // Unload.
  static UserData& user() { return *UserData::current; }
  static bool Has(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }

  // The pattern screen with two start buttons a bar, hidden until shown.
  void BuildPattern() {
    screen = &scene->CreateObject("WoodturningPatternUI");
    // The screen stays inactive while its components are added and wired, so the view is first
    // shown with its bars, step and spawner in place.
    screen->SetActive(false);
    step = &scene->CreateObject("step").AddComponent<WoodturningPatternPaintStep>();
    step->SetTexture(&paint, &scratch, &cached);
    step->patternPaintMaterial = std::make_shared<Material>(PatternPaintShader::kName);
    step->clearTexture = Solid(Color(0, 0, 0, 0), 1);
    // Begins before the screen is shown, because choosing a colour on the first showing already
    // writes to the step.
    step->Begin();
    patternView = &screen->AddComponent<WoodturningPatternUIView>();
    patternView->stepPattern = step;
    patternView->tagUnlockSpawner = &spawner;
    Bar(patternView->patternBar, *scene, screen->transform(), "patternContent", 2, &ButtonSelectPattern::patternImage);
    Bar(patternView->colorBar, *scene, screen->transform(), "colorContent", 2, &ButtonSelectColor::gradientImage);
    Show();
  }
  // The decal counterpart of BuildPattern. No paint step is needed: the view hands its choice
  // straight to the painter.
  void BuildDecal() {
    screen = &scene->CreateObject("WoodturningDecalUI");
    screen->SetActive(false);
    painter = &scene->CreateObject("painter").AddComponent<Painter>();
    decalView = &screen->AddComponent<WoodturningDecalUIView>();
    decalView->painter = painter;
    decalView->tagUnlockSpawner = &spawner;
    Bar(decalView->decalBar, *scene, screen->transform(), "decalContent", 2, &ButtonSelectDecal::decalImage);
    Show();
  }
  // Runs a frame after the switch, so checks see the screen as it stands one update later. Hide
  // does the same.
  void Show() {
    screen->SetActive(true);
    Frame();
  }
  void Hide() {
    screen->SetActive(false);
    Frame();
  }
  // Presses the button directly, without a touch or a hit test. A null button ends only Tap and
  // not the calling test, since ASSERT returns from the function it stands in.
  static void Tap(ButtonUnlockBase* b) {
    ASSERT_TRUE(b);
    b->button->Press();
  }
  // Needs BuildPattern to have run, as it reads through `patternView`. The index is the place in
  // the filled bar, which for patterns is also the catalogue index.
  ButtonUnlockBase* Pattern(int i) const { return patternView->patternChoice->ButtonAt(i); }
  ButtonUnlockBase* Colour(int i) const { return patternView->colorChoice->ButtonAt(i); }

  std::shared_ptr<ItemDataCollection> catalogue;
  TagUnlockSpawner spawner;
  // The step paints into `paint` and `cached` holds what lies underneath, so zero differing texels
  // between the two means no pattern is showing.
  RenderTexture paint{8, 8, 16}, scratch{8, 8, 16}, cached{8, 8, 16};
  SceneObject* screen = nullptr;
  WoodturningPatternPaintStep* step = nullptr;
  WoodturningPatternUIView* patternView = nullptr;
  Painter* painter = nullptr;
  WoodturningDecalUIView* decalView = nullptr;
};

TEST_F(PaintBarsTest, PatternBarHoldsEveryPatternWithItsLockStateAndCopiesBeyondTheStartButtons) {
  BuildPattern();
  ItemChoiceView& bar = *patternView->patternChoice;
  ASSERT_EQ(bar.buttons.size(), kItems.size());
  // The pool began with two buttons and the catalogue has five patterns, so the view had to make
  // three from the template.
  EXPECT_EQ(patternView->patternBar.startButtons.size(), kItems.size()) << "three copies appended to the pool";
  for (int i = 0; i < static_cast<int>(kItems.size()); ++i) {
    ButtonUnlockBase& b = *bar.ButtonAt(i);
    EXPECT_EQ(b.sceneObject().name, std::string("pattern_") + kItems[i].id);
    EXPECT_TRUE(b.sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(b.rectTransform->anchoredPosition.x, kFirstX + 150.0f * i) << "columns continue";
    EXPECT_FLOAT_EQ(b.rectTransform->anchoredPosition.y, 6);
    // The cast is to a reference, so a button of the wrong type throws here rather than passing
    // unnoticed.
    EXPECT_EQ(dynamic_cast<ButtonSelectPattern&>(b).GetPattern(), catalogue->itemDataPatterns[i].texture);
  }
  // 2 x 25 padding + 5 cells + 4 gaps, wider than the content's 500.
  EXPECT_FLOAT_EQ(patternView->patternBar.content->sizeDelta.x, 2 * 25 + 5 * 140 + 4 * 10);
  // Free items are open, the coin and advert items are not, and "d" is open because level 3 meets
  // its amount of 3.
  const std::vector<bool> unlocked = {true, true, false, true, false};  // level 3 reached
  for (size_t i = 0; i < unlocked.size(); ++i) {
    EXPECT_EQ(bar.ButtonAt(static_cast<int>(i))->IsUnlocked(), unlocked[i]) << i;
    EXPECT_EQ(static_cast<bool>(bar.ButtonAt(static_cast<int>(i))->tagUnlockInstance), !unlocked[i]) << i;
  }
  // The record began empty, so filling the bar has itself written the free items and the reached
  // level item into it, in catalogue order.
  EXPECT_EQ(user().unlockedPatternIds, (std::vector<std::string>{"pattern_a", "pattern_b", "pattern_d"}));
  EXPECT_FALSE(bar.selectedButton) << "no first pattern";
}

TEST_F(PaintBarsTest, FewItemsKeepTheContentAtItsStartingWidth) {
  // Cut before the screen is built, since the bar reads the catalogue when it is filled. One item
  // needs only 2 x 25 + 140 = 190, less than the starting 500, so the width must not shrink.
  catalogue->itemDataDecals.resize(1);
  BuildDecal();
  EXPECT_FLOAT_EQ(decalView->decalBar.content->sizeDelta.x, kContentWidth);
  EXPECT_FALSE(decalView->decalBar.startButtons[1]->sceneObject().activeSelf()) << "the unused start button hides";
}

TEST_F(PaintBarsTest, ColourBarListsTheUnlockedColoursInRecordOrderOnceAScreen) {
  // Deliberately out of catalogue order and with an unknown id, so the listing shows whose order
  // is followed.
  user().unlockedColorIds = {"color_c", "color_gone", "color_a"};
  BuildPattern();
  ItemChoiceView& bar = *patternView->colorChoice;
  // The record's colours first (one the catalogue lacks left out), then those the
  // unlock rules give now: b is free, d's level is reached; e wants an advert.
  ASSERT_EQ(bar.buttons.size(), 4u);
  const std::vector<std::string> listed = {"color_c", "color_a", "color_b", "color_d"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bar.ButtonAt(i)->GetId(), listed[static_cast<size_t>(i)]);
  // A colour given by the unlock rules is also stored in the record, not merely listed.
  EXPECT_TRUE(Has(user().unlockedColorIds, "color_d"));
  // "color_c" costs 150 coins in the catalogue, but being in the record is enough: it is unlocked
  // and carries no tag.
  EXPECT_TRUE(bar.ButtonAt(0)->IsUnlocked());
  EXPECT_FALSE(bar.ButtonAt(0)->tagUnlockInstance);
  EXPECT_EQ(dynamic_cast<ButtonSelectColor&>(*bar.ButtonAt(0)).gradientImage->color,
            catalogue->GetColor("color_c")->color);
  // Won during the level: listed from the next screen on, not by showing this one again.
  user().unlockedColorIds.push_back("color_e");
  Hide();
  Show();
  EXPECT_EQ(bar.buttons.size(), 4u);
  EXPECT_EQ(patternView->patternChoice->buttons.size(), kItems.size()) << "filled once";
}

// A record that has never filled the spray bar (the pattern step played alone)
// still has colours to pattern with, and one is chosen, so a pattern shows at once.
TEST_F(PaintBarsTest, OnAFreshRecordTheFirstPatternTappedShowsAtOnce) {
  // Cleared explicitly because the fixture keeps the colours the record was loaded with. The rules
  // then give a, b and d, which makes "color_a" the first.
  user().unlockedColorIds.clear();
  BuildPattern();
  ASSERT_TRUE(patternView->colorChoice->selectedButton);
  EXPECT_EQ(patternView->colorChoice->selectedButton->GetId(), "color_a");
  // No colour is tapped beforehand, so the paint can change only if the automatic choice has
  // reached the step.
  Tap(Pattern(0));
  EXPECT_EQ(step->patternColor, catalogue->GetColor("color_a")->color);
  EXPECT_GT(CountDifferent(paint, cached), 0);
}

TEST_F(PaintBarsTest, PicksPaintAtOnceAndTheCurrentPickPaintsAgainAfterAReset) {
  user().unlockedColorIds = {"color_a"};
  BuildPattern();
  Tap(Colour(0));
  // The step still has its clear texture at this point, so there is nothing for the colour to
  // fill.
  EXPECT_EQ(CountDifferent(paint, cached), 0) << "a colour alone shows nothing";
  Tap(Pattern(1));
  EXPECT_EQ(step->patternTexture, catalogue->itemDataPatterns[1].texture);
  EXPECT_EQ(step->patternColor, catalogue->GetColor("color_a")->color);
  EXPECT_GT(CountDifferent(paint, cached), 0);
  EXPECT_TRUE(Pattern(1)->IsSelected());
  step->ResetState();
  ASSERT_EQ(CountDifferent(paint, cached), 0);
  // Pattern 1 is still the selected button, so a tap must paint even when the selection does not
  // change.
  Tap(Pattern(1));
  EXPECT_GT(CountDifferent(paint, cached), 0) << "the same pattern tapped again";
}

TEST_F(PaintBarsTest, ShowingThePatternScreenChoosesTheFirstColourAndKeepsThePattern) {
  user().unlockedColorIds = {"color_a", "color_b"};
  BuildPattern();
  EXPECT_EQ(patternView->colorChoice->selectedButton.Get(), Colour(0)) << "the first showing";
  Tap(Pattern(0));
  // Moves off the first colour, so finding Colour(0) selected after the next showing cannot be
  // left over from before.
  Tap(Colour(1));
  Hide();
  step->Begin();  // the step begins again, its colour cleared
  Show();
  EXPECT_EQ(patternView->colorChoice->selectedButton.Get(), Colour(0));
  EXPECT_TRUE(Colour(0)->IsSelected());
  EXPECT_FALSE(Colour(1)->IsSelected());
  EXPECT_EQ(step->patternColor, catalogue->GetColor("color_a")->color) << "given to the step";
  // The two bars differ on purpose: the colour goes back to the first, while the pattern stays as
  // it was tapped.
  EXPECT_EQ(patternView->patternChoice->selectedButton.Get(), Pattern(0));
}

// One run of the shared unlock tests; `name` becomes the test's suffix and `decal` picks the
// screen.
struct UnlockCase {
  const char* name;
  bool decal;
};

// Uses WithParamInterface and not TestWithParam, because PaintBarsTest already brings in the gtest
// base class and a second one would be ambiguous.
class BarUnlockTest : public PaintBarsTest, public ::testing::WithParamInterface<UnlockCase> {
 protected:
  void Build() { GetParam().decal ? BuildDecal() : BuildPattern(); }
  // The decal view is itself the choice view, whereas the pattern screen holds one for each of its
  // bars.
  ItemChoiceView& Choice() const { return GetParam().decal ? *decalView : *patternView->patternChoice; }
  const std::vector<std::string>& Unlocked() const {
    return GetParam().decal ? user().unlockedDecalIds : user().unlockedPatternIds;
  }
  std::string Id(const char* suffix) const { return std::string(GetParam().decal ? "decal_" : "pattern_") + suffix; }
};

TEST_P(BarUnlockTest, CoinsUnlockAndChooseTooFewCoinsChangeNothing) {
  Build();
  // Null on the pattern bar, which chooses nothing at first, and the first button on the decal
  // bar. Comparing with the earlier value lets one check serve both.
  ButtonUnlockBase* const before = Choice().selectedButton.Get();
  // One coin below the price of 150. The second tap has exactly 150, which must be enough and
  // leave 0.
  user().money = 149;
  Tap(Choice().ButtonAt(2));
  EXPECT_FALSE(Choice().ButtonAt(2)->IsUnlocked());
  EXPECT_TRUE(Choice().ButtonAt(2)->lockVeil->sceneObject().activeSelf()) << "locked look";
  EXPECT_FLOAT_EQ(Choice().ButtonAt(2)->picture->saturation, 0.45f);
  EXPECT_FALSE(Choice().ButtonAt(0)->lockVeil->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(Choice().ButtonAt(0)->picture->saturation, 1);
  EXPECT_EQ(Choice().selectedButton.Get(), before);
  EXPECT_EQ(user().money, 149);
  user().money = 150;
  Tap(Choice().ButtonAt(2));
  EXPECT_EQ(user().money, 0);
  EXPECT_TRUE(Has(Unlocked(), Id("c")));
  EXPECT_TRUE(Choice().ButtonAt(2)->IsUnlocked());
  // Buying removes the tag and the veil and restores the picture in place, on the same button and
  // without showing the screen again.
  EXPECT_FALSE(Choice().ButtonAt(2)->tagUnlockInstance);
  EXPECT_FALSE(Choice().ButtonAt(2)->lockVeil->sceneObject().activeSelf());
  EXPECT_FLOAT_EQ(Choice().ButtonAt(2)->picture->saturation, 1) << "its own colours again";
  EXPECT_EQ(Choice().selectedButton.Get(), Choice().ButtonAt(2));
}

TEST_P(BarUnlockTest, AnAdvertItemIsWonByARewardedAdvertAtItsPlacement) {
  // The ads have to be started and a rewarded one loaded before the tap, which is expected to show
  // it straight away.
  BootPastHold();
  sdk.Loaded(AdFormat::Rewarded);
  Frame();
  Build();
  Tap(Choice().ButtonAt(4));
  ASSERT_EQ(sdk.Shows(AdFormat::Rewarded), 1);
  EXPECT_EQ(AdsPosition::positionRewarded, GetParam().decal ? "unlock_decal" : "unlock_pattern");
  // The reward arrives while the advert is open and the close follows half a second later. The
  // item is checked only after both.
  sdk.Reward();
  Run(0.5);
  sdk.Hidden(AdFormat::Rewarded);
  Run(0.5);
  EXPECT_TRUE(Has(Unlocked(), Id("e")));
  EXPECT_EQ(Choice().selectedButton.Get(), Choice().ButtonAt(4));
}

// The generator makes readable names such as Bars/BarUnlockTest.<test>/Pattern.
INSTANTIATE_TEST_SUITE_P(Bars, BarUnlockTest, ::testing::Values(UnlockCase{"Pattern", false}, UnlockCase{"Decal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintBarsTest, DecalBarChoosesTheFirstAndGivesTheChoiceToThePainterEachShowing) {
  BuildDecal();
  // Unlike the pattern bar, this one picks its first item as soon as it is shown, so the painter
  // has a brush before any tap.
  EXPECT_EQ(decalView->selectedButton.Get(), decalView->ButtonAt(0));
  EXPECT_EQ(painter->brushTexture, catalogue->itemDataDecals[0].decalSprite.texture);
  EXPECT_EQ(dynamic_cast<ButtonSelectDecal&>(*decalView->ButtonAt(1)).Decal().texture,
            catalogue->itemDataDecals[1].decalSprite.texture);
  Tap(decalView->ButtonAt(1));
  EXPECT_EQ(painter->brushTexture, catalogue->itemDataDecals[1].decalSprite.texture);
  Hide();
  // Takes the texture from the painter while the screen is hidden. The match after Show then
  // proves the view handed it over again, and that it was the tapped decal and not the first.
  painter->SetTexture(nullptr);
  Show();
  EXPECT_EQ(painter->brushTexture, catalogue->itemDataDecals[1].decalSprite.texture);
  EXPECT_EQ(decalView->buttons.size(), kItems.size()) << "filled once";
}

}  // namespace
}  // namespace ws::test
