#pragma once
// Test support: what a window shown a stored row it cannot read says (rbui::CUnreadRow) before and
// at its 登録.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/testing/filledcolumns.h"
#include "common/db/testing/tabletexts.h"
#include "common/platform/uiservices.h"

namespace rbuitest {

// The messages of a window that showed row `what` ("断面（番号 2）") it could not read and was then
// asked to register it: the row told twice in the same words, as an error naming the database
// `file`, the damaged `table` and `column`, and no question asked.
inline void ExpectUnreadRowTold(const rbui::CRecordingUi& ui, const std::string& what,
                                const std::string& file, const std::string& table,
                                const std::string& column) {
  std::vector<std::string> told;
  for (const auto& m : ui.messages) {
    if (m.text.find(what + "を読めません。") != std::string::npos) {
      EXPECT_EQ(m.caption, rbui::kCaptionError);
      told.push_back(m.text);
    }
    EXPECT_EQ(m.text.find("しますか"), std::string::npos) << "asked: " << m.text;
  }
  ASSERT_EQ(told.size(), 2u) << "told as shown and at 登録";
  // The file once, at the head of the reason that names its table.
  EXPECT_EQ(told[0].rfind(what + "を読めません。\n" + file, 0), 0u) << told[0];
  EXPECT_NE(told[0].find(rbdb::TableOfFileWords(file, table)), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("の列 " + column + " の値が壊れています"), std::string::npos) << told[0];
  EXPECT_EQ(told[1], told[0]);
}

// Spoils the database `db` (file `file`) with `spoil`, runs `act` (a window shown the spoiled row
// and asked to register it) and expects the row told as ExpectUnreadRowTold says and `table`
// as it was.
inline void ExpectUnreadRowRefused(const rbui::CRecordingUi& ui, CDbConnection& db,
                                   const std::string& file, const std::string& spoil,
                                   const std::string& what, const std::string& table,
                                   const std::string& column, const std::function<void()>& act) {
  db.Exec(spoil);
  // The rest of a row `spoil` inserts is stored as the suite's writers store it: only the
  // spoiled value is damage.
  dbtest::FillEveryTableAsWritten(db);
  const std::vector<std::string> before = dbtest::TableTexts(db, table);
  act();
  ExpectUnreadRowTold(ui, what, file, table, column);
  EXPECT_EQ(dbtest::TableTexts(db, table), before);
}

}  // namespace rbuitest
