#pragma once
// The print run of the fabrication tags: walks a tag plan (output/fabtagplan.h) page by page and
// draws each tag's layout (output/fabtaglayout.h) in its slot, with the shape figure.
// - The single sheet: one document "加工絵符出力" for the run, portrait A4; eight slots of
//   35.0 mm below each other from the set margins; the frames first when Type is 10 or more,
//   also those of the empty slots of the last page.
// - Continuous form B: one document a page (TagDocumentName), 3 x 3 slots of 110.0 x 50.0 mm from
//   the set margins, on a paper of its own that holds the block with the set margins on each
//   side.
// - Continuous form A: one document a page, the paper as the printer has it; three slots from
//   the paper's left edge with tops at 3.0, 39.0 and 75.0 mm, always in colour, no frames.
// Lengths are tenths of a millimetre scaled by the device scale in every form.
#include <QColor>
#include <QPoint>

#include <map>
#include <memory>
#include <string>

#include "common/print/sessionprint.h"
#include "output/fabtaglayout.h"
#include "output/fabtagplan.h"
#include "output/outputapp.h"

// The page a form prints on: the single sheet portrait A4; form B portrait on a paper of
// (3 x 110.0 mm + 2 x the left margin) by (3 x 50.0 mm + 2 x the top margin); form A as chosen.
CPrintPage TagPrintPage(ETagForm form, const CTagPrintSetting& setting);

class CFabTagPrintJob : public COutputPrintJob {
 public:
  CFabTagPrintJob(const COutputApp& app, CTagRunPlan plan, CTagContext context,
                  const CTagColorSet& colors);

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  bool NewDocumentAt(int page) const override;
  std::string DocumentName(int page) const override;

  const CTagRunPlan& Plan() const { return m_plan; }
  // The device point of a slot's origin (form A: the paper's left edge at the slot's top).
  QPoint SlotOrigin(int slot) const;

 private:
  void DrawLayout(QPainter& dc, const CTagLayout& layout, QPoint origin, const CFabTagRow* row);
  QColor InkColor(int ink) const;
  const QFont& FontOfSize(int size);

  const COutputApp& m_app;
  CTagRunPlan m_plan;
  CTagContext m_context;
  CTagColorSet m_colors;
  double m_factor = 1.0;  // vertical factor of the form's 0.1 mm positions
  std::map<int, std::unique_ptr<CPrintFont>> m_fonts;  // by size in 0.1 mm
};
