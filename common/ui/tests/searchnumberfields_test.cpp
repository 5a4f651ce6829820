// The search window's number fields take any number a line can hold: a saved number of ten
// digits shows whole and is registered back whole, a blank field is no restriction (the first or
// the last number a line can hold), a condition an older program saved (without kind codes) with
// its six-digit end shows and registers every number, and an end of 999,999 typed here stays
// 999,999 at the next start. The start is held to the same range and never above the end; a row
// that cannot be read cannot be registered over.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "common/db/procdata.h"
#include "common/db/searchcondition.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/olderkinds.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgsearchsetting.h"
#include "common/ui/searchnumbers.h"
#include "common/ui/tests/qtapp.h"
#include "common/db/testing/nofault.h"

namespace {

using rbtakeoff::CDlgSearchSetting;

class SearchNumberFieldsTest : public ::testing::Test {
 protected:
  rbuitest::CAppReady ready;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CProjectFixture fx;
  CFloorTable floors;
  std::vector<CPartInfoEntry> parts = {{1004, "柱", 1004, 1, 0}};

  SearchNumberFieldsTest() { floors.Reset(kFloorCount); }

  // `olderProgram`: the row as a program that stores no kind codes leaves it.
  void Save(std::int32_t start, std::int32_t end, bool olderProgram = false) {
    CSearchCondition c;
    InitSearchCondition(&c);
    c.StartRcdNo = start;
    c.EndRcdNo = end;
    CCtrlDBSerachMode rs;
    rs.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveCondition(&c, parts));
    if (olderProgram) dbtest::ForgetKindCodes(fx.ProjectDb());
  }
  // The stored numbers as they stand in the row, not as a read would widen them.
  std::pair<std::int64_t, std::int64_t> Stored() {
    auto db = CDbConnection::Get(fx.ProjectDb());
    return {std::get<std::int64_t>(db->QueryValue("SELECT [StartRcdNo] FROM [SearchMode]")),
            std::get<std::int64_t>(db->QueryValue("SELECT [EndRcdNo] FROM [SearchMode]"))};
  }
  std::unique_ptr<CDlgSearchSetting> Open() {
    return std::make_unique<CDlgSearchSetting>(fx.ProjectFolder(), floors, parts,
                                               CDlgSearchSetting::EStart::QuantityOutput);
  }
};

TEST_F(SearchNumberFieldsTest, SavedNumbersShowWholeAndAreRegisteredBackWhole) {
  const struct Case {
    const char* name;
    std::int32_t savedStart, savedEnd;
    bool olderProgram;
    const char* shownStart;
    const char* shownEnd;
    std::int64_t storedEnd;  // after 登録 unchanged
  } cases[] = {
      {"the largest number", 1, kLargestRcdNo, false, "1", "2147483647", kLargestRcdNo},
      {"ten digits both", 1000000000, 2147483600, false, "1000000000", "2147483600", 2147483600},
      {"an older program's default", 1, 999999, true, "1", "2147483647", kLargestRcdNo},
      {"an older program's start only", 500000, 999999, true, "500000", "2147483647",
       kLargestRcdNo},
      {"999,999 registered by this version", 1, 999999, false, "1", "999999", 999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save(c.savedStart, c.savedEnd, c.olderProgram);
    CDbConnection::ReleaseAll();  // as at a program's next start
    auto d = Open();
    EXPECT_EQ(d->m_rcdStart->text().toStdString(), c.shownStart);
    EXPECT_EQ(d->m_rcdEnd->text().toStdString(), c.shownEnd);
    d->m_register->click();  // "登録しますか？" answered Yes
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(Stored(), std::make_pair(std::int64_t{c.savedStart}, c.storedEnd));
  }
}

TEST_F(SearchNumberFieldsTest, TypedNumbersAndBlanksAreRegisteredAsTheWindowSays) {
  const struct Case {
    const char* name;
    const char* start;
    const char* end;
    std::int64_t storedStart, storedEnd;
  } cases[] = {
      {"seven digits kept whole", "1000001", "1000005", 1000001, 1000005},
      {"twelve characters, zeros first", "000001000001", "0000002000000", 1000001, 2000000},
      {"the largest number typed", "2147483000", "2147483647", 2147483000, kLargestRcdNo},
      {"blank end: up to the last number", "1000001", "", 1000001, kLargestRcdNo},
      {"blank start: from the first number", "", "1500000", 1, 1500000},
      {"both blank: every number", " ", "", 1, kLargestRcdNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save(7, 8);
    auto d = Open();
    d->m_rcdStart->setText(QString::fromUtf8(c.start));
    d->m_rcdEnd->setText(QString::fromUtf8(c.end));
    EXPECT_EQ(d->m_rcdStart->text().toStdString(), c.start);  // nothing cut
    EXPECT_EQ(d->m_rcdEnd->text().toStdString(), c.end);
    ui.messages.clear();
    d->m_register->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "登録しますか？");
    EXPECT_EQ(Stored(), std::make_pair(c.storedStart, c.storedEnd));
    EXPECT_EQ(d->Condition().EndRcdNo, c.storedEnd);
  }
}

// The end number typed in the window, registered, then read by the next start: it stays as typed.
TEST_F(SearchNumberFieldsTest, ATypedEndOf999999StaysAtTheNextStart) {
  Save(7, 8);
  {
    auto d = Open();
    d->m_rcdStart->setText(QStringLiteral("1"));
    d->m_rcdEnd->setText(QStringLiteral("999999"));
    d->m_register->click();
    ASSERT_EQ(d->result(), QDialog::Accepted);
  }
  CDbConnection::ReleaseAll();
  CSearchCondition loaded;
  InitSearchCondition(&loaded);
  ASSERT_TRUE(LoadProjectCondition(fx.ProjectFolder(), parts, &loaded, dbtest::NoFault()));
  EXPECT_EQ(loaded.EndRcdNo, 999999);
  EXPECT_EQ(Open()->m_rcdEnd->text().toStdString(), "999999");
  EXPECT_EQ(Stored(), std::make_pair(std::int64_t{1}, std::int64_t{999999}));
}

TEST_F(SearchNumberFieldsTest, ANumberNoLineCanHoldIsRefusedAndNothingIsStored) {
  const struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"abc", "終了番号：1 から 2147483647 までの整数を入力してください。"},
      {"1x", "終了番号：1 から 2147483647 までの整数を入力してください。"},
      {"2147483648", "終了番号：1 から 2147483647 までの整数を入力してください。"},
      {"99999999999", "終了番号：1 から 2147483647 までの整数を入力してください。"},
      {"0", "終了番号：1 から 2147483647 までの整数を入力してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Save(7, 8);
    auto d = Open();
    d->show();
    d->m_rcdEnd->setText(QString::fromUtf8(c.typed));
    ui.messages.clear();
    d->m_register->click();
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(Stored(), std::make_pair(std::int64_t{7}, std::int64_t{8}));
  }
}

// The two number fields as the window reads them: each blank or a number a line can hold, the
// start held to the same range as the end, and never above it. Every refusal of a field names
// the range, letters and a number past it alike.
TEST(SearchRcdFields, EachFieldIsANumberALineCanHoldAndTheStartIsNotAboveTheEnd) {
  const std::string range = "1 から 2147483647 までの整数を入力してください。";
  const struct Case {
    const char* start;
    const char* end;
    std::int32_t readStart, readEnd;  // when both are accepted
    std::string startMessage, endMessage;
  } cases[] = {
      {"1", "2147483647", 1, kLargestRcdNo, "", ""},
      {" ", "", 1, kLargestRcdNo, "", ""},
      {"\xE3\x80\x80", "1500000", 1, 1500000, "", ""},  // a full-width blank
      {"1500000", "1500000", 1500000, 1500000, "", ""},
      {"2147483647", "", kLargestRcdNo, kLargestRcdNo, "", ""},
      {"2147483648", "", 0, 0, range, ""},
      {"99999999999", "5", 0, 0, range, ""},
      {"-5", "", 0, 0, range, ""},
      {"0", "", 0, 0, range, ""},
      {"abc", "", 0, 0, range, ""},
      {"1x", "", 0, 0, range, ""},
      {"1.5", "", 0, 0, range, ""},
      {"", "abc", 0, 0, "", range},
      {"1500001", "1500000", 0, 0,
       "1 から 2147483647 までの整数で、終了番号（1500000）以下の数を入力してください。", ""},
      {"1", "-5", 0, 0, "", range},
      {"-5", "0", 0, 0, range, range},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " / " + c.end);
    const rbtakeoff::CSearchRcdFields read = rbtakeoff::ReadSearchRcdFields(c.start, c.end);
    EXPECT_EQ(read.StartResult.message, c.startMessage);
    EXPECT_EQ(read.EndResult.message, c.endMessage);
    if (c.startMessage.empty() && c.endMessage.empty()) {
      ASSERT_TRUE(read.Ok());
      EXPECT_EQ(read.Start, c.readStart);
      EXPECT_EQ(read.End, c.readEnd);
    } else {
      EXPECT_FALSE(read.Ok());
    }
  }
}

// In the window: a start no line can hold (letters, 0, a negative number, one past the largest),
// or above the end, is refused naming 開始番号 and the range with its field focused, before
// 「登録しますか？」, and nothing is stored.
TEST_F(SearchNumberFieldsTest, AStartNoLineCanHoldOrAboveTheEndIsRefusedAndNothingIsStored) {
  const struct Case {
    const char* start;
    const char* end;
    const char* message;
  } cases[] = {
      {"2147483648", "", "開始番号：1 から 2147483647 までの整数を入力してください。"},
      {"-5", "1500000", "開始番号：1 から 2147483647 までの整数を入力してください。"},
      {"abc", "", "開始番号：1 から 2147483647 までの整数を入力してください。"},
      {"1x", "1500000", "開始番号：1 から 2147483647 までの整数を入力してください。"},
      {"0", "", "開始番号：1 から 2147483647 までの整数を入力してください。"},
      {"1500001", "1500000",
       "開始番号：1 から 2147483647 までの整数で、終了番号（1500000）以下の数を入力してください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Save(7, 8);
    auto d = Open();
    d->show();
    d->activateWindow();
    d->m_rcdStart->setText(QString::fromUtf8(c.start));
    d->m_rcdEnd->setText(QString::fromUtf8(c.end));
    ui.messages.clear();
    d->m_register->click();
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionInputError);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(d->focusWidget(), d->m_rcdStart);
    EXPECT_EQ(Stored(), std::make_pair(std::int64_t{7}, std::int64_t{8}));
  }
}

// A stored row the window cannot read is not shown as the defaults to be stored over it: the
// fault is kept for the program to tell, and 登録 tells it again and stores nothing.
TEST_F(SearchNumberFieldsTest, ARowThatCannotBeReadCannotBeRegisteredOver) {
  Save(7, 8);
  CDbConnection::Get(fx.ProjectDb())->Exec("ALTER TABLE [SearchMode] DROP COLUMN [FloorEx]");
  auto d = Open();
  EXPECT_EQ(d->LoadFault().rfind("検索条件を読めません。\n" + fx.ProjectDb(), 0), 0u)
      << d->LoadFault();
  ui.messages.clear();
  d->m_register->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, d->LoadFault());
  EXPECT_EQ(Stored(), std::make_pair(std::int64_t{7}, std::int64_t{8}));
}

// A number typed longer than the field is wide is read whole: past the range it is refused with
// the range, and nothing is asked or registered; so is a code or a date field's.
TEST_F(SearchNumberFieldsTest, ATypedNumberPastItsRangeIsRefusedWithTheRange) {
  const struct Case {
    const char* name;
    const char* field;
    const char* typed;
    std::string message;
  } cases[] = {
      {"start of twelve digits", "rcdStart", "100000000001",
       "開始番号：" + rbui::IntRangeMessage(1, kLargestRcdNo)},
      {"end past the largest", "rcdEnd", "2147483648",
       "終了番号：" + rbui::IntRangeMessage(1, kLargestRcdNo)},
      {"a code of four digits", "codeStart", "1000", rbui::IntRangeMessage(0, 999)},
      {"a month of three digits", "mmStart", "012", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save(7, 8);
    auto d = Open();
    auto* field = d->findChild<QLineEdit*>(c.field);
    ASSERT_NE(field, nullptr);
    field->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(field->text().toStdString(), c.typed);  // nothing cut
    ui.messages.clear();
    d->m_register->click();
    if (c.message.empty()) {
      // "012" is the month 12: taken whole, then asked.
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, "登録しますか？");
      EXPECT_EQ(d->Condition().DateMMStart, 12);
      continue;
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(Stored(), std::make_pair(std::int64_t{7}, std::int64_t{8})) << "nothing registered";
  }
}

}  // namespace
