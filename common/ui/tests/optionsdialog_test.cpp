// Reading a radio group back when none of its radios is chosen: the field reads -1, or keeps
// its value when the dialog asks for that.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ui/optionsdialog.h"
#include "common/ui/tests/qtapp.h"

namespace rbui {
namespace {

struct CRecord {
  std::int32_t Mode = 0;
  std::int32_t Size = 0;
};

// Binds the fields of its own copy of the record, so the temporary each case passes in may go once
// the constructor returns.
class CRecordDialog : public COptionsDialog {
 public:
  CRecordDialog(const CRecord& record, bool keepUnchosen) : m_record(record) {
    BindEdits({{1001, &m_record.Size}});
    // A radio's place in the list is the value it stands for: Mode 1 checks 1003, while 7 fits
    // neither radio and leaves the group with none chosen.
    BindRadios({1002, 1003}, &m_record.Mode);
    SetUnchosenRadioKeepsValue(keepUnchosen);
    QVBoxLayout* g = Group(BuildColumns().left, "group");
    Row(g, {BoundRadio(1002, "a"), BoundRadio(1003, "b"), BoundEdit(1001)});
    // Comes last because the rows above make the controls that the fields are shown in.
    WriteBound();
  }
  bool Read() { return ReadBound(); }
  CRecord m_record;
};

TEST(OptionsDialogTest, AnUnchosenRadioGroupReadsMinusOneOrKeepsItsValue) {
  rbuitest::CAppReady app;
  struct Case {
    const char* name;
    std::int32_t mode;
    bool keep;
    std::int32_t read;
  };
  const Case cases[] = {
      {"chosen", 1, false, 1},
      {"chosen, kept", 1, true, 1},
      {"none chosen", 7, false, -1},
      {"none chosen, kept", 7, true, 7},
  };
  for (const Case& c : cases) {
    CRecordDialog d({c.mode, 40}, c.keep);
    auto* second = qobject_cast<QRadioButton*>(d.Control(1003));
    ASSERT_NE(second, nullptr) << c.name;
    EXPECT_EQ(second->isChecked(), c.mode == 1) << c.name;
    // Size goes from 40 to 41 to prove that the read took place: in the kept case Mode is 7 before
    // and after, just as if nothing had been read.
    d.Edit(1001)->setText("41");
    ASSERT_TRUE(d.Read()) << c.name;
    EXPECT_EQ(d.m_record.Mode, c.read) << c.name;
    EXPECT_EQ(d.m_record.Size, 41) << c.name;
  }
}

}  // namespace
}  // namespace rbui
