#pragma once
// What the fabrication print benchmarks share: the offscreen Qt application, the output project
// with its print tables filled, and `count` take-off rows cycling through sizes, grades and
// shapes.
#include <algorithm>
#include <functional>

#include "common/print/testing/qtapp.h"
#include "output/fabtagrows.h"
#include "output/tests/outputfixture.h"

namespace outputtest {

struct CFabPrintBench {
  // Every row: member kind 1001, part lengths 300..340, total 1500 mm, 12 pieces, three bars of
  // stock length 4 in slot A; `vary` sets what a benchmark adds to row `i`.
  CFabPrintBench(int count, const std::function<void(CAmountDataRecord& r, int i)>& vary) {
    Fixture.Load(App);
    FillFabPrintTables(App);
    const int shapes = std::max(1, App.Shapes.m_nShapeCount);
    App.AmountRows.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      CAmountDataRecord& r = App.AmountRows[static_cast<size_t>(i)];
      r.PartCode = 1001;
      r.SizeCode = 1000 + i % 6;
      r.MatrialCode = 1001 + (i / 50) % 3;
      r.TypeCode = App.Shapes.m_ShapeCodes[static_cast<size_t>(i % shapes)].CustomCode;
      for (int k = 0; k < 5; ++k) r.PartLength[k] = 300 + 10 * k;
      r.TotalLength = 1500;
      r.SumPiece = 12;
      r.StandardLengthCodeA = 4;
      r.StandardPieceA = 3;
      vary(r, i);
    }
  }

  static bool StartQt() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    rbprinttest::TestApp();
    return true;
  }

  // In this order: the application before the project, the project before the output app.
  bool QtStarted = StartQt();
  COutputFixture Fixture;
  COutputApp App;
};

}  // namespace outputtest
