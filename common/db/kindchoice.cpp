/*
 * Works out which kinds stored position numbers stand for when the master list may have grown
 * since they were saved, and records the outcome. CKindOrder holds both lists and translates
 * positions to codes; the two ReadLegacy functions choose a list from the evidence, and their
 * ELegacyRead result steers the notice builders. StoreReadChoices then writes the choices and
 * their notices together or not at all, while TellNoticesUnlogged prints notices instead.
 */
#include "common/db/kindchoice.h"

#include <algorithm>
#include <iostream>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/memberkinds.h"
#include "common/platform/text.h"

// Positions are plain indexes, so `parts` must already be in order of Code; nothing sorts it here.
// For codes 1200, 1301, 1605 the older list is 1200, 1605, which puts 1605 at position 2 in one
// and 1 in the other.
CKindOrder::CKindOrder(const std::vector<CPartInfoEntry>& parts) : m_parts(parts) {
  const std::vector<std::int32_t>& inserted = InsertedMasterKinds();
  for (const CPartInfoEntry& p : m_parts)
    if (std::find(inserted.begin(), inserted.end(), p.Code) == inserted.end())
      m_older.push_back(p.Code);
}

std::int32_t CKindOrder::CodeAt(int position) const {
  // A position outside both lists gives -1 from each, so Moved reports false for it.
  if (position < 0 || position >= static_cast<int>(m_parts.size())) return -1;
  return m_parts[static_cast<std::size_t>(position)].Code;
}

std::int32_t CKindOrder::OlderCodeAt(int position) const {
  if (position < 0 || position >= OlderSize()) return -1;
  return m_older[static_cast<std::size_t>(position)];
}

int CKindOrder::PositionOf(std::int32_t code) const {
  for (std::size_t i = 0; i < m_parts.size(); ++i)
    if (m_parts[i].Code == code) return static_cast<int>(i);
  return -1;
}

std::string CKindOrder::NameOf(std::int32_t code) const {
  const int position = PositionOf(code);
  return position < 0 ? std::string() : m_parts[static_cast<std::size_t>(position)].PartName;
}

namespace {

// A position at which only the loaded master has a kind.
bool OnlyLoadedHas(const CKindOrder& order, int position) {
  // The older list is never the longer one, so these positions form the tail: with 20 loaded kinds
  // and 14 older ones, 14 to 19.
  return order.CodeAt(position) >= 0 && order.OlderCodeAt(position) < 0;
}

}  // namespace

ELegacyRead ReadLegacyRates(const CKindOrder& order, const std::set<int>& positions) {
  std::set<int> named;  // the positions at which either master has a kind
  // Testing the loaded list is enough, because the older list is a subset and has no kind at a
  // position beyond it.
  for (const int p : positions)
    if (order.CodeAt(p) >= 0) named.insert(p);
  // Also true for an empty set, which keeps the begin() and rbegin() dereferences below valid.
  if (std::none_of(named.begin(), named.end(), [&](int p) { return order.Moved(p); }))
    return ELegacyRead::AsStored;
  if (std::any_of(named.begin(), named.end(), [&](int p) { return OnlyLoadedHas(order, p); }))
    return ELegacyRead::AsStored;
  // The set is sorted and free of duplicates, so these two tests prove there are no gaps:
  // {0,1,2,3} passes with 3+1 = 4, while {0,1,3} fails with 4 against 3.
  const bool wholeTable =
      *named.begin() == 0 && *named.rbegin() + 1 == static_cast<int>(named.size());
  return wholeTable ? ELegacyRead::Older : ELegacyRead::Undecided;
}

ELegacyRead ReadLegacySelections(const CKindOrder& order, const std::vector<CLegacySlot>& slots,
                                 const std::function<bool(std::int32_t code)>& holdsLines,
                                 bool* byLines) {
  // Cleared first, so every return before the count has decided leaves it false.
  if (byLines) *byLines = false;
  if (std::none_of(slots.begin(), slots.end(), [&](const CLegacySlot& s) {
        return order.Moved(s.Position);
      }))
    return ELegacyRead::AsStored;
  if (std::any_of(slots.begin(), slots.end(), [&](const CLegacySlot& s) {
        return OnlyLoadedHas(order, s.Position);
      }))
    return ELegacyRead::AsStored;
  int older = 0, loaded = 0;
  for (const CLegacySlot& s : slots) {
    // Exclusions are left out only of this count; they still take part in the two tests above.
    // Unmoved positions would add equally to both sides.
    if (s.Excludes || !order.Moved(s.Position)) continue;
    const std::int32_t olderCode = order.OlderCodeAt(s.Position);
    const std::int32_t loadedCode = order.CodeAt(s.Position);
    if (olderCode >= 0 && holdsLines(olderCode)) ++older;
    if (loadedCode >= 0 && holdsLines(loadedCode)) ++loaded;
  }
  // A tie, including 0 to 0, proves nothing. With 2 older matches against 1 loaded the older list
  // wins.
  if (older == loaded) return ELegacyRead::Undecided;
  if (byLines) *byLines = true;
  return older > loaded ? ELegacyRead::Older : ELegacyRead::AsStored;
}

bool HoldsLinesOf(CDbConnection& db, std::int32_t code) {
  if (!db.TableExists("ProcData")) return false;
  // The SQL expression and KindFamily must give the same family for a kind, or existing lines
  // would not be found.
  static const std::string kSql = "SELECT 1 FROM [ProcData] WHERE " + KindFamilySql() +
                                  " = ? AND [PartCode] = ? LIMIT 1";
  CStatement& st = db.Prepare(kSql);
  CStatementReset reset(st);
  st.BindInt(1, KindFamily(code));
  st.BindInt(2, code);
  return st.Step();
}

CLogEntry KindChoiceNotice(bool warning, std::int32_t code, std::string text) {
  CLogEntry entry;
  entry.Movement = kLogMoveTakeOff;
  entry.ObjectIndex = kLogObjTakeOff;
  entry.StatusCode = warning ? kLogStatusWarning : kLogStatusNormal;
  entry.PartIndex = code;
  entry.Document = std::move(text);
  return entry;
}

CLogEntry KindReadingNotice(const CKindOrder& order, ELegacyRead read, int position,
                            const std::string& head, bool twoReadings, bool warn) {
  const std::int32_t code = order.CodeAt(position, ReadsOlder(read));
  // With a single possible reading there is nothing to check, so `warn` is ignored.
  if (!twoReadings) return KindChoiceNotice(false, code, rbtext::Format(kLogKindRead, head.c_str()));
  const std::int32_t other = order.CodeAt(position, !ReadsOlder(read));
  // Older kinds can be named from the loaded list too, since it contains all of them.
  const std::string otherName = other < 0 ? std::string("なし") : order.NameOf(other);
  const char* format = read == ELegacyRead::Older       ? kLogKindOlder
                       : read == ELegacyRead::Undecided ? kLogKindUndecided
                                                        : kLogKindGrown;
  return KindChoiceNotice(warn, code, rbtext::Format(format, head.c_str(), otherName.c_str()));
}

std::vector<CLogEntry> RatesReadingNotices(const CKindOrder& order, ELegacyRead read,
                                           const std::set<int>& positions) {
  std::vector<CLogEntry> notices;
  for (const int position : positions) {
    const std::int32_t code = order.CodeAt(position, ReadsOlder(read));
    if (code < 0) continue;  // a row of no kind
    notices.push_back(KindReadingNotice(
        order, read, position, rbtext::Format(kLogRatesKindHead, order.NameOf(code).c_str()),
        order.Moved(position), read == ELegacyRead::Undecided));
  }
  return notices;
}

void TellNoticesUnlogged(const std::string& path, const std::vector<CLogEntry>& notices) {
  for (const CLogEntry& entry : notices)
    std::cerr << path << ": " << (entry.StatusCode == kLogStatusWarning ? "warning: " : "")
              << entry.Document << '\n';
}

bool StoreReadChoices(const std::shared_ptr<CDbConnection>& conn,
                      const std::function<std::optional<std::vector<CLogEntry>>()>& store) {
  try {
    if (conn->IsReadOnly()) return false;
    // A zero wait gives up at once when the write lock is taken, and the null result ends the
    // attempt.
    std::unique_ptr<CTransaction> tx = CTransaction::TryBegin(conn, 0);
    if (!tx) return false;
    const std::optional<std::vector<CLogEntry>> notices = store();
    if (!notices) return false;
    // The log shares the connection, so its rows belong to the same transaction as the stored
    // choices.
    CCtrlDBLogControl log;
    log.UseConnection(conn);
    // Throwing skips the commit, so choices are not stored without their notices; the handler
    // below reports it and returns false.
    for (const CLogEntry& entry : *notices)
      if (!log.AppendLog(&entry)) throw CDBException("[LogData] cannot be written");
    tx->Commit();
    return true;
  } catch (const CDBException& e) {
    std::cerr << conn->Path() << ": the member-kind choices cannot be stored with their codes: "
              << e.what() << '\n';
    return false;
  }
}
