/*
 * Each Add function writes one registration whose marks and sizes are worked out from its number,
 * so a copy stored under another number can still be matched to its source. FillProject calls them
 * for each key and then adds the labour rates once, since those belong to no registration. The
 * rows go into the project folder given as the first argument, and TableRows and CountRows read
 * that folder's QVCONST.MDB back. ShiftTables supplies the names for comparing whole projects
 * before and after a run.
 */
#pragma once
// Test support: rows in every table the transfer copies, written through the recordset classes,
// and a table read back whole for row-by-row comparison.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/columntables.h"
#include "common/db/database.h"
#include "common/db/extensiontables.h"
#include "common/db/footingtables.h"
#include "common/db/girderregistration.h"
#include "common/db/procdata.h"
#include "common/db/recordops.h"
#include "common/db/sectionops.h"
#include "common/db/takeofftables.h"
#include "common/db/walltables.h"
#include "common/platform/files.h"
#include "common/rebar/procdatarecord.h"

namespace shifttest {

// Binds a recordset class to a folder on construction, so it can be opened and used in one
// expression, as in InFolder<CCtrlDBMultiHead>(f).SaveRecord(&head).
template <class Rs>
struct InFolder : Rs {
  // The base is a template parameter, so the member is found only through this->.
  explicit InFolder(const std::string& folder) { this->m_strFolder = folder; }
};

// Appends the number without padding: Text("G", 7) gives "G7". An empty base gives the bare number
// as text, for fields that hold numbers as strings.
inline std::string Text(const char* base, std::int32_t n) { return base + std::to_string(n); }

// Every row of a table in table order, all columns.
inline std::vector<std::vector<CDbValue>> TableRows(const std::string& folder,
                                                    const std::string& table) {
  auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(folder, "QVCONST.MDB"));
  // A table name cannot be a bound parameter, so it is joined into the SQL. The rowid order makes
  // two reads comparable row by row; without it SQLite promises no order.
  CStatement& st = conn->Prepare("SELECT * FROM " + table + " ORDER BY rowid");
  std::vector<std::vector<CDbValue>> rows;
  while (st.Step()) {
    auto& row = rows.emplace_back();
    for (int i = 0; i < st.ColumnCount(); ++i) row.push_back(st.Column(i));
  }
  // The statement is held by reference, not owned here, so it is reset before the function leaves
  // it.
  st.Reset();
  return rows;
}

inline std::int64_t CountRows(const std::string& folder, const std::string& table) {
  auto conn = CDbConnection::Get(rbfs::ResolveCaseInsensitive(folder, "QVCONST.MDB"));
  // The text lands right after FROM, so a caller may add a condition: "[SingleBase] WHERE [Floor]
  // = 1" counts just those rows.
  return std::get<std::int64_t>(conn->QueryValue("SELECT COUNT(*) FROM " + table));
}

// The tables of the sixteen groups, children included.
inline const std::vector<std::string>& ShiftTables() {
  // A table left out here would go uncompared without any test failing. [ProcDataHand],
  // [ProcDataNumber] and [ProcDataOwner] are not listed, so tests that depend on them query them
  // directly.
  static const std::vector<std::string> tables = {
      "[PartBase]",          "[PartBaseDetail]",     "[PartChain]",
      "[PartGirder]",        "[PartGirderStr]",      "[PartSlab]",
      "[PartSlabSub]",       "[PartWall]",           "[SingleBase]",
      "[SingleBaseChain]",   "[SingleChain]",        "[SingleChainChain]",
      "[SingleChainGirder]", "[SingleGirder]",       "[SingleGirderChain]",
      "[SingleGirderGirder]", "[SingleGirderAddition]", "[SingleSlab]",
      "[SingleWall]",        "[SingleWallOpening]",  "[MultiHead]",
      "[MultiPara]",         "[MultiData]",          "[ProcData]",
      "[AmountResult]",      "[AmountMultiValue]"};
  return tables;
}

inline void AddPartBase(const std::string& f, std::int32_t n) {
  CPartBaseRecord rec;
  InFolder<CCtrlDBPartBase>(f).InitRecord(&rec);
  rec.Mark = Text("F", n);
  rec.Height = 800 + n;
  rec.Size[2] = n;
  // The two filled details sit apart, at [1][3] and [3][7], so a copy has to keep their positions
  // as well as their values.
  rec.Details[1][3] = {1, 10, 20, 13, 4 + n, 200, 11, 21, 16, 5, 150};
  rec.Details[3][7] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, n};
  SavePartBase(f, n, &rec);
}

inline void AddPartChain(const std::string& f, std::int32_t n) {
  CPartChainRecord rec;
  InitRecord(&rec);
  rec.Mark = Text("C", n);
  rec.SizeX = 600 + n;
  rec.DiaPieceY = n;
  InFolder<CCtrlDBPartChain> rs(f);
  SaveRecord(rs, n, &rec);
}

inline void AddPartGirder(const std::string& f, std::int32_t n) {
  CPartGirderRecord rec;
  CCtrlDBPartGirder::InitRecord(&rec);
  rec.Mark = Text("G", n);
  rec.SizeX[1] = 400 + n;
  rec.MainSizeUL[2][1] = 25;
  rec.MainPieceD[1][2] = n;
  rec.PartStr[0] = Text("端部", n);
  rec.PartStr[2] = "中央";
  InFolder<CCtrlDBPartGirder> rs(f);
  SaveRecord(rs, n, &rec);
  // Part of the record lives in a second table under the same number; reading a whole girder
  // section back takes both loads.
  InFolder<CCtrlDBPartGirderStr> texts(f);
  SaveByRcdNo(texts, n, rec);
}

inline void AddPartSlab(const std::string& f, std::int32_t n) {
  CPartSlabRecord rec;
  InitRecord(&rec);
  rec.Mark = Text("S", n);
  rec.Thickness = 150 + n;
  rec.Bar[1][0][2][1] = n;
  rec.Size0 = 13;
  rec.Pitch11 = 200 + n;
  InFolder<CCtrlDBPartSlab> rs(f);
  SaveRecord(rs, n, &rec);
  InFolder<CCtrlDBPartSlabSub> sub(f);
  sub.SaveByRcdNo(n, rec);
}

inline void AddPartWall(const std::string& f, std::int32_t n) {
  CPartWallRecord rec;
  InitRecord(&rec);
  rec.Mark = Text("W", n);
  rec.Thickness = 180 + n;
  rec.Force[5][1] = n;
  InFolder<CCtrlDBPartWall> rs(f);
  SaveRecord(rs, n, &rec);
}

inline void AddSingleBase(const std::string& f, std::int32_t n) {
  CSingleBaseRecord rec;
  rec.Floor = 1;
  rec.Mark = Text("F", n);
  rec.Multiple = 2;
  rec.BaseInfo = Text("X1-Y", n);
  rec.Anchor[4] = n;
  InFolder<CCtrlDBSingleBase>(f).SaveRecord(n, &rec);
}

inline void AddBaseChain(const std::string& f, std::int32_t n) {
  CSingleBaseChainRecord rec;
  InFolder<CCtrlDBSingleBaseChain> rs(f);
  rs.InitRecord(&rec);
  // This save takes no number argument, so the record must carry it, set after InitRecord has
  // filled the defaults.
  rec.RcdNo = n;
  rec.Mark = Text("FC", n);
  rec.Height = 1000 + n;
  rs.SaveRecord(&rec);
}

// Only builds the record, so a test can store the main row alone and write its own child rows.
// Girders[1] is left unset between two filled entries. For n = 1 the second height is 3501 and the
// last girder mark is "G1".
inline CSingleChainRecord ColumnRun(std::int32_t n) {
  CSingleChainRecord rec;
  rec.Floor = 1;
  rec.Continuous = 2;
  rec.Multiple = 1;
  rec.StdMark = Text("C", n);
  rec.Chains[0] = {Text("C", n), 3000, 1, 2, 3, 4, 5, 6, {{1, 2, 3, 4}}};
  rec.Chains[1] = {"C9", 3500 + n, 0, 0, 0, 0, 0, 0, {}};
  rec.Girders[0] = {"G1", 700, 0};
  rec.Girders[2] = {Text("G", n), 800, -n};
  return rec;
}

inline void AddSingleChain(const std::string& f, std::int32_t n) {
  CSingleChainRecord rec = ColumnRun(n);
  SaveSingleChain(f, n, &rec);
}

inline void AddSingleGirder(const std::string& f, std::int32_t n) {
  CGirderRegistration run;
  ClearGirderRegistration(run);
  run.Head.RcdNo = n;
  run.Head.Continuous = 2;
  run.Head.StdMark = Text("G", n);
  run.Head.GroupInfo = "X1";
  // Two spans to match Continuous, with lengths 6003 and 6103 for n = 3; the column ends below
  // number one more than the spans.
  for (int i = 0; i < 2; ++i) {
    run.Spans[i].GirderMark = Text("G", n);
    run.Spans[i].SpanLength = 6000 + i * 100 + n;
  }
  // Just one addition, deep in the second span, is filled; its level carries n, which shows whose
  // additions a copied run received.
  run.Spans[1].Addition[2].Status[1] = 1;
  run.Spans[1].Addition[2].Level[1] = n;
  for (int i = 0; i < 3; ++i) {
    run.ColumnEnds[i].SpanName = Text("X", i + 1);
    run.ColumnEnds[i].ChainMark = "C1";
    run.ColumnEnds[i].ChainSize = 600;
  }
  SaveGirderRun(f, run);
}

inline void AddSingleSlab(const std::string& f, std::int32_t n) {
  CStructSlabRecord rec;
  InFolder<CCtrlDBStructSlab> rs(f);
  rs.InitRecord(&rec);
  rec.Mark = Text("S", n);
  rec.ShortLength = 3000 + n;
  rec.EstData[3].GirderName = Text("G", n);
  rs.SaveRecord(n, &rec);
}

inline void AddSingleWall(const std::string& f, std::int32_t n, int openings = 2) {
  CSingleWallRecord rec;
  InFolder<CCtrlDBSingleWall>(f).InitRecord(&rec);
  rec.Mark = Text("W", n);
  rec.Height = 3000 + n;
  rec.OpenCount = openings;
  // The loop stops at kWallOpenings even if more are asked for, while OpenCount keeps the number
  // asked for. With 0 the wall has no openings, and a test can append its own rows.
  for (int i = 0; i < openings && i < kWallOpenings; ++i)
    rec.Openings[i] = {900 + i, 2000, 100 * i, 50, n};
  SaveSingleWall(f, n, &rec);
}

inline void AddMulti(const std::string& f, std::int32_t n) {
  CMultiHeadRecord head{n, 1, 3, Text("X1-", n), 2};
  InFolder<CCtrlDBMultiHead>(f).SaveRecord(&head);
  InFolder<CCtrlDBMultiPara> para(f);
  rbdb::AppendInTransaction(para, [&] {
    for (int i = 0; i < 2; ++i) {
      para.AddNew();
      para.m_RcdNo = n;
      para.m_Index = i;
      para.m_Para = Text("P", i);
      para.m_Info = "info";
      // Distinct for each head and index: head 7 gets "70" and "71".
      para.m_Value = Text("", n * 10 + i);
      para.Update();
    }
  });
  InFolder<CCtrlDBMultiData> data(f);
  rbdb::AppendInTransaction(data, [&] {
    for (int i = 0; i < 3; ++i) {
      data.AddNew();
      data.m_RcdNo = n;
      data.m_Index = i;
      data.m_Floor = 1;
      data.m_Mark = Text("M", n);
      data.m_TypeCode = 11;
      data.m_Size = "D13";
      // Lengths are strings in this table, "1000" to "1002", where AddProcData sets numbers.
      data.m_TotalLength = Text("", 1000 + i);
      data.m_PartLength[19] = "5";
      data.m_Piece = "4";
      data.m_CutCount = "1";
      data.Update();
    }
  });
}

// All lines share rcdNo, so four lines added under 1 leave the highest number at 1. A caller
// needing distinct numbers must renumber them afterwards.
inline void AddProcData(const std::string& f, std::int32_t rcdNo, std::int32_t count) {
  InFolder<CCtrlDBProcData> rs(f);
  rbdb::AppendInTransaction(rs, [&] {
    for (std::int32_t i = 0; i < count; ++i) {
      CProcDataRecord line;
      line.RcdNo = rcdNo;
      line.Mark = Text("G", i);
      line.PartName = "上筋";
      line.SizeCode = 1003;
      line.TotalLength = 5000 + i;
      line.PartLength[0] = 5000 + i;
      line.Piece = 1 + i % 7;
      line.Group = "X1";
      rs.AddNew();
      SetProcDataRow(rs, line);
      rs.Update();
    }
  });
}

inline void AddAmount(const std::string& f, std::int32_t rcdNo, std::int32_t count) {
  InFolder<CCtrlDBAmountData> rs(f);
  rbdb::AppendInTransaction(rs, [&] {
    for (std::int32_t i = 0; i < count; ++i) {
      CAmountDataRecord r;
      r.PartCode = 1005;
      r.SizeCode = 1001;
      r.TotalLength = 4000 + i;
      r.PartLength[19] = i;
      r.RealWeight = 10 * i;
      rs.AddNew();
      rs.Exchange(&r, 1);
      // The record r is never given a number, so it is set on the recordset itself, after Exchange
      // has moved r's values and before Update stores the row.
      rs.m_RcdNo = rcdNo;
      rs.Update();
    }
  });
}

// The base tells one project's rates from another's: four rates from 3 are 3.0, 3.5, 4.0 and 4.5,
// with part codes 0, 1002, 0 and 1004.
inline void AddLabourRates(const std::string& f, int count, double base) {
  InFolder<CCtrlDBAmountMultiValue> rs(f);
  rbdb::AppendInTransaction(rs, [&] {
    for (int i = 0; i < count; ++i) {
      rs.AddNew();
      rs.m_TypeIndex = i % 3;
      rs.m_PartIndex = i;
      rs.m_SizeIndex = 2;
      rs.m_Value = base + i * 0.5;
      rs.m_PartCode = i % 2 ? 1001 + i : 0;  // with and without the member kind's code
      rs.Update();
    }
  });
}

// Rows in every table of the sixteen groups, registrations numbered `keys`.
inline void FillProject(const std::string& f, const std::vector<std::int32_t>& keys) {
  for (std::int32_t n : keys) {
    AddPartBase(f, n);
    AddPartChain(f, n);
    AddPartGirder(f, n);
    AddPartSlab(f, n);
    AddPartWall(f, n);
    AddSingleBase(f, n);
    AddBaseChain(f, n);
    AddSingleChain(f, n);
    AddSingleGirder(f, n);
    AddSingleSlab(f, n);
    AddSingleWall(f, n);
    AddMulti(f, n);
    // Both lines take the key as their number, so keys 3 and 7 give lines numbered 3, 3, 7, 7.
    AddProcData(f, n, 2);
    AddAmount(f, n, 2);
  }
  // The first key is the base, so projects with different first keys hold different rates and a
  // replacement can be seen. Empty keys use 0, as front() on an empty vector is undefined; the
  // four rates are still written.
  AddLabourRates(f, 4, static_cast<double>(keys.empty() ? 0 : keys.front()));
}

}  // namespace shifttest
