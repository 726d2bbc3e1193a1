/*
 * Checks how items are unlocked: by themselves from level or day, by paying coins, or by watching
 * a rewarded advert, and how the price tag on a button follows that state. The coin and advert
 * tests call the same function with a completion callback, then compare the player's record, the
 * notice, the sounds and the flushed storage with what was expected. The player's record, the
 * tweens, the audio system and the advert position are process-wide, so fixtures set up what they
 * use and undo it afterwards. Scenes and their clocks belong to each fixture, and components are
 * reached through non-owning pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../services/AdsTestFixture.h"
#include "../progress/ProgressFixture.h"
#include "engine/Scene.h"
#include "engine/TweenManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/Canvas.h"
#include "economy/ButtonSelectColor.h"
#include "economy/ButtonSelectLog.h"
#include "economy/CashInfoView.h"
#include "economy/GameUtilsUnlock.h"
#include "progress/ItemDataColor.h"
#include "progress/NotificationView.h"
#include "economy/TagUnlockByAd.h"
#include "economy/TagUnlockByCoin.h"
#include "economy/TagUnlockByDay.h"
#include "economy/TagUnlockByLevel.h"
#include "economy/TagUnlockSpawner.h"
#include "services/SoundEffectOneShotInstance.h"

namespace ws {
namespace {

ItemDataColor Item(UnlockCurrency kind, int amount, std::string id = "item") {
  ItemDataColor i;
  i.id = std::move(id);
  i.currencyType = kind;
  i.amount = amount;
  return i;
}

// ---- The automatic test.

TEST_F(ProgressFixture, AutomaticUnlockByKindLevelAndDay) {
  UserData& user = Launch();
  struct Case {
    const char* what;
    UnlockCurrency kind;
    int amount;
    int dayActive;
    int level;
    bool unlocked;
  } cases[] = {
      {"free", UnlockCurrency::None, 0, 1, 1, true},
      {"level reached", UnlockCurrency::Level, 5, 1, 5, true},
      {"level one short", UnlockCurrency::Level, 5, 99, 4, false},
      {"day reached whatever the level", UnlockCurrency::Day, 3, 3, 1, true},
      {"day one short", UnlockCurrency::Day, 3, 2, 99, false},
      {"coins never by themselves", UnlockCurrency::Cash, 0, 99, 99, false},
      {"advert never by itself", UnlockCurrency::Ads, 0, 99, 99, false},
  };
  // The day count is read from the player's record while the level is passed in, so each case sets
  // one and hands over the other. "day one short" has amount 3, dayActive 2 and level 99: the high
  // level must not stand in for the missing day.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user.dayActive = c.dayActive;
    const ItemDataColor item = Item(c.kind, c.amount);
    EXPECT_EQ(GameUtils::CommonCheckUnlockWithDayOrLevel(&item, c.level), c.unlocked);
  }
  EXPECT_TRUE(GameUtils::CommonCheckUnlockWithDayOrLevel(nullptr, 1)) << "no item: nothing to unlock";
}

// Level 50 on the first two days and level 1 on the third show that only the day count decides.
// Each launch comes exactly 24 hours after the last, with the record saved before the clock moves.
TEST_F(ProgressFixture, DayItemUnlocksOnTheThirdCalendarDayOfPlay) {
  const ItemDataColor item = Item(UnlockCurrency::Day, 3);
  Launch();
  EXPECT_FALSE(GameUtils::CommonCheckUnlockWithDayOrLevel(&item, 50));
  UserData::Save();
  clock.Advance(24 * 3600.0);
  Launch();
  EXPECT_FALSE(GameUtils::CommonCheckUnlockWithDayOrLevel(&item, 50)) << "second day";
  UserData::Save();
  clock.Advance(24 * 3600.0);
  Launch();
  EXPECT_TRUE(GameUtils::CommonCheckUnlockWithDayOrLevel(&item, 1)) << "third day";
}

// ---- Coins, with a banner, a coin counter and the effects player in the scene.

class CoinUnlockTest : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    // The tween manager outlives a single test, so tweens left by an earlier one are dropped
    // before this scene is built.
    TweenManager::Instance().KillAll();
    auto backend = std::make_unique<NullAudioBackend>();
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards and the
    // audio system owns the backend from then on.
    audioOut = backend.get();
    AudioSystem::Instance().SetBackend(std::move(backend));

    SceneObject& canvas = scene.CreateObject("Canvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    SceneObject& holder = scene.CreateObject("NotificationView", &canvas.transform());
    banner = &holder.AddComponent<NotificationView>();
    SceneObject& b = scene.CreateObject("banner", &holder.transform());
    banner->rectTransform = &RectTransform::Of(b);
    banner->canvasGroup = &b.AddComponent<CanvasGroup>();
    banner->textMessage = &b.AddComponent<Text>();
    // Only the child that holds the graphics is hidden; the view component sits on its parent,
    // which stays active.
    b.SetActive(false);

    SceneObject& cash = scene.CreateObject("cash", &canvas.transform());
    counter = &cash.AddComponent<CashInfoView>();
    counter->textCash = &scene.CreateObject("textCash", &cash.transform()).AddComponent<Text>();

    SceneObject& sfx = scene.CreateObject("sfx");
    // The object is switched off while its components are added and wired, then switched on at the
    // end, so activation finds the clip list and the source already set.
    sfx.SetActive(false);
    auto& source = sfx.AddComponent<AudioSource>();
    auto& player = sfx.AddComponent<SoundEffectOneShotInstance>();
    player.clips = {AudioClip::CreateFloat("sfx_coin_unlock", 1, 1000, std::vector<float>(100, 0.1f))};
    player.audioSource = &source;
    sfx.SetActive(true);
  }
  // Runs before the fixture's members are destroyed, so the tweens are killed while the scene
  // objects they may drive still exist.
  void TearDown() override {
    TweenManager::Instance().KillAll();
    AudioSystem::Instance().Reset();
    ProgressFixture::TearDown();
  }
  // Reads the text whether or not the banner is visible; an empty string means no notice was
  // written.
  std::string Notice() const { return banner->textMessage->text; }
  std::vector<std::string> Played() const {
    std::vector<std::string> n;
    for (const auto& p : audioOut->plays()) n.push_back(p.clipName);
    return n;
  }

  // Must stay declared before the scene, which takes it in its initializer: members are built in
  // declaration order and destroyed in reverse.
  ManualClock sceneClock;
  Scene scene{sceneClock};
  NotificationView* banner = nullptr;
  CashInfoView* counter = nullptr;
  NullAudioBackend* audioOut = nullptr;
};

// With 299 coins against a price of 300 the purchase stops before the debit, the callback and the
// sound, leaving the notice as its one effect.
TEST_F(CoinUnlockTest, OneCoinShortShowsTheNoticeAndChangesNothing) {
  UserData& user = Launch();
  user.money = 299;
  const ItemDataColor item = Item(UnlockCurrency::Cash, 300);
  int unlocked = 0;
  GameUtils::CommonCheckUnlockWithAdsOrCash(&item, "unlock_color", [&] { ++unlocked; });
  EXPECT_EQ(Notice(), "NOT ENOUGH COINS");
  EXPECT_EQ(user.money, 299);
  EXPECT_EQ(unlocked, 0);
  EXPECT_TRUE(Played().empty());
}

TEST_F(CoinUnlockTest, ExactPricePaysRefreshesTheCounterThenPlaysTheUnlockSound) {
  UserData& user = Launch();
  user.money = 300;
  const ItemDataColor item = Item(UnlockCurrency::Cash, 300);
  std::vector<std::string> playedBeforeAction;
  int unlocked = 0;
  // The callback records what had been played up to that moment. An empty list here together with
  // one clip afterwards proves the order, which the final list alone could not show.
  GameUtils::CommonCheckUnlockWithAdsOrCash(&item, "unlock_color", [&] {
    ++unlocked;
    playedBeforeAction = Played();
  });
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(user.money, 0);
  EXPECT_EQ(counter->textCash->text, "0");
  EXPECT_TRUE(playedBeforeAction.empty()) << "the sound follows the completion action";
  EXPECT_EQ(Played(), std::vector<std::string>{"sfx_coin_unlock"});
  EXPECT_EQ(Notice(), "");
}

// What the player paid for is flushed at once, not at the next pause or quit.
TEST_F(CoinUnlockTest, APurchaseIsFlushedWithItsUnlockAtOnce) {
  UserData& user = Launch();
  user.money = 500;
  const ItemDataColor item = Item(UnlockCurrency::Cash, 300);
  // The callback changes the record itself, so the flush has to come after it to hold both the
  // debit, 500 - 300 = 200, and the new colour.
  GameUtils::CommonCheckUnlockWithAdsOrCash(&item, "unlock_color",
                                            [&] { user.unlockedColorIds.push_back("color_bought"); });
  // Looks at flushed values rather than the live record, which would show the purchase even if
  // nothing had been written out.
  const auto stored = settings.flushed().find(UserData::kStoredKey);
  ASSERT_NE(stored, settings.flushed().end());
  std::string error;
  const auto record = UserData::FromJson(std::get<std::string>(stored->second), error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->money, 200);
  EXPECT_EQ(record->unlockedColorIds, std::vector<std::string>{"color_bought"});
}

// With 1000 coins an amount of 3 would be affordable, so a kind wrongly treated as a coin price
// would show up as a debit and a callback.
TEST_F(CoinUnlockTest, TappingFreeLevelOrDayItemsDoesNothing) {
  UserData& user = Launch();
  user.money = 1000;
  for (UnlockCurrency kind : {UnlockCurrency::None, UnlockCurrency::Level, UnlockCurrency::Day}) {
    const ItemDataColor item = Item(kind, 3);
    int unlocked = 0;
    GameUtils::CommonCheckUnlockWithAdsOrCash(&item, "unlock_color", [&] { ++unlocked; });
    EXPECT_EQ(unlocked, 0) << UnlockCurrencyName(kind);
  }
  EXPECT_EQ(user.money, 1000);
  EXPECT_EQ(Notice(), "");
}

// A price that is no catalogue item (a mode bought once) follows the same rule.
TEST_F(CoinUnlockTest, APlainPricePaysAsAnItemDoesAndANegativeOneIsRefused) {
  struct Case {
    int64_t money;
    int price;
    int64_t moneyAfter;
    int unlocks;
    const char* notice;
  };
  // The negative price needs its own refusal: 5 coins do cover -100 in a plain comparison, and
  // subtracting it would raise the balance to 105. It is turned down without a notice, unlike a
  // price that is too high.
  for (const Case c : {Case{1990, 2000, 1990, 0, "NOT ENOUGH COINS"}, Case{2000, 2000, 0, 1, ""},
                       Case{5, -100, 5, 0, ""}}) {
    UserData& user = Launch();
    user.money = c.money;
    // The banner lives through all the cases, so the text left by the first one would otherwise be
    // taken for a notice of the next.
    banner->textMessage->text.clear();
    int unlocked = 0;
    GameUtils::CommonCheckUnlockWithAdsOrCash(UnlockCurrency::Cash, c.price, "unlock_mode", [&] { ++unlocked; });
    SCOPED_TRACE(c.price);
    EXPECT_EQ(user.money, c.moneyAfter);
    EXPECT_EQ(unlocked, c.unlocks);
    EXPECT_EQ(Notice(), c.notice);
  }
}

// ---- Adverts, through the services' fake advert SDK.

class AdsUnlockTest : public test::AdsFixture {
 protected:
  // The clock is set before the record is loaded, and the balance of 1000 lets the tests notice
  // any coins taken for an advert unlock.
  AdsUnlockTest() {
    UserData::SetClock(&clock);
    UserData::Unload();
    UserData::Load(false);
    UserData::current->money = 1000;
  }
  // Unloads the record first and then clears the static clock pointer, so that it does not outlive
  // the fixture's clock.
  ~AdsUnlockTest() override {
    UserData::Unload();
    UserData::SetClock(nullptr);
  }
  // The amount of 3 is deliberately not 1: a single watched advert must be enough.
  ItemDataColor item = Item(UnlockCurrency::Ads, 3);
  int unlocked = 0;
};

// Follows an advert from loaded to shown, rewarded and hidden, with frames run in between. The
// unlock is checked to be absent while the advert is showing and to have happened exactly once
// after it closes.
TEST_F(AdsUnlockTest, OneWatchedAdvertUnlocksWhateverTheAmountAndCostsNothing) {
  Boot();
  sdk.Loaded(AdFormat::Rewarded);
  Frame();
  GameUtils::CommonCheckUnlockWithAdsOrCash(&item, "unlock_chisel", [&] { ++unlocked; });
  EXPECT_EQ(sdk.Shows(AdFormat::Rewarded), 1);
  EXPECT_EQ(AdsPosition::positionRewarded, "unlock_chisel");
  EXPECT_EQ(unlocked, 0) << "not before the reward";
  sdk.Reward();
  Run(0.5);
  sdk.Hidden(AdFormat::Rewarded);
  Run(0.5);
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(UserData::current->money, 1000);
}

TEST_F(AdsUnlockTest, APlainAdvertPriceAsksAtItsOwnPosition) {
  Boot();
  sdk.Loaded(AdFormat::Rewarded);
  Frame();
  // This overload takes the kind and price directly, with no item; the position string still has
  // to reach the advert request unchanged.
  GameUtils::CommonCheckUnlockWithAdsOrCash(UnlockCurrency::Ads, 1, "try_mode", [&] { ++unlocked; });
  EXPECT_EQ(AdsPosition::positionRewarded, "try_mode");
  sdk.Reward();
  Run(0.5);
  sdk.Hidden(AdFormat::Rewarded);
  Run(0.5);
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(UserData::current->money, 1000);
}

TEST_F(AdsUnlockTest, AnUnlockPaidWithAnAdvertIsFlushedAtOnce) {
  Boot();
  sdk.Loaded(AdFormat::Rewarded);
  Frame();
  GameUtils::CommonCheckUnlockWithAdsOrCash(&item, "unlock_chisel",
                                            [] { UserData::current->unlockedChiselIds.push_back("chisel_by_ad"); });
  sdk.Reward();
  Run(0.5);
  sdk.Hidden(AdFormat::Rewarded);
  Run(0.5);
  const auto stored = store.flushed().find(UserData::kStoredKey);
  ASSERT_NE(stored, store.flushed().end()) << "saved with no pause or quit";
  // A search in the stored text is enough here, since the id was added by the callback and can
  // only be there if the flush came after it.
  EXPECT_NE(std::get<std::string>(stored->second).find("chisel_by_ad"), std::string::npos);
}

// The first request finds no advert and is not kept for later: once one has loaded, the count of
// shows is 1 after the second request, not 2. Hiding that advert without a reward must then leave
// the callback uncalled.
TEST_F(AdsUnlockTest, AdvertClosedEarlyOrNotLoadedUnlocksNothing) {
  Boot();
  GameUtils::CommonCheckUnlockWithAdsOrCash(&item, "unlock_chisel", [&] { ++unlocked; });
  EXPECT_EQ(sdk.Shows(AdFormat::Rewarded), 0) << "nothing loaded";
  sdk.Loaded(AdFormat::Rewarded);
  Frame();
  GameUtils::CommonCheckUnlockWithAdsOrCash(&item, "unlock_chisel", [&] { ++unlocked; });
  ASSERT_EQ(sdk.Shows(AdFormat::Rewarded), 1);
  sdk.Hidden(AdFormat::Rewarded);
  Run(2);
  EXPECT_EQ(unlocked, 0);
  EXPECT_EQ(UserData::current->money, 1000);
}

// ---- Price tags and the button base.

class TagTest : public ::testing::Test {
 protected:
  // Position, scale and colour are given unusual values so that a tag which ignored the spawner's
  // settings would be noticed.
  TagTest() {
    spawner = TagUnlockSpawner::MakeDefault();
    spawner.anchoredPosition = {12, -34};
    spawner.scale = 0.8f;
    spawner.color = {0.1f, 0.2f, 0.3f, 1};
  }
  ButtonSelectLog& MakeButton(const char* name) {
    SceneObject& o = scene.CreateObject(name);
    auto& b = o.AddComponent<ButtonSelectLog>();
    b.rectTransform = &RectTransform::Of(o);
    return b;
  }
  ManualClock clock;
  Scene scene{clock};
  TagUnlockSpawner spawner;
};

TEST_F(TagTest, EachKindGetsItsTagAndText) {
  struct Case {
    UnlockCurrency kind;
    int amount;
    std::string text;  // empty: no text is set by the rule
  } cases[] = {
      {UnlockCurrency::Cash, 300, "300"},
      {UnlockCurrency::Level, 5, "LEVEL 5"},
      {UnlockCurrency::Day, 3, "DAY 3"},
      {UnlockCurrency::Ads, 3, ""},
  };
  RectTransform& parent = RectTransform::Of(scene.CreateObject("button"));
  for (const Case& c : cases) {
    SCOPED_TRACE(UnlockCurrencyName(c.kind));
    const ItemDataColor item = Item(c.kind, c.amount);
    TagUnlockBase* tag = spawner.SpawnTagUnlock(&item, parent);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->transform().parent(), &parent.transform());
    EXPECT_EQ(tag->backgroundImage->color, spawner.color);
    EXPECT_EQ(tag->rectTransform->anchoredPosition, Vector2(12, -34));
    EXPECT_EQ(tag->transform().localScale, Vector3(0.8f, 0.8f, 1));
    std::string shown;
    // At most the cast matching the tag's real type fills the string. A tag of the wrong type
    // leaves it empty or with other wording, so the comparison checks type and text together; the
    // advert tag is checked by type alone.
    if (auto* t = dynamic_cast<TagUnlockByCoin*>(tag)) shown = t->textCoin->text;
    if (auto* t = dynamic_cast<TagUnlockByLevel*>(tag)) shown = t->textLevel->text;
    if (auto* t = dynamic_cast<TagUnlockByDay*>(tag)) shown = t->textDay->text;
    if (c.kind == UnlockCurrency::Ads) {
      EXPECT_NE(dynamic_cast<TagUnlockByAd*>(tag), nullptr);
    } else {
      EXPECT_EQ(shown, c.text);
    }
  }
  // Free items and a null item get no tag, so callers must be ready for a null result.
  const ItemDataColor free = Item(UnlockCurrency::None, 0);
  EXPECT_EQ(spawner.SpawnTagUnlock(&free, parent), nullptr);
  EXPECT_EQ(spawner.SpawnTagUnlock(nullptr, parent), nullptr);
}

TEST_F(TagTest, ButtonKeepsItsTagUntilUnlockedAndNamesItsItem) {
  ButtonSelectLog& button = MakeButton("log_walnut_button");
  EXPECT_EQ(button.GetId(), "log_walnut_button") << "no item yet: the object's name";
  const ItemDataColor item = Item(UnlockCurrency::Cash, 300, "log_walnut");
  button.UpdateUnlockedState(&item, &spawner);
  EXPECT_EQ(button.GetId(), "log_walnut");
  ASSERT_TRUE(button.tagUnlockInstance);
  // The handle turns false once the tag is destroyed, which lets the test watch the old tag after
  // the button has moved on to another. A frame is stepped before each such check.
  Handle<TagUnlockBase> tag = button.tagUnlockInstance;
  button.UpdateUnlockedState(&item, &spawner);
  clock.Advance(1 / 60.0);
  scene.Step(1 / 60.f);
  EXPECT_FALSE(tag) << "a new tag replaces the old one";
  tag = button.tagUnlockInstance;
  // Setting the locked state again must not drop the tag; only the change to unlocked clears the
  // button's own reference, and that is seen before the next frame.
  button.SetUnlocked(false);
  EXPECT_TRUE(button.tagUnlockInstance);
  button.SetUnlocked(true);
  EXPECT_TRUE(button.IsUnlocked());
  EXPECT_FALSE(button.tagUnlockInstance);
  clock.Advance(1 / 60.0);
  scene.Step(1 / 60.f);
  EXPECT_FALSE(tag) << "the tag's object is gone";
}

TEST_F(TagTest, TintedButtonsShowTheirSelection) {
  SceneObject& o = scene.CreateObject("color_tomato");
  auto& b = o.AddComponent<ButtonSelectColor>();
  b.image = &o.AddComponent<Image>();
  b.selectedColor = {1, 0, 0, 1};
  b.deselectedColor = {0.5f, 0.5f, 0.5f, 1};
  b.SetSelected(true);
  EXPECT_TRUE(b.IsSelected());
  EXPECT_EQ(b.image->color, b.selectedColor);
  b.SetSelected(false);
  EXPECT_EQ(b.image->color, b.deselectedColor);
}

}  // namespace
}  // namespace ws
