#pragma once
// Full master tables for benchmarks: the seeded control masters grown to 30 sizes, 20 grades,
// 100 member kinds and 18 + `extraStockLengths` stock lengths; a project with 51 floors and 102
// grid lines; a stock list of every grade x size x `lengths` lengths from 3,500 mm by 500.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/db/database.h"

namespace dbtest {

struct CMasterCodes {
  std::vector<std::int64_t> Sizes, Grades;
};

inline CMasterCodes AddFullControlMasters(const std::shared_ptr<CDbConnection>& control,
                                          int extraStockLengths) {
  {
    CTransaction tx(control);
    for (int i = 0; i < 8; ++i)  // 22 seeded sizes + 8
      control->Exec("INSERT INTO [SizeInfo] VALUES (?, ?, 1.0, ?, 1, 1, 0)",
                    {std::int64_t{3005 + i}, "T" + std::to_string(i), std::int64_t{20 + i}});
    for (int i = 0; i < 11; ++i)  // 9 seeded grades + 11
      control->Exec("INSERT INTO [Matrial] VALUES (?, ?, 0)",
                    {std::int64_t{4001 + i}, "G" + std::to_string(i)});
    int seededKinds = 0;
    {
      auto& count = control->Prepare("SELECT COUNT(*) FROM [PartInfo]");
      if (count.Step()) seededKinds = static_cast<int>(count.ColumnInt(0));
      count.Reset();
    }
    for (int i = 0; i < 100 - seededKinds; ++i)  // the seeded member kinds + the rest of 100
      control->Exec("INSERT INTO [PartInfo] VALUES (?, ?, ?, 1, 0)",
                    {std::int64_t{5001 + i}, "部位" + std::to_string(i), std::int64_t{5001 + i}});
    for (int i = 0; i < extraStockLengths; ++i)  // 18 seeded stock lengths + the extra ones
      control->Exec("INSERT INTO [StockMaster] VALUES (?, 1)", {std::int64_t{12500 + 500 * i}});
    tx.Commit();
  }
  CMasterCodes codes;
  auto& st = control->Prepare("SELECT [Code] FROM [SizeInfo]");
  while (st.Step()) codes.Sizes.push_back(st.ColumnInt(0));
  st.Reset();
  auto& gt = control->Prepare("SELECT [Code] FROM [Matrial]");
  while (gt.Step()) codes.Grades.push_back(gt.ColumnInt(0));
  gt.Reset();
  return codes;
}

// Inside the caller's transaction on the project database.
inline void AddFullFloorsAndSpans(CDbConnection& db) {
  for (int i = 0; i < 51; ++i) {
    db.Exec("INSERT INTO [FloorInfo] VALUES (?, ?, ?, 1)",
            {std::int64_t{i}, std::to_string(i) + "F", std::int64_t{3500 * i}});
    for (int xy = 0; xy < 2; ++xy)
      db.Exec("INSERT INTO [SpanInfo] VALUES (?, ?, ?, 6000)",
              {std::int64_t{xy}, std::int64_t{i}, (xy ? "X" : "Y") + std::to_string(i + 1)});
  }
}

// Inside the caller's transaction; the first `used` lengths of each pair are in use.
inline void AddFullStockList(CDbConnection& db, const CMasterCodes& codes, int lengths,
                             int used) {
  for (auto grade : codes.Grades)
    for (auto size : codes.Sizes)
      for (int k = 0; k < lengths; ++k)
        db.Exec("INSERT INTO [StockList] VALUES (?, ?, ?, ?)",
                {grade, size, std::int64_t{3500 + 500 * k}, std::int64_t{k < used ? 1 : 0}});
}

}  // namespace dbtest
