/*
 * Checks the collection helpers, the two-level dictionary and the JSON array wrapper on small
 * inputs with known answers. The tests that draw random numbers seed the shared generator first,
 * so a run can be repeated. The shuffle is held to a stricter rule than a usual one: with two or
 * more elements, none may stay in its place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "util/CollectionUtility.h"
#include "util/JsonArrayWrapper.h"
#include "util/MultiKeyDictionary.h"

namespace ws {
namespace {

TEST(CollectionUtility, AddUniqueAddsOnlyAbsentElements) {
  std::vector<std::string> list = {"a", "b"};
  EXPECT_FALSE(CollectionUtility::AddUnique(list, std::string("b")));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(CollectionUtility::AddUnique(list, std::string("c")));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CollectionUtility, GetRandomReachesEveryIndexAndNoMore) {
  Random::InitState(7);
  const std::vector<int> list = {10, 11, 12};
  std::set<int> seen;
  // With 200 draws from three elements, missing one is practically impossible. The set comparison
  // also catches any value from outside the list.
  for (int i = 0; i < 200; ++i) seen.insert(CollectionUtility::GetRandom(list));
  EXPECT_EQ(seen, (std::set<int>{10, 11, 12}));
}

TEST(CollectionUtility, ShuffleSmallLists) {
  std::vector<int> empty;
  CollectionUtility::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one = {4};
  CollectionUtility::Shuffle(one);
  // A single element has nowhere to go and stays.
  EXPECT_EQ(one, (std::vector<int>{4}));

  std::set<std::vector<int>> threes;
  for (uint64_t seed = 1; seed <= 64; ++seed) {
    Random::InitState(seed);
    std::vector<int> two = {1, 2};
    CollectionUtility::Shuffle(two);
    // With two elements the only order that moves both is the swap, so every seed must give the
    // same result.
    EXPECT_EQ(two, (std::vector<int>{2, 1})) << "seed " << seed;
    std::vector<int> three = {1, 2, 3};
    CollectionUtility::Shuffle(three);
    threes.insert(three);
  }
  // Only the two rotations, never the start order, and both of them turn up.
  EXPECT_EQ(threes, (std::set<std::vector<int>>{{2, 3, 1}, {3, 1, 2}}));
}

TEST(CollectionUtility, ShufflePlainArrayKeepsItsElements) {
  Random::InitState(3);
  std::array<int, 6> items = {0, 1, 2, 3, 4, 5};
  CollectionUtility::Shuffle(std::span<int>(items));
  // In one cycle through all six places each element moves, so the value i can never be found at
  // index i. The sorted copy then shows that nothing was lost or doubled.
  for (size_t i = 0; i < items.size(); ++i) EXPECT_NE(items[i], static_cast<int>(i));  // a single cycle
  std::array<int, 6> sorted = items;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
}

// Keys 3, 5, 5 give the maximum at id 1, not id 2, so a later equal key must not replace the one
// held.
TEST(CollectionUtility, GetTheMaxAndMinKeepTheEarliestOfEqualKeys) {
  struct Item {
    int key;
    int id;
  };
  const auto key = [](const Item& e) { return e.key; };
  const std::vector<Item> forMax = {{3, 0}, {5, 1}, {5, 2}};
  EXPECT_EQ(CollectionUtility::GetTheMax(forMax, key).id, 1);
  const std::vector<Item> forMin = {{2, 0}, {1, 1}, {1, 2}};
  EXPECT_EQ(CollectionUtility::GetTheMin(forMin, key).id, 1);
  const std::vector<Item> single = {{9, 7}};
  EXPECT_EQ(CollectionUtility::GetTheMax(single, key).id, 7);
  const CollectionUtility::Get<float, Item> byNegated = [](const Item& e) { return -static_cast<float>(e.key); };
  // Negated, the keys 2, 1, 1 become -2, -1, -1, so the maximum is again the first of the equal
  // pair. The key function's type names the key first and the element second.
  EXPECT_EQ(CollectionUtility::GetTheMax(forMin, byNegated).id, 1);
}

TEST(MultiKeyDictionary, ContainsKeyCreatesNothingAndIndexingDoes) {
  MultiKeyDictionary<std::string, int, float> dict;
  EXPECT_FALSE(dict.ContainsKey("wood", 1));
  EXPECT_EQ(dict.Count(), 0u);
  EXPECT_EQ(dict.Find("wood"), nullptr);

  // Indexing creates the empty inner map, as with std::map, and that alone raises Count to 1. Code
  // that only asks should use ContainsKey or Find, which leave the dictionary as it was.
  auto& inner = dict["wood"];
  EXPECT_TRUE(inner.empty());
  EXPECT_EQ(dict.Count(), 1u);
  EXPECT_FALSE(dict.ContainsKey("wood", 1));
  dict["wood"][1] = 2.5f;
  EXPECT_TRUE(dict.ContainsKey("wood", 1));
  EXPECT_FALSE(dict.ContainsKey("wood", 2));
  EXPECT_EQ(dict.Find("wood")->at(1), 2.5f);
}

TEST(JsonArrayWrapper, RoundTripsCompactAndPretty) {
  const std::vector<int> numbers = {3, 7};
  const std::string compact = JsonArrayWrapper<int>::ToJson(numbers);
  EXPECT_EQ(compact, R"({"Items":[3,7]})");
  EXPECT_EQ(JsonArrayWrapper<int>::FromJson(compact), numbers);

  const std::string pretty = JsonArrayWrapper<int>::ToJson(numbers, true);
  // Only the presence of a line break is checked, so the indentation may change freely.
  EXPECT_NE(pretty.find('\n'), std::string::npos);
  EXPECT_EQ(JsonArrayWrapper<int>::FromJson(pretty), numbers);

  const std::vector<std::string> words = {"oak", "a \"quoted\" pine"};
  EXPECT_EQ(JsonArrayWrapper<std::string>::FromJson(JsonArrayWrapper<std::string>::ToJson(words)), words);
  EXPECT_EQ(JsonArrayWrapper<int>::ToJson(std::vector<int>{}), R"({"Items":[]})");

  // The Wrapper also converts through the JSON library directly, without going through FromJson.
  JsonArrayWrapper<int>::Wrapper w = nlohmann::json::parse(compact).get<JsonArrayWrapper<int>::Wrapper>();
  EXPECT_EQ(w.Items, numbers);
}

// Covers text that does not parse as well as valid JSON of the wrong shape: a bare array, a key in
// the wrong case, a number for the array, an element of the wrong type and null. Each must give an
// empty array and let no exception out.
TEST(JsonArrayWrapper, BadTextGivesAnEmptyArray) {
  const char* cases[] = {
      "", "{", "[1,2]", R"({"items":[1]})", R"({"Items":3})", R"({"Items":["x"]})", "null",
  };
  for (const char* text : cases) EXPECT_TRUE(JsonArrayWrapper<int>::FromJson(text).empty()) << text;
}

}  // namespace
}  // namespace ws
