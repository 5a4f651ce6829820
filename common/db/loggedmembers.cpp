/*
 * Reads calculation log rows back into the members they name. The text functions find the first
 * bracketed number in a row and test what stands before or after it, while CLoggedMembers looks
 * that number up in the registration tables of the project database. A row of a program's own kind
 * is settled by the kind alone; for other kinds the lookup decides by number and floor. Lookups
 * are remembered in m_known, so one object keeps giving its first answer even if the tables change
 * later. The remaining functions shorten and assemble names for messages.
 */
#include "common/db/loggedmembers.h"

#include <cstdlib>
#include <memory>

#include "common/db/database.h"
#include "common/db/columntables.h"
#include "common/db/dbexception.h"
#include "common/db/footingtables.h"
#include "common/db/girdertables.h"
#include "common/db/recordset.h"
#include "common/db/settingstables.h"
#include "common/db/walltables.h"
#include "common/platform/text.h"

namespace {

// Each program's registration table with its floor, mark and reference-position columns, read
// through the table's declaration (`CColumnReader`).
struct CProgramTable {
  const char* kind;
  std::unique_ptr<CRecordset> (*table)();
  // Member and Registered read these by position, so the order floor, mark, reference position
  // must hold for each program.
  std::vector<std::string> columns;  // floor, mark and reference position
};

// Gives each table class a plain function of one signature, so the static table can hold a pointer
// to it and a fresh recordset is made for each lookup.
template <class T>
std::unique_ptr<CRecordset> Make() {
  return std::make_unique<T>();
}

const CProgramTable& TableOf(EMemberProgram program) {
  // Indexed by the integer value of EMemberProgram, so the rows must stay in the order of that
  // enumeration.
  static const CProgramTable kTables[kMemberPrograms] = {
      {"基礎", Make<CCtrlDBSingleBase>, {"[Floor]", "[Mark]", "[BaseInfo]"}},
      {"基礎柱", Make<CCtrlDBSingleBaseChain>, {"[Floor]", "[Mark]", "[StandardPos]"}},
      {"柱", Make<CCtrlDBSingleChain>, {"[HeadFloor]", "[HeadStdMark]", "[HeadGroupInfo]"}},
      {"梁", Make<CCtrlDBSingleGirder>, {"[Floor]", "[StdMark]", "[GroupInfo]"}},
      {"床版", Make<CCtrlDBStructSlab>, {"[Floor]", "[Mark]", "[GroupInfo]"}},
      {"壁", Make<CCtrlDBSingleWall>, {"[Floor]", "[Mark]", "[GroupInfo]"}},
  };
  return kTables[static_cast<int>(program)];
}

}  // namespace

namespace {

// Where the first "[digits]" of a log row's text opens and closes.
std::optional<std::pair<std::size_t, std::size_t>> NumberBrackets(const std::string& text) {
  for (std::size_t open = text.find('['); open != std::string::npos;
       open = text.find('[', open + 1)) {
    const std::size_t close = text.find(']', open);
    // Without a closing bracket after this point no later opening bracket can have one either, so
    // the search ends.
    if (close == std::string::npos) return std::nullopt;
    const std::size_t length = close - open - 1;
    // Nine digits at most keep the number within 32 bits (999999999 is below 2147483647). Empty
    // brackets or other characters inside move the search to the next opening bracket: "[a][12]"
    // gives 12.
    if (length > 0 && length <= 9 &&
        text.find_first_not_of("0123456789", open + 1) == close)
      return std::make_pair(open, close);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> LoggedNumber(const std::string& text) {
  const auto brackets = NumberBrackets(text);
  if (!brackets) return std::nullopt;
  return static_cast<std::int32_t>(
      std::atol(text.substr(brackets->first + 1, brackets->second - brackets->first - 1).c_str()));
}

bool LoggedNotCalculated(const std::string& text) {
  // The row's text up to its number: "未計算[".
  static const std::string kPrefix = [] {
    // Cutting the format at its "%" keeps this test in step with the text the rows are written
    // from.
    const std::string format = kLogNotCalculated;
    return format.substr(0, format.find('%'));
  }();
  return text.compare(0, kPrefix.size(), kPrefix) == 0;
}

bool LoggedNotSaved(const std::string& text) {
  static const std::string kAfterNumber = std::string(" ") + kLogNotSavedReason;
  const auto brackets = NumberBrackets(text);
  // The closing bracket lies inside the text, so the start position is at most the text's length
  // and compare cannot throw, even when nothing follows the number.
  return brackets && text.compare(brackets->second + 1, kAfterNumber.size(), kAfterNumber) == 0;
}

bool LoggedKeptLines(const std::string& text) {
  return text.find(kMemberKeptLines) != std::string::npos;
}

std::string LoggedHeldBackReason(const std::string& text) {
  // Returns the constant itself rather than the row's text, so whatever follows the reason in the
  // row is left out.
  for (const char* reason : {kMemberLogUnreadShares, kMemberLogUnitFailed})
    if (text.find(reason) != std::string::npos) return reason;
  return {};
}

std::string HeldBackNameNote(const std::string& text) {
  const std::string why = LoggedHeldBackReason(text);
  return why.empty() ? why : "：" + why;
}

bool LoggedWithMark(const std::string& text, const std::string& mark) {
  const auto brackets = NumberBrackets(text);
  // An empty mark is refused because it would match right after the number in a row that names no
  // mark.
  if (!brackets || mark.empty()) return false;
  const std::string shown = ShownName(mark);
  const std::size_t from = brackets->second + 1;
  if (text.compare(from, shown.size(), shown) != 0) return false;
  // The mark ends the text, or a reason follows it (after a blank, or "（" for the reason of a
  // member without lines).
  const std::string rest = text.substr(from + shown.size());
  return rest.empty() || rest.front() == ' ' || rest.rfind("（", 0) == 0;
}

CLoggedMembers::CLoggedMembers(CDbConnection& db) : m_db(db) {
  // A project without the table (an older one opened read-only) names its floors by number.
  if (!m_db.TableExists("FloorInfo")) return;
  CCtrlDBFloorInfo floors;
  const CColumnReader r(floors, m_db, {"[Index]", "[FloorName]"});
  auto& st = m_db.Prepare(r.Select());
  CStatementReset reset(st);
  while (st.Step()) {
    const std::int32_t i = r.Int(st, 0);
    // Indexes outside 0 to 50 are skipped, which keeps a negative one from becoming a huge vector
    // size.
    if (i < 0 || i > 50) continue;
    // The vector grows only as far as the highest index met. Indexes without a row stay empty, and
    // FloorName then shows the number.
    if (m_floorNames.size() <= static_cast<std::size_t>(i))
      m_floorNames.resize(static_cast<std::size_t>(i) + 1);
    m_floorNames[static_cast<std::size_t>(i)] = r.Text(st, 1);
  }
}

const char* CLoggedMembers::KindName(EMemberProgram program) { return TableOf(program).kind; }

std::string CLoggedMembers::FloorName(std::int32_t floor) const {
  if (floor >= 0 && static_cast<std::size_t>(floor) < m_floorNames.size() &&
      !m_floorNames[static_cast<std::size_t>(floor)].empty())
    return m_floorNames[static_cast<std::size_t>(floor)];
  return std::to_string(floor);
}

// Looks in m_known first and queries the table only for a pair not asked for before. If reading
// throws, nothing is stored, so the next call tries the table again.
std::optional<CLoggedMember> CLoggedMembers::Member(EMemberProgram program, std::int32_t n) {
  const auto key = std::make_pair(static_cast<int>(program), n);
  if (const auto known = m_known.find(key); known != m_known.end()) return known->second;
  std::optional<CLoggedMember> member;
  const CProgramTable& of = TableOf(program);
  const std::unique_ptr<CRecordset> table = of.table();
  // A table the project lacks (an older one opened read-only) names no member.
  if (m_db.TableExists(table->BareTableName())) {
    const CColumnReader r(*table, m_db, of.columns);
    auto& st = m_db.Prepare(r.Select() + " WHERE [RcdNo] = ?");
    CStatementReset reset(st);
    st.BindInt(1, n);
    if (st.Step()) member = CLoggedMember{r.Int(st, 0), r.Text(st, 1), r.Text(st, 2)};
  }
  // An absent registration is stored too, as an empty optional, so repeated rows with that number
  // cost no further query.
  m_known.emplace(key, member);
  return member;
}

// Reads the table afresh on each call and neither uses nor fills m_known.
std::vector<std::pair<std::int32_t, CLoggedMember>> CLoggedMembers::Registered(
    EMemberProgram program) {
  std::vector<std::pair<std::int32_t, CLoggedMember>> members;
  const CProgramTable& of = TableOf(program);
  const std::unique_ptr<CRecordset> table = of.table();
  if (!m_db.TableExists(table->BareTableName())) return members;
  std::vector<std::string> columns = of.columns;
  // Putting the number first shifts the others by one: floor, mark and position are read as
  // columns 1, 2 and 3 here, but as 0, 1 and 2 in Member.
  columns.insert(columns.begin(), "[RcdNo]");
  const CColumnReader r(*table, m_db, columns);
  auto& st = m_db.Prepare(r.Select() + " ORDER BY [RcdNo]");
  CStatementReset reset(st);
  while (st.Step())
    members.emplace_back(r.Int(st, 0), CLoggedMember{r.Int(st, 1), r.Text(st, 2), r.Text(st, 3)});
  return members;
}

bool CLoggedMembers::MayBeOf(EMemberProgram program, std::int32_t partIndex, std::int32_t floor,
                             std::int32_t n) {
  if (const std::optional<EMemberProgram> owner = ProgramOfKind(partIndex)) return *owner == program;
  const std::optional<CLoggedMember> member = Member(program, n);
  // The unknown kind is tested before the floor because such a row has no floor to compare.
  return member && (partIndex == kLoggedKindUnknown || member->Floor == floor);
}

std::optional<EMemberProgram> CLoggedMembers::ProgramOfRow(std::int32_t partIndex,
                                                           std::int32_t floor, std::int32_t n) {
  if (const std::optional<EMemberProgram> owner = ProgramOfKind(partIndex)) return owner;
  std::optional<EMemberProgram> found;
  // All programs are tried even after a match, since number 4 on floor 2 may be registered in both
  // the wall and the slab table, and the first match alone would then name a program by chance.
  for (int p = 0; p < kMemberPrograms; ++p) {
    const auto program = static_cast<EMemberProgram>(p);
    const std::optional<CLoggedMember> member = Member(program, n);
    if (!member || member->Floor != floor) continue;
    if (found) return std::nullopt;  // two programs' registrations: not to be told
    found = program;
  }
  return found;
}

std::string ListNumberText(EMemberProgram program, std::int32_t n) {
  return rbtext::Format(program == EMemberProgram::Wall ? "%04d" : "%06d", static_cast<int>(n));
}

std::string ShownName(const std::string& name) {
  std::string text = rbtext::OneLineText(name);
  // Characters are counted by their UTF-8 lead bytes.
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes have the form 10xxxxxx and are passed over, so a three-byte kana counts
    // once.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++chars == kShownNameChars) {
      std::size_t end = i + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      // At the 40th character, anything after it means a cut before that character: 39 characters
      // and "…" make 40. A name of exactly 40 characters is returned whole.
      if (end < text.size()) return text.substr(0, i) + "…";
      break;
    }
  }
  return text;
}

std::string MemberIdentityText(const std::string& floorName, const std::string& mark,
                               const std::string& number, const std::string& position) {
  std::string text = floorName + " " + ShownName(mark) + "（番号 " + number;
  // The mark and the position are shortened separately, so a long mark cannot push the number out
  // of the text.
  if (!position.empty()) text += " " + ShownName(position);
  return text + "）";
}
