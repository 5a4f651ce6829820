#pragma once
// A project for quantity output: the generated program folder chosen as current project, three
// extra member kinds (1500 grouped under 1013 and not a master kind, 1950 a 21st master kind,
// 2001 an added-bar kind grouped under beam 1007), floor names, a project header and helpers
// that add take-off rows, labour rates and sort keys through their recordset classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/settingstables.h"
#include "common/db/sortkeys.h"
#include "common/db/spirallimits.h"
#include "common/db/takeofftables.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "output/outputapp.h"
#include "common/db/testing/filledcolumns.h"

namespace outputtest {

// Seeded codes.
constexpr int kD10 = 1000, kD13 = 1001, kD16 = 1002, kD19 = 1003, kD22 = 1004, kD25 = 1005,
              kD29 = 1006;
constexpr int kSD295 = 1001, kSD345 = 1003, kSD390 = 1004;
constexpr int kStock5500 = 4, kStock12000 = 17;  // stock-length codes
constexpr int kFooting = 1001, kColumn = 1004, kBeam = 1007, kMisc = 1013, kOther = 1014;
constexpr int kMiscBar = 1500, kPile = 1950, kAddedBar = 2001;
constexpr int kUnknownKind = 1600;  // not loaded; its rows fall back to kind 1014
// Seeded stock lengths 3500..12000 mm in 500 mm steps: code = (length - 3500) / 500.

// One take-off row with the fields the outputs read.
struct CRowSpec {
  int part, floor, size, type, mti, weight;
  int codeA, piecesA, codeB, piecesB;
  int c = 0, d = 0, turns = 0, sum = 0;
};

inline const char* const kConstruction = "=中央区集合住宅";

class COutputFixture {
 public:
  COutputFixture() : m_cwd(fx.ProgramFolder()) {
    {
      CCtrlDBWorkFolder work;
      work.m_strFolder = fx.ProgramFolder();
      work.StoreFolder(fx.ProjectFolder());
    }
    auto ctrl = CDbConnection::Get(fx.ControlDb());
    const struct {
      int code;
      const char* name;
      int same, master;
    } kinds[] = {{kMiscBar, "雑筋", kMisc, 0}, {kPile, "杭", kPile, 1}, {kAddedBar, "増打", kBeam, 0}};
    for (const auto& k : kinds)
      ctrl->Exec(
          "INSERT INTO [PartInfo] ([Code], [PartName], [SameCode], [MasterFlag], [ModeFlag]) "
          "VALUES (?, ?, ?, ?, 0)",
          {std::int64_t{k.code}, std::string(k.name), std::int64_t{k.same},
           std::int64_t{k.master}});
    dbtest::FillEveryTableAsWritten(*ctrl);
    {
      CCtrlDBFloorInfo rs;
      rs.m_strFolder = fx.ProjectFolder();
      CRecordsetOpen<CCtrlDBFloorInfo> open(rs);
      const char* names[] = {"基礎", "1F", "2F", "3F", "4F", "5F"};
      for (int i = 0; i < 6; ++i) {
        rs.AddNew();
        rs.m_Index = i;
        rs.m_FloorName = names[i];
        rs.Update();
      }
      rs.AddNew();
      rs.m_Index = 50;
      rs.m_FloorName = "PH";
      rs.Update();
    }
    auto project = CDbConnection::Get(fx.ProjectDb());
    project->Exec("UPDATE [Information] SET [ConstructionName] = ?, [ConstructionNameSub] = ?",
                  {std::string(kConstruction), std::string("第二期")});
  }

  void AddRows(const std::vector<CRowSpec>& rows) {
    CCtrlDBAmountData rs;
    rs.m_strFolder = fx.ProjectFolder();
    CTransaction tx(rs.Connection());
    CRecordsetOpen<CCtrlDBAmountData> open(rs);
    for (const CRowSpec& s : rows) {
      CAmountDataRecord r;
      r.PartCode = s.part;
      r.FloorIndex = s.floor;
      r.SizeCode = s.size;
      r.TypeCode = s.type;
      r.MatrialCode = 1003;
      r.MatrialTypeIndex = s.mti;
      r.RealWeight = s.weight;
      r.StandardLengthCodeA = s.codeA;
      r.StandardPieceA = s.piecesA;
      r.StandardLengthCodeB = s.codeB;
      r.StandardPieceB = s.piecesB;
      r.PartLength[0] = s.c;
      r.PartLength[1] = s.d;
      r.PartLength[2] = s.turns;
      r.SumPiece = s.sum;
      r.TotalLength = 1000 + static_cast<int>(m_next);
      rs.AddNew();
      rs.Exchange(&r, 1);
      rs.m_RcdNo = static_cast<std::int32_t>(++m_next);
      rs.Update();
    }
    tx.Commit();
  }

  void AddLabourRate(int kind, int part, int size, double value) {
    CCtrlDBAmountMultiValue rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBAmountMultiValue> open(rs);
    rs.AddNew();
    rs.m_TypeIndex = kind;
    rs.m_PartIndex = part;
    rs.m_SizeIndex = size;
    rs.m_Value = value;
    rs.Update();
  }

  void AddSortKey(int index, int key, int order) {
    CCtrlDBAmountLoadMode rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBAmountLoadMode> open(rs);
    rs.AddNew();
    rs.m_Index = index;
    rs.m_TypeIndex = key;
    rs.m_SortMode = order;
    rs.Update();
  }

  // Loads everything as the program does, standalone (no shared block of that name exists).
  bool Load(COutputApp& app) {
    return app.StartUp(fx.ProgramFolder(), "TallyPrint", "rbtest_no_block");
  }

  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CProjectFixture fx;

 private:
  CCurrentDirectory m_cwd;
  long m_next = 0;
};

}  // namespace outputtest
