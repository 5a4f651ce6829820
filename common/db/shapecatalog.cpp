/*
 * Fills the bending-shape catalogue from the shape database or from a shared memory block, and
 * writes it to that block for later programs. Attaching sets m_pSharedShapes, which the exchange
 * then tests: null means a database load with nothing published. With a block, its count and
 * records decide: sound content is copied out, anything else leads to a database load followed by
 * a publish. Both ways fill m_Shapes, m_ShapeCodes and m_nShapeCount together, and the lookups
 * rely on the three agreeing index by index.
 */
#include "common/db/shapecatalog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "common/db/dbexception.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace {

constexpr char kProgressTitle[] = "起動中";
constexpr char kMsgNoAccess[] =
    "共有メモリへアクセスできませんでした！\n単独でプログラムを実行します。";
constexpr char kMsgNoMapping[] = "共有メモリをマッピングできませんでした！";
// Copying and publishing renew the progress message at every tenth record: 25 records give
// messages at 0, 10 and 20.
constexpr int kTransferRefresh = 10;

// The cast matters where char is signed: bytes from 0x80 up would be negative and pass as ASCII.
// Zero bytes of input count as ASCII.
bool IsAscii(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

// Nearly every text of the catalogue is empty or plain ASCII, which is the same in CP932 and
// UTF-8; only the others go through the code-page converter.
void WriteSlot(char (&slot)[kSharedShapeTextBytes], const std::string& text) {
  if (IsAscii(text.data(), text.size())) {
    // Zeroing the whole slot removes the rest of a longer earlier text and supplies the
    // terminator. A 120-character ASCII text is cut to 99 bytes, and the last byte stays zero.
    std::memset(slot, 0, sizeof slot);
    std::memcpy(slot, text.data(), std::min(text.size(), sizeof slot - 1));
    return;
  }
  rbtext::WriteCp932Slot(slot, sizeof slot, text);
}

std::string ReadSlot(const char (&slot)[kSharedShapeTextBytes]) {
  // The search is bounded by the slot, so a text without a terminator gets the full 100 bytes as
  // its length and nothing behind the slot is read.
  const void* zero = std::memchr(slot, 0, sizeof slot);
  std::size_t len = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - slot)
                         : sizeof slot;
  if (IsAscii(slot, len)) return std::string(slot, len);
  return rbtext::ReadCp932Slot(slot, sizeof slot);
}

bool SlotIsSound(const char (&slot)[kSharedShapeTextBytes]) {
  const void* zero = std::memchr(slot, 0, sizeof slot);
  // Stricter than ReadSlot, which accepts a slot without a terminator: WriteSlot's ASCII path
  // always leaves one, so a full slot marks foreign content.
  if (!zero) return false;
  const auto len = static_cast<std::size_t>(static_cast<const char*>(zero) - slot);
  return rbtext::IsWellFormedCp932(std::string_view(slot, len));
}

bool CodeInRange(std::int32_t code) { return code >= -kMaxShapeCode && code <= kMaxShapeCode; }

// The count is a plain integer in the mapped struct and is accessed atomically through this
// reference. The acquire load in PublishedCount pairs with the release store that ends
// PublishToBlock, so a reader that sees the new count also sees the records written before it.
std::atomic_ref<std::int32_t> Count(SharedShapeTable* table) {
  return std::atomic_ref<std::int32_t>(table->ShapeCount);
}

// The result may be null when the user interface supplies no progress display, so callers test it
// before each use.
std::unique_ptr<rbui::IProgress> OpenProgress() {
  auto progress = rbui::Ui().CreateProgress();
  if (progress) progress->SetTitle(kProgressTitle);
  return progress;
}

}  // namespace

void WriteSharedShapeRecord(const CShapeRecord& shape, SharedShapeRecord* out) {
  out->MainCode = shape.MainCode;
  out->CustomCode = shape.CustomCode;
  out->SameCode = shape.SameCode;
  out->AvailablePoint = shape.AvailablePoint;
  out->DrawMode = shape.DrawMode;
  WriteSlot(out->DecrimentLength, shape.DecrimentLength);
  WriteSlot(out->Comment, shape.Comment);
  // WriteSharedShapeRecord and ReadSharedShapeRecord must carry the same members; one added to a
  // single side would be lost between publisher and reader.
  for (int k = 0; k < kShapeFieldCount; ++k) {
    const CShapeFieldRecord& f = shape.Fields[static_cast<std::size_t>(k)];
    SharedShapeField& o = out->Fields[k];
    o.Status = f.Status;
    WriteSlot(o.Detail, f.Detail);
    o.CalcFlag = f.CalcFlag;
    o.DisplayPositionX = f.DisplayPositionX;
    o.DisplayPositionY = f.DisplayPositionY;
    o.TextStandardPosition = f.TextStandardPosition;
    o.TextSize = f.TextSize;
    WriteSlot(o.TextComment, f.TextComment);
    o.TextCommnetPos = f.TextCommnetPos;
  }
}

void ReadSharedShapeRecord(const SharedShapeRecord& in, CShapeRecord* shape) {
  shape->MainCode = in.MainCode;
  shape->CustomCode = in.CustomCode;
  shape->SameCode = in.SameCode;
  shape->AvailablePoint = in.AvailablePoint;
  shape->DrawMode = in.DrawMode;
  shape->DecrimentLength = ReadSlot(in.DecrimentLength);
  shape->Comment = ReadSlot(in.Comment);
  for (int k = 0; k < kShapeFieldCount; ++k) {
    const SharedShapeField& f = in.Fields[k];
    CShapeFieldRecord& o = shape->Fields[static_cast<std::size_t>(k)];
    o.Status = f.Status;
    o.Detail = ReadSlot(f.Detail);
    o.CalcFlag = f.CalcFlag;
    o.DisplayPositionX = f.DisplayPositionX;
    o.DisplayPositionY = f.DisplayPositionY;
    o.TextStandardPosition = f.TextStandardPosition;
    o.TextSize = f.TextSize;
    o.TextComment = ReadSlot(f.TextComment);
    o.TextCommnetPos = f.TextCommnetPos;
  }
}

bool IsSoundSharedShapeRecord(const SharedShapeRecord& record) {
  if (!CodeInRange(record.MainCode) || !CodeInRange(record.CustomCode) ||
      !CodeInRange(record.SameCode))
    return false;
  if (!SlotIsSound(record.DecrimentLength) || !SlotIsSound(record.Comment)) return false;
  for (const SharedShapeField& f : record.Fields)
    if (!SlotIsSound(f.Detail) || !SlotIsSound(f.TextComment)) return false;
  return true;
}

std::string ShapeLoadMessage(int customCode) {
  return rbtext::Format("起動中．．．加工形状のロード中[%04d]", customCode);
}

std::string ShapeTransferMessage(int mainCode) {
  return rbtext::Format("起動中．．．加工形状データの転送中[%04d]", mainCode);
}

CShapeCatalogue::CShapeCatalogue() = default;

bool CShapeCatalogue::AttachSharedBlock(const std::string& appTitle,
                                        const std::string& blockName) {
  // Cleared first, so that a failed attach leaves the catalogue standalone and not on an earlier
  // view.
  m_pSharedShapes = nullptr;
  if (!m_block.OpenExisting(blockName.empty() ? rbshm::TypeCodeAreaName() : blockName,
                            sizeof(SharedShapeTable))) {
    const bool mapFailed = m_block.LastFailure() == rbshm::CSharedBlock::Failure::kMap;
    rbui::Ui().MessageBox(mapFailed ? kMsgNoMapping : kMsgNoAccess, appTitle);
    return false;
  }
  m_pSharedShapes = static_cast<SharedShapeTable*>(m_block.Data());
  return true;
}

// Resets the three members that describe the catalogue together; pointers obtained from FindShape
// are invalid afterwards.
void CShapeCatalogue::ClearShapes() {
  m_nShapeCount = 0;
  m_Shapes.clear();
  m_ShapeCodes.fill(CShapeCodeEntry{});
}

bool CShapeCatalogue::LoadShapesFromDB() {
  ClearShapes();
  m_strLoadFault.clear();
  auto progress = OpenProgress();
  CDBType types;
  types.m_strSort = "[CustomCode]";
  // A missing shape database gives false and no fault.
  const bool read = ReadSettingIfPresent(types, kSettingShapes, &m_strLoadFault, [&] {
    CRecordsetOpen<CDBType> openTypes(types);
    if (!openTypes) return true;

    // This only reserves memory. The clamp keeps a negative record count from becoming a huge size
    // and caps the request at kMaxShapes.
    m_Shapes.reserve(static_cast<std::size_t>(
        std::clamp<long>(types.GetRecordCount(), 0, kMaxShapes)));
    // Shapes that share a main code share its field rows.
    std::unordered_map<std::int32_t, std::vector<int>> byMainCode;
    for (; !types.IsEOF() && m_nShapeCount < kMaxShapes; types.MoveNext()) {
      // The test for a value above zero also prevents a division by zero in the modulo; a refresh
      // of 0 turns the messages off. With 5, shapes 0, 5, 10 and so on are announced.
      if (progress && m_nLoadRefresh > 0 && m_nShapeCount % m_nLoadRefresh == 0)
        progress->SetMessage(ShapeLoadMessage(types.m_CustomCode));
      // One record is appended per pass, so i is the shape's position in both m_ShapeCodes and
      // m_Shapes.
      const int i = m_nShapeCount++;
      m_ShapeCodes[static_cast<std::size_t>(i)] = {types.m_MainCode, types.m_CustomCode,
                                                    types.m_SameCode};
      types.GetRecord(&m_Shapes.emplace_back());
      byMainCode[types.m_MainCode].push_back(i);
    }
    if (m_nShapeCount == 0) return true;

    // One read of the field table serves every shape. Rows come by main code and field index,
    // rows with equal index in table order, so the later of two rows for one field wins.
    CDBTypeSub fields;
    fields.m_strSort = "[MainCode], [FieldIndex]";
    CRecordsetOpen<CDBTypeSub> openFields(fields);
    if (!openFields) return true;
    for (; !fields.IsEOF(); fields.MoveNext()) {
      auto it = byMainCode.find(fields.m_MainCode);
      // Field rows whose main code belongs to no loaded shape are passed over, for example those
      // of shapes beyond the limit.
      if (it == byMainCode.end()) continue;
      // If shapes 3 and 7 have the same main code, each field row is stored in both.
      for (int i : it->second) fields.GetRecord(&m_Shapes[static_cast<std::size_t>(i)]);
    }
    return true;
  });
  // A read that fails midway may already have added shapes; they are dropped so that no partial
  // catalogue remains.
  if (!read) ClearShapes();
  return read;
}

bool CShapeCatalogue::ShareShapeTable(bool bRead) {
  // Returning false here also keeps Exchange from asking for a publish, which would need the
  // block.
  if (m_pSharedShapes == nullptr) {
    LoadShapesFromDB();
    return false;
  }
  if (!bRead) {
    PublishToBlock();
    return false;
  }
  const int count = PublishedCount();
  // The load result is not checked: after a failed load the publish stores a count of 0, so the
  // block still counts as empty and the next program tries again.
  if (count == 0) {
    LoadShapesFromDB();
    return true;
  }
  CopyFromBlock(count);
  return false;
}

int CShapeCatalogue::PublishedCount() const {
  const std::int32_t count = Count(m_pSharedShapes).load(std::memory_order_acquire);
  // The range check must come before the loop, since the count is used as an index limit into
  // Records.
  if (count <= 0 || count > kMaxShapes) return 0;
  for (int i = 0; i < count; ++i)
    if (!IsSoundSharedShapeRecord(m_pSharedShapes->Records[i])) return 0;
  return count;
}

void CShapeCatalogue::CopyFromBlock(int count) {
  ClearShapes();
  m_strLoadFault.clear();
  // The vector gets its full size first because records are assigned by index; m_nShapeCount
  // follows only after the last one.
  m_Shapes.resize(static_cast<std::size_t>(count));
  auto progress = OpenProgress();
  for (int i = 0; i < count; ++i) {
    const SharedShapeRecord& record = m_pSharedShapes->Records[i];
    if (progress && i % kTransferRefresh == 0)
      progress->SetMessage(ShapeTransferMessage(record.MainCode));
    CShapeRecord& shape = m_Shapes[static_cast<std::size_t>(i)];
    ReadSharedShapeRecord(record, &shape);
    m_ShapeCodes[static_cast<std::size_t>(i)] = {shape.MainCode, shape.CustomCode,
                                                  shape.SameCode};
  }
  m_nShapeCount = count;
}

void CShapeCatalogue::PublishToBlock() {
  // A reader that arrives while the records are rewritten finds the block empty and reads the
  // database itself, instead of copying records that are half old and half new.
  Count(m_pSharedShapes).store(0, std::memory_order_release);
  auto progress = OpenProgress();
  for (int i = 0; i < m_nShapeCount; ++i) {
    const CShapeRecord& shape = m_Shapes[static_cast<std::size_t>(i)];
    if (progress && i % kTransferRefresh == 0)
      progress->SetMessage(ShapeTransferMessage(shape.MainCode));
    WriteSharedShapeRecord(shape, &m_pSharedShapes->Records[i]);
  }
  if (progress) progress->Close();
  Count(m_pSharedShapes).store(m_nShapeCount, std::memory_order_release);
}

void CShapeCatalogue::Exchange() {
  // The second call publishes what the first has just loaded, so the order cannot be swapped.
  if (ShareShapeTable(true)) ShareShapeTable(false);
}

bool CShapeCatalogue::PublishIfBlockEmpty() {
  // The null test must come first, as PublishedCount reads through the pointer.
  if (m_pSharedShapes == nullptr || PublishedCount() > 0) return false;
  LoadShapesFromDB();
  PublishToBlock();
  return true;
}

void CShapeCatalogue::StartUp(const std::string& appTitle, const std::string& blockName) {
  // The result can be ignored: after a failure the view is null and Exchange loads from the
  // database.
  AttachSharedBlock(appTitle, blockName);
  Exchange();
}

int CShapeCatalogue::FindCustomCode(std::int32_t customCode) const {
  // The search stops at m_nShapeCount, so the cleared entries behind the loaded shapes can never
  // match a code.
  for (int i = 0; i < m_nShapeCount; ++i)
    if (m_ShapeCodes[static_cast<std::size_t>(i)].CustomCode == customCode) return i;
  return -1;
}

int CShapeCatalogue::FindMainCode(std::int32_t mainCode) const {
  for (int i = 0; i < m_nShapeCount; ++i)
    if (m_ShapeCodes[static_cast<std::size_t>(i)].MainCode == mainCode) return i;
  return -1;
}

const CShapeRecord* CShapeCatalogue::FindShape(std::int32_t customCode) const {
  const int i = FindCustomCode(customCode);
  // The pointer leads into m_Shapes and holds only until the next load or copy.
  return i < 0 ? nullptr : &m_Shapes[static_cast<std::size_t>(i)];
}
