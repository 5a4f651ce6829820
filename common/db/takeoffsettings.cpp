#include "common/db/takeoffsettings.h"

#include "common/db/dbfault.h"
#include "common/platform/text.h"

namespace {

// Both tables hold a single row, exchanged through the block members of the recordset.

// Reads the first row into the members and hands it to `take`; false when the table cannot be
// opened or is empty. `fault`, when given, gets kMsgSettingUnreadable naming `setting` when the
// row cannot be read (left as it is for an empty table).
template <class TRecordset, class TTake>
bool LoadSingleRow(TRecordset& rs, TTake take, const char* setting, std::string* fault) {
  return ReadSettingOf(rs, setting, fault, [&] {
    CRecordsetOpen<TRecordset> open(rs);
    if (!open || rs.IsEOF()) return false;
    take();
    return true;
  });
}

// Writes the members `fill` sets into the first row, adding it to an empty table, in one
// transaction.
template <class TRecordset, class TFill>
bool SaveSingleRow(TRecordset& rs, TFill fill) {
  try {
    CRecordsetOpen<TRecordset> open(rs);
    if (!open || !rs.CanUpdate()) return false;
    CTransaction tx(rs.Connection());
    if (rs.IsEOF()) {
      rs.AddNew();
    } else {
      rs.Edit();
    }
    fill();
    const bool ok = rs.Update();
    tx.Commit();
    return ok;
  } catch (const CDBException&) {
    return false;
  }
}

// True when the row holds the codes of its member kinds: every row this version stores does
// (-1 for an empty slot); a row stored by a program that stores none holds none (0).
bool HoldsCodes(const CSearchModeParts& stored) {
  for (int n = 0; n < kSearchPartSlots; ++n)
    if (stored.Code[n] != 0) return true;
  return false;
}

// How the slots of a row without codes are read: in the older master when the row is marked or
// the project lacks "[ProcDataOwner]" (no version keeping line records opened it: a read-only
// older project cannot be marked), else as ReadLegacySelections reads it, `byLines` set when the
// lines decided. A schema or lines that cannot be read raise CDBException: the row's reading is
// then not known, so the row is not read (never taken as "no lines", nor stored again so).
ELegacyRead ReadRowWithoutCodes(const CSearchModeParts& stored, const CSearchCondition& condition,
                                const CKindOrder& order, CDbConnection& db, bool* byLines) {
  *byLines = false;
  if (stored.Older == 1 || !db.TableExists("ProcDataOwner")) return ELegacyRead::Older;
  std::vector<CLegacySlot> slots;
  for (int n = 0; n < kSearchPartSlots; ++n)
    if (stored.Index[n] >= 0) slots.push_back({stored.Index[n], condition.PartIndexEx[n] != 0});
  return ReadLegacySelections(
      order, slots, [&](std::int32_t code) { return HoldsLinesOf(db, code); }, byLines);
}

// The member kinds of a stored row: each slot by its code; a slot changed since by a program
// that stores no code, by its position in the loaded master; a row without codes as
// ReadRowWithoutCodes reads it. Every slot read from its position is told in `read`.
void ReadParts(const CSearchModeParts& stored, const CSearchCondition& condition,
               const CKindOrder& order, CDbConnection& db, std::int32_t (&codes)[kSearchPartSlots],
               CChoiceReading* read) {
  const bool withCodes = HoldsCodes(stored);
  ELegacyRead legacy = ELegacyRead::AsStored;
  bool byLines = false;
  if (!withCodes) legacy = ReadRowWithoutCodes(stored, condition, order, db, &byLines);
  CChoiceReading reading;
  for (int n = 0; n < kSearchPartSlots; ++n) {
    const std::int32_t position = stored.Index[n];
    if (withCodes && stored.Code[n] != 0 && position == stored.CodeIndex[n]) {
      codes[n] = stored.Code[n] > 0 ? stored.Code[n] : -1;
      continue;
    }
    reading.FromPositions = true;
    codes[n] = order.CodeAt(position, ReadsOlder(legacy));
    if (codes[n] < 0) continue;  // no kind chosen
    // A row with codes is this installation's: its changed slot counts in the master as it is.
    reading.Notices.push_back(KindReadingNotice(
        order, legacy, position,
        rbtext::Format(kLogConditionKindHead, n + 1, order.NameOf(codes[n]).c_str()),
        !withCodes && order.Moved(position), byLines || legacy == ELegacyRead::Undecided));
  }
  if (read) *read = std::move(reading);
}

}  // namespace

void CCtrlDBSerachMode::DoFieldExchange(CFieldExchange& fx) {
  CSearchCondition& c = m_Condition;
  fx.Int("[FloorStartIdx]", c.FloorStartIdx);
  fx.Int("[FloorEndIdx]", c.FloorEndIdx);
  fx.Int("[FloorEx]", c.FloorEx);
  fx.Int("[DateYYStart]", c.DateYYStart);
  fx.Int("[DateMMStart]", c.DateMMStart);
  fx.Int("[DateDDStart]", c.DateDDStart);
  fx.Int("[DateHHStart]", c.DateHHStart);
  fx.Int("[DateYYEnd]", c.DateYYEnd);
  fx.Int("[DateMMEnd]", c.DateMMEnd);
  fx.Int("[DateDDEnd]", c.DateDDEnd);
  fx.Int("[DateHHEnd]", c.DateHHEnd);
  fx.Int("[AnyCodeStart]", c.AnyCodeStart);
  fx.Int("[AnyCodeEnd]", c.AnyCodeEnd);
  fx.Int("[AnyCodeEx]", c.AnyCodeEx);
  static const char* const kPart[kSearchPartSlots] = {
      "[PartIndex0]", "[PartIndex1]", "[PartIndex2]", "[PartIndex3]",
      "[PartIndex4]", "[PartIndex5]", "[PartIndex6]", "[PartIndex7]"};
  static const char* const kPartEx[kSearchPartSlots] = {
      "[PartIndexEx0]", "[PartIndexEx1]", "[PartIndexEx2]", "[PartIndexEx3]",
      "[PartIndexEx4]", "[PartIndexEx5]", "[PartIndexEx6]", "[PartIndexEx7]"};
  for (int i = 0; i < kSearchPartSlots; ++i) fx.Int(kPart[i], m_Parts.Index[i]);
  for (int i = 0; i < kSearchPartSlots; ++i) fx.Int(kPartEx[i], c.PartIndexEx[i]);
  fx.Long("[StartRcdNo]", c.StartRcdNo);
  fx.Long("[EndRcdNo]", c.EndRcdNo);
  // The codes of the member kinds, which the first layout lacked.
  fx.LaterColumns();
  static const char* const kCode[kSearchPartSlots] = {
      "[PartCode0]", "[PartCode1]", "[PartCode2]", "[PartCode3]",
      "[PartCode4]", "[PartCode5]", "[PartCode6]", "[PartCode7]"};
  static const char* const kCodeIndex[kSearchPartSlots] = {
      "[PartCodeIndex0]", "[PartCodeIndex1]", "[PartCodeIndex2]", "[PartCodeIndex3]",
      "[PartCodeIndex4]", "[PartCodeIndex5]", "[PartCodeIndex6]", "[PartCodeIndex7]"};
  for (int i = 0; i < kSearchPartSlots; ++i) fx.Long(kCode[i], m_Parts.Code[i]);
  for (int i = 0; i < kSearchPartSlots; ++i) fx.Int(kCodeIndex[i], m_Parts.CodeIndex[i]);
  fx.Int("[PartIndexOlder]", m_Parts.Older);
}

bool CCtrlDBSerachMode::LoadCondition(CSearchCondition* condition,
                                      const std::vector<CPartInfoEntry>& parts,
                                      CChoiceReading* read, std::string* fault) {
  if (!condition) return false;
  return LoadSingleRow(
      *this,
      [&] {
        CSearchCondition loaded = m_Condition;
        ReadParts(m_Parts, loaded, CKindOrder(parts), *Connection(), loaded.PartCode, read);
        // Only a row stored before line numbers passed six digits ends at 999,999 for every
        // number; such a row holds no codes, which every row this version stores holds.
        if (!HoldsCodes(m_Parts)) ReadSavedRcdRange(loaded);
        *condition = loaded;
      },
      kSettingCondition, fault);
}

bool CCtrlDBSerachMode::SaveCondition(const CSearchCondition* condition,
                                      const std::vector<CPartInfoEntry>& parts) {
  if (!condition) return false;
  return SaveSingleRow(*this, [&] {
    m_Condition = *condition;
    const CKindOrder order(parts);
    for (int n = 0; n < kSearchPartSlots; ++n) {
      const std::int32_t code = condition->PartCode[n];
      m_Parts.Index[n] = code < 0 ? -1 : order.PositionOf(code);
      m_Parts.Code[n] = code < 0 ? -1 : code;
      m_Parts.CodeIndex[n] = m_Parts.Index[n];
    }
    m_Parts.Older = 0;
  });
}

bool LoadProjectCondition(const std::string& projectFolder,
                          const std::vector<CPartInfoEntry>& parts, CSearchCondition* condition,
                          std::string* fault) {
  CCtrlDBSerachMode rs;
  rs.m_strFolder = projectFolder;
  CChoiceReading read;
  if (!rs.LoadCondition(condition, parts, &read, fault)) return false;
  if (!read.FromPositions) return true;
  const bool stored =
      StoreReadChoices(rs.Connection(), [&]() -> std::optional<std::vector<CLogEntry>> {
        CSearchCondition again = *condition;
        CChoiceReading readAgain;
        // Read again in the write's transaction; a row that cannot be read now is not stored.
        std::string againFault;
        if (!rs.LoadCondition(&again, parts, &readAgain, &againFault) || !readAgain.FromPositions)
          return std::nullopt;
        if (!rs.SaveCondition(&again, parts))
          throw CDBException("[SearchMode] cannot be written");
        *condition = again;
        return readAgain.Notices;
      });
  // Read the same way at the next start: told each time it is read.
  if (!stored) TellNoticesUnlogged(rs.GetDefaultConnect(), read.Notices);
  return true;
}

void CCtrlDBAmountMode::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[Mode]", m_Mode.Mode);
  fx.Long("[Remain]", m_Mode.Remain);
  fx.Int("[RDCheck]", m_Mode.RDCheck);
  fx.Int("[SelectMode]", m_Mode.SelectMode);
  fx.Int("[SortMode]", m_Mode.SortMode);
  fx.Int("[UpMode]", m_Mode.UpMode);
}

bool CCtrlDBAmountMode::LoadSettings(CAmountModeRecord* block, std::string* fault) {
  if (!block) return false;
  return LoadSingleRow(*this, [&] { *block = m_Mode; }, kSettingAmountModes, fault);
}

bool CCtrlDBAmountMode::SaveSettings(const CAmountModeRecord* block) {
  if (!block) return false;
  return SaveSingleRow(*this, [&] { m_Mode = *block; });
}
