#pragma once
// A section sub-dialog's own OK refusing, one by one, values its editor's 登録 refuses: each
// case typed into its field (or the stored value left as shown), OK refused with the editor's
// message under "エラー", the dialog still open with the focus on the field and the text kept;
// then a value the dialog takes is typed in its place.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "common/platform/uiservices.h"

namespace sectiontest {

struct CRefusedAtOk {
  int field;
  const char* text;     // typed into the field; nullptr: the value as shown
  std::string message;  // the refusal's text
  const char* mended;   // typed after it, a value the dialog takes
};

// `Dialog`: the dialog's own class, whose Edit finds its fields.
template <class Dialog>
void ExpectRefusedAtOk(Dialog& d, const std::function<void()>& ok,
                       const std::vector<CRefusedAtOk>& cases, rbui::CRecordingUi& ui) {
  for (const CRefusedAtOk& c : cases) {
    SCOPED_TRACE(c.field);
    const QString before = d.Edit(c.field)->text();
    if (c.text) d.Edit(c.field)->setText(QString::fromUtf8(c.text));
    ui.messages.clear();
    ok();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.focusWidget(), d.Edit(c.field));
    EXPECT_EQ(d.Edit(c.field)->text(), c.text ? QString::fromUtf8(c.text) : before);
    d.Edit(c.field)->setText(QString::fromUtf8(c.mended));
  }
}

}  // namespace sectiontest
