#pragma once
// Small pieces the quantity output's dialogs share: the two confirmations, the row of buttons
// under a screen or dialog, the total box, the read-only table of its lists and the total row
// kept in view under a list.
#include <QTableWidget>

#include <functional>
#include <initializer_list>

class COutputApp;
class QGroupBox;
class QPainter;
class QString;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace outputui {

// Where a printed text sits on its reference point: starting, centred or ending at x, its top
// or its bottom on y.
enum class EHAlign { Left, Centre, Right };
enum class EVAlign { Top, Bottom };
void DrawAnchored(QPainter& dc, int x, int y, const QString& text, EHAlign h, EVAlign v);
// `text` as it fits into `width` device units in the painter's font: unchanged when it fits,
// else cut at its end and closed by "…". For the project's own texts on a printed page (a
// construction name, a floor name), which may be any length and must stay inside their line or
// cell. Empty for a width below 1.
QString CutToWidth(const QPainter& dc, const QString& text, int width);
// Draws `text` as DrawAnchored does, shrunk when it is wider than `width` device units in the
// painter's font, so that it stays whole within that width: across about x, in height about the
// baseline it has unshrunk, so it stands on the line of the unshrunk texts of its row (and on
// the same side of y). First narrowed (its glyphs condensed across, their height kept) down to
// `narrowest` of its width, then shrunk evenly for the rest; 1 shrinks it evenly at once. For a
// text that must be read whole in a narrow cell, where cutting it would drop a part of it or
// leave two texts alike: a heading (a size with its grade), a row's floor or member-kind name
// ("増打基礎梁" and "増打基礎小梁" cut alike). Nothing for a width below 1.
void DrawFitted(QPainter& dc, int x, int y, const QString& text, int width, EHAlign h, EVAlign v,
                double narrowest = 1.0);

// What an output of the take-off gives: pages printed, or a workbook generated.
enum class EEmptyOutput { Print, Workbook };
// What a workbook with nothing to put in says first.
inline constexpr char kMsgNoWorkbookData[] = "生成するエクセルデータがありません。";
// A take-off without a row has nothing to print or to put in a workbook: says so
// ("印刷するページがありません。", kMsgNoWorkbookData) with why (EmptyTakeoffText) and returns true,
// for the output to give up before it asks anything; false when the take-off holds rows.
bool TellEmptyTakeoff(const COutputApp& app, EEmptyOutput output = EEmptyOutput::Print);

// "登録しますか？" / "中断しますか？" (caption "確認", Yes/No): true on Yes.
bool AskRegister();
bool AskCancel();

// `left` from the left edge, then a stretch, then `right` (the dialog's own buttons last).
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> left,
                       std::initializer_list<QWidget*> right);

// The total box of a list screen: `kind` and `total` side by side, then the `unit` text.
QGroupBox* TotalBox(const char* title, QLineEdit* kind, QLineEdit* total, const char* unit);

// A table that shows texts only: rows chosen whole, grid lines, no row headings. The selection
// mode is the table's default unless the caller sets one.
QTableWidget* ListTable();

// The total row of a list, kept wholly in view under it while the list's rows scroll: one row
// without headings, its columns as wide as the list's and scrolled across with them, with room
// on its right for the list's scroll bar when the list has one. It takes no focus and no
// selection.
class CTotalRowTable : public QTableWidget {
 public:
  explicit CTotalRowTable(QTableWidget& list, QWidget* parent = nullptr);
  // Shows `cells` (one per column of the list, aligned as `alignment` gives for each column)
  // with the list's column widths.
  void ShowRow(const QStringList& cells, const std::function<Qt::Alignment(int)>& alignment);

 protected:
  // The table lays out its viewport here (its headers' room); the room for the list's scroll bar
  // is kept on its right.
  void updateGeometries() override;

 private:
  void FollowList();
  QTableWidget& m_list;
  int m_barRoom = 0;  // pixels
};

}  // namespace outputui
