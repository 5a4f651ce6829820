#pragma once
// Generated detail lines for the take-off benchmarks (the run alone and the run window).
#include <random>
#include <string>
#include <vector>

#include "common/db/procdata.h"
#include "common/db/settingstables.h"
#include "common/db/testing/dbfixture.h"

namespace takeofftest {

// Fills "[ProcData]" with `count` lines spread over 20 member kinds and the first `floors`
// floors (20 x floors cells), sizes D10..D25 of two grades, a dozen shapes and lengths on a
// 50 mm grid, so that the cells hold both repeated and distinct bars. Stock use is set for every
// grade and size.
inline void GenerateBenchLines(const CProjectFixture& fx, int count, int floors) {
  auto conn = CDbConnection::Get(fx.ProjectDb());
  CTransaction tx(conn);
  const int grades[] = {1001, 1003};
  for (int g : grades)
    for (int size = 1000; size <= 1005; ++size)
      for (int length = 3500; length <= 12000; length += 500)
        conn->Exec("INSERT INTO [StockList] ([MatrialCode], [SizeCode], [Length], [Flag]) "
                   "VALUES (?, ?, ?, 1)",
                   {std::int64_t{g}, std::int64_t{size}, std::int64_t{length}});
  CCtrlDBProcData rs;
  std::string cols, marks;
  for (const auto& d : rs.Describe()) {
    cols += (cols.empty() ? "" : ", ") + d.name;
    marks += marks.empty() ? "?" : ", ?";
  }
  const auto defs = rs.Describe();
  auto column = [&](const char* name) {
    for (size_t i = 0; i < defs.size(); ++i)
      if (defs[i].name == name) return static_cast<int>(i);
    return -1;
  };
  const int cPart = column("[PartCode]"), cFloor = column("[FloorIndex]"),
            cYY = column("[DateYY]"), cMM = column("[DateMM]"), cDD = column("[DateDD]"),
            cHH = column("[DateHH]"), cMat = column("[MatrialCode]"),
            cSize = column("[SizeCode]"), cType = column("[TypeCode]"),
            cTotal = column("[TotalLength]"), cSeg1 = column("[PartLength01]"),
            cSeg2 = column("[PartLength02]"), cSum = column("[SumPiece]"),
            cStd = column("[StandardLengthCode]"), cRcd = column("[RcdNo]"),
            cCut = column("[CutCount]"), cMark = column("[Mark]");
  const int parts[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                       1011, 1012, 1013, 1014, 1605, 1607, 1705, 1706, 1707, 1904};
  const int types[] = {1001, 2001, 2002, 3001, 3002, 3053, 4021, 5071, 5111, 6001, 9971, 1101};
  std::mt19937 rng(12345);
  std::vector<CDbValue> v(defs.size(), CDbValue{std::int64_t{0}});
  CStatement& st =
      conn->Prepare("INSERT INTO [ProcData] (" + cols + ") VALUES (" + marks + ")");
  for (int i = 1; i <= count; ++i) {
    const unsigned r = rng();
    const int total = 500 + 50 * static_cast<int>(r % 200);  // 500..10450 mm
    v[cPart] = std::int64_t{parts[(r >> 8) % 20]};
    v[cFloor] = std::int64_t{(r >> 13) % static_cast<unsigned>(floors)};
    v[cYY] = std::int64_t{24};
    v[cMM] = std::int64_t{1 + (r >> 19) % 3};
    v[cDD] = std::int64_t{10};
    v[cHH] = std::int64_t{9};
    v[cMat] = std::int64_t{grades[(r >> 21) & 1]};
    v[cSize] = std::int64_t{1000 + (r >> 22) % 6};
    v[cType] = std::int64_t{types[(r >> 25) % 12]};
    v[cTotal] = std::int64_t{total};
    v[cSeg1] = std::int64_t{total - 200};
    v[cSeg2] = std::int64_t{200};
    v[cSum] = std::int64_t{1 + (r >> 28) % 8};
    v[cStd] = std::int64_t{-1};
    v[cCut] = v[cSum];
    v[cRcd] = std::int64_t{i};
    v[cMark] = std::string("G1");
    st.Reset();
    st.BindAll(v);
    st.Step();
  }
  st.Reset();
  tx.Commit();
}

}  // namespace takeofftest
