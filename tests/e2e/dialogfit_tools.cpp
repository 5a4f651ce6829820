// The dialogs of FabBook, Spacer, RunLogView, LengthTotals, WeldSpliceAudit, OverlengthAudit,
// SiteProfile, ProjectShift, ComputeRules and BeamSpecs for the dialog-fit test, and the form of
// the method-setting programs.
#include "tests/e2e/dialogfit.h"

#include <QWidget>

#include "common/db/projectheader.h"
#include "common/db/testing/dbfixture.h"
#include "fabbook/fabbookapp.h"
#include "fabbook/ui/dlgfabbook.h"
#include "fabbook/ui/dlgshapelist.h"
#include "fabbook/fabexchangeapp.h"
#include "fabbook/ui/dlgfabexchange.h"
#include "fabbook/ui/dlgreceiveselect.h"
#include "settings/calcsettings.h"
#include "settings/methodspecs.h"
#include "settings/projectinfo.h"
#include "settings/ui/dlgcalcsettings.h"
#include "settings/ui/dlggirderspec.h"
#include "settings/ui/dlgmethodspecs.h"
#include "settings/ui/dlgprojectinfo.h"
#include "spacer/spacerapp.h"
#include "spacer/ui/dlgextract.h"
#include "spacer/ui/dlgextractdetail.h"
#include "spacer/ui/dlgextractlist.h"
#include "spacer/ui/dlggetthickness.h"
#include "spacer/ui/dlgsectionlist.h"
#include "spacer/ui/dlgsetcondition.h"
#include "spacer/ui/spacerdlg.h"
#include "tools/lengthtotals/sectiontotals.h"
#include "tools/lengthtotals/ui/dlgsectiontotals.h"
#include "tools/overlength/overlength.h"
#include "tools/overlength/ui/dlgoverlength.h"
#include "tools/projectshift/ui/dlgprojectshift.h"
#include "tools/runlog/runlogapp.h"
#include "tools/runlog/ui/dlgrunlogview.h"
#include "tools/weldaudit/weldaudit.h"
#include "tools/weldaudit/ui/dlgweldaudit.h"

namespace dialogfit {

// Prepares one application object or record per program, then passes check the factories for the
// dialogs that work on them; a second function builds its list at run time from the table of
// method settings. The objects are locals captured by reference, so they have to outlive the check
// call, and dialogs of the same program share one object. Where a start-up result is tested, a
// failure returns false before any dialog opens, which the calling test reports as its own
// failure.
bool OtherProgramsDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  const std::string program = fx.ProgramFolder();
  CFabBookApp fabBook;
  // Any result but kReady ends the function, since the fabbook and shapelist factories need the
  // started object.
  if (fabBook.StartUp(program, "FabBook", nullptr, "rbtest_no_block") !=
      CFabBookApp::EStart::kReady)
    return false;
  CSpacerApp spacer;
  spacer.StartUp(program);
  // Stays empty, so spacertakeoff opens without section rows. It is a named local because its
  // factory runs later, inside check.
  const std::vector<CSectionRow> spacerSections;
  rblog::CRunLogViewApp runLog;
  if (!runLog.StartUp(program)) return false;
  CWeldSpliceAuditApp weld;
  if (weld.StartUp(program) != CWeldSpliceAuditApp::EStart::kReady) return false;
  COverlengthAudit overlength;
  if (overlength.StartUp(program) != COverlengthAudit::EStart::kReady) return false;
  rbsettings::CProjectInfoApp siteProfile;
  siteProfile.StartUp({fx.ProjectFolder()}, program);
  rbsettings::CProjectSummaryPrintJob summaryJob;
  CCalcSettingsApp computeRules;
  // This object gets its two folders by assignment; they must be set before check, as calcsettings
  // and partsettings are both built on it.
  computeRules.m_strProgramFolder = program;
  computeRules.m_strWorkFolder = fx.ProjectFolder();
  // Value-initialised once and handed to both the lengthtotals and the sectiontotals dialog.
  const CInformationRecord info{};
  rbfabx::CFabExchangeApp exchange;
  if (exchange.StartUp(program) != rbfabx::CFabExchangeApp::EStart::kReady) return false;
  // Filled by hand, so receivecontents opens without a transfer having been received: it is given
  // a site name and a five-digit line count.
  rbfabx::CTransferContents transferContents;
  transferContents.Site.ConstructionName = "現場名称";
  transferContents.Lines = 60000;
  // The name fabbook is also listed in Check, which lets that window's list scroll across once it
  // is as wide as a dialog may get; renamed here alone, it would lose that exception.
  check({
      {"fabbook", [&] { return std::make_unique<rbfab::CDlgFabBook>(fabBook); }},
      {"shapelist", [&] { return std::make_unique<rbfab::CDlgShapeList>(fabBook.Shapes); }},
      {"spacer", [&] { return std::make_unique<CSpacerDlg>(spacer); }},
      {"spacerextract", [&] { return std::make_unique<CDlgExtract>(spacer, "現場"); }},
      {"spacerextractlist", [&] { return std::make_unique<CDlgExtractList>(spacer, "現場"); }},
      {"spacerconditions", [&] { return std::make_unique<CDlgSetCondition>(spacer); }},
      {"spacerbaselist", [&] { return std::make_unique<CDlgSectionList>(spacer, 0); }},
      {"spacercolumnlist", [&] { return std::make_unique<CDlgSectionList>(spacer, 1); }},
      {"spacergirderlist", [&] { return std::make_unique<CDlgSectionList>(spacer, 2); }},
      {"spacerslablist", [&] { return std::make_unique<CDlgSectionList>(spacer, 3); }},
      {"spacerwalllist", [&] { return std::make_unique<CDlgSectionList>(spacer, 4); }},
      {"spacerdepth", [&] { return std::make_unique<CDlgGetThickness>(); }},
      {"spacertakeoff",
       [&] { return std::make_unique<CDlgExtractDetail>(spacer, 2, spacerSections); }},
      {"runlogview", [&] { return std::make_unique<rblog::CRunLogViewDlg>(runLog); }},
      {"checknum", [&] { return std::make_unique<rblog::CDlgCheckNum>(runLog); }},
      {"lengthtotals",
       [&] { return std::make_unique<rbtotals::CLengthTotalsDlg>(fx.ProjectFolder(), info); }},
      {"sectiontotals",
       [&] {
         using namespace rbtotals;
         const std::string project = fx.ProjectFolder();
         std::string fault;
         // Loaded inside the factory, so a fresh list exists for each dialog and can be moved into
         // it. The same mode goes to the loader, the dialog and the database source; a change to
         // one needs the other two changed as well.
         auto sections = LoadSections(project, ETotalsMode::Girder, &fault);
         // Ends the whole test process with the loader's text; a null dialog would be reported
         // only as "not built", without the reason. The "%s" keeps a percent sign in the text from
         // being read as a format.
         if (!fault.empty()) qFatal("%s", fault.c_str());
         return std::make_unique<CDlgSectionTotals>(
             ETotalsMode::Girder, std::move(sections),
             MakeDatabaseSource(project, ETotalsMode::Girder), info);
       }},
      {"weldaudit", [&] { return std::make_unique<CWeldSpliceAuditDlg>(weld); }},
      {"weldjoints",
       [&] { return std::make_unique<CJoint>(weld, "現場", DefaultJointConditions()); }},
      {"overlength", [&] { return std::make_unique<COverlengthAuditDlg>(overlength); }},
      {"overlengthlist", [&] { return std::make_unique<CDlgLongMatrialList>(overlength, "現場"); }},
      {"projectinfo", [&] { return std::make_unique<rbsettings::CDlgProjectInfo>(siteProfile); }},
      {"printselect",
       [&] { return std::make_unique<rbsettings::CDlgPrintSelect>(summaryJob, "現場"); }},
      {"projectshift", [&] { return std::make_unique<rbshift::CDlgProjectShift>(program); }},
      {"shiftprogress",
       [&] {
         auto d = std::make_unique<rbshift::CDlgShiftProgress>(
             fx.ProjectFolder(), fx.ProjectFolder(), rbshift::CShiftFlags{});
         // Has to be cleared before the dialog is returned, because Check shows it and processes
         // events straight away.
         d->m_startPending = false;  // shown, not run
         return d;
       }},
      {"calcsettings",
       [&] { return std::make_unique<rbsettings::CDlgCalcSettings>(computeRules); }},
      {"partsettings",
       [&] { return std::make_unique<rbsettings::CDlgPartSettings>(computeRules); }},
      {"girdercalc",
       [&] { return std::make_unique<rbsettings::CDlgGirderCalcSettings>(fx.ProjectFolder()); }},
      {"wallcalc",
       [&] { return std::make_unique<rbsettings::CDlgWallCalcSettings>(fx.ProjectFolder()); }},
      {"slabcalc",
       [&] { return std::make_unique<rbsettings::CDlgSlabCalcSettings>(fx.ProjectFolder()); }},
      {"girderspec",
       [&] { return std::make_unique<rbsettings::CDlgGirderSpec>(fx.ProjectFolder()); }},
      {"fabexchange", [&] { return std::make_unique<rbfab::CDlgFabExchange>(exchange); }},
      {"exchangeenv", [&] { return std::make_unique<rbfab::CDlgExchangeEnv>(exchange); }},
      {"receiveselect", [&] { return std::make_unique<rbfab::CDlgReceiveSelect>(exchange); }},
      {"receivecontents",
       [&] { return std::make_unique<rbfab::CDlgReceiveContents>(exchange, transferContents); }},
  });
  return true;
}

// Makes one form per settings table and opens it with values chosen to be as wide as their ranges
// allow, so that Check measures each number field at its worst case.
bool MethodSpecsDialogs(const CProjectFixture& fx, const CheckDialogs& check) {
  DialogList dialogs;
  for (const rbsettings::CSpecTable& table : rbsettings::SpecTables()) {
    if (table.table == nullptr) continue;  // a program without its table opens no form
    // Each number field holds the bound of its range written with the most characters
    // ("-1", "9.9", "9999"); a choice its first entry.
    rbsettings::CSpecValues widest;
    // Adds exactly one value per field, in the order of the table's fields, so position links a
    // value to its field.
    for (const rbsettings::CSpecField& f : table.fields) {
      const QString low = QString::number(f.minimum, 'f', f.decimals);
      const QString high = QString::number(f.maximum, 'f', f.decimals);
      // Lengths are compared as written with the field's decimals: -1 to 5 gives "-1" against "5"
      // and takes the minimum, 0 to 9999 takes the maximum. On equal length, as with -9 and 10,
      // the maximum wins.
      widest.push_back(!f.choices.empty() ? 0 : low.size() > high.size() ? f.minimum : f.maximum);
    }
    // The factory runs after this loop has ended, so widest and folder are captured as copies. The
    // table is captured by reference and must stay alive until check returns.
    dialogs.push_back({QStringLiteral("methodspecs_%1").arg(table.program),
                       [&table, widest, folder = fx.ProjectFolder()] {
                         return std::make_unique<rbsettings::CDlgMethodSpecs>(table, folder,
                                                                              widest);
                       }});
  }
  // An empty list would pass CheckAll without a single failure; returning false makes the test
  // fail instead of checking nothing.
  if (dialogs.empty()) return false;
  check(dialogs);
  return true;
}

}  // namespace dialogfit
