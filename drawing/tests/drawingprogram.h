// The drawing program started on a project of its own, for the drawing benchmarks: the project
// is written first, then `Start` reads its masters, settings and shape catalogue as the program
// does at its start, and the document is made on it.
#pragma once

#include <memory>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"

struct CDrawingProgram {
  void Start() {
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
    app.m_Catalogue.LoadShapesFromDB();
  }
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
};
