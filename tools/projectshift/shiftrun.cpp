#include "tools/projectshift/shiftrun.h"

#include <sqlite3.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/db/columntables.h"
#include "common/db/locations.h"
#include "common/db/database.h"
#include "common/db/datatables.h"
#include "common/db/dbexception.h"
#include "common/db/extensiontables.h"
#include "common/db/footingtables.h"
#include "common/db/girderregistration.h"
#include "common/db/girdertables.h"
#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/projectheader.h"
#include "common/db/recordops.h"
#include "common/db/sectionops.h"
#include "common/db/sectiontables.h"
#include "common/db/takeoffsettings.h"
#include "common/db/takeofftables.h"
#include "common/db/walltables.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/rebar/procdatarecord.h"

namespace rbshift {

namespace {

struct CGroupTexts {
  const char* name;   // check box
  const char* label;  // progress text before the counters
};

const CGroupTexts kGroupTexts[kShiftGroups] = {
    {"基礎断面", "基礎断面の転送中"},       {"柱断面", "柱断面の転送中"},
    {"梁断面", "梁断面の転送中"},           {"床断面", "床断面の転送中"},
    {"壁断面", "壁断面の転送中"},           {"基礎構造", "基礎構造の転送中"},
    {"基礎柱構造", "基礎柱構造の転送中"},   {"柱構造", "柱構造の転送中"},
    {"梁構造", "梁構造の転送中"},           {"床構造", "床構造の転送中"},
    {"壁構造", "壁構造の転送中"},           {"拡張構造", "拡張構造の転送中"},
    {"積算明細", "計算結果の転送中"},       {"集計データ", "集計結果の転送中"},
    {"歩掛データ", "歩掛けデータの転送中"}, {"積算明細(ノーマル)", "計算結果の転送中"},
};

template <class Rs>
RecordsetFactory Factory() {
  return [] { return std::unique_ptr<CRecordset>(new Rs()); };
}

template <class Rs>
struct InFolder : Rs {
  explicit InFolder(const std::string& folder) { this->m_strFolder = folder; }
};

// "[RcdNo]" of the last row by number; 0 for an empty table.
template <class Rs, class Fn>
std::int32_t HighestBy(Rs& rs, Fn last) {
  rs.SetFilter("");
  rs.m_strSort = "[RcdNo]";
  return last(rs);
}

void Require(bool ok, const char* what) {
  if (!ok) throw CDBException(std::string("cannot write ") + what);
}

}  // namespace

using CStepDeadline = std::chrono::steady_clock::time_point;

// One group of the transfer. Begin counts (sub-step 0), ReadOne reads one record number or row
// (sub-step 1), BeginWrite and WriteSome write what was read into the destination inside the
// caller's transaction (sub-step 2, over as many steps as the write takes).
class CShiftGroup {
 public:
  virtual ~CShiftGroup() = default;
  // Begin, CountSome and ReadOne raise CDBException when the source cannot be read: the group
  // fails, nothing of it written, never copied as far as it could be read.
  virtual void Begin(const std::string& source) = 0;
  virtual bool AtEnd() const = 0;
  virtual void ReadOne(const std::string& source) = 0;
  // Starts the write from its first row (again, after a write was rolled back).
  virtual void BeginWrite(const std::string&) {}
  // Writes on until `deadline` (at least one row) and answers whether everything is written.
  // Small groups write everything at once.
  virtual bool WriteSome(const std::string& dest, CStepDeadline) {
    Write(dest);
    return true;
  }
  virtual void Write(const std::string&) {}
  // A group that counts over several steps (a large table's highest number, a part at a time)
  // is still counting: the step counts on instead of reading.
  virtual bool Counting() const { return false; }
  virtual void CountSome(const std::string&) {}
  // Keyed groups move on after their last key; cursor groups spend a step finding their end.
  virtual bool Keyed() const { return true; }
  virtual bool HoldsRows() const { return false; }
  virtual void Release() {}
  // After the group's write was committed: the registrations it copied.
  virtual void Committed(CCopiedMembers&) const {}

  std::int32_t m_current = 0;  // key or row number shown
  std::int32_t m_highest = 0;  // highest source key (or row count) shown
};

namespace {

// ---------------------------------------------------------------------------------------------
// Keyed groups: every number from 1 (or the lowest) to the highest source key is looked up; the
// records found are written under new numbers after the destination's highest, in source order.

template <class Rec>
struct CKeyedTable {
  std::function<std::int32_t(const std::string&)> highest;
  std::function<bool(const std::string&, std::int32_t, Rec&)> load;
  std::function<void(const std::string&, std::int32_t, Rec&)> save;  // raises on failure
};

template <class Rec>
class CKeyedGroup : public CShiftGroup {
 public:
  // `program`: the member program whose registrations the table holds, if any.
  explicit CKeyedGroup(CKeyedTable<Rec> table,
                       std::optional<EMemberProgram> program = std::nullopt)
      : m_table(std::move(table)), m_program(program) {}

  void Begin(const std::string& source) override {
    m_highest = m_table.highest(source);
    m_current = 1;
  }
  bool AtEnd() const override { return m_current > m_highest; }
  // A number without a record is passed over; one that cannot be read fails the group.
  void ReadOne(const std::string& source) override {
    auto rec = std::make_unique<Rec>();
    if (m_table.load(source, m_current, *rec)) {
      m_read.push_back(std::move(rec));
      m_numbers.push_back(m_current);
    }
    ++m_current;
  }
  void BeginWrite(const std::string& dest) override {
    m_written = 0;
    m_next = m_first = m_read.empty() ? 0 : m_table.highest(dest) + 1;
    // Records of the destination naming a number a copy takes are a registration's deleted
    // there before its records were released with it: no copy takes its lines.
    if (m_program && !m_read.empty()) {
      std::vector<std::int32_t> given(m_read.size());
      for (std::size_t i = 0; i < given.size(); ++i)
        given[i] = m_first + static_cast<std::int32_t>(i);
      ReleaseMemberRecords(*InFolder<CCtrlDBProcDataOwner>(dest).Connection(), *m_program, given);
    }
  }
  bool WriteSome(const std::string& dest, CStepDeadline deadline) override {
    while (m_written < m_read.size()) {
      m_table.save(dest, m_next++, *m_read[m_written++]);
      if (std::chrono::steady_clock::now() >= deadline) break;
    }
    return m_written >= m_read.size();
  }
  // The copies were written in the order read, numbered on from m_first.
  void Committed(CCopiedMembers& copied) const override {
    if (!m_program) return;
    auto& numbers = copied[static_cast<std::size_t>(*m_program)];
    for (std::size_t i = 0; i < m_written; ++i)
      numbers[m_numbers[i]] = m_first + static_cast<std::int32_t>(i);
  }

 private:
  CKeyedTable<Rec> m_table;
  std::optional<EMemberProgram> m_program;
  std::deque<std::unique_ptr<Rec>> m_read;
  std::deque<std::int32_t> m_numbers;  // the source numbers of m_read
  std::size_t m_written = 0;
  std::int32_t m_first = 0, m_next = 0;
};

// The highest number of a table, read over the whole table in number order: through the section
// helpers, or by the table's own recordset.
template <class Rs>
std::int32_t SectionHighest(const std::string& f) {
  InFolder<Rs> rs(f);
  return HighestBy(rs, [](auto& r) { return GetLastRcdNo(r); });
}
template <class Rs>
std::int32_t OwnHighest(const std::string& f) {
  InFolder<Rs> rs(f);
  return HighestBy(rs, [](auto& r) { return r.GetLastRcdNo(); });
}

// A table of single records copied one by one; `table` names it when a write fails. Section
// tables go through the section helpers, the others through their own recordset.
template <class Rs, class Rec>
CKeyedTable<Rec> SectionTable(const char* table) {
  return {SectionHighest<Rs>,
          [](const std::string& f, std::int32_t n, Rec& rec) {
            InFolder<Rs> rs(f);
            return LoadRecord(rs, n, &rec);
          },
          [table](const std::string& f, std::int32_t n, Rec& rec) {
            InFolder<Rs> rs(f);
            Require(SaveRecord(rs, n, &rec), table);
          }};
}
template <class Rs, class Rec>
CKeyedTable<Rec> RecordTable(const char* table) {
  return {OwnHighest<Rs>,
          [](const std::string& f, std::int32_t n, Rec& rec) {
            InFolder<Rs> rs(f);
            return rs.LoadRecord(n, &rec);
          },
          [table](const std::string& f, std::int32_t n, Rec& rec) {
            InFolder<Rs> rs(f);
            Require(rs.SaveRecord(n, &rec), table);
          }};
}

// Footing sections with their bar rows.
CKeyedTable<CPartBaseRecord> PartBaseTable() {
  return {OwnHighest<CCtrlDBPartBase>,
          [](const std::string& f, std::int32_t n, CPartBaseRecord& rec) {
            InFolder<CCtrlDBPartBase> head(f);
            if (!head.LoadRecord(n, &rec)) return false;
            InFolder<CCtrlDBPartBaseDetail> detail(f);
            detail.LoadByRcdNo(n, rec.Details[0], rec.Details[1], rec.Details[2],
                               rec.Details[3]);
            return true;
          },
          [](const std::string& f, std::int32_t n, CPartBaseRecord& rec) {
            Require(SavePartBase(f, n, &rec), "[PartBase]");
          }};
}

// Girder sections with their three position texts.
CKeyedTable<CPartGirderRecord> PartGirderTable() {
  return {SectionHighest<CCtrlDBPartGirder>,
          [](const std::string& f, std::int32_t n, CPartGirderRecord& rec) {
            InFolder<CCtrlDBPartGirder> rs(f);
            if (!LoadRecord(rs, n, &rec)) return false;
            InFolder<CCtrlDBPartGirderStr> texts(f);
            texts.LoadByRcdNo(n, rec);
            return true;
          },
          [](const std::string& f, std::int32_t n, CPartGirderRecord& rec) {
            InFolder<CCtrlDBPartGirder> rs(f);
            Require(SaveRecord(rs, n, &rec), "[PartGirder]");
            InFolder<CCtrlDBPartGirderStr> texts(f);
            Require(SaveByRcdNo(texts, n, rec), "[PartGirderStr]");
          }};
}

// Slab sections with their additional bars, written when the source section has them.
struct CSlabSection {
  CPartSlabRecord Section;
  bool HasSub = false;
};

CKeyedTable<CSlabSection> PartSlabTable() {
  return {SectionHighest<CCtrlDBPartSlab>,
          [](const std::string& f, std::int32_t n, CSlabSection& rec) {
            InFolder<CCtrlDBPartSlab> rs(f);
            if (!LoadRecord(rs, n, &rec.Section)) return false;
            InFolder<CCtrlDBPartSlabSub> sub(f);
            rec.HasSub = sub.LoadByRcdNo(n, rec.Section);
            return true;
          },
          [](const std::string& f, std::int32_t n, CSlabSection& rec) {
            InFolder<CCtrlDBPartSlab> rs(f);
            Require(SaveRecord(rs, n, &rec.Section), "[PartSlab]");
            if (rec.HasSub) {
              InFolder<CCtrlDBPartSlabSub> sub(f);
              Require(sub.SaveByRcdNo(n, rec.Section), "[PartSlabSub]");
            }
          }};
}

CKeyedTable<CSingleBaseChainRecord> BaseChainTable() {
  return {[](const std::string& f) {
            InFolder<CCtrlDBSingleBaseChain> rs(f);
            return HighestBy(rs, [](auto& r) { return rbdb::LastRcdNo(r); });
          },
          [](const std::string& f, std::int32_t n, CSingleBaseChainRecord& rec) {
            InFolder<CCtrlDBSingleBaseChain> rs(f);
            return rs.LoadRecord(n, &rec);
          },
          [](const std::string& f, std::int32_t n, CSingleBaseChainRecord& rec) {
            InFolder<CCtrlDBSingleBaseChain> rs(f);
            rec.RcdNo = n;
            Require(rs.SaveRecord(&rec), "[SingleBaseChain]");
          }};
}

// Column runs. The child rows take running numbers after the destination's highest
// "[MainRcdNo]" of each table, leaving one number out as the registration always has (the
// highest + 2 first), so stored runs keep the numbering other programs have seen.
CKeyedTable<CSingleChainRecord> SingleChainTable() {
  return {OwnHighest<CCtrlDBSingleChain>,
          [](const std::string& f, std::int32_t n, CSingleChainRecord& rec) {
            return LoadSingleChain(f, n, &rec);
          },
          [](const std::string& f, std::int32_t n, CSingleChainRecord& rec) {
            InFolder<CCtrlDBSingleChain> head(f);
            Require(head.SaveRecord(n, &rec), "[SingleChain]");
            InFolder<CCtrlDBSingleChainChain> chains(f);
            chains.m_nMainRcdNo = chains.GetLastMainRcdNo() + 1;
            chains.DeleteByRcdNo(n);
            Require(chains.AppendByRcdNo(n, &rec), "[SingleChainChain]");
            InFolder<CCtrlDBSingleChainGirder> girders(f);
            girders.m_nMainRcdNo = girders.GetLastMainRcdNo() + 1;
            girders.DeleteByRcdNo(n);
            Require(girders.AppendByRcdNo(n, &rec), "[SingleChainGirder]");
          }};
}

CKeyedTable<CGirderRegistration> SingleGirderTable() {
  return {[](const std::string& f) { return InFolder<CCtrlDBSingleGirder>(f).GetLastRcdNo(); },
          [](const std::string& f, std::int32_t n, CGirderRegistration& run) {
            if (!InFolder<CCtrlDBSingleGirder>(f).LoadRecord(n, nullptr)) return false;
            LoadGirderRun(f, run, n);
            return true;
          },
          [](const std::string& f, std::int32_t n, CGirderRegistration& run) {
            run.Head.RcdNo = n;
            SaveGirderRun(f, run);
          }};
}

// Walls with their openings: at most "[OpenCount]" rows, never more than a wall holds (20), and
// the copy gets exactly the opening rows that were read.
struct CWallCopy {
  CSingleWallRecord Wall;
  int OpeningsRead = 0;
};

CKeyedTable<CWallCopy> SingleWallTable() {
  return {OwnHighest<CCtrlDBSingleWall>,
          [](const std::string& f, std::int32_t n, CWallCopy& rec) {
            InFolder<CCtrlDBSingleWall> rs(f);
            if (!rs.LoadRecord(n, &rec.Wall)) return false;
            rec.OpeningsRead = 0;
            const int wanted = std::clamp(rec.Wall.OpenCount, 0, kWallOpenings);
            if (wanted == 0) return true;
            InFolder<CCtrlDBWallOpening> openings(f);
            rbdb::FilterByRcdNo(openings, n);
            openings.m_strSort = "[Index]";
            if (!rbdb::OpenFresh(openings)) return true;
            rbdb::CCloseOnExit close(openings);
            for (; rec.OpeningsRead < wanted && !openings.IsEOF(); openings.MoveNext()) {
              auto& o = rec.Wall.Openings[rec.OpeningsRead++];
              o.Width = openings.m_Width;
              o.Height = openings.m_Height;
              o.Horiz = openings.m_Horiz;
              o.Vert = openings.m_Vert;
              o.Type = openings.m_Type;
            }
            return true;
          },
          [](const std::string& f, std::int32_t n, CWallCopy& rec) {
            InFolder<CCtrlDBSingleWall> rs(f);
            Require(rs.SaveRecord(n, &rec.Wall), "[SingleWall]");
            InFolder<CCtrlDBWallOpening> openings(f);
            openings.DeleteByRcdNo(n);
            Require(openings.AppendByRcdNo(n, rec.Wall.Openings, rec.OpeningsRead),
                    "[SingleWallOpening]");
          }};
}

// ---------------------------------------------------------------------------------------------
// Extension structures: from the lowest to the highest head number, each head with its
// parameters and detail lines in "[Index]" order.

struct CMultiCopy {
  CMultiHeadRecord Head;
  std::vector<CMultiParaRecord> Para;
  std::vector<CMultiDataRecord> Data;
};

class CMultiGroup : public CShiftGroup {
 public:
  void Begin(const std::string& source) override {
    m_current = m_highest = 0;
    InFolder<CCtrlDBMultiHead> rs(source);
    rs.m_strSort = "[RcdNo]";
    if (!rbdb::OpenFresh(rs)) return;
    rbdb::CCloseOnExit close(rs);
    if (rs.IsEOF()) return;
    m_current = rs.m_RcdNo;
    rs.MoveLast();
    m_highest = rs.m_RcdNo;
  }
  bool AtEnd() const override { return m_current > m_highest; }
  // A number without a head is passed over.
  void ReadOne(const std::string& source) override {
    CMultiCopy copy;
    InFolder<CCtrlDBMultiHead> head(source);
    if (head.LoadRecord(m_current, &copy.Head)) {
      InFolder<CCtrlDBMultiPara> para(source);
      rbdb::FilterByRcdNo(para, m_current);
      para.m_strSort = "[Index]";
      para.ScanRows([&] { para.GetRecord(&copy.Para.emplace_back()); });
      InFolder<CCtrlDBMultiData> data(source);
      rbdb::FilterByRcdNo(data, m_current);
      data.m_strSort = "[Index]";
      data.ScanRows([&] { data.GetRecord(&copy.Data.emplace_back()); });
      m_read.push_back(std::move(copy));
    }
    ++m_current;
  }
  void Write(const std::string& dest) override {
    if (m_read.empty()) return;
    InFolder<CCtrlDBMultiHead> head(dest);
    std::int32_t next = HighestBy(head, [](auto& r) { return rbdb::LastRcdNo(r); }) + 1;
    InFolder<CCtrlDBMultiPara> para(dest);
    InFolder<CCtrlDBMultiData> data(dest);
    for (auto& copy : m_read) {
      const std::int32_t n = next++;
      copy.Head.RcdNo = n;
      Require(head.SaveRecord(&copy.Head), "[MultiHead]");
      para.DeleteByRcdNo(n);
      data.DeleteByRcdNo(n);
      Require(rbdb::AppendInTransaction(para, [&] {
        for (std::size_t i = 0; i < copy.Para.size(); ++i) {
          const auto& p = copy.Para[i];
          para.AddNew();
          para.m_RcdNo = n;
          para.m_Index = static_cast<std::int32_t>(i);
          para.m_Para = p.Para;
          para.m_Info = p.Info;
          para.m_Value = p.Value;
          para.Update();
        }
      }), "[MultiPara]");
      Require(rbdb::AppendInTransaction(data, [&] {
        for (std::size_t i = 0; i < copy.Data.size(); ++i) {
          const auto& d = copy.Data[i];
          data.AddNew();
          data.m_RcdNo = n;
          data.m_Index = static_cast<std::int32_t>(i);
          data.m_Floor = d.Floor;
          data.m_Mark = d.Mark;
          data.m_PartName = d.PartName;
          data.m_TypeCode = d.TypeCode;
          data.m_MatrialIndex = d.MatrialIndex;
          data.m_MatrialTypeIndex = d.MatrialTypeIndex;
          data.m_Size = d.Size;
          data.m_TotalLength = d.TotalLength;
          for (int k = 0; k < 20; ++k) data.m_PartLength[k] = d.PartLength[k];
          data.m_Piece = d.Piece;
          data.m_Multiple = d.Multiple;
          data.m_PressJointCount = d.PressJointCount;
          data.m_WeldCount = d.WeldCount;
          data.m_CutCount = d.CutCount;
          data.Update();
        }
      }), "[MultiData]");
    }
  }

 private:
  std::vector<CMultiCopy> m_read;
};

// ---------------------------------------------------------------------------------------------
// Row-cursor groups: the source rows in "[RcdNo]" order, one per step to the end of the source,
// appended with new numbers after the destination's highest. The replace group reads its rows
// in table order and replaces the whole destination table once every row was read.

template <class Row>
class CCursorGroup : public CShiftGroup {
 public:
  bool Keyed() const override { return false; }
  bool HoldsRows() const override { return m_open; }
  void Release() override {
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_open = false;
  }
  bool AtEnd() const override { return m_pos >= m_rows.size(); }
  void ReadOne(const std::string&) override {
    ++m_pos;
    ++m_current;
  }

 protected:
  void Opened() {
    m_open = true;
    m_pos = 0;
    m_current = 1;
  }
  // The source rows read; the first m_pos are copied. A deque grows without moving the rows
  // already read, so no step pays for moving a large table's rows to a larger block.
  std::deque<Row> m_rows;
  std::size_t m_pos = 0;
  bool m_open = false;
};

// The rows of a numbered table in "[RcdNo]" order, appended under new numbers after the
// destination's highest (or, for a table with a numbering of its own, after the largest number
// it has given); `table` names it when the write fails. A derived group says how one row is read
// and written, where the destination's numbers end, and what goes with the rows it wrote.
template <class Rs, class Row>
class CNumberedRowsGroup : public CCursorGroup<Row> {
 public:
  explicit CNumberedRowsGroup(const char* table) : m_table(table) {}
  // Counts: the last row at once, then the highest number over the steps that follow
  // (CountSome, a part of the rows each), so that no step scans the whole table; the rows are
  // then read a part at a time.
  void Begin(const std::string& source) override {
    this->m_highest = 0;
    m_lastRowid = m_endRowid = m_countedRowid = 0;
    InFolder<Rs> rs(source);
    m_endRowid = AsInt64(rs.Connection()->QueryValue("SELECT MAX(rowid) FROM " +
                                                     rs.GetDefaultSQL()));
    this->Opened();
  }
  bool Counting() const override { return m_countedRowid < m_endRowid; }
  void CountSome(const std::string& source) override {
    const std::int64_t from = m_countedRowid;
    m_countedRowid = std::min(from + kRowsPerCount, m_endRowid);
    InFolder<Rs> rs(source);
    this->m_highest = std::max(this->m_highest, HighestIn(rs, from, m_countedRowid));
  }
  bool AtEnd() const override { return m_lastRowid >= m_endRowid && this->m_pos >= this->m_rows.size(); }
  // The rows come in table order, kRowsPerRead at a time by their row ids (so that rows another
  // program adds or removes meanwhile never shift the reading), and are put in number order once
  // the last is read.
  void ReadOne(const std::string& source) override {
    if (this->m_pos >= this->m_rows.size() && m_lastRowid < m_endRowid) {
      const std::int64_t from = m_lastRowid;
      m_lastRowid = from + kRowsPerRead < m_endRowid ? from + kRowsPerRead : m_endRowid;
      {
        InFolder<Rs> rs(source);
        ReadingPart(*rs.Connection(), from, m_lastRowid);
        rs.SetFilter("rowid > ? AND rowid <= ?", {from, m_lastRowid});
        rs.ScanRows([&] { ReadRow(rs, this->m_rows.emplace_back()); });
      }
      if (m_lastRowid >= m_endRowid) {
        auto byNumber = [](const Row& a, const Row& b) { return a.RcdNo < b.RcdNo; };
        if (!std::is_sorted(this->m_rows.begin(), this->m_rows.end(), byNumber))
          std::stable_sort(this->m_rows.begin(), this->m_rows.end(), byNumber);
      }
      if (this->m_pos >= this->m_rows.size()) return;  // a part without rows
    }
    CCursorGroup<Row>::ReadOne(source);
  }
  // The destination's highest number is read inside the write's transaction: the numbering's
  // at once, or else a part of its rows a step (a large destination is not scanned in one step);
  // the rows follow it.
  void BeginWrite(const std::string& dest) override {
    m_written = 0;
    m_destHighest = 0;
    m_destCounted = m_destEnd = 0;
    m_numbered = false;
    if (this->m_pos == 0) return;
    if (NumberedApart()) return;
    InFolder<Rs> rs(dest);
    m_destEnd = AsInt64(rs.Connection()->QueryValue("SELECT MAX(rowid) FROM " +
                                                    rs.GetDefaultSQL()));
  }
  bool WriteSome(const std::string& dest, CStepDeadline deadline) override {
    if (m_written >= this->m_pos) return true;
    InFolder<Rs> rs(dest);
    CDbConnection& db = *rs.Connection();
    if (m_destCounted < m_destEnd) {
      const std::int64_t from = m_destCounted;
      m_destCounted = std::min(from + kRowsPerCount, m_destEnd);
      m_destHighest = std::max<std::int64_t>(m_destHighest, HighestIn(rs, from, m_destCounted));
      return false;
    }
    if (!m_numbered) {
      if (NumberedApart()) m_destHighest = LastGiven(db);
      if (RcdNoWouldPass(m_destHighest, static_cast<std::int64_t>(this->m_pos)))
        throw CDBException(NumbersUsedUpText(), kCodeRcdNoUsedUp);
      m_next = m_destHighest + 1;
      m_numbered = true;
    }
    const std::size_t first = m_written;
    const auto firstNumber = static_cast<std::int32_t>(m_next);
    Require(rbdb::AppendInTransaction(rs, [&] {
      while (m_written < this->m_pos) {
        rs.AddNew();
        WriteRow(rs, this->m_rows[m_written++]);
        rs.m_RcdNo = static_cast<std::int32_t>(m_next++);
        rs.Update();
        if (m_written % 256 == 0 && std::chrono::steady_clock::now() >= deadline) break;
      }
    }), m_table);
    Wrote(db, first, m_written, firstNumber);
    if (m_written < this->m_pos) return false;
    WroteAll(db, static_cast<std::int32_t>(m_next - 1));
    return true;
  }

 protected:
  virtual void ReadRow(Rs& rs, Row& row) = 0;
  virtual void WriteRow(Rs& rs, Row& row) = 0;
  // Before the source rows with row ids in (from, to] are read.
  virtual void ReadingPart(CDbConnection&, std::int64_t, std::int64_t) {}
  // What the user is told when the rows would be numbered past the largest number the column
  // holds: nothing of the table is written.
  virtual std::string NumbersUsedUpText() const = 0;
  // True for a table whose largest number given is kept apart from its rows (LastGiven).
  virtual bool NumberedApart() const { return false; }
  virtual std::int64_t LastGiven(CDbConnection&) { return 0; }
  // After each write step, inside the write's transaction: rows [from, to) of m_rows were
  // written under the numbers from `firstNumber` on, one each.
  virtual void Wrote(CDbConnection&, std::size_t, std::size_t, std::int32_t) {}
  // After the last row, inside the write's transaction, before its commit; `lastNumber` is the
  // last number given.
  virtual void WroteAll(CDbConnection&, std::int32_t) {}

 private:
  static constexpr std::int64_t kRowsPerRead = 2048;
  static constexpr std::int64_t kRowsPerCount = 16384;
  static std::int64_t AsInt64(const CDbValue& v) {
    auto* i = std::get_if<std::int64_t>(&v);
    return i ? *i : 0;
  }
  // The highest "[RcdNo]" of the rows with row ids in (from, to]; 0 when there is none.
  static std::int32_t HighestIn(Rs& rs, std::int64_t from, std::int64_t to) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        AsInt64(rs.Connection()->QueryValue("SELECT MAX([RcdNo]) FROM " + rs.GetDefaultSQL() +
                                                " WHERE rowid > ? AND rowid <= ?",
                                            {from, to})),
        INT32_MIN, INT32_MAX));
  }
  const char* m_table;
  // Rows read up to, the last at counting, and rows counted up to.
  std::int64_t m_lastRowid = 0, m_endRowid = 0, m_countedRowid = 0;
  std::size_t m_written = 0;
  // 64 bits: after a copy given the largest number a line can hold, it stands one above.
  std::int64_t m_next = 0;
  bool m_numbered = false;  // m_next is set for the write in progress
  // The destination's highest number, read up to row id m_destCounted of m_destEnd.
  std::int64_t m_destHighest = 0;
  std::int64_t m_destCounted = 0, m_destEnd = 0;
};

// A fabrication line read from the source, with whether the source marks it as entered by hand
// and the record of the member's save that names it (an index into the group's records, -1:
// none).
struct CProcDataCopy : CProcDataRecord {
  bool Hand = false;
  std::int32_t Record = -1;
};

using CNumberRanges = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Adds number n to ranges of (first, last) numbers, extending the last range when n follows it.
void AddToRanges(CNumberRanges& ranges, std::int64_t n) {
  if (!ranges.empty() && ranges.back().second + 1 == n)
    ranges.back().second = n;
  else
    ranges.emplace_back(n, n);
}

// The lines take their numbers from the destination's numbering ("[ProcDataNumber]"): above
// every number it has given, read inside the write's transaction, and raised to the last copy's
// in the same transaction. A line the source marks as entered by hand ("[ProcDataHand]", when
// the source has it) is marked in the destination under its new number. A calculated line a
// record of the source names ("[ProcDataOwner]": a member's save) is recorded in the destination
// under the copy of that member, when the run copied its registration: the record's program and
// identity (the copy keeps the registration's group, marks and floor), the copy's registration
// number and the numbers and rows its copies took, so the member's next calculation replaces
// them whatever kind they were booked under, and an emptying by program leaves them to their
// program. Other calculated lines are recorded as no member's: the next calculation of their
// member finds them by key.
class CProcDataGroup : public CNumberedRowsGroup<CCtrlDBProcData, CProcDataCopy> {
 public:
  explicit CProcDataGroup(const CCopiedMembers& members)
      : CNumberedRowsGroup("[ProcData]"), m_members(members) {}
  void Begin(const std::string& source) override {
    m_sourceMarks = false;
    m_records.clear();
    InFolder<CCtrlDBProcDataHand> hand(source);
    const auto conn = hand.Connection();
    m_sourceMarks = conn->TableExists("ProcDataHand");
    if (KeepsLineRecords(*conn)) ReadRecords(*conn);
    CNumberedRowsGroup::Begin(source);
  }
  void BeginWrite(const std::string& dest) override {
    m_run = {};
    CNumberedRowsGroup::BeginWrite(dest);
  }

 protected:
  void ReadRow(CCtrlDBProcData& rs, CProcDataCopy& row) override {
    GetProcDataRow(rs, row);
    row.Hand = m_handNumbers.count(rs.m_RcdNo) != 0;
    const auto named = m_named.find(rs.m_RcdNo);
    row.Record = named == m_named.end() || row.Hand ? -1 : named->second;
  }
  void WriteRow(CCtrlDBProcData& rs, CProcDataCopy& row) override { SetProcDataRow(rs, row); }
  // The hand-marked numbers among the part's lines, through the marks' index by number, and the
  // lines the records name by their row and number.
  void ReadingPart(CDbConnection& source, std::int64_t from, std::int64_t to) override {
    m_handNumbers.clear();
    m_named.clear();
    if (m_sourceMarks) {
      CStatement& st = source.Prepare(
          "SELECT p.[RcdNo] FROM [ProcData] AS p JOIN [ProcDataHand] AS h "
          "ON h.[RcdNo] = p.[RcdNo] WHERE p.rowid > ? AND p.rowid <= ?");
      CStatementReset reset(st);
      st.BindInt(1, from);
      st.BindInt(2, to);
      while (st.Step()) m_handNumbers.insert(st.ColumnInt(0));
    }
    if (m_records.empty()) return;
    CStatement& st =
        source.Prepare("SELECT rowid, [RcdNo] FROM [ProcData] WHERE rowid > ? AND rowid <= ?");
    CStatementReset reset(st);
    st.BindInt(1, from);
    st.BindInt(2, to);
    // A row is read by its number: a number a record's range holds that another row holds too
    // (a number the table holds twice) is left unrecorded.
    std::unordered_set<std::int64_t> twice;
    while (st.Step()) {
      const std::int64_t row = st.ColumnInt(0), number = st.ColumnInt(1);
      const std::int32_t r = RecordOfNumber(number);
      if (r < 0) continue;
      const CLineRecord& record = m_records[static_cast<std::size_t>(r)];
      const bool named = row >= record.FirstRow && row <= record.LastRow;
      if (!named || !m_named.emplace(number, r).second) twice.insert(number);
    }
    for (const std::int64_t number : twice) m_named.erase(number);
  }
  std::string NumbersUsedUpText() const override { return RcdNoUsedUpText(); }
  bool NumberedApart() const override { return true; }
  std::int64_t LastGiven(CDbConnection& dest) override { return LastGivenRcdNo(dest); }
  void Wrote(CDbConnection& dest, std::size_t from, std::size_t to,
             std::int32_t firstNumber) override {
    // The rows of one write follow each other (SQLite gives a new row the largest row id plus
    // one); read before the marks are inserted.
    const std::int64_t lastRow = dest.LastInsertRowId();
    const std::int64_t firstRow = lastRow - static_cast<std::int64_t>(to - from) + 1;
    CNumberRanges hand;
    std::int64_t number = firstNumber;
    for (std::size_t i = from; i < to; ++i, ++number) {
      if (m_rows[i].Hand) AddToRanges(hand, number);
      Recorded(dest, m_rows[i].Record, number, firstRow + static_cast<std::int64_t>(i - from));
    }
    for (const auto& [first, last] : hand) MarkHandEntered(dest, first, last);
  }
  void WroteAll(CDbConnection& dest, std::int32_t lastNumber) override {
    Recorded(dest, -1, 0, 0);
    SetLastGivenRcdNo(dest, lastNumber);
  }

 private:
  // The source's records whose member the run copied, translated to the copy's registration
  // number, in the order of their numbers (a number is given once, so their numbers never
  // overlap).
  void ReadRecords(CDbConnection& source) {
    for (CLineRecord& r : ReadRecordsAfter(source, std::numeric_limits<std::int64_t>::min())) {
      if (r.Program < 0 || r.Program >= kMemberPrograms) continue;
      const auto& copied = m_members[static_cast<std::size_t>(r.Program)];
      const auto copy = copied.find(r.Member);
      if (copy == copied.end()) continue;
      r.Member = copy->second;
      m_records.push_back(std::move(r));
    }
    std::sort(m_records.begin(), m_records.end(),
              [](const CLineRecord& a, const CLineRecord& b) { return a.FirstRcdNo < b.FirstRcdNo; });
  }
  // The record whose numbers hold `number`, -1 when none does.
  std::int32_t RecordOfNumber(std::int64_t number) const {
    auto at = std::upper_bound(
        m_records.begin(), m_records.end(), number,
        [](std::int64_t n, const CLineRecord& r) { return n < r.FirstRcdNo; });
    if (at == m_records.begin()) return -1;
    --at;
    return number <= at->LastRcdNo ? static_cast<std::int32_t>(at - m_records.begin()) : -1;
  }
  // Adds a copy (row `row`, number `number`) to the record being made of record `record`'s
  // copies, which follow each other; writes the record made so far when the copy does not
  // continue it (`record` -1: no record's line, or the write's end).
  void Recorded(CDbConnection& dest, std::int32_t record, std::int64_t number, std::int64_t row) {
    if (m_run.Record >= 0 && record == m_run.Record && number == m_run.LastRcdNo + 1 &&
        row == m_run.LastRow + 1) {
      m_run.LastRcdNo = number;
      m_run.LastRow = row;
      return;
    }
    if (m_run.Record >= 0 && KeepsLineRecords(dest)) {
      CLineRecord copy = m_records[static_cast<std::size_t>(m_run.Record)];
      copy.FirstRcdNo = m_run.FirstRcdNo;
      copy.LastRcdNo = m_run.LastRcdNo;
      copy.FirstRow = m_run.FirstRow;
      copy.LastRow = m_run.LastRow;
      RecordLines(dest, copy);
    }
    m_run = {record, number, number, row, row};
  }

  const CCopiedMembers& m_members;
  bool m_sourceMarks = false;  // the source has "[ProcDataHand]"
  std::unordered_set<std::int64_t> m_handNumbers;  // of the part being read
  std::vector<CLineRecord> m_records;
  std::unordered_map<std::int64_t, std::int32_t> m_named;  // of the part: number -> record
  // The copies of one record written one after the other since its first.
  struct CRun {
    std::int32_t Record = -1;
    std::int64_t FirstRcdNo = 0, LastRcdNo = 0, FirstRow = 0, LastRow = 0;
  } m_run;
};

struct CAmountRow {
  std::int32_t RcdNo = 0;
  CAmountDataRecord Values;
};

class CAmountGroup : public CNumberedRowsGroup<CCtrlDBAmountData, CAmountRow> {
 public:
  CAmountGroup() : CNumberedRowsGroup("[AmountResult]") {}

 protected:
  void ReadRow(CCtrlDBAmountData& rs, CAmountRow& row) override {
    row.RcdNo = rs.m_RcdNo;
    rs.Exchange(&row.Values, 0);
  }
  void WriteRow(CCtrlDBAmountData& rs, CAmountRow& row) override { rs.Exchange(&row.Values, 1); }
  // The take-off numbers its results from 1 at every run.
  std::string NumbersUsedUpText() const override {
    return "集計結果の番号が上限の " + std::to_string(kLargestRcdNo) +
           " を超えます。\n転送先で集計実行をやり直すと、番号は 1 から振り直されます。";
  }
};

// A row as it stands: both projects count its member kind's position in the one member-kind
// master of the installation, and its code (0 when stored without) goes with it.
struct CLabourRateRow {
  std::int32_t TypeIndex = 0, PartIndex = 0, SizeIndex = 0;
  double Value = 0.0;
  std::int32_t PartCode = 0;
};

class CLabourRateGroup : public CCursorGroup<CLabourRateRow> {
 public:
  // A source whose rates cannot be read fails the run (the destination's rates stay as they
  // are), never copied as an empty table.
  void Begin(const std::string& source) override {
    InFolder<CCtrlDBAmountMultiValue> rs(source);
    rs.ScanRows([&] {
      m_rows.push_back({rs.m_TypeIndex, rs.m_PartIndex, rs.m_SizeIndex, rs.m_Value,
                        rs.m_PartCode});
    });
    m_highest = static_cast<std::int32_t>(std::min<std::size_t>(m_rows.size(), INT32_MAX));
    Opened();
  }
  void Write(const std::string& dest) override {
    InFolder<CCtrlDBAmountMultiValue> rs(dest);
    rbdb::DeleteAllRows(rs);
    Require(rbdb::AppendInTransaction(rs, [&] {
      for (std::size_t i = 0; i < m_pos; ++i) {
        const auto& r = m_rows[i];
        rs.AddNew();
        rs.m_TypeIndex = r.TypeIndex;
        rs.m_PartIndex = r.PartIndex;
        rs.m_SizeIndex = r.SizeIndex;
        rs.m_Value = r.Value;
        rs.m_PartCode = r.PartCode;
        rs.Update();
      }
    }), "[AmountMultiValue]");
  }
};

// The member program whose registrations a group copies; none for the other groups.
std::optional<EMemberProgram> ProgramOfGroup(int group) {
  switch (group) {
    case kGroupSingleBase: return EMemberProgram::Footing;
    case kGroupBaseChain: return EMemberProgram::Pedestal;
    case kGroupSingleChain: return EMemberProgram::Column;
    case kGroupSingleGirder: return EMemberProgram::Girder;
    case kGroupSingleSlab: return EMemberProgram::Slab;
    case kGroupSingleWall: return EMemberProgram::Wall;
  }
  return std::nullopt;
}

// `members`: the registrations the groups before copied; the run keeps it.
std::unique_ptr<CShiftGroup> MakeGroup(int group, const CCopiedMembers& members) {
  const std::optional<EMemberProgram> program = ProgramOfGroup(group);
  switch (group) {
    case kGroupPartBase: return std::make_unique<CKeyedGroup<CPartBaseRecord>>(PartBaseTable());
    case kGroupPartChain:
      return std::make_unique<CKeyedGroup<CPartChainRecord>>(
          SectionTable<CCtrlDBPartChain, CPartChainRecord>("[PartChain]"));
    case kGroupPartGirder:
      return std::make_unique<CKeyedGroup<CPartGirderRecord>>(PartGirderTable());
    case kGroupPartSlab: return std::make_unique<CKeyedGroup<CSlabSection>>(PartSlabTable());
    case kGroupPartWall:
      return std::make_unique<CKeyedGroup<CPartWallRecord>>(
          SectionTable<CCtrlDBPartWall, CPartWallRecord>("[PartWall]"));
    case kGroupSingleBase:
      return std::make_unique<CKeyedGroup<CSingleBaseRecord>>(
          RecordTable<CCtrlDBSingleBase, CSingleBaseRecord>("[SingleBase]"), program);
    case kGroupBaseChain:
      return std::make_unique<CKeyedGroup<CSingleBaseChainRecord>>(BaseChainTable(), program);
    case kGroupSingleChain:
      return std::make_unique<CKeyedGroup<CSingleChainRecord>>(SingleChainTable(), program);
    case kGroupSingleGirder:
      return std::make_unique<CKeyedGroup<CGirderRegistration>>(SingleGirderTable(), program);
    case kGroupSingleSlab:
      return std::make_unique<CKeyedGroup<CStructSlabRecord>>(
          RecordTable<CCtrlDBStructSlab, CStructSlabRecord>("[SingleSlab]"), program);
    case kGroupSingleWall:
      return std::make_unique<CKeyedGroup<CWallCopy>>(SingleWallTable(), program);
    case kGroupMulti: return std::make_unique<CMultiGroup>();
    case kGroupProcData:
    case kGroupProcDataNormal: return std::make_unique<CProcDataGroup>(members);
    case kGroupAmount: return std::make_unique<CAmountGroup>();
    case kGroupLabourRate: return std::make_unique<CLabourRateGroup>();
  }
  return nullptr;
}

// A read of the source that failed: kMsgSettingUnreadable naming the group and the source's
// database file, with why.
struct CSourceFault {
  std::string message;
};


// Runs a read of the group's source; a failure raises CSourceFault.
template <class Fn>
void ReadSource(int group, const std::string& source, Fn read) {
  try {
    read();
  } catch (const CDBException& e) {
    throw CSourceFault{SettingUnreadableInProject(GroupName(group), source, e)};
  }
}

// Pages of the source copied into its snapshot at a time: a part takes about a millisecond.
constexpr int kSnapshotPartPages = 256;

// Makes `folder`, the run's own in the system's temporary folder, for the source's snapshot (and
// removes the snapshot folders of runs that ended midway). Raises CDBException naming the folder
// it could not make, which `tried` gets too.
void MakeSnapshotFolder(rbfs::CHeldTempFolder& folder, std::string& tried) {
  const bool made = folder.Make("ProjectShift");
  tried = folder.Path();
  if (!made) {
    const int err = errno;
    CDBException e("cannot make a temporary folder: " + tried, SQLITE_CANTOPEN, tried);
    e.m_nErrno = err;
    folder.Remove();
    throw e;
  }
}

// The tables a group copies, each to be checked for damage (CRecordset::CheckStoredValues): a
// value not of its column's kind, a column of a table's first layout missing. The lines' group
// checks their hand marks too, where the database has them: a source's mark that names no number
// would leave its line copied as a calculated one.
std::vector<RecordsetFactory> GroupTableList(int group, CDbConnection& db) {
  if (const std::optional<EMemberProgram> program = ProgramOfGroup(group))
    return ProgramTables(*program);
  switch (group) {
    case kGroupPartBase: return SectionTables(ESectionKind::Footing);
    case kGroupPartChain: return SectionTables(ESectionKind::Column);
    case kGroupPartGirder: return SectionTables(ESectionKind::Girder);
    case kGroupPartSlab: return SectionTables(ESectionKind::Slab);
    case kGroupPartWall: return SectionTables(ESectionKind::Wall);
    case kGroupMulti: return ExtensionTables();
    case kGroupProcData:
    case kGroupProcDataNormal: {
      std::vector<RecordsetFactory> tables{Factory<CCtrlDBProcData>()};
      if (db.TableExists("ProcDataHand")) tables.push_back(Factory<CCtrlDBProcDataHand>());
      return tables;
    }
    case kGroupAmount: return {Factory<CCtrlDBAmountData>()};
    case kGroupLabourRate: return {Factory<CCtrlDBAmountMultiValue>()};
  }
  return {};
}

// The destination's tables a group's write reads: its own tables (their highest numbers), the
// records of members' lines a registration's copy releases and the lines' copies are recorded in,
// and the lines' numbering. Checked before the first group is written, so a destination that
// cannot be read is refused whole, never left with some groups copied.
std::vector<RecordsetFactory> DestTableList(int group, CDbConnection& dest) {
  std::vector<RecordsetFactory> tables = GroupTableList(group, dest);
  const bool lines = group == kGroupProcData || group == kGroupProcDataNormal;
  if (lines && dest.TableExists("ProcDataNumber"))
    tables.push_back(Factory<CCtrlDBProcDataNumber>());
  if ((lines || ProgramOfGroup(group)) && KeepsLineRecords(dest))
    tables.push_back(Factory<CCtrlDBProcDataOwner>());
  return tables;
}

// A table to be checked: the snapshot's (`dest` false) or the destination's.
struct CCheckedTable {
  std::unique_ptr<CRecordset> rs;
  bool dest = false;
};

// The tables the check reads for a group: the snapshot's, then the destination's.
std::vector<CCheckedTable> CheckedTables(int group, const std::string& snapshot,
                                         const std::string& dest) {
  std::vector<CCheckedTable> tables;
  const auto add = [&](const std::vector<RecordsetFactory>& list, const std::string& folder,
                       bool isDest) {
    for (const RecordsetFactory& make : list) {
      tables.push_back({make(), isDest});
      tables.back().rs->m_strFolder = folder;
    }
  };
  add(GroupTableList(group, *InFolder<CCtrlDBInfomation>(snapshot).Connection()), snapshot, false);
  add(DestTableList(group, *InFolder<CCtrlDBInfomation>(dest).Connection()), dest, true);
  return tables;
}

// Rows checked at a time: a part takes a few milliseconds.
constexpr int kCheckPartRows = 2000;

// The destination's connection, reached the way its recordsets reach it (so an older project is
// brought up to date first). Raises when the database cannot be opened or refuses writes.
std::shared_ptr<CDbConnection> WritableDestination(const std::string& dest) {
  InFolder<CCtrlDBInfomation> rs(dest);
  auto conn = rs.Connection();
  // Told as a project that cannot be written, by what the file system says of it.
  if (conn->IsReadOnly())
    throw CDBException("read-only database: " + conn->Path(), SQLITE_READONLY, conn->Path());
  return conn;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

const char* GroupName(int group) {
  return group >= 0 && group < kShiftGroups ? kGroupTexts[group].name : "";
}

std::string CountingText(int group) {
  if (group < 0 || group >= kShiftGroups) return {};
  return std::string(kGroupTexts[group].label) + " [00:(件数取得)]";
}

std::string CopyingText(int group, std::int32_t current, std::int32_t highest) {
  if (group < 0 || group >= kShiftGroups) return {};
  char counters[40];
  std::snprintf(counters, sizeof counters, " [%04d:%04d]", static_cast<int>(current),
                static_cast<int>(highest));
  return kGroupTexts[group].label + std::string(counters);
}

CShiftRun::CShiftRun(std::string sourceFolder, std::string destFolder, const CShiftFlags& flags)
    : m_source(std::move(sourceFolder)), m_dest(std::move(destFolder)) {
  for (int i = 0; i < kShiftGroups; ++i) m_flags[i] = flags[i];
  // The two fabrication-line groups are one copy: chosen together, the lines come over once.
  if (m_flags[kGroupProcData]) m_flags[kGroupProcDataNormal] = false;
}

CShiftRun::~CShiftRun() {
  m_write.reset();
  m_current.reset();
  DropSnapshot();
}

bool CShiftRun::CursorsOpen() const { return m_current && m_current->HoldsRows(); }

void CShiftRun::Suspend() {
  m_write.reset();
  // A snapshot not yet complete is begun again after the question: no read of the source holds
  // another program's write while the user is asked.
  if (!m_snapshotMade) {
    m_snapshot.reset();
    m_sourceRead.reset();
  }
}

void CShiftRun::DropSnapshot() {
  m_snapshot.reset();
  m_sourceRead.reset();
  if (m_snapshotFolder.Path().empty()) return;
  CDbConnection::Release(rbfs::ResolveCaseInsensitive(m_snapshotFolder.Path(), kProjectDbFile));
  m_snapshotFolder.Remove();
}

void CShiftRun::Stop() {
  if (m_outcome != EShiftOutcome::Running) return;
  m_write.reset();
  m_current.reset();
  DropSnapshot();
  m_outcome = EShiftOutcome::Stopped;
}

void CShiftRun::Fail(const std::string& reason) {
  m_write.reset();
  m_current.reset();
  DropSnapshot();
  m_failure = reason;
  m_outcome = EShiftOutcome::Failed;
}

void CShiftRun::NextGroup() {
  m_current.reset();
  ++m_group;
  m_subStep = 0;
}

bool CShiftRun::SnapshotStep() {
  int first = 0;
  while (first < kShiftGroups && !m_flags[first]) ++first;
  // The source is read as one state from the copy's first part to its last; a source that
  // cannot be read is told as the first chosen group's, as the check tells it.
  std::shared_ptr<CDbConnection> source;
  try {
    ReadSource(first, m_source, [&] {
      source = InFolder<CCtrlDBInfomation>(m_source).Connection();
      if (!m_sourceRead) m_sourceRead = std::make_unique<CReadTransaction>(source);
    });
  } catch (const CSourceFault& f) {
    Fail(f.message);
    m_sourceFailed = true;
    return false;
  }
  std::string file;
  try {
    if (m_snapshotFolder.Path().empty()) MakeSnapshotFolder(m_snapshotFolder, file);
    file = rbfs::ResolveCaseInsensitive(m_snapshotFolder.Path(), kProjectDbFile);
    if (!m_snapshot) m_snapshot = std::make_unique<CDatabaseCopy>(source, file);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_writeStepMs);
    bool done = false;
    do {
      done = m_snapshot->Step(kSnapshotPartPages);
    } while (!done && std::chrono::steady_clock::now() < deadline);
    if (done) {
      m_snapshot.reset();
      m_sourceRead.reset();
      m_snapshotMade = true;
    }
  } catch (const CDBException& e) {
    Fail(rbtext::Format(kMsgSnapshotFailed, file.c_str(),
                        rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Other).c_str()));
    m_sourceFailed = true;
    return false;
  }
  return true;
}

bool CShiftRun::CheckStep() {
  const int group = m_checked;
  bool dest = false;
  try {
    const auto tables = CheckedTables(group, m_snapshotFolder.Path(), m_dest);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_writeStepMs);
    do {
      if (m_checkTable >= tables.size()) break;
      dest = tables[m_checkTable].dest;
      if (tables[m_checkTable].rs->CheckStoredValues(m_checkAfter, kCheckPartRows)) {
        ++m_checkTable;
        m_checkAfter = 0;
      }
    } while (std::chrono::steady_clock::now() < deadline);
    if (m_checkTable >= tables.size()) {
      ++m_checked;
      m_checkTable = 0;
      m_checkAfter = 0;
    }
  } catch (const CDBException& e) {
    if (dest) {
      Fail(SettingUnreadableInProject((std::string("転送先の") + GroupName(group)).c_str(),
                                      m_dest, e));
      m_destFailed = true;
    } else {
      Fail(SettingUnreadableInProject(GroupName(group), m_source, e));
      m_sourceFailed = true;
    }
    return false;
  }
  return true;
}

bool CShiftRun::Step() {
  if (m_outcome != EShiftOutcome::Running) return false;
  if (++m_activity > kActivityRange) m_activity = 0;

  // Before anything is written, the source is copied into its snapshot, a part a step, and the
  // chosen groups' tables are checked, in the snapshot and in the destination, part by part
  // over steps of about m_writeStepMs: a damaged source or destination is refused whole, naming
  // the group and the file. The groups read the snapshot, so what is copied is what was checked
  // while other programs write the source.
  while (m_checked < kShiftGroups && !m_flags[m_checked]) ++m_checked;
  if (m_checked < kShiftGroups) return m_snapshotMade ? CheckStep() : SnapshotStep();
  if (m_group >= kEndGroup) {
    DropSnapshot();
    m_outcome = EShiftOutcome::Done;
    return false;
  }
  if (!m_flags[m_group]) {
    NextGroup();
    return true;
  }
  try {
    switch (m_subStep) {
      case 0:
        m_message.clear();
        WritableDestination(m_dest);
        m_current = MakeGroup(m_group, m_members);
        ReadSource(m_group, m_source, [&] { m_current->Begin(m_snapshotFolder.Path()); });
        m_message = CountingText(m_group);
        m_subStep = 1;
        break;
      case 1: {
        if (m_current->Counting()) {
          ReadSource(m_group, m_source, [&] { m_current->CountSome(m_snapshotFolder.Path()); });
          break;
        }
        bool read = false;
        if (!m_current->AtEnd()) {
          const std::int32_t shown = m_current->m_current;
          ReadSource(m_group, m_source, [&] { m_current->ReadOne(m_snapshotFolder.Path()); });
          m_message = CopyingText(m_group, shown, m_current->m_highest);
          read = true;
        }
        if (m_current->AtEnd() && (m_current->Keyed() || !read)) m_subStep = 2;
        break;
      }
      case 2: {
        // The group's write spans as many steps as it takes, inside one transaction.
        if (!m_write) {
          m_write = std::make_unique<CTransaction>(WritableDestination(m_dest));
          m_writeDone = false;
          m_current->BeginWrite(m_dest);
        }
        if (!m_writeDone) {
          const auto deadline =
              std::chrono::steady_clock::now() + std::chrono::milliseconds(m_writeStepMs);
          // The commit writes the rest of the group to the disk and waits for it there: it
          // takes a step of its own.
          m_writeDone = m_current->WriteSome(m_dest, deadline);
          break;
        }
        m_write->Commit();
        m_write.reset();
        m_copied.push_back(m_group);
        m_current->Committed(m_members);
        // A cursor group lets its rows go in a step of its own: freeing a large table's rows
        // takes a while after the commit.
        if (m_current->Keyed())
          NextGroup();
        else
          m_subStep = 3;
        break;
      }
      default:
        if (m_current) m_current->Release();
        NextGroup();
        break;
    }
  } catch (const CSourceFault& f) {
    Fail(f.message);
    m_sourceFailed = true;
    return false;
  } catch (const CDBException& e) {
    Fail(rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project));
    return false;
  }
  return true;
}

std::string ClosingText(const CShiftRun& run) {
  std::string text;
  if (run.Outcome() == EShiftOutcome::Failed && (run.SourceFailed() || run.DestinationFailed()))
    text = run.FailureReason();
  else if (run.Outcome() == EShiftOutcome::Failed)
    text = "転送先データへの書き込みに失敗しました！\n" + run.FailureReason();
  else
    text = "転送はユーザーにより中断されました！";
  std::string copied;
  for (int g : run.GroupsCopied()) copied += (copied.empty() ? "" : "、") + std::string(GroupName(g));
  text += "\n転送済みのデータ：" + (copied.empty() ? std::string("なし") : copied);
  return text;
}

}  // namespace rbshift
