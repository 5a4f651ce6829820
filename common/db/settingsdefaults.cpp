#include "common/db/settingsdefaults.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <set>

#include "common/db/ctrltables.h"
#include "common/db/schema.h"
#include "common/db/shapedata.h"

// Defined in the source that the build generates from data/settings.
extern const unsigned char kEmbeddedSettingsDefaults[];
extern const unsigned long kEmbeddedSettingsDefaultsSize;

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool ParseInt(std::string_view text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && p == end && value >= INT32_MIN && value <= INT32_MAX;
}

bool ParseDouble(std::string_view text, double& value) {
  if (text.empty()) return false;
  const std::string s(text);
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

int ColumnIndex(const std::vector<CFieldDef>& defs, const std::string& column) {
  const std::string wanted = Lower(column);
  for (size_t i = 0; i < defs.size(); ++i)
    if (Lower(defs[i].name) == wanted) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::string_view EmbeddedSettingsDefaults() {
  return {reinterpret_cast<const char*>(kEmbeddedSettingsDefaults), kEmbeddedSettingsDefaultsSize};
}

std::unique_ptr<CRecordset> MakeProjectRecordset(const std::string& table) {
  const std::string wanted = Lower(table);
  for (const auto& make : ProjectDatabaseTables()) {
    auto rs = make();
    if (Lower(rs->GetDefaultSQL()) == wanted) return rs;
  }
  return nullptr;
}

std::vector<CDefaultRow> ParseSettingsDefaults(std::string_view text, const std::string& source) {
  std::vector<CDefaultRow> rows;
  int lineNo = 0;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    const std::string_view raw = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++lineNo;
    const std::string_view line = TrimDataCell(raw);
    if (line.empty() || line.front() == '#') continue;
    auto fail = [&](const std::string& what) {
      throw CSettingsDataError(source + ":" + std::to_string(lineNo) + ": " + what);
    };
    const auto cells = SplitDataCells(line);
    if (cells.size() < 4 || cells.size() > 5) fail("expected table | row | column | value | reason");
    const std::string table(cells[0]), column(cells[2]);
    auto rs = MakeProjectRecordset(table);
    if (!rs) fail("no table " + table + " in the project database");
    const std::string name = rs->GetDefaultSQL();
    bool everyStock = false;
    std::int64_t rowNo = 0;
    if (cells[1] == "*") {
      if (name != "[StockList]") fail("row * is for [StockList] only");
      everyStock = true;
    } else if (!ParseInt(cells[1], rowNo) || rowNo < 0) {
      fail("row must be a number from 0 or *");
    }
    const auto defs = rs->Describe();
    const int index = ColumnIndex(defs, column);
    if (index < 0) fail("no column " + column + " in " + name);
    CDefaultCell cell;
    cell.column = defs[static_cast<size_t>(index)].name;
    cell.reason = cells.size() > 4 ? std::string(cells[4]) : std::string();
    switch (defs[static_cast<size_t>(index)].kind) {
      case EFieldKind::Double: {
        double v = 0;
        if (!ParseDouble(cells[3], v)) fail("not a number: " + std::string(cells[3]));
        cell.value = v;
        break;
      }
      case EFieldKind::Text:
        cell.value = std::string(cells[3]);
        break;
      default: {
        std::int64_t v = 0;
        if (!ParseInt(cells[3], v)) fail("not a whole number: " + std::string(cells[3]));
        cell.value = v;
        break;
      }
    }
    auto it = std::find_if(rows.begin(), rows.end(), [&](const CDefaultRow& r) {
      return r.table == name && r.row == rowNo && r.everyStock == everyStock;
    });
    if (it == rows.end()) {
      rows.push_back(CDefaultRow{name, static_cast<int>(rowNo), everyStock, {}});
      it = rows.end() - 1;
    }
    for (const CDefaultCell& c : it->cells)
      if (c.column == cell.column) fail(cell.column + " given twice in row " + std::string(cells[1]));
    it->cells.push_back(std::move(cell));
  }
  // Rows of a table in their order, tables in the order they first appear.
  std::stable_sort(rows.begin(), rows.end(), [&](const CDefaultRow& a, const CDefaultRow& b) {
    if (a.table != b.table) return false;
    return a.row < b.row;
  });
  return rows;
}

const std::vector<CDefaultRow>& BuiltInSettingsDefaults() {
  static const std::vector<CDefaultRow> rows =
      ParseSettingsDefaults(EmbeddedSettingsDefaults(), "data/settings/project_defaults.txt");
  return rows;
}

const CDefaultRow* FindDefaultRow(const std::vector<CDefaultRow>& defaults,
                                  const std::string& table, int row) {
  const std::string wanted = Lower(table);
  for (const CDefaultRow& r : defaults)
    if (!r.everyStock && r.row == row && Lower(r.table) == wanted) return &r;
  return nullptr;
}

std::vector<CDbValue> RowValues(CRecordset& rs) {
  CFieldExchange fx(CFieldExchange::EOp::Store);
  rs.DoFieldExchange(fx);
  return std::move(fx.m_values);
}

void SetRowValues(CRecordset& rs, const std::vector<CDbValue>& values) {
  CFieldExchange fx(CFieldExchange::EOp::Load);
  fx.m_row = &values;
  rs.DoFieldExchange(fx);
}

std::vector<CDbValue> DefaultRowValues(CRecordset& rs, const CDefaultRow& row) {
  const auto defs = rs.Describe();
  std::vector<CDbValue> values;
  values.reserve(defs.size());
  for (const CFieldDef& def : defs) {
    if (def.kind == EFieldKind::Text)
      values.emplace_back(std::string());
    else if (def.kind == EFieldKind::Double)
      values.emplace_back(0.0);
    else
      values.emplace_back(std::int64_t{0});
  }
  for (const CDefaultCell& cell : row.cells) {
    const int i = ColumnIndex(defs, cell.column);
    if (i >= 0) values[static_cast<size_t>(i)] = cell.value;
  }
  return values;
}

namespace {

// Grades, sizes and the standard lengths in use of the control database.
struct CStockMasters {
  std::vector<std::int32_t> grades, sizes, lengths;
};

CStockMasters ReadStockMasters(const std::string& controlDbPath) {
  CStockMasters m;
  auto conn = CDbConnection::Get(controlDbPath);
  CCtrlDBMatrial grades;
  grades.UseConnection(conn);
  grades.ScanRows([&] { m.grades.push_back(grades.m_Code); });
  CCtrlDBSizeInfo sizes;
  sizes.UseConnection(conn);
  sizes.ScanRows([&] { m.sizes.push_back(sizes.m_Code); });
  CCtrlDBStdStock stock;
  stock.UseConnection(conn);
  stock.m_strSort = "[Length]";
  stock.ScanRows([&] {
    if (stock.m_Flag != 0) m.lengths.push_back(stock.m_Length);
  });
  return m;
}

}  // namespace

std::vector<std::string> WriteDefaultRows(const std::shared_ptr<CDbConnection>& conn,
                                          const std::string& controlDbPath,
                                          const std::vector<CDefaultRow>& defaults) {
  if (conn->IsReadOnly()) return {};
  std::vector<std::string> tables;
  for (const CDefaultRow& row : defaults)
    if (std::find(tables.begin(), tables.end(), row.table) == tables.end())
      tables.push_back(row.table);

  std::vector<std::string> filled;
  CTransaction tx(conn);
  for (const std::string& table : tables) {
    auto rs = MakeProjectRecordset(table);
    if (!rs) continue;
    rs->UseConnection(conn);
    const std::string bare = rs->BareTableName();
    if (!std::holds_alternative<std::monostate>(
            conn->QueryValue("SELECT 1 FROM \"" + bare + "\" LIMIT 1")))
      continue;
    CRecordsetOpen<CRecordset> open(*rs);
    const auto defs = rs->Describe();
    for (const CDefaultRow& row : defaults) {
      if (row.table != table) continue;
      std::vector<CDbValue> values = DefaultRowValues(*rs, row);
      if (!row.everyStock) {
        rs->AddNew();
        SetRowValues(*rs, values);
        rs->Update();
        continue;
      }
      const CStockMasters masters = ReadStockMasters(controlDbPath);
      const int grade = ColumnIndex(defs, "[MatrialCode]");
      const int size = ColumnIndex(defs, "[SizeCode]");
      const int length = ColumnIndex(defs, "[Length]");
      for (std::int32_t g : masters.grades)
        for (std::int32_t s : masters.sizes)
          for (std::int32_t l : masters.lengths) {
            values[static_cast<size_t>(grade)] = std::int64_t{g};
            values[static_cast<size_t>(size)] = std::int64_t{s};
            values[static_cast<size_t>(length)] = std::int64_t{l};
            rs->AddNew();
            SetRowValues(*rs, values);
            rs->Update();
          }
    }
    filled.push_back(table);
  }
  tx.Commit();
  return filled;
}
