/*
 * Tests a row of choice buttons, here logs, through the rules it is given: which record fields
 * hold the unlocked ids, the current id and the level counter, and which hook shows a choice. The
 * fixture loads a fresh record, fills the row with two unlocked logs and one priced in coins, and
 * records the hook's calls. Choosing directly stores the id and calls the hook, while a click may
 * first put an interstitial in between. The tests follow both paths, along with restoring a stored
 * choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../services/AdsTestFixture.h"
#include "economy/ButtonSelectLog.h"
#include "economy/ItemChoiceView.h"
#include "engine/ui/Button.h"
#include "progress/ItemDataColor.h"
#include "progress/UserData.h"

namespace ws::test {
namespace {

// A row of logs (free, free, coins) on a started advert system, counting its
// levels on a counter of its own.
class ItemChoiceViewTest : public AdsFixture {
 protected:
  ItemChoiceViewTest() {
    UserData::SetClock(&clock);
    UserData::Unload();
    UserData::Load(false);
    UserData& record = *UserData::current;
    record.unlockedLogIds = {"log_a", "log_b"};
    // Fills the vector completely before the second loop hands out pointers to its elements.
    // Adding items after that could move them in memory and leave the buttons pointing at freed
    // ones.
    for (const char* id : {"log_a", "log_b", "log_c"}) {
      ItemDataColor& item = items.emplace_back();
      item.id = id;
      item.currencyType = std::string(id) == "log_c" ? UnlockCurrency::Cash : UnlockCurrency::None;
      item.amount = 500;
    }
    SceneObject& o = scene->CreateObject("row");
    row = &o.AddComponent<ItemChoiceView>();
    // The fields are given as pointers to members, so the row is not tied to the lathe's part of
    // the record. The level limit is passed by address, which is why it is a static member that
    // outlives the row.
    row->rules = {.unlockedIds = &UserData::unlockedLogIds,
                  .currentId = &UserData::currentLogId,
                  .levelCounter = &UserData::woodCarveLevel,
                  .unlockPosition = "unlock_log",
                  .selectPosition = "select_log",
                  .selectInterLevel = &kInterLevel,
                  .apply = [this](const std::string& id) { applied.push_back(id); }};
    for (ItemDataColor& item : items) {
      SceneObject& b = scene->CreateObject(item.id, &o.transform());
      auto& button = b.AddComponent<ButtonSelectLog>();
      button.button = &b.AddComponent<Button>();
      row->AddButton(button, &item);
    }
    // Notes how many ids had been applied when the choice was announced. A 0 for the first choice
    // proves that the announcement came before the hook.
    row->OnChosen = [this](ButtonUnlockBase&) { appliedWhenChosen.push_back(applied.size()); };
  }
  ~ItemChoiceViewTest() override {
    // The record is unloaded while the fixture's clock still exists, and the clock pointer is
    // cleared before that member is destroyed.
    UserData::Unload();
    UserData::SetClock(nullptr);
  }
  ButtonUnlockBase& B(int i) { return *row->ButtonAt(i); }

  static inline const int32_t kInterLevel = 3;
  std::vector<ItemDataColor> items;
  ItemChoiceView* row = nullptr;
  std::vector<std::string> applied;
  std::vector<size_t> appliedWhenChosen;
};

TEST_F(ItemChoiceViewTest, AChoiceIsStoredAsTheCurrentIdAndShownThroughTheApplyHook) {
  row->Choose(B(1));
  EXPECT_EQ(UserData::current->currentLogId, "log_b");
  EXPECT_EQ(applied, std::vector<std::string>{"log_b"});
  EXPECT_EQ(appliedWhenChosen, std::vector<size_t>{0}) << "the screen hears of the choice before the scene shows it";
}

TEST_F(ItemChoiceViewTest, SelectCurrentChoosesTheStoredChoiceOnlyWhenItIsAnUnlockedButton) {
  struct Case {
    const char* stored;
    bool chosen;
    const char* selected;
  };
  row->Choose(B(0));
  // Drops the entry left by the setup choice, so the list compared at the end holds just what
  // SelectCurrent applied.
  applied.clear();
  const int64_t coins = UserData::current->money;
  // The order matters: the locked log_c and the unknown log_gone must leave the selection on
  // log_b, which the first case put there. The closing log_a shows that a refusal does not stop a
  // later valid choice.
  for (const Case c : {Case{"log_b", true, "log_b"}, Case{"log_c", false, "log_b"}, Case{"log_gone", false, "log_b"},
                       Case{"log_a", true, "log_a"}}) {
    SCOPED_TRACE(c.stored);
    UserData::current->currentLogId = c.stored;
    EXPECT_EQ(row->SelectCurrent(), c.chosen);
    EXPECT_EQ(row->selectedButton->GetId(), c.selected);
    EXPECT_EQ(UserData::current->money, coins) << "a locked stored choice is never bought";
  }
  EXPECT_EQ(applied, (std::vector<std::string>{"log_b", "log_a"}));
}

// The interstitial before another choice reads the row's own counter, not the lathe's.
TEST_F(ItemChoiceViewTest, TheInterstitialBeforeAChoiceReadsTheRowsLevelCounter) {
  BootPastHold();
  row->Choose(B(0));
  // The two counters are set on opposite sides of the limit of 3: first 10 and 2, where no advert
  // may show, then 1 and 3, where one must. A row reading the wrong counter would fail both
  // halves.
  UserData::current->woodturningLevel = 10;
  UserData::current->woodCarveLevel = kInterLevel - 1;
  row->Click(B(1));
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 0);
  EXPECT_EQ(row->selectedButton.Get(), &B(1)) << "below the row's level: chosen at once";

  UserData::current->woodturningLevel = 1;
  UserData::current->woodCarveLevel = kInterLevel;
  row->Click(B(0));
  EXPECT_EQ(sdk.Shows(AdFormat::Interstitial), 1);
  EXPECT_EQ(row->selectedButton.Get(), &B(1)) << "the choice waits for the advert";
  // Reports the advert as closed; the postponed choice of the first button must then go through by
  // itself, without another click.
  sdk.Hidden(AdFormat::Interstitial);
  EXPECT_TRUE(RunUntil([&] { return row->selectedButton.Get() == &B(0); }, 2));
}

}  // namespace
}  // namespace ws::test
