#pragma once
// The dialogs of one program, built as the program opens them, handed one by one to the check
// of the dialog-fit test. Each program has its own file: the programs' headers are not meant to
// be included together.
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CProjectFixture;

namespace dialogfit {

using DialogMaker = std::function<std::unique_ptr<QWidget>()>;
using DialogList = std::vector<std::pair<QString, DialogMaker>>;
// Opens and checks each dialog of the list in turn.
using CheckDialogs = std::function<void(const DialogList&)>;

// Shows `text` in each of the dialog's fields "edit<id>" of `ids`: the widest value a field
// takes, for the check that it is shown whole. False when a field is missing.
inline bool ShowInFields(QWidget& dialog, std::initializer_list<int> ids, const QString& text) {
  bool all = true;
  for (int id : ids) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
    if (edit != nullptr)
      edit->setText(text);
    else
      all = false;
  }
  return all;
}

void LaunchpadDialogs(const CProjectFixture& fx, const CheckDialogs& check);
void ProjectPickerDialogs(const CProjectFixture& fx, const CheckDialogs& check);
void BeamLayoutDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// False when the program's start-up failed (nothing checked).
bool TallyRunDialogs(const CProjectFixture& fx, const CheckDialogs& check);
bool TallyPrintDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// FabBook's command dialogs: shape choice, copy, code update and the detail input.
bool FabBookCommandDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// FabBook, Spacer, RunLogView, LengthTotals, WeldSpliceAudit, OverlengthAudit, SiteProfile,
// ProjectShift, ComputeRules and BeamSpecs.
bool OtherProgramsDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// FootingSections.
void FootingSectionsDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// DeckSections: the register, the slab section editor and its restraint-bar dialog.
void DeckSectionsDialogs(const CProjectFixture& fx, const CheckDialogs& check);
bool PanelSectionsDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// ColumnSections and BeamSections: the register lists and the section editors.
void ColumnBeamSectionsDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// The registration dialogs of FootingLayout and PierLayout.
void FootingPierLayoutDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// ColumnLayout's registration, its fields holding the widest values they take, and the editors
// of its rows.
void ColumnLayoutDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// The form of the method-setting programs (OverallSpecs, ColumnSpecs, FootingSpecs, PanelSpecs,
// DeckSpecs), each field showing the widest value of its range.
bool MethodSpecsDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// PanelLayout's and DeckLayout's registration lists and dialogs, BarSheets' member selections.
void WallSlabSheetsDialogs(const CProjectFixture& fx, const CheckDialogs& check);
// The footing section editor's bar arrangement, skirt bars, anchorage and dimension check.
void FootingSubDialogs(const CProjectFixture& fx, const CheckDialogs& check);

}  // namespace dialogfit
