/*
 * Edits the skirt bar settings of a footing section on a private copy, one button per side and
 * direction. EditSkirtBars copies groups 2 and 3 out of the section, runs the dialog and writes
 * them back only when it is accepted. Inside the dialog a click edits one entry in place, and
 * CheckFields tests the entries of the offered sides. Array index 0 or 1 stands for group 2 or 3
 * throughout, so code crossing between them adds or subtracts 2.
 */
#include "sections/ui/dlgskirtbars.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "sections/footingsectionrules.h"
#include "sections/ui/dlgbasebararrangement.h"

namespace {

// Each direction takes eight consecutive ids: 2471 to 2478 along and 2480 to 2487 across.
constexpr int kAlongId0 = 2471;
constexpr int kAcrossId0 = 2480;

}  // namespace

CDlgSkirtBars::CDlgSkirtBars(int typeIndex, const CPartBaseDetailEntry (&entries)[2][8],
                             QWidget* parent)
    : CDlgBaseSubDialog(ECancelBeep::AfterYes, EOkBeep::AfterYes, parent),
      m_typeIndex(typeIndex) {
  setWindowTitle(QStringLiteral("袴 筋 個 別 設 定"));
  for (int a = 0; a < 2; ++a)
    for (int s = 0; s < 8; ++s) m_entries[a][s] = entries[a][s];
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // All eight rows are built whatever the shape; those from this count on are disabled. With four
  // sides, a to d can be clicked and e to h cannot.
  const int sides = FootingShapeSideCount(typeIndex);
  static const char* const kLetters = "abcdefgh";
  for (int s = 0; s < 8; ++s) {
    const QChar letter = QLatin1Char(kLetters[s]);
    QPushButton* along = MakeButton(kAlongId0 + s, "");
    along->setText(QStringLiteral("%1   配筋設定").arg(letter));
    QPushButton* across = MakeButton(kAcrossId0 + s, "");
    across->setText(QStringLiteral("直交%1 配筋設定").arg(letter));
    for (int a = 0; a < 2; ++a) {
      QPushButton* button = a == 0 ? along : across;
      button->setCheckable(true);
      button->setChecked(m_entries[a][s].Used != 0);
      button->setEnabled(s < sides);
      // Bound to clicked, which setChecked does not emit, so setting the state from code never
      // opens an editor. For a = 1 and s = 2 the call is OnSideButton(3, 2).
      connect(button, &QPushButton::clicked, this, [this, a, s] { OnSideButton(2 + a, s); });
    }
    grid->addWidget(along, s, 0);
    grid->addWidget(across, s, 1);
  }
  layout->addLayout(grid);
  layout->addLayout(MakeOkCancelRow());
}

// Gives null for a group or side out of range; group 3, side 2 gives button 2482.
QPushButton* CDlgSkirtBars::SideButton(int group, int side) const {
  if (side < 0 || side > 7 || group < 2 || group > 3) return nullptr;
  return Button((group == 2 ? kAlongId0 : kAcrossId0) + side);
}

void CDlgSkirtBars::OnSideButton(int group, int side) {
  QPushButton* button = SideButton(group, side);
  if (!button) return;
  rbui::Ui().Beep();
  // A reference into the dialog's own copy, so the edit lands in m_entries and the section stays
  // untouched until EditSkirtBars copies it back.
  CPartBaseDetailEntry& entry = m_entries[group - 2][side];
  EditBaseSideEntry(entry, group, side, m_runModal, this);
  // The click toggled the button; it ends showing whether the side has a setting.
  button->setChecked(entry.Used != 0);
}

bool CDlgSkirtBars::CheckFields() {
  // The entries as the editor's 登録 checks them, in a section of their own, side by side in
  // the check's order; the refused side's button takes the focus, where 配筋設定 mends it.
  CPartBaseRecord section;
  // The dialog is opened with skirt bars set per side; its offered sides are the shape's.
  section.TypeIndex = m_typeIndex;
  section.SkirtType = 1;
  for (int a = 0; a < 2; ++a)
    for (int s = 0; s < 8; ++s) section.Details[2 + a][s] = m_entries[a][s];
  const int sides = FootingShapeSideCount(m_typeIndex);
  // One side is checked per call, so a refusal is known to belong to that side's button. The first
  // refusal ends the search; entries of sides not offered are copied above but not checked.
  for (int group = 2; group < 4; ++group)
    for (int side = 0; side < sides; ++side)
      if (!RefuseCheckedField(CheckSectionFields(section, FootingDetailLabels(group, side)))) {
        SideButton(group, side)->setFocus();
        return false;
      }
  return true;
}

bool EditSkirtBars(CPartBaseRecord& section, int typeIndex, const BaseModalRunner& run,
                   QWidget* parent) {
  const CPartBaseDetailEntry(&along)[8] = section.Details[2];
  const CPartBaseDetailEntry(&across)[8] = section.Details[3];
  CPartBaseDetailEntry entries[2][8];
  for (int s = 0; s < 8; ++s) {
    entries[0][s] = along[s];
    entries[1][s] = across[s];
  }
  CDlgSkirtBars dialog(typeIndex, entries, parent);
  dialog.SetModalRunner(run);
  if (RunBaseModal(run, dialog) != QDialog::Accepted) return false;
  // Sides that were not offered go back with the values they came in with, since their buttons
  // were disabled.
  for (int s = 0; s < 8; ++s) {
    section.Details[2][s] = dialog.Entries()[0][s];
    section.Details[3][s] = dialog.Entries()[1][s];
  }
  return true;
}
