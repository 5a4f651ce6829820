#pragma once
// Dialogs too large for a small screen: every dialog must open, frame included, within 1280 x 680
// (a 1280 x 720 screen with a panel). The dialog base (CSuiteDialog) holds every dialog's
// opening size within kMaxDialogWidth x kMaxDialogHeight, whatever size the dialog asked for,
// and calls FitOnScreen for one whose controls cannot be laid out that small; a dialog may call
// it itself once its controls are laid out. FitOnScreen moves the layout onto a page inside a
// scroll area, and the dialog opens at the page's size held to the largest size, with scroll
// bars where the page does not fit; the scroll follows the keyboard focus. The last row of a box
// layout (the buttons) stays below the page, always in view. A dialog that fits is left as it
// is.
#include <string>
#include <vector>

class QDialog;
class QLineEdit;
class QString;
class QTableView;
class QWidget;

namespace rbui {

// The largest size a dialog opens at, without its window frame (8 x 38 px kept for it).
inline constexpr int kMaxDialogWidth = 1280 - 8;
inline constexpr int kMaxDialogHeight = 680 - 38;

void FitOnScreen(QDialog& dialog);

// Room a title bar takes besides the title: the window icon and the three caption buttons, with
// the desktop's spacing.
inline constexpr int kCaptionButtonsWidth = 4 * 32 + 24;

// The width a top-level window needs for its title to be read whole in its title bar: the title
// in the bold application font, and the caption buttons; at most kMaxDialogWidth. Every dialog of
// the kit opens at least this wide.
int TitleFitWidth(const QWidget& window);

// The width a line edit needs to show `digits` digits whole in its font: its frame, the margins
// it keeps inside the frame and its text margins included. A narrower field scrolls its text
// ("1000" reads "000").
int NumberFieldWidth(const QLineEdit& edit, int digits);
// Holds the field at least that wide.
void FitNumberField(QLineEdit& edit, int digits);

// The width a list's column needs to show `text` whole in the list's font: the margins the
// style keeps on either side of a cell's text and the grid line included. A narrower column
// cuts the text ("1000…").
int ListTextWidth(const QTableView& view, const QString& text);
// Widens `column` to that width where it is narrower; never narrows it.
void FitListColumnToText(QTableView& view, int column, const QString& text);

// The width a list needs to show all its columns without scrolling across: its columns, its
// row header where shown, its frame and room for the scroll bar that scrolls it down.
int ListColumnsWidth(const QTableView& view);
// Holds the list at least that wide, so a layout that shares the width among several lists
// never narrows one below its columns; but no wider than a dialog of the largest size leaves it
// inside the layout's margins: a list of more columns than the screen holds scrolls across
// inside the dialog, its vertical scroll bar in view, instead of widening the dialog past the
// screen onto a scrolled page.
void FitListColumns(QTableView& view);
// The width a column of `view` needs to show `text` whole in a cell (its text margins and grid
// line included); a narrower column cuts the text with "…".
int ListCellWidth(const QTableView& view, const QString& text);
// Widens column `column` of `view` so each of `texts` shows whole; never narrows it. For a
// column that shows words of a known set (member kinds, section types).
void FitListColumnTo(QTableView& view, int column, const std::vector<std::string>& texts);

}  // namespace rbui
