// The dialogs of ColumnSections and BeamSections for the dialog-fit test: each register list and
// its section editor, on a stored section and on a new one (the editor's defaults).
#include <QWidget>

#include "common/db/testing/dbfixture.h"
#include "sections/girdersectionkind.h"
#include "sections/sectionapp.h"
#include "sections/sectionkind.h"
#include "sections/ui/dlgcolumnsection.h"
#include "sections/ui/dlggirdersection.h"
#include "sections/ui/dlgsectionregister.h"
#include "tests/e2e/dialogfit.h"

namespace dialogfit {

void ColumnBeamSectionsDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  CSectionRegisterApp column(ESectionKind::Column);
  CSectionRegisterApp girder(ESectionKind::Girder);
  for (CSectionRegisterApp* app : {&column, &girder}) {
    app->m_strProgramFolder = fx.ProgramFolder();
    app->m_strProjectFolder = fx.ProjectFolder();
    app->LoadFloors(fx.ProjectFolder());
    app->LoadSizes(fx.ProgramFolder());
    app->LoadMaterials(fx.ProgramFolder());
  }
  check({
      {"columnsections",
       [&] { return std::make_unique<CDlgSectionRegister>(column, ColumnSectionKind()); }},
      {"columnsection", [&] { return std::make_unique<CDlgColumnSection>(column, 1); }},
      {"beamsections",
       [&] { return std::make_unique<CDlgSectionRegister>(girder, GirderSectionKind()); }},
      {"girdersection", [&] { return std::make_unique<CDlgGirderSection>(girder, 1); }},
      {"girdersection_new", [&] { return std::make_unique<CDlgGirderSection>(girder, 900); }},
  });
}

}  // namespace dialogfit
