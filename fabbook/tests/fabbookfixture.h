#pragma once
// A project for the fabrication book: the generated program folder chosen as current project,
// six named floors, and helpers that add "[ProcData]" rows through the recordset class and read
// the table back as texts.

#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/procdata.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/text.h"
#include "common/rebar/procdatarecord.h"
#include "common/rebar/procdatasave.h"
#include "fabbook/fabbookapp.h"

namespace fabtest {

// Seeded codes.
constexpr int kD10 = 1000, kD13 = 1001, kD16 = 1002, kU13 = 2004, kS13 = 3003;
constexpr int kSD295A = 1001, kSD345 = 1003, kShear = 2001, kHigh = 3001;
constexpr int kFooting = 1001, kColumn = 1004, kBeam = 1007;

class CFabFixture {
 public:
  CFabFixture() : m_cwd(fx.ProgramFolder()) {
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    work.StoreFolder(fx.ProjectFolder());
    CCtrlDBFloorInfo rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBFloorInfo> open(rs);
    const char* names[] = {"基礎", "1F", "2F", "3F", "4F", "RF"};
    for (int i = 0; i < 6; ++i) {
      rs.AddNew();
      rs.m_Index = i;
      rs.m_FloorName = names[i];
      rs.Update();
    }
  }

  // A valid line: kind, floor, mark, shape 1001 (straight), grade, size, length, counts.
  static CFabBookLine Line(int part, int floor, const std::string& mark, int length,
                           int piece = 2) {
    CFabBookLine l;
    l.DateYY = 26;
    l.DateMM = 12;
    l.DateDD = 1;
    l.DateHH = 9;
    l.AnyCode = 1;
    l.PartCode = part;
    l.FloorIndex = floor;
    l.Mark = mark;
    l.PartName = "主筋";
    l.TypeCode = 1001;
    l.MatrialCode = kSD345;
    l.MatrialTypeIndex = 0;
    l.SizeCode = kD13;
    l.TotalLength = length;
    l.PartLength[0] = length;
    l.Piece = piece;
    l.Multiple = 1;
    l.SubMultiple = 1;
    l.SumPiece = piece;
    l.Group = "X1";
    return l;
  }

  // Appends rows with the given record numbers, as another program would.
  void AddRows(const std::vector<CFabBookLine>& lines) {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.SetFilter("0");
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    CTransaction tx(rs.Connection());
    for (const CFabBookLine& l : lines) {
      rs.AddNew();
      SetProcDataRow(rs, l);
      rs.Update();
    }
    tx.Commit();
  }

  // Another program's recalculation of the line numbered `rcdNo`: `line` is stored under the
  // next number the project gives, which is returned, and the old row goes. (Stored first: the
  // rows AddRows adds give no numbers, so the next number is taken from the lines left.)
  std::int32_t Replace(int rcdNo, const CFabBookLine& line) {
    std::int32_t last = 0;
    if (!SaveToProcData(fx.ProjectFolder(), CProcDataArray{line}, last)) return 0;
    CDbConnection::Get(fx.ProjectDb())
        ->Exec("DELETE FROM [ProcData] WHERE [RcdNo] = ?", {std::int64_t{rcdNo}});
    return last;
  }

  // "[ProcData]" in table order, one text per row: number, kind, floor, mark, part name, shape,
  // grade, series, size, length, counts, joint material, position.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    auto conn = CDbConnection::Get(fx.ProjectDb());
    CStatement& st = conn->Prepare(
        "SELECT [RcdNo], [DateYY], [DateMM], [DateDD], [DateHH], [AnyCode], [PartCode], "
        "[FloorIndex], [Mark], [PartName], [TypeCode], [MatrialCode], [MatrialTypeIndex], "
        "[SizeCode], [TotalLength], [Piece], [Multiple], [SubMultiple], [SumPiece], "
        "[StandardLengthCode], [Group] FROM [ProcData] ORDER BY rowid");
    while (st.Step()) {
      std::string row;
      for (int c = 0; c < st.ColumnCount(); ++c) row += (c ? " " : "") + st.ColumnText(c);
      out.push_back(row);
    }
    st.Reset();
    return out;
  }

  CProjectFixture fx;

 private:
  CCurrentDirectory m_cwd;
};

}  // namespace fabtest
