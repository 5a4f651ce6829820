#pragma once
// Spreadsheet output of the suite: an .xlsx workbook written with libxlsxwriter. The screens
// write their workbooks as files instead of filling in a running spreadsheet program: the file
// is written completely, then handed to the desktop to open (workbookshell.h).
//
// Rows and columns are counted from 0 (A1 is row 0, column 0); any column of the sheet can be
// written, also past Z. Texts are always stored as texts, never as formulas, whatever they start
// with; numbers are stored as numbers; formulas only through WriteFormula.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// "A" for 0, "Z" for 25, "AA" for 26, ...; empty for a negative column.
std::string WorkbookColumnName(int column);
// "B3" for row 2, column 1.
std::string WorkbookCellName(int row, int column);

// Width of a column (in the spreadsheet's character units) that shows `text` whole: Japanese
// full-width characters take two units, ASCII and half-width katakana one, plus a little margin.
double WorkbookTextWidth(std::string_view utf8);

// The value a list cell's text has when a spreadsheet reads it as typed: a plain number (digits
// with an optional sign, decimal point and thousands commas, blanks around it) is a number;
// anything else stays text. False for a text that is not such a number.
bool ParseWorkbookNumber(std::string_view text, double* value);

// Number formats: whole numbers with thousands separators, and with two or one fixed decimals.
inline constexpr char kWorkbookThousands[] = "#,##0";
inline constexpr char kWorkbookThousands2[] = "#,##0.00";
inline constexpr char kWorkbookFixed1[] = "0.0";
inline constexpr char kWorkbookFixed2[] = "0.00";

// A number as a cell with `format` shows it (for column widths): General as up to ten
// significant digits; a format with a decimal point rounds to as many decimals as it has
// digits after it, and a "," in it adds thousands separators ("#,##0.00": 1234.5 ->
// "1,234.50").
std::string WorkbookNumberText(double value, std::string_view format);

struct CWorkbookPageSetup {
  bool Landscape = false;
  bool PaperA4 = true;
  // Fit to this many pages wide and tall; 0 leaves that direction free (pages as needed). Both 0:
  // no fitting, printed at 100 %.
  int FitPagesWide = 0;
  int FitPagesTall = 0;
  double MarginPoints = -1;  // every margin, in points (1/72 inch); below 0 keeps the defaults
};

// Looks of one cell.
struct CWorkbookStyle {
  enum class EAlign { General, Left, Centre, Right };
  bool Bold = false;
  bool Border = false;  // thin black border on all four sides
  EAlign Align = EAlign::General;
  // Number format code of the spreadsheet, e.g. kWorkbookThousands or kWorkbookFixed2; empty
  // shows numbers as they are ("General").
  std::string NumberFormat;
  auto operator<=>(const CWorkbookStyle&) const = default;
};

class CWorkbookWriter {
 public:
  // Starts a workbook that Close writes to `path` (an existing file is replaced).
  explicit CWorkbookWriter(std::string path);
  ~CWorkbookWriter();  // closes when still open
  CWorkbookWriter(const CWorkbookWriter&) = delete;
  CWorkbookWriter& operator=(const CWorkbookWriter&) = delete;

  // Adds a sheet and makes it the one written to. A name the spreadsheet refuses (too long,
  // forbidden characters) gets a default name instead. False when no workbook could be started.
  bool AddSheet(const std::string& name);
  void SetPageSetup(const CWorkbookPageSetup& setup);

  void WriteText(int row, int column, const std::string& text, const CWorkbookStyle& style = {});
  void WriteNumber(int row, int column, double value, const CWorkbookStyle& style = {});
  // A list cell as the user sees it: a plain number is written as a number, every other text as
  // text (never as a formula).
  void WriteCell(int row, int column, const std::string& text, const CWorkbookStyle& style = {});
  // A formula ("=SUM(B2:B4)"; the leading "=" may be left out) with the value it gives, stored
  // beside it so that a reader that does not recalculate still shows the sum.
  void WriteFormula(int row, int column, const std::string& formula, double value,
                    const CWorkbookStyle& style = {});
  // A cell with only a style (borders of an empty cell).
  void WriteBlank(int row, int column, const CWorkbookStyle& style);

  // The column is made as wide as its widest cell written to this sheet (before or after the
  // call), measured with WorkbookTextWidth; numbers are measured as printed.
  void AutoFitColumn(int column);

  // Writes the file. False when the workbook could not be written (the error text says why).
  bool Close();
  const std::string& Path() const { return m_path; }
  const std::string& Error() const { return m_error; }

 private:
  lxw_format* Format(const CWorkbookStyle& style);
  void Measure(int column, double width);
  void ApplyColumnWidths();
  bool Writable(int row, int column);

  std::string m_path;
  std::string m_error;
  lxw_workbook* m_book = nullptr;
  lxw_worksheet* m_sheet = nullptr;
  std::map<CWorkbookStyle, lxw_format*> m_formats;
  std::map<int, double> m_widest;  // column -> widest cell of the current sheet
  std::map<int, bool> m_autoFit;   // columns of the current sheet to fit
  bool m_closed = false;
};
