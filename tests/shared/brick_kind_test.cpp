/*
 * Checks how brick numbers, BrickKind values, short names and titles map onto each other. Of the
 * numbers tested, only 1 reads as kRcx, while 0, 2 and -1 all give kCyberMaster. Names match only
 * in lower case, and an empty name gives nullopt.
 */
#include "shared/brick_kind.h"

#include <gtest/gtest.h>

namespace tolle {
namespace {

// The numbers are those of RCX.CFG and of the link's BrickKind property.
TEST(BrickKindTest, NumbersNamesAndTitles) {
  struct Case {
    int32_t number;
    BrickKind kind;
  };
  const Case cases[] = {{0, BrickKind::kCyberMaster},
                        {1, BrickKind::kRcx},
                        {2, BrickKind::kCyberMaster},
                        {-1, BrickKind::kCyberMaster}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(BrickKindOf(c.number), c.kind);
  }
  EXPECT_EQ(BrickNumber(BrickKind::kRcx), 1);
  EXPECT_EQ(BrickNumber(BrickKind::kCyberMaster), 0);
  EXPECT_EQ(BrickKindNamed("rcx"), BrickKind::kRcx);
  EXPECT_EQ(BrickKindNamed("cm"), BrickKind::kCyberMaster);
  EXPECT_EQ(BrickKindNamed("RCX"), std::nullopt);
  EXPECT_EQ(BrickKindNamed(""), std::nullopt);
  EXPECT_EQ(BrickKindTitle(BrickKind::kCyberMaster), "CyberMaster");
}

}  // namespace
}  // namespace tolle
