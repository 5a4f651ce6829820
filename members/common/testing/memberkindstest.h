#pragma once
// Test support for the check that a member's key (`CMemberLinesKey`, made by its program's key
// function) claims every line its program's engine writes, whatever the section type or option:
// the stored "[ProcData]" lines weighed by the key, and the kinds they were booked under.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/procdata.h"
#include "common/rebar/masterstore.h"
#include "common/rebar/memberlines.h"

namespace membertest {

// What the stored lines of a member came to.
struct CClaimedLines {
  int Lines = 0;
  int Maybe = 0;                  // lines the key claims only as maybe its own
  std::set<std::int32_t> Kinds;   // every "[PartCode]" the lines were booked under
  std::set<std::int32_t> Floors;  // every "[FloorIndex]"
  std::set<std::string> Names;    // every "[PartName]"
};

// Every stored "[ProcData]" line weighed by `key`, the key of the one member the project holds:
// a line it does not claim fails, named by its kind, floor, group, mark and name.
inline CClaimedLines ExpectKeyClaimsEveryLine(CDbConnection& db, const CMemberLinesKey& key) {
  CClaimedLines claimed;
  auto& st = db.Prepare(
      "SELECT [PartCode], [FloorIndex], [Group], [Mark], [PartName] FROM [ProcData] "
      "ORDER BY [RcdNo]");
  CStatementReset reset(st);
  while (st.Step()) {
    const std::int32_t kind = st.ColumnInt32(0), floor = st.ColumnInt32(1);
    const std::string group = st.ColumnText(2), mark = st.ColumnText(3), name = st.ColumnText(4);
    const ELineClaim claim = key.Claim(kind, floor, group, mark, name);
    EXPECT_NE(claim, ELineClaim::None)
        << "kind " << kind << ", floor " << floor << ", group " << group << ", mark " << mark
        << ", name " << name;
    ++claimed.Lines;
    if (claim == ELineClaim::Maybe) ++claimed.Maybe;
    claimed.Kinds.insert(kind);
    claimed.Floors.insert(floor);
    claimed.Names.insert(name);
  }
  return claimed;
}

// A kind of the member-kind master that no member program writes on its own ("雑"), for the
// "仕訳" cases.
inline constexpr std::int32_t kOtherKind = 1013;

// The position among the loaded member kinds of the kind `code` (a "仕訳" choice), -1 when it is
// not loaded.
inline int PartPosition(const CMasterStore& masters, std::int32_t code) {
  for (int i = 0; i < masters.m_nPartCount && i < kMaxParts; ++i)
    if (masters.m_Parts[i].Code == code) return i;
  return -1;
}

// The stored lines, each as its kind, floor, mark, name, length and count, in order.
inline std::vector<std::string> StoredLines(CDbConnection& db) {
  std::vector<std::string> lines;
  auto& st = db.Prepare(
      "SELECT [PartCode] || ' ' || [FloorIndex] || ' ' || [Mark] || ' ' || [PartName] || ' ' || "
      "[TotalLength] || ' x' || [SumPiece] FROM [ProcData] ORDER BY 1");
  CStatementReset reset(st);
  while (st.Step()) lines.push_back(st.ColumnText(0));
  return lines;
}

// Members calculated booked by "仕訳" and then plainly, and the other way round, by the batch
// form and by 一括計算 (every question answered Yes): the second calculation leaves its own
// lines alone, exactly those it leaves on a project without lines. `calculate(booked,
// batchMode)` calculates the project's members.
template <class Calculate>
void ExpectOneCalculationsLinesWhicheverWayBooked(CDbConnection& db, const Calculate& calculate) {
  for (const bool batchMode : {true, false})
    for (const bool firstBooked : {true, false}) {
      SCOPED_TRACE(std::string(batchMode ? "batch form, " : "一括計算, ") +
                   (firstBooked ? "booked, then plainly" : "plainly, then booked"));
      DeleteEveryLine(db);
      calculate(!firstBooked, batchMode);
      const std::vector<std::string> alone = StoredLines(db);
      EXPECT_FALSE(alone.empty());
      DeleteEveryLine(db);
      calculate(firstBooked, batchMode);
      calculate(!firstBooked, batchMode);
      EXPECT_EQ(StoredLines(db), alone);
    }
}

}  // namespace membertest
