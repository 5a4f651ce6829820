#include "fabbook/detailsheet.h"

#include <algorithm>
#include <unordered_map>

#include "common/platform/text.h"

bool RunsAcrossFloors(std::int32_t partCode) {
  return partCode == 1004 || partCode == 1011 || partCode == 1904;
}

int CSheetPlan::PageCount() const {
  int pages = 0;
  for (const CSheetJob& job : Jobs) pages += static_cast<int>(job.Pages.size());
  return pages;
}

namespace {

// The loop's state: what is open, where the next row is and what the previous line was.
class CSheetPlanner {
 public:
  CSheetPlanner(CSheetPlan& plan) : m_plan(plan) {}

  void Add(int index, const CFabBookLine& line, const CShapeRecord* shape) {
    const bool normal = m_plan.Mode == ESheetMode::Normal;
    // A change of member kind or floor met on an open page ends it (and the job, normally).
    if (m_pageOpen && line.PartCode != m_prevKind) {
      EndPage();
      if (normal) m_jobOpen = false;
    }
    m_prevKind = line.PartCode;
    const bool acrossFloors = !normal && RunsAcrossFloors(line.PartCode);
    if (!acrossFloors && m_pageOpen && line.FloorIndex != m_prevFloor) {
      EndPage();
      if (normal) m_jobOpen = false;
    }
    m_prevFloor = line.FloorIndex;

    // A figure taller than the table is held to it rather than drawn past the frame.
    const int rows =
        shape != nullptr && shape->DrawMode >= 2 ? std::min(shape->DrawMode, kSheetRows) : 1;
    bool started = false;
    if (!m_pageOpen) {
      StartPage(index);
      started = true;
    }
    if (rows >= 2 && m_row + rows > kSheetRows) {
      EndPage();
      StartPage(index);
      started = true;
    }
    if (!started && !m_headingPending && line.Group != m_prevGroup) {
      ++m_row;  // a blank row before the new group
      m_headingPending = true;
    }
    m_prevGroup = line.Group;
    if (m_headingPending) {
      // A heading never takes the last row, and a heading with a tall figure under it goes to
      // the next page together when the figure would run past the table.
      const int headingRows = line.Group.empty() ? 0 : 1;
      if (m_row != 0 && (m_row + 1 >= kSheetRows || m_row + headingRows + rows > kSheetRows)) {
        EndPage();
        StartPage(index);
      }
      if (!line.Group.empty()) {
        Page().Headings.push_back(CSheetHeading{m_row, line.Group});
        ++m_row;
      }
      m_headingPending = false;
    }
    const int placed = std::min(rows, kSheetRows - m_row);
    Page().Lines.push_back(CSheetLinePlace{index, m_row, placed, shape});
    m_row += placed;
    if (m_row >= kSheetRows) EndPage();
  }

 private:
  CSheetPage& Page() { return m_plan.Jobs.back().Pages.back(); }

  void StartPage(int headerLine) {
    if (!m_jobOpen) {
      m_plan.Jobs.emplace_back();
      m_jobOpen = true;
    }
    CSheetPage page;
    page.Number = ++m_pageNumber;
    page.HeaderLine = headerLine;
    m_plan.Jobs.back().Pages.push_back(std::move(page));
    m_pageOpen = true;
    m_row = 0;
    m_headingPending = true;
  }
  void EndPage() {
    m_pageOpen = false;
    m_row = 0;
  }

  CSheetPlan& m_plan;
  bool m_pageOpen = false, m_jobOpen = false, m_headingPending = true;
  int m_pageNumber = 0, m_row = 0;
  std::string m_prevGroup;
  std::int32_t m_prevKind = -1, m_prevFloor = -1;
};

}  // namespace

CSheetPlan PlanDetailSheets(const std::vector<CFabBookLine>& lines, const CShapeCatalogue& shapes,
                            ESheetMode mode) {
  CSheetPlan plan;
  plan.Mode = mode;
  CSheetPlanner planner(plan);
  // Lines share few shapes: each code is looked up in the catalogue once.
  std::unordered_map<std::int32_t, const CShapeRecord*> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const CFabBookLine& line = lines[i];
    auto it = found.find(line.TypeCode);
    if (it == found.end()) it = found.emplace(line.TypeCode, shapes.FindShape(line.TypeCode)).first;
    planner.Add(static_cast<int>(i), line, it->second);
  }
  return plan;
}

// ---- texts ----

std::string FormatGroupedNumber(long long value, int width) {
  const std::string digits = std::to_string(value);
  const std::size_t sign = digits[0] == '-' ? 1 : 0;
  std::string out;
  const std::size_t count = digits.size() - sign;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out += ',';
    out += digits[sign + i];
  }
  if (sign) out.insert(out.begin(), '-');
  if (static_cast<int>(out.size()) < width)
    out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

CSheetTotalText SheetTotalText(std::int32_t sumPiece) {
  if (sumPiece >= 10000) return CSheetTotalText{FormatGroupedNumber(sumPiece, 7), 35, 480};
  return CSheetTotalText{FormatGroupedNumber(sumPiece, 5), 55, 470};
}

std::string SheetStockText(const CFabBookApp& app, std::int32_t code) {
  // Slots past the loaded stock lengths hold a length of 0: they name no length either.
  if (code < 0 || code >= kFabStockSlots) return {};
  const std::int32_t length = app.StockLengths[static_cast<std::size_t>(code)].Length;
  if (length <= 0) return {};
  return rbtext::Format("%5.2f", length * 0.001);
}

std::string SheetDeliveryText(std::int32_t month, std::int32_t day) {
  const std::string date =
      month > 0 && day > 0 ? rbtext::Format("%2d月 %2d日", month, day) : std::string();
  // The date is padded as "%9s" counts: by its bytes in the print font's encoding.
  const std::size_t used = rbtext::Cp932ByteLength(date);
  return std::string(used < 9 ? 9 - used : 0, ' ') + date + " 朝・午後";
}

std::string SheetItemText(const CFabBookApp& app, const CFabBookLine& line) {
  return app.GetPartName(line.PartCode) + "-(" + app.FloorName(line.FloorIndex) + ")";
}
