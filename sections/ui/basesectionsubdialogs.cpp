// The dialogs behind the side buttons of the footing section editor, each run through the
// editor's modal runner: the bar arrangement of one side, the per-side skirt bars, the anchorage
// and the dimension check.
#include "sections/ui/dlgbaseanchor.h"
#include "sections/ui/dlgbasebararrangement.h"
#include "sections/ui/dlgbasedimcheck.h"
#include "sections/ui/dlgbasesection.h"
#include "sections/ui/dlgskirtbars.h"

namespace {

BaseModalRunner RunnerOf(CDlgBaseSection& editor) {
  return [&editor](QDialog& dialog) { return editor.RunModal(dialog); };
}

}  // namespace

CBaseSectionSubDialogs FootingSectionSubDialogs() {
  CBaseSectionSubDialogs d;
  d.BarArrangement = [](CDlgBaseSection& editor, int group, int side,
                        CPartBaseDetailEntry& entry) {
    return EditBaseSideEntry(entry, group, side, RunnerOf(editor), &editor);
  };
  d.SkirtBars = [](CDlgBaseSection& editor, int shape, CPartBaseRecord& section) {
    return EditSkirtBars(section, shape, RunnerOf(editor), &editor);
  };
  d.Anchor = [](CDlgBaseSection& editor, CPartBaseRecord& section) {
    return EditBaseAnchor(section, RunnerOf(editor), &editor);
  };
  d.ShapeCheck = [](CDlgBaseSection& editor, const CPartBaseRecord& section,
                    CFootingOutline& outline) {
    return RunBaseDimCheck(section, outline, RunnerOf(editor), &editor);
  };
  return d;
}
