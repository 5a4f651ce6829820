// Every record type of the project tables, written through its table and read back, equals the
// original field by field. Values are distinct per column (texts with quotes and Japanese), so
// a column bound to the wrong field or a swapped pair shows up as a difference.
#include <gtest/gtest.h>

#include <functional>

#include "common/db/girdertables.h"
#include "common/db/procdata.h"
#include "common/db/sectiontables.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"
#include "common/rebar/procdatarecord.h"
#include "common/db/girderregistration.h"

namespace {

// Loads one distinct value per bound column into the recordset's members.
void FillDistinct(CRecordset& rs, int seed) {
  // The row gets one value per described column, in the order of Describe(), so value i belongs to
  // column i in the Load exchange below.
  const auto defs = rs.Describe();
  std::vector<CDbValue> row;
  for (size_t i = 0; i < defs.size(); ++i) {
    // With seed 100 the columns get 101, 108, 115 and so on; the step of 7 keeps two columns of a
    // row from sharing a number.
    const int v = seed + 7 * static_cast<int>(i) + 1;
    switch (defs[i].kind) {
      case EFieldKind::Text: row.emplace_back("印'" + std::to_string(v)); break;
      // A quarter is exact in binary, so the plain == on the records needs no tolerance for
      // doubles.
      case EFieldKind::Double: row.emplace_back(v + 0.25); break;
      default: row.emplace_back(std::int64_t{v}); break;
    }
  }
  // The exchange borrows the row by pointer, so the row has to live until DoFieldExchange returns.
  // The recordset need not be open: some cases fill one just to obtain a record from it.
  CFieldExchange fx(CFieldExchange::EOp::Load);
  fx.m_row = &row;
  rs.DoFieldExchange(fx);
}

// Sets the folder on construction, so a loader can be called on a temporary in one expression. The
// base depends on Rs, which is why the member needs this-> to be found.
template <class Rs>
struct At : Rs {
  explicit At(const std::string& folder) { this->m_strFolder = folder; }
};

// Adds one row whose members `set` fills.
template <class Rs>
void Insert(const std::string& folder, const std::function<void(Rs&)>& set) {
  At<Rs> rs(folder);
  CRecordsetOpen<Rs> open(rs);
  rs.AddNew();
  set(rs);
  rs.Update();
}

// Reads the first row.
template <class Rs>
void ReadFirst(const std::string& folder, const std::function<void(Rs&)>& get) {
  At<Rs> rs(folder);
  CRecordsetOpen<Rs> open(rs);
  // A failed ASSERT leaves this function, not the test: `get` is skipped and the caller goes on to
  // compare its still default result.
  ASSERT_FALSE(rs.IsEOF());
  get(rs);
}

// Serves settings tables that are read into one block. The expected block is taken from the
// recordset inside the insert, after the fill, so it holds what Update is about to write;
// LoadSettings then has to rebuild it from the stored row.
template <class Rs, class Block>
void BlockRoundTrip(const std::string& folder) {
  Block original{};
  Insert<Rs>(folder, [&](Rs& rs) {
    FillDistinct(rs, 100);
    original = rs.m_Values;
  });
  Block back{};
  At<Rs> rs(folder);
  ASSERT_TRUE(rs.LoadSettings(back));
  EXPECT_EQ(back, original);
}

// Serves recordsets with a GetRecord/SetRecord pair. The first recordset is not opened; it just
// turns distinct member values into a record. That record is written through SetRecord and read
// through GetRecord, so a field that SetRecord drops or misplaces shows as a difference.
template <class Rs, class Record>
void SectionRoundTrip(const std::string& folder) {
  Record original;
  {
    At<Rs> rs(folder);
    FillDistinct(rs, 300);
    rs.GetRecord(original);
  }
  Insert<Rs>(folder, [&](Rs& rs) { rs.SetRecord(original); });
  Record back;
  ReadFirst<Rs>(folder, [&](Rs& rs) { rs.GetRecord(back); });
  EXPECT_EQ(back, original);
}

struct RoundTripCase {
  const char* name;
  std::function<void(const std::string& folder)> run;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

const RoundTripCase kCases[] = {
    {"FloorTable",
     [](const std::string& folder) {
       Insert<CCtrlDBFloorInfo>(folder, [](CCtrlDBFloorInfo& rs) {
         rs.m_Index = 7;
         rs.m_FloorName = "屋上'階";
         rs.m_FloorLevel = 31500;
         rs.m_ConcreteIndex = 3;
       });
       // The expected table is built by hand: Reset for all floors, then row 7 alone. Equality
       // therefore also demands that floors without a row read as Reset leaves them.
       CFloorTable original;
       original.Reset(kMaxFloors);
       original.FloorName[7] = "屋上'階";
       original.FloorLevel[7] = 31500;
       original.ConcreteIndex[7] = 3;
       CFloorTable back;
       EXPECT_EQ(At<CCtrlDBFloorInfo>(folder).LoadFloors(&back, kMaxFloors), 1);
       EXPECT_EQ(back, original);
     }},
    {"SpanTable",
     [](const std::string& folder) {
       Insert<CCtrlDBSpanInfo>(folder, [](CCtrlDBSpanInfo& rs) {
         rs.m_XYIndex = 1;
         rs.m_FloorIndex = 50;
         rs.m_SpanName = "X'51";
         rs.m_SpanLength = 7200;
       });
       CSpanTable original;
       original.Span[1][50] = {"X'51", 7200};
       CSpanTable back;
       At<CCtrlDBSpanInfo>(folder).LoadSpans(&back);
       EXPECT_EQ(back, original);
     }},
    {"MethodGeneral", BlockRoundTrip<CCtrlDBMethodGeneral, CMethodGeneralBlock>},
    {"MethodAll", BlockRoundTrip<CCtrlDBMethodAll, CMethodAllBlock>},
    {"CalcMethodGirder", BlockRoundTrip<CCtrlDBCalcMethodGirder, CCalcMethodGirderBlock>},
    {"GirderMethod",
     [](const std::string& folder) {
       CGirderMethodBlock original;
       for (int v = 0; v < 2; ++v) {
         // The halves get 1000..1028 and 2000..2028 in B, 1500..1523 and 2500..2523 in G, so no
         // number occurs twice in the block.
         for (int i = 0; i < 29; ++i) original.B[v][i] = 1000 * (v + 1) + i;
         for (int i = 0; i < 24; ++i) original.G[v][i] = 1000 * (v + 1) + 500 + i;
       }
       // Row 1 goes in before row 0, so halves placed by order of insertion rather than by index
       // would come back swapped.
       for (int v : {1, 0})
         Insert<CCtrlDBGirderMethod>(folder, [&](CCtrlDBGirderMethod& rs) {
           rs.Exchange(original, false, v);
         });
       CGirderMethodBlock back;
       ASSERT_TRUE(At<CCtrlDBGirderMethod>(folder).LoadSettings(back));
       EXPECT_EQ(back, original);
     }},
    {"GirderAddRule",
     [](const std::string& folder) {
       CGirderAddRule original;
       Insert<CCtrlDBMethodGirderAdd>(folder, [&](CCtrlDBMethodGirderAdd& rs) {
         FillDistinct(rs, 200);
         original = rs.m_Rule;
       });
       CGirderAddRule back;
       ReadFirst<CCtrlDBMethodGirderAdd>(folder,
                                         [&](CCtrlDBMethodGirderAdd& rs) { back = rs.m_Rule; });
       EXPECT_EQ(back, original);
     }},
    {"UsingStock",
     [](const std::string& folder) {
       std::vector<std::int32_t> original, back;
       Insert<CCtrlDBUsingStock>(folder, [&](CCtrlDBUsingStock& rs) {
         FillDistinct(rs, 400);
         original = {rs.m_MatrialCode, rs.m_SizeCode, rs.m_Length, rs.m_Flag};
       });
       ReadFirst<CCtrlDBUsingStock>(folder, [&](CCtrlDBUsingStock& rs) {
         back = {rs.m_MatrialCode, rs.m_SizeCode, rs.m_Length, rs.m_Flag};
       });
       EXPECT_EQ(back, original);
     }},
    {"PartChainRecord", SectionRoundTrip<CCtrlDBPartChain, CPartChainRecord>},
    {"PartSlabRecord", SectionRoundTrip<CCtrlDBPartSlab, CPartSlabRecord>},
    {"PartWallRecord", SectionRoundTrip<CCtrlDBPartWall, CPartWallRecord>},
    {"PartGirderRecord",
     [](const std::string& folder) {
       // Through the span lookup, with the position texts of "[PartGirderStr]".
       CPartGirderRecord original;
       {
         At<CCtrlDBPartGirder> rs(folder);
         FillDistinct(rs, 500);
         // Both are set before GetRecord so that the expected record carries them too. The lookup
         // below asks for floor 4 and has to find this row, stored with floor -1.
         rs.m_Record.StatusType = 6;
         rs.m_Record.Floor = -1;
         rs.GetRecord(original);
       }
       original.PartStr[0] = "X1端";
       original.PartStr[1] = "中'央";
       original.PartStr[2] = "他端";
       Insert<CCtrlDBPartGirder>(folder, [&](CCtrlDBPartGirder& rs) { rs.SetRecord(original); });
       Insert<CCtrlDBPartGirderStr>(folder, [&](CCtrlDBPartGirderStr& rs) {
         // The position texts sit in a table of their own; the shared record number ties them to
         // the section row.
         rs.m_RcdNo = original.RcdNo;
         rs.SetRecord(original);
       });
       CPartGirderRecord back;
       ASSERT_TRUE(At<CCtrlDBPartGirder>(folder).LoadSectionForSpan(original.Mark, 4, back));
       EXPECT_EQ(back, original);
     }},
    {"ProcDataRecord",
     [](const std::string& folder) {
       CProcDataRecord original;
       {
         At<CCtrlDBProcData> rs(folder);
         FillDistinct(rs, 600);
         GetProcDataRow(rs, original);
       }
       Insert<CCtrlDBProcData>(folder, [&](CCtrlDBProcData& rs) { SetProcDataRow(rs, original); });
       CProcDataRecord back;
       ReadFirst<CCtrlDBProcData>(folder, [&](CCtrlDBProcData& rs) { GetProcDataRow(rs, back); });
       EXPECT_EQ(back, original);
       // Segment k is column "[PartLength<k+1>]".
       auto db = CDbConnection::Get(folder + "/" + kProjectDbFile);
       // Plain SQL catches what the round trip cannot: if writing and reading were both shifted by
       // one segment, the records would still be equal.
       EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT [PartLength02] FROM [ProcData]")),
                 original.PartLength[1]);
     }},
    {"GirderRegistration",
     [](const std::string& folder) {
       // Head, 50 spans, 51 column ends and every extra-thickness entry in use.
       CGirderRegistration original;
       {
         At<CCtrlDBSingleGirder> rs(folder);
         FillDistinct(rs, 700);
         original.Head = rs.m_Head;
       }
       original.Head.Continuous = kMaxGirderSpans;
       // One running number feeds the column ends and spans. Ends use v to v + 6 and step by 10:
       // the first is X1, C'2, 3 to 7, the next starts at 11. After 51 ends the first span starts
       // at 511, with length 512 and level -516.
       int v = 1;
       for (auto& e : original.ColumnEnds) {
         e = {"X" + std::to_string(v), "C'" + std::to_string(v + 1), v + 2, v + 3, v + 4, v + 5,
              v + 6};
         v += 10;
       }
       for (auto& s : original.Spans) {
         s.GirderMark = "大梁" + std::to_string(v);
         s.SpanLength = v + 1;
         s.Gpos = v + 2;
         s.GposL = v + 3;
         s.GposR = v + 4;
         s.GirderLevel = -(v + 5);
         for (auto& a : s.Addition) {
           for (int k = 0; k < 4; ++k) {
             a.Status[k] = v + 10 + k;
             a.Level[k] = v + 20 + k;
             a.Wide[k] = v + 30 + k;
           }
           // Item 0 has no range, items 1 and 2 have one and item 3 has two; the other Length
           // cells keep their defaults.
           a.Length[1][0] = v + 40;
           a.Length[2][0] = v + 41;
           a.Length[3][0] = v + 42;
           a.Length[3][1] = v + 43;
         }
         v += 100;
       }
       SaveGirderRun(folder, original);
       CGirderRegistration back;
       ASSERT_TRUE(LoadRegistration(folder, back, original.Head.RcdNo));
       EXPECT_EQ(back, original);
     }},
};

// GoogleTest builds a new fixture object for each case, so each has its own CProjectFixture.
// ReadFirst relies on the inserted row being the first in its table.
class RecordRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
 protected:
  CProjectFixture fx;
};

TEST_P(RecordRoundTrip, ReadsBackWhatWasWritten) { GetParam().run(fx.ProjectFolder()); }

INSTANTIATE_TEST_SUITE_P(AllRecords, RecordRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
