// A print job whose print font ("[FontInfoA]" of the control database) or construction name
// ("[Information]" of the project) cannot be read prints and shows nothing: the run fails before
// any page and says which setting of which file could not be read, and why. Without the database
// file (no program folder or project current) or without a row the job prints with the default
// font or a blank header and says nothing, and looking for the file never creates it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <string>

#include "common/db/projectheader.h"
#include "common/db/projectsettings.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/tablefault.h"
#include "common/platform/uiservices.h"
#include "common/print/printjob.h"
#include "common/print/testing/pdfdestination.h"
#include "common/print/testing/qtapp.h"
#include "common/print/testing/recordingdocument.h"
#include "common/print/viewprintpreview.h"

namespace {

// A list job as the list print-outs are: its header is read when printing begins.
class CHeaderJob : public CPrintJob {
 public:
  explicit CHeaderJob(std::string project) : m_strProject(std::move(project)) {
    m_strJobName = "LIST";
  }
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override {
    CPrintJob::BeginPrinting(dc, info);
    LoadConstructionName(m_strProject);
    info.m_nMaxPage = 2;
  }
  void PrintPage(QPainter& dc, CPrintInfo& info) override {
    ++m_nPagesDrawn;
    dc.drawText(100, 100, QString::fromStdString(m_strHeader));
  }
  std::string m_strProject;
  int m_nPagesDrawn = 0;
};

// A preview owner whose routines are the job's own, as the print selection's are.
class CJobPreviewOwner : public rbprint::CPreviewOwner {
 public:
  explicit CJobPreviewOwner(CPrintJob& job) : m_job(job) {}
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override { m_job.BeginPrinting(dc, info); }
  void PrintPage(QPainter& dc, CPrintInfo& info) override { m_job.PrintPage(dc, info); }
  void EndPrinting(QPainter& dc, CPrintInfo& info) override { m_job.EndPrinting(dc, info); }
  std::string SettingFault() const override { return m_job.SettingFault(); }
  CPrintJob& m_job;
};

using dbtest::ETableFault;

class PrintSettingFault : public ::testing::Test {
 protected:
  PrintSettingFault() { rbprinttest::TestApp(); }
  void Reset() {
    made.Reset();
    // The project's table check runs first, so it adds no dropped table or column back.
    CCtrlDBInfomation info;
    info.m_strFolder = fx.ProjectFolder();
    info.Connection();
  }

  CProjectFixture fx;
  dbtest::CMadeDatabases made{{fx.ControlDb(), fx.ProjectDb()}};
  CTempFolder m_out;
};

TEST_F(PrintSettingFault, AnUnreadableSettingIsToldAndNothingPrinted) {
  struct Setting {
    const char* name;
    const char* setting;
    bool control;
    const char* table;
    const char* column;
  } settings[] = {
      {"print font", kSettingPrintFont, true, "[FontInfoA]", "[lfHeight]"},
      {"construction name", kSettingSiteTexts, false, "[Information]", "[ConstructionName]"},
  };
  for (const Setting& s : settings) {
    for (const ETableFault kind : {ETableFault::DamagedValue, ETableFault::LostColumn,
                                   ETableFault::DroppedTable, ETableFault::Lock}) {
      SCOPED_TRACE(std::string(s.name) + ", " + dbtest::TableFaultName(kind));
      Reset();
      const std::string path = s.control ? fx.ControlDb() : fx.ProjectDb();
      CCurrentDirectory cwd(fx.ProgramFolder());
      dbtest::CTableFault broken(kind, path, s.table, s.column);
      const std::string head = dbtest::UnreadableHead(s.setting, path);

      // The recording painter: no page drawn, no document finished.
      {
        CHeaderJob job(fx.ProjectFolder());
        rbprinttest::CRecordingPrintDocument document;
        EXPECT_EQ(job.PrintDocument(document), EPrintOutcome::Failed);
        EXPECT_EQ(job.m_nPagesDrawn, 0);
        EXPECT_FALSE(document.Finished());
        EXPECT_EQ(job.m_strFailReason.rfind(head, 0), 0u) << job.m_strFailReason;
        EXPECT_EQ(job.m_strFailReason, job.SettingFault());
        EXPECT_NE(job.m_strFailReason.find(broken.Says()), std::string::npos)
            << job.m_strFailReason;
      }
      // The screen's print to a PDF file: no file, and the one message says why.
      {
        rbui::CRecordingUi ui;
        rbui::CScopedUi scopedUi(ui);
        const std::string file = m_out.Path() + "/list.pdf";
        rbprinttest::CPdfDestinationAnswers answers(file);
        CHeaderJob job(fx.ProjectFolder());
        job.Print();
        EXPECT_EQ(job.m_lastOutcome, EPrintOutcome::Failed);
        EXPECT_EQ(job.m_nPagesDrawn, 0);
        EXPECT_FALSE(std::filesystem::exists(file));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text.rfind("印刷できませんでした。\n" + head, 0), 0u)
            << ui.messages[0].text;
        // The font is known unreadable before the run: no printer is asked for.
        EXPECT_EQ(answers.m_offered.empty(), s.control);
      }
    }
  }
}

TEST_F(PrintSettingFault, NoFileOrNoRowPrintsSilently) {
  struct Case {
    const char* name;
    bool noProgramFolder;  // the job runs where no control database is
    bool noProject;        // the header is read from a folder that is no project
  } cases[] = {
      {"rows of both", false, false},
      {"no font row, no information row", false, false},
      {"no control database", true, false},
      {"no project", false, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    Reset();
    if (i == 1) {
      CDbConnection::Get(fx.ControlDb())->Exec("DELETE FROM [FontInfoA]");
      CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [Information]");
    } else {
      SavePrintFont(fx.ProgramFolder(), DefaultPrintFont());
      CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [Information]");
      CCtrlDBInfomation rs;
      rs.m_strFolder = fx.ProjectFolder();
      CRecordsetOpen<CCtrlDBInfomation> open(rs);
      rs.AddNew();
      rs.m_Texts.ConstructionName = "大手町ビル新築工事";
      rs.Update();
    }
    const std::string elsewhere = m_out.Path() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    CCurrentDirectory cwd(c.noProgramFolder ? elsewhere : fx.ProgramFolder());
    const std::string project = c.noProject ? elsewhere : fx.ProjectFolder();

    CHeaderJob job(project);
    rbprinttest::CRecordingPrintDocument document;
    EXPECT_EQ(job.PrintDocument(document), EPrintOutcome::Printed);
    EXPECT_EQ(job.m_nPagesDrawn, 2);
    EXPECT_TRUE(job.SettingFault().empty()) << job.SettingFault();
    EXPECT_TRUE(job.m_strFailReason.empty());
    EXPECT_EQ(job.m_strHeader, i == 0 || c.noProgramFolder ? "大手町ビル新築工事" : "");
    EXPECT_EQ(job.m_lfTemplate.lfFaceName.empty(), c.noProgramFolder || i == 1);
    // Looking for the databases made none.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  }
}

// A header read again once the project reads well prints again: the fault is the last read's.
TEST_F(PrintSettingFault, TheHeaderFaultIsTheLastRead) {
  Reset();
  CCurrentDirectory cwd(fx.ProgramFolder());
  dbtest::CTableFault lock(ETableFault::Lock, fx.ProjectDb(), "[Information]", "");
  CHeaderJob job(fx.ProjectFolder());
  rbprinttest::CRecordingPrintDocument first;
  EXPECT_EQ(job.PrintDocument(first), EPrintOutcome::Failed);
  lock.Release();
  rbprinttest::CRecordingPrintDocument second;
  EXPECT_EQ(job.PrintDocument(second), EPrintOutcome::Printed);
  EXPECT_TRUE(job.SettingFault().empty()) << job.SettingFault();
  EXPECT_EQ(job.m_nPagesDrawn, 2);
}

// The preview shows no page of a job that holds a fault: at its start it tells it and opens
// nothing; raised by the begin routine, the preview closes and tells it.
TEST_F(PrintSettingFault, ThePreviewTellsInsteadOfShowingPages) {
  for (const bool fontFault : {true, false}) {
    SCOPED_TRACE(fontFault ? "font, held at the start" : "header, raised by the begin routine");
    Reset();
    CCurrentDirectory cwd(fx.ProgramFolder());
    dbtest::CTableFault dropped(ETableFault::DroppedTable,
                                fontFault ? fx.ControlDb() : fx.ProjectDb(),
                                fontFault ? "[FontInfoA]" : "[Information]", "");
    rbui::CRecordingUi ui;
    rbui::CScopedUi scopedUi(ui);
    CHeaderJob job(fx.ProjectFolder());
    CJobPreviewOwner owner(job);
    QWidget window;
    QPointer<rbprint::CViewPrintPreview> preview =
        rbprint::CViewPrintPreview::StartPreview(owner, &window, QStringLiteral("工事概要"));
    if (fontFault) {
      EXPECT_FALSE(preview);
    } else {
      ASSERT_TRUE(preview);
      preview->UpdatePreview();
      for (int i = 0; i < 5 && preview; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
      EXPECT_FALSE(preview);
    }
    EXPECT_FALSE(owner.IsPreviewRunning());
    EXPECT_EQ(job.m_nPagesDrawn, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, job.SettingFault());
    EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
  }
}

}  // namespace
