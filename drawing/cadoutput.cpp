/*
 * Writes the current sheet page to one DXF file through a CDxfWriter, and checks the target's name
 * and folder. WriteSheetDxf opens the writer, puts out the header and tables with
 * WriteSheetDxfStart, lets CSheetView add the entities, then ends the section and closes the file.
 * The writer's join mode and held run are shared with the view while the elevation is drawn.
 */
#include "drawing/cadoutput.h"

#include <unistd.h>

#include "common/platform/files.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/sheetview.h"

namespace rbdraw {

std::string CadFileName(const std::string& name) {
  const std::size_t n = sizeof kCadExtension - 1;
  // Compares just the tail, folding a to z to capitals by hand, so the locale plays no part:
  // "plan.dxf" comes back unchanged and "plan" becomes "plan.DXF".
  if (name.size() >= n) {
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i) {
      char c = name[name.size() - n + i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      same = c == kCadExtension[i];
    }
    if (same) return name;
  }
  return name + kCadExtension;
}

bool IsWritableFolder(const std::string& folder) {
  // Creating an entry in a folder takes search permission as well as write permission, hence X_OK.
  return !folder.empty() && rbfs::IsDirectory(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void WriteSheetDxfStart(CDxfWriter& w) {
  // WriteHeader puts this scale out as LTSCALE, so it has to be set first.
  w.SetLineTypeScale(100);
  w.WriteHeader();
  w.BeginSection();
  w.BeginTables();
  w.BeginTable();
  w.WriteLineTypeTableHead();
  w.WriteLineTypeContinuous();
  w.WriteLineTypeDashed();
  w.WriteLineTypeCenter();
  w.EndTable();
  w.BeginTable();
  w.WriteStyleTableHead();
  w.WriteStyleStandard();
  w.WriteStyleVertical();
  w.EndTable();
  w.EndSection();
  w.BeginEntities();
}

bool WriteSheetDxf(CBarSheetsDoc& doc, const std::string& folder, const std::string& fileName,
                   bool joinMainBars, CDxfWriter& w) {
  if (!w.Open(folder, fileName)) return false;
  WriteSheetDxfStart(w);

  const int page = doc.m_CurrentPage;
  CSheetView::DxfTitleFrame(TitleFrameDataOf(doc), page, w);

  if (doc.ShowsGirderBars()) {
    // The band and its list are written before join mode is switched on, so only the
    // elevation's lines are joined.
    const CGirderViewLayout layout = CSheetView::LayOutGirderView(doc, page);
    CSheetView view;
    view.DxfSpanBand(0, 1.0, doc, page, layout, w);
    w.m_joinMode = joinMainBars;
    CSheetView::DxfGirderView(layout, w);
    // A horizontal run still held would be lost when the file is closed.
    if (w.HasHeldPiece()) {
      // With join mode off, LineToJoined writes from the run's start to the held end at once
      // instead of holding it again.
      w.m_joinMode = false;
      w.LineToJoined(w.HeldX(), w.HeldY());
    }
    w.m_joinMode = false;
  }

  w.EndSection();
  return w.Close();
}

}  // namespace rbdraw
