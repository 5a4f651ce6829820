// The rules of the wall list's extension dialog: what is in force, what a choice clears and what
// 登録 stores into the program's settings and the list's range.
#include "members/wall/wallextrules.h"

#include <gtest/gtest.h>

namespace {

TEST(WallExtRules, StatesClearingAndStore) {
  struct Case {
    const char* name;
    CWallExtForm form;
    CWallExtStates states;
    CWallExtForm cleared;
  };
  const Case cases[] = {
      {"start values", {}, {false, true, false}, {}},
      {"全対象 clears the numbers",
       {0, 3, 9, 1, 10, 0, 0, 0, -1},
       {false, true, false},
       {0, 0, 0, 1, 10, 0, 0, 0, -1}},
      {"指定範囲 keeps them", {1, 3, 9, 1, 10, 0, 0, 0, -1}, {true, true, false},
       {1, 3, 9, 1, 10, 0, 0, 0, -1}},
      {"仕訳無効 clears to 0, 0, -1",
       {0, 0, 0, 1, 10, 0, 2, 7, 1},
       {false, true, false},
       {0, 0, 0, 1, 10, 0, 0, 0, -1}},
      {"仕訳有効 keeps them", {0, 0, 0, 0, 10, 1, 2, 7, 1}, {false, false, true},
       {0, 0, 0, 0, 10, 1, 2, 7, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WallExtStates(c.form), c.states) << c.name;
    CWallExtForm f = c.form;
    ClearWallExtOutOfForce(f);
    EXPECT_EQ(f, c.cleared) << c.name;
  }

  // 登録 with the hook off stores its length as 0; the range goes to the list.
  CWallExtSettings ext;
  CWallBatchRange range;
  TakeWallExtForm({1, 4, 6, 0, 12, 1, 1, 3, 0}, &ext, &range);
  EXPECT_EQ(range, (CWallBatchRange{true, 4, 6}));
  EXPECT_EQ(ext, (CWallExtSettings{0, 0, 1, 1, 3, 0}));
  EXPECT_EQ(MakeWallExtForm(ext, range), (CWallExtForm{1, 4, 6, 0, 0, 1, 1, 3, 0}));
  // The program's start values make the dialog's start.
  EXPECT_EQ(MakeWallExtForm(CWallExtSettings{}, CWallBatchRange{}), CWallExtForm{});
}

}  // namespace
