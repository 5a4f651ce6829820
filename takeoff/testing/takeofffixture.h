#pragma once
// A project for take-off runs: the generated program folder and project database, with stock
// use for a few grades and sizes, two extra shapes of which one names the other as its same
// shape, column kind 1004 marked to be counted one floor lower, and helpers to add detail lines
// and read back results and log rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/takeoffsettings.h"
#include "common/db/takeofftables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/nofault.h"
#include "common/platform/text.h"
#include "common/rebar/procdatarecord.h"
#include "takeoff/takeoffmasters.h"
#include "common/db/testing/filledcolumns.h"

namespace takeofftest {

// Codes of the seeded masters.
constexpr int kSD295A = 1001, kSD345 = 1003, kSD390 = 1004;
constexpr int kD10 = 1000, kD13 = 1001, kD25 = 1005, kS7 = 2001;
constexpr int kFooting = 1001, kColumn = 1004, kBeam = 1007, kSlab = 1009;
// Seeded stock lengths 3500..12000 mm in 500 mm steps: code = (length - 3500) / 500.
constexpr int kStraight = 1001, kSameBase = 7701, kSameAlias = 7702;

struct CLineSpec {
  int part, floor, yy, mm, dd, hh, any, mat, mti, size, type, length;
  std::vector<int> segments;
  int sum, stock, cut, press, weld;
};

class CTakeoffFixture {
 public:
  CTakeoffFixture() {
    auto ctrl = CDbConnection::Get(fx.ControlDb());
    ctrl->Exec("UPDATE [PartInfo] SET [ModeFlag] = 1 WHERE [Code] = ?", {std::int64_t{kColumn}});
    auto shapes = CDbConnection::Get(fx.ProgramFolder() + "/" + kShapeDbFile);
    shapes->Exec(
        "INSERT INTO [TYPE] ([MainCode], [CustomCode], [SameCode], [AvailablePoint], "
        "[DrawMode], [DecrimentLength], [Comment]) VALUES (9701, ?, 9701, 1, 0, '', ''), "
        "(9702, ?, 9701, 1, 0, '', '')",
        {std::int64_t{kSameBase}, std::int64_t{kSameAlias}});
    dbtest::FillEveryTableAsWritten(*shapes);
    struct {
      int mat, size;
      std::vector<int> lengths;
    } use[] = {{kSD345, kD13, {4500, 5000, 5500, 6000}},
               {kSD345, kD25, {5500, 6000, 7000}},
               {kSD295A, kD10, {3500, 4000}}};
    CCtrlDBUsingStock rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBUsingStock> open(rs);
    for (const auto& u : use)
      for (int length : u.lengths) {
        rs.AddNew();
        rs.m_MatrialCode = u.mat;
        rs.m_SizeCode = u.size;
        rs.m_Length = length;
        rs.m_Flag = 1;
        rs.Update();
      }
  }

  void LoadMasters() {
    LoadTakeoffMasters(&masters, fx.ProgramFolder(), fx.ProjectFolder(), {}, dbtest::NoFault());
  }

  // Appends the lines with record numbers continuing after the largest number given.
  void AddLines(const std::vector<CLineSpec>& lines) {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    auto next = static_cast<std::int32_t>(LastGivenRcdNo(*rs.Connection()) + 1);
    CTransaction tx(rs.Connection());
    rs.SetFilter("0");
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    for (const auto& s : lines) {
      CProcDataRecord r;
      r.RcdNo = next++;
      r.PartCode = s.part;
      r.FloorIndex = s.floor;
      r.DateYY = s.yy;
      r.DateMM = s.mm;
      r.DateDD = s.dd;
      r.DateHH = s.hh;
      r.AnyCode = s.any;
      r.MatrialCode = s.mat;
      r.MatrialTypeIndex = s.mti;
      r.SizeCode = s.size;
      r.TypeCode = s.type;
      r.TotalLength = s.length;
      for (size_t k = 0; k < s.segments.size() && k < 20; ++k) r.PartLength[k] = s.segments[k];
      r.Piece = s.sum;
      r.Multiple = 1;
      r.SubMultiple = 1;
      r.SumPiece = s.sum;
      r.StandardLengthCode = s.stock;
      r.CutCount = s.cut;
      r.PressJointCount = s.press;
      r.WeldCount = s.weld;
      r.Mark = "G1";
      rs.AddNew();
      SetProcDataRow(rs, r);
      rs.Update();
    }
    tx.Commit();
  }

  void SetModes(const CAmountModeRecord& modes) {
    CCtrlDBAmountMode rs;
    rs.m_strFolder = fx.ProjectFolder();
    ASSERT_TRUE(rs.SaveSettings(&modes));
  }

  // "[AmountResult]" rows in record-number order, one text per row:
  // "RcdNo part floor yy/mm/dd/hh any | mat mti size type L seg1,seg2,.. | sum | A cut pcs |
  //  B cut pcs | cut press weld | kg".
  std::vector<std::string> Results() {
    CCtrlDBAmountData rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBAmountData> open(rs);
    std::vector<std::string> out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CAmountDataRecord r;
      rs.Exchange(&r, 0);
      std::string segs;
      int last = 19;
      while (last > 0 && r.PartLength[last] == 0) --last;
      for (int k = 0; k <= last; ++k) segs += (k ? "," : "") + std::to_string(r.PartLength[k]);
      out.push_back(rbtext::Format(
          "%d %d %d %02d/%02d/%02d/%02d %d | %d %d %d %d %d %s | %d | %d %d %d | %d %d %d | "
          "%d %d %d | %d",
          rs.m_RcdNo, r.PartCode, r.FloorIndex, r.DateYY, r.DateMM, r.DateDD, r.DateHH,
          r.AnyCode, r.MatrialCode, r.MatrialTypeIndex, r.SizeCode, r.TypeCode, r.TotalLength,
          segs.c_str(), r.SumPiece, r.StandardLengthCodeA, r.StandardCutA, r.StandardPieceA,
          r.StandardLengthCodeB, r.StandardCutB, r.StandardPieceB, r.CutCount,
          r.PressJoiuntCount, r.WeldCount, r.RealWeight));
    }
    return out;
  }

  // "[LogData]" rows in number order as "status floor part document"; all must be take-off rows.
  std::vector<std::string> Logs() {
    CCtrlDBLogControl rs;
    rs.m_strFolder = fx.ProjectFolder();
    rs.m_strSort = "[LogNo]";
    CRecordsetOpen<CCtrlDBLogControl> open(rs);
    std::vector<std::string> out;
    int expectedNo = 1;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      EXPECT_EQ(rs.m_LogNo, expectedNo++);
      EXPECT_EQ(rs.m_Movement, kLogMoveTakeOff);
      EXPECT_EQ(rs.m_ObjectIndex, kLogObjTakeOff);
      out.push_back(rbtext::Format("%d %d %d %s", rs.m_StatusCode, rs.m_Floor, rs.m_PartIndex,
                                   rs.m_Document.c_str()));
    }
    return out;
  }

  void AddOldResults(int count) {
    CCtrlDBAmountData rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBAmountData> open(rs);
    for (int i = 1; i <= count; ++i) {
      CAmountDataRecord r;
      r.PartCode = kFooting;
      r.SumPiece = i;
      rs.AddNew();
      rs.Exchange(&r, 1);
      rs.m_RcdNo = 100 + i;
      rs.Update();
    }
  }

  CProjectFixture fx;
  CTakeoffMasters masters;
};

}  // namespace takeofftest
