#include "common/db/projectheader.h"

#include <algorithm>

#include "common/db/recordops.h"
#include "common/db/rowappender.h"
#include "common/db/settingread.h"
#include "common/platform/timeofday.h"

void CCtrlDBInfomation::DoFieldExchange(CFieldExchange& fx) {
  fx.Text("[AdditionalName]", m_Texts.AdditionalName);
  fx.Text("[BuildName]", m_Texts.BuildName);
  fx.Text("[ConstructionAddress]", m_Texts.ConstructionAddress);
  fx.Text("[ConstructionAddressSub]", m_Texts.ConstructionAddressSub);
  fx.Text("[ConstructionName]", m_Texts.ConstructionName);
  fx.Text("[ConstructionNameSub]", m_Texts.ConstructionNameSub);
  fx.Text("[CustomerName]", m_Texts.CustomerName);
  fx.Text("[DesignName]", m_Texts.DesignName);
  fx.Text("[LimitDate]", m_Texts.LimitDate);
  fx.Text("[OwnerName]", m_Texts.OwnerName);
  fx.Text("[PhFloor]", m_Texts.PhFloor);
  fx.Text("[StdFloor]", m_Texts.StdFloor);
  fx.Text("[UnderFloor]", m_Texts.UnderFloor);
}

bool CCtrlDBInfomation::LoadTexts(CInformationRecord* record, std::string* fault) {
  if (!record) return false;
  return ReadSettingOf(*this, kSettingSiteTexts, fault, [&] {
    CRecordsetOpen<CCtrlDBInfomation> open(*this);
    if (!open || IsEOF()) return false;
    *record = m_Texts;
    return true;
  });
}

bool CCtrlDBInfomation::DeleteAll() {
  try {
    rbdb::DeleteAllRows(*this);
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

bool CCtrlDBInfomation::StoreTexts(const CInformationRecord* record) {
  if (!record) return false;
  try {
    const bool stored = rbdb::AppendInTransaction(*this, [&] {
      AddNew();
      m_Texts = *record;
      Update();
    });
    SetFilter("");
    return stored;
  } catch (const CDBException&) {
    return false;
  }
}

bool CCtrlDBComment::LoadLines(std::vector<std::string>* lines, std::string* fault) {
  if (!lines) return false;
  lines->clear();
  if (ReadSettingOf(*this, kSettingSiteTexts, fault, [&] {
        CRecordsetOpen<CCtrlDBComment> open(*this);
        if (!open) return false;
        for (; !IsEOF() && lines->size() < kCommentMaxLines; MoveNext())
          lines->push_back(m_Comment);
        return true;
      }))
    return true;
  lines->clear();
  return false;
}

bool CCtrlDBComment::DeleteAll() {
  try {
    rbdb::DeleteAllRows(*this);
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

bool CCtrlDBComment::StoreLines(const std::vector<std::string>* lines) {
  if (!lines) return false;
  try {
    const bool stored = rbdb::AppendInTransaction(*this, [&] {
      const std::size_t count = std::min<std::size_t>(lines->size(), kCommentMaxLines);
      for (std::size_t i = 0; i < count; ++i) {
        AddNew();
        m_Comment = (*lines)[i];
        Update();
      }
    });
    SetFilter("");
    return stored;
  } catch (const CDBException&) {
    return false;
  }
}

void CCtrlDBLogControl::DoFieldExchange(CFieldExchange& fx) {
  fx.Text("[Document]", m_Document);
  fx.Long("[Floor]", m_Floor);
  fx.Long("[LogNo]", m_LogNo);
  fx.Long("[Movement]", m_Movement);
  fx.Long("[ObjectIndex]", m_ObjectIndex);
  fx.Long("[PartIndex]", m_PartIndex);
  fx.Long("[StatusCode]", m_StatusCode);
  fx.Text("[Time]", m_Time);
}

namespace {
// The largest number among the rows after a row id. NOT INDEXED: given the index on "[LogNo]",
// SQLite would walk it from its largest number down to the first row after the row id, every
// row of the table when none was added since; the rows after it are a range of the table
// itself, a few steps when there are none.
constexpr char kMaxLogNoAfterRowId[] =
    "SELECT MAX([LogNo]) FROM [LogData] NOT INDEXED WHERE rowid > ?";
}  // namespace

bool CCtrlDBLogControl::AppendLog(const CLogEntry* entry, CLogNumbering* numbering) {
  if (!entry) return false;
  // Only the largest number is read; the row goes through the insert the connection keeps.
  const auto conn = Connection();
  if (conn->IsReadOnly()) return false;
  // Rows taken back since the last one may have left their row ids to others' rows.
  if (numbering && numbering->Rollbacks != conn->RollbackCount()) numbering->LastRowId = 0;
  const bool sameTransaction = numbering && numbering->OnlyWriter && numbering->LastRowId > 0 &&
                               conn->InTransaction() &&
                               numbering->Transaction == conn->TransactionSerial();
  CTransaction tx(conn);
  std::int32_t lastNo = 0;
  if (!sameTransaction) {
    // A damaged number (a text, a blob, a fraction, NULL, a negative one) raises naming its row,
    // never read as 0 nor passed over, which would number the rows again from 1.
    std::int64_t largest = 0;
    if (numbering && numbering->LastRowId > 0) {
      // The rows after the numbering's last one, every value of them checked: a few steps.
      const std::vector<CDbValue> after{std::int64_t{numbering->LastRowId}};
      RaiseIfColumnsDamaged(*this, *conn, {"[LogNo]"}, "rowid > ?", after);
      const CDbValue last = conn->QueryValue(kMaxLogNoAfterRowId, after);
      if (const auto* n = std::get_if<std::int64_t>(&last))
        largest = *n;
      else if (!std::holds_alternative<std::monostate>(last))
        largest = LargestStoredNumber(*this, *conn, "[LogNo]", "rowid > ?", after);
    } else {
      largest = LargestStoredNumber(*this, *conn, "[LogNo]");
    }
    lastNo = static_cast<std::int32_t>(std::clamp<std::int64_t>(largest, 0, INT32_MAX - 1));
  }
  if (numbering) lastNo = std::max(lastNo, numbering->LastLogNo);
  ClearFieldMembers();
  m_LogNo = lastNo + 1;
  m_Time = rbtime::LocalTimeText();
  m_Movement = entry->Movement;
  m_ObjectIndex = entry->ObjectIndex;
  m_StatusCode = entry->StatusCode;
  m_Document = entry->Document;
  m_Floor = entry->Floor;
  m_PartIndex = entry->PartIndex;
  CRowAppender(*this, *conn).Append();
  const std::int64_t rowId = conn->LastInsertRowId();
  const std::uint64_t transaction = conn->TransactionSerial();
  tx.Commit();
  if (numbering) {
    numbering->LastLogNo = m_LogNo;
    numbering->LastRowId = rowId;
    numbering->Transaction = transaction;
    numbering->Rollbacks = conn->RollbackCount();
  }
  return true;
}
