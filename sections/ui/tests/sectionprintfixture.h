#pragma once
// What the printed section registers' tests share: a project whose construction name is
// "本社ビル新築工事" with floor 2 named "2FL", the register's program of one kind over it, and
// the printer chooser that writes each print into a PDF file of a temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/qtapp.h"
#include "sections/sectionapp.h"
#include "common/db/testing/filledcolumns.h"

template <class Job>
class CSectionPrintFixture : public ::testing::Test {
 protected:
  explicit CSectionPrintFixture(ESectionKind kind) : app(kind) {}

  void SetUp() override {
    rbprinttest::TestApp();
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.m_Floors.FloorName[2] = "2FL";
    auto db = CDbConnection::Get(fx.ProjectDb());
    db->Exec("DELETE FROM [Information]", {});
    db->Exec("INSERT INTO [Information] ([ConstructionName]) VALUES (?)",
             {std::string("本社ビル新築工事")});
    dbtest::FillEveryTableAsWritten(*db);
  }

  // Prints the register; the PDF file written (empty, and a failure, when there is none).
  std::string Print() {
    Job job(app);
    job.Print();
    EXPECT_FALSE(chooser.m_files.empty());
    return chooser.m_files.empty() ? std::string() : chooser.m_files.back();
  }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CSectionRegisterApp app;
  CTempFolder out;
  rbprint::CPdfPrinterChooser chooser{out.Path()};
  rbprint::CScopedPrinterChooser scopedChooser{chooser};
};
