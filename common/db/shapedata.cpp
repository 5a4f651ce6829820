/*
 * Turns the authored shape text into records and the records into rows of the shape tables. The
 * embedded bytes are split into lines and cells and checked as they are read, so a malformed line
 * raises an error before any list is returned. One writing routine serves both modes, adding what
 * is missing or replacing what is shipped, and the version stamp read beforehand decides between
 * them. INSERT texts and their values both come from the recordsets' column declarations and must
 * agree in order.
 */
#include "common/db/shapedata.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "common/db/database.h"

// Defined in the source that the build generates from data/shapes.
extern const unsigned char kEmbeddedBarShapes[];
extern const unsigned long kEmbeddedBarShapesSize;
extern const unsigned char kEmbeddedControlShapes[];
extern const unsigned long kEmbeddedControlShapesSize;

// Carriage return counts as a blank, so lines ending in CR LF parse like lines ending in LF. An
// all-blank cell gives an empty view.
std::string_view TrimDataCell(std::string_view s) {
  const char* blanks = " \t\r";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Gives at least one cell, even for an empty line, and a trailing bar adds an empty one: "a||b|"
// gives "a", "", "b" and "".
std::vector<std::string_view> SplitDataCells(std::string_view line) {
  std::vector<std::string_view> cells;
  for (;;) {
    const auto bar = line.find('|');
    cells.push_back(TrimDataCell(line.substr(0, bar)));
    if (bar == std::string_view::npos) return cells;
    line.remove_prefix(bar + 1);
  }
}

namespace {

// Reads the cells of one line. It keeps a reference to the source name and views into the text, so
// both must outlive it.
class CLineReader {
 public:
  CLineReader(const std::string& source, int line, std::vector<std::string_view> cells)
      : m_source(source), m_line(line), m_cells(std::move(cells)) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw CShapeDataError(m_source + ":" + std::to_string(m_line) + ": " + what);
  }
  // Only the upper limit is checked, since Number and Text read omitted trailing cells as 0 or
  // empty.
  void CheckWidth(std::size_t maxCells) const {
    if (m_cells.size() > maxCells)
      Fail("too many cells (" + std::to_string(m_cells.size()) + ", at most " +
           std::to_string(maxCells) + ")");
  }
  // Cell `i` as a whole number; an empty or omitted cell is 0.
  std::int32_t Number(std::size_t i) const {
    if (i >= m_cells.size() || m_cells[i].empty()) return 0;
    std::string_view s = m_cells[i];
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" leaves end before the x and
    // fails here; a value beyond 32 bits fails through ec.
    if (ec != std::errc() || end != s.data() + s.size())
      Fail("cell " + std::to_string(i + 1) + " is not a whole number: \"" + std::string(s) + "\"");
    return value;
  }
  std::string Text(std::size_t i) const {
    return i < m_cells.size() ? std::string(m_cells[i]) : std::string();
  }

 private:
  const std::string& m_source;
  int m_line;
  std::vector<std::string_view> m_cells;
};

// INSERT of every column of a recordset's table, from its one column declaration.
std::string InsertSql(CRecordset& rs) {
  std::string columns, marks;
  for (const auto& def : rs.Describe()) {
    if (!columns.empty()) {
      columns += ", ";
      marks += ", ";
    }
    columns += def.name;
    marks += "?";
  }
  return "INSERT INTO " + rs.GetDefaultSQL() + " (" + columns + ") VALUES (" + marks + ")";
}

// Runs the recordset's field exchange in Store mode to collect its members as bind values, which
// have to line up with the marks of InsertSql.
std::vector<CDbValue> Values(CRecordset& rs) {
  CFieldExchange fx(CFieldExchange::EOp::Store);
  rs.DoFieldExchange(fx);
  return std::move(fx.m_values);
}

}  // namespace

std::string_view EmbeddedShapeData(EShapeDataSet set) {
  const unsigned char* data =
      set == EShapeDataSet::kBarShapes ? kEmbeddedBarShapes : kEmbeddedControlShapes;
  const unsigned long size =
      set == EShapeDataSet::kBarShapes ? kEmbeddedBarShapesSize : kEmbeddedControlShapesSize;
  return {reinterpret_cast<const char*>(data), size};
}

std::vector<CShapeRecord> ParseShapeData(std::string_view text, const std::string& sourceName) {
  std::vector<CShapeRecord> shapes;
  std::set<std::int32_t> mainCodes;
  // Indexes met since the last shape line; cleared there, so the next shape may use index 0 again.
  std::set<int> fieldsSeen;
  int lineNo = 0;
  while (!text.empty()) {
    const auto eol = text.find('\n');
    std::string_view line = TrimDataCell(text.substr(0, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // Counted before blank and # lines are skipped, so that error messages give the line's true
    // place in the file.
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;

    auto cells = SplitDataCells(line);
    const std::string kind(cells.front());
    CLineReader r(sourceName, lineNo, std::move(cells));
    if (kind == "shape") {
      // The limit counts the leading word: shape plus six values here, field plus ten below.
      r.CheckWidth(7);
      CShapeRecord shape;
      shape.MainCode = r.Number(1);
      shape.CustomCode = r.Number(2);
      shape.SameCode = r.Number(3);
      shape.DrawMode = r.Number(4);
      shape.DecrimentLength = r.Text(5);
      shape.Comment = r.Text(6);
      if (!mainCodes.insert(shape.MainCode).second)
        r.Fail("main code " + std::to_string(shape.MainCode) + " given twice");
      shapes.push_back(std::move(shape));
      fieldsSeen.clear();
    } else if (kind == "field") {
      r.CheckWidth(11);
      // Fail does not return, so shapes.back() below has an element to refer to.
      if (shapes.empty()) r.Fail("field before the first shape");
      const int index = r.Number(1);
      if (index < 0 || index >= kShapeFieldCount)
        r.Fail("field index " + std::to_string(index) + " outside 0..19");
      if (!fieldsSeen.insert(index).second)
        r.Fail("field " + std::to_string(index) + " given twice");
      CShapeRecord& shape = shapes.back();
      CShapeFieldRecord& f = shape.Fields[static_cast<std::size_t>(index)];
      f.Status = r.Number(2);
      f.Detail = r.Text(3);
      f.CalcFlag = r.Number(4);
      f.DisplayPositionX = r.Number(5);
      f.DisplayPositionY = r.Number(6);
      f.TextStandardPosition = r.Number(7);
      f.TextSize = r.Number(8);
      f.TextComment = r.Text(9);
      f.TextCommnetPos = r.Number(10);
      // Field lines may come in any order: index 4 followed by index 2 keeps 5.
      shape.AvailablePoint = std::max(shape.AvailablePoint, index + 1);
    } else {
      r.Fail("a line begins with \"shape\" or \"field\", not \"" + kind + "\"");
    }
  }
  return shapes;
}

std::vector<CShapeRecord> BuiltInShapes(EShapeDataSet set) {
  return ParseShapeData(EmbeddedShapeData(set), set == EShapeDataSet::kBarShapes
                                                    ? "data/shapes/qvtype_shapes.txt"
                                                    : "data/shapes/ctrl_shapes.txt");
}

namespace {

// Writes the shapes into the shape tables of `path` in one transaction: those whose main code
// is missing and, with `replaceShipped`, every one of them after deleting its old rows. The
// version is stamped in the same transaction. Returns the number of shapes written.
int WriteShapes(const std::string& path, const std::vector<CShapeRecord>& shapes,
                bool replaceShipped, int stampVersion) {
  auto conn = CDbConnection::Get(path);
  CTransaction tx(conn);
  // Main codes in the table, extended as shapes are written. When only adding, a code repeated in
  // the list is thus written once, from its first record.
  std::set<std::int64_t> present;
  {
    CStatement& st = conn->Prepare("SELECT [MainCode] FROM [TYPE]");
    while (st.Step()) present.insert(st.ColumnInt(0));
  }
  CDBType type;
  CDBTypeSub sub;
  const std::string insertType = InsertSql(type);
  const std::string insertSub = InsertSql(sub);
  int written = 0;
  for (const CShapeRecord& shape : shapes) {
    if (replaceShipped) {
      // Both tables are emptied of the code first; otherwise field rows that the new data no
      // longer has would stay beside the new ones.
      conn->Exec("DELETE FROM [TYPE] WHERE [MainCode] = ?", {CDbValue(std::int64_t{shape.MainCode})});
      conn->Exec("DELETE FROM [TYPE-SUB] WHERE [MainCode] = ?",
                 {CDbValue(std::int64_t{shape.MainCode})});
      present.insert(shape.MainCode);
    } else if (!present.insert(shape.MainCode).second) {
      continue;
    }
    // One recordset object serves every shape, so each member has to be set anew or it would carry
    // over the previous shape's value.
    type.m_MainCode = shape.MainCode;
    type.m_CustomCode = shape.CustomCode;
    type.m_SameCode = shape.SameCode;
    type.m_AvailablePoint = shape.AvailablePoint;
    type.m_DrawMode = shape.DrawMode;
    type.m_DecrimentLength = shape.DecrimentLength;
    type.m_Comment = shape.Comment;
    conn->Exec(insertType, Values(type));
    // The second bound keeps a record with an AvailablePoint above 20 from reading past Fields.
    for (int k = 0; k < shape.AvailablePoint && k < kShapeFieldCount; ++k) {
      const CShapeFieldRecord& f = shape.Fields[static_cast<std::size_t>(k)];
      if (f == CShapeFieldRecord{}) continue;  // a field without a row reads as cleared
      sub.m_MainCode = shape.MainCode;
      sub.m_FieldIndex = k;
      sub.m_Status = f.Status;
      sub.m_Detail = f.Detail;
      sub.m_CalcFlag = f.CalcFlag;
      sub.m_DisplayPositionX = f.DisplayPositionX;
      sub.m_DisplayPositionY = f.DisplayPositionY;
      sub.m_TextStandardPosition = f.TextStandardPosition;
      sub.m_TextSize = f.TextSize;
      sub.m_TextComment = f.TextComment;
      sub.m_TextCommnetPos = f.TextCommnetPos;
      conn->Exec(insertSub, Values(sub));
    }
    ++written;
  }
  if (stampVersion > 0) conn->Exec("PRAGMA user_version = " + std::to_string(stampVersion));
  tx.Commit();
  return written;
}

}  // namespace

int AddMissingShapes(const std::string& path, const std::vector<CShapeRecord>& shapes) {
  return WriteShapes(path, shapes, false, 0);
}

int ShapeCatalogVersionOf(const std::string& path) {
  const CDbValue v = CDbConnection::Get(path)->QueryValue("PRAGMA user_version");
  const auto* n = std::get_if<std::int64_t>(&v);
  return n ? static_cast<int>(*n) : 0;
}

int UpdateShippedShapes(const std::string& path, const std::vector<CShapeRecord>& shapes,
                        int version) {
  // With version 3, a stamp of 2 goes on to the replacement below, while 3 or 4 only adds missing
  // shapes and keeps its stamp.
  if (ShapeCatalogVersionOf(path) >= version) return AddMissingShapes(path, shapes);
  return WriteShapes(path, shapes, true, version);
}
