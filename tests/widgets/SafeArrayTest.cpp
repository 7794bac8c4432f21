/*
 * Checks the bounds-checked vector helpers. Lookup gives the element for a valid index and a null
 * result at or past the end, including on an empty vector. Adding skips null pointers and empty
 * optionals and appends anything else.
 */
#include <gtest/gtest.h>

#include "widgets/SafeArray.h"

TEST(SafeArrayTest, IndexAtOrPastTheEndGivesNull) {
  std::vector<std::string> texts{"a", "b"};
  const std::vector<std::string>& constTexts = texts;
  EXPECT_EQ(safeObjectAtIndex(texts, 1), &texts[1]);
  EXPECT_EQ(safeObjectAtIndex(constTexts, 2), nullptr);
  std::vector<int> empty;
  EXPECT_EQ(safeObjectAtIndex(empty, 0), nullptr);

  auto record = std::make_shared<int>(7);
  std::vector<std::shared_ptr<int>> records{record};
  EXPECT_EQ(safeObjectAtIndex(records, 0), record);
  EXPECT_EQ(safeObjectAtIndex(records, 1), nullptr);
}

TEST(SafeArrayTest, AddingNothingLeavesTheListAsItWas) {
  struct Base {
    virtual ~Base() = default;
  };
  struct Derived : Base {};
  std::vector<std::shared_ptr<Base>> records;
  safeAddObject(records, nullptr);
  // A null pointer of a derived type is skipped as well.
  safeAddObject(records, std::shared_ptr<Derived>());
  safeAddObject(records, std::make_shared<Derived>());
  EXPECT_EQ(records.size(), 1u);

  std::vector<std::string> texts;
  safeAddObject(texts, std::nullopt);
  safeAddObject(texts, std::string("a"));
  EXPECT_EQ(texts, std::vector<std::string>{"a"});
}
