/*
 * Runs the entry dialog of the fabrication book: a list of stored lines above a set of fields that
 * edit one line. m_line is the line in hand, m_listed the copy taken when a row was
 * double-clicked, and m_app.Lines the rows behind the list. ControlsToLine and LineToControls
 * carry values between fields and line, and most commands begin with the former so that a wrong
 * entry stops them. Registering, copying and deleting go through the book's commands and then
 * bring the list up to date. While the exchange program is being watched, keys and mouse presses
 * first check whether it has ended, and its end reloads header, floors, search condition and
 * lines.
 */
#include "fabbook/ui/dlgfabbook.h"

#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/dlgprocdataedit.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/qtext.h"
#include "fabbook/fabbookcommands.h"
#include "fabbook/fabbooklines.h"
#include "fabbook/ui/detailsheetprint.h"
#include "fabbook/ui/dlgfabcommands.h"
#include "fabbook/ui/dlgshapeselect.h"
#include "fabbook/ui/fablinemodel.h"
#include "common/ui/dlgsearchsetting.h"

namespace rbfab {

namespace {

// Shown in the number field 1009 in place of a number while RcdNo is 0, the mark of a line not yet
// saved.
constexpr char kNewLineText[] = "新　規";
constexpr char kMsgQueryFailed[] = "加工明細を読み込めませんでした。";
constexpr char kMsgDeleteFailed[] = "加工明細を削除できませんでした。";
constexpr char kMsgAnyCodeFailed[] = "任意コードを保存できませんでした。";
constexpr char kMsgLinesChanged[] =
    "他のプログラムで変更または削除された明細があります。一覧を読み直します。";
constexpr char kExchangeProgram[] = "FabExchange";

using rbui::Q;

// The leading number of a text field, 0 when it has none; clamped to 32 bits.
std::int32_t NumberOf(const QLineEdit* edit) {
  // strtoll stops at the first character that is no digit, so "12ab" gives 12 and an empty field
  // 0. A value such as 99999999999 ends as 2147483647 through the clamp instead of wrapping in the
  // cast.
  const std::string text = edit->text().trimmed().toStdString();
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// The controls are made first, then placed in the layouts, then connected. Open has to follow all
// of it, because it fills the boxes and the list, and the first line is put into the fields last,
// when the boxes have entries to select.
CDlgFabBook::CDlgFabBook(CFabBookApp& app, QWidget* parent)
    : CSuiteDialog(parent), m_app(app) {
  setWindowTitle(QString::fromUtf8(kFabBookTitle));
  m_model = new CFabLineModel(m_app, this);

  // Each field is entered in m_edits under its id, which is how Edit finds it later. A read-only
  // field also refuses the focus, so Tab and clicks pass it by.
  auto makeEdit = [&](int id, bool readOnly = false) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    if (readOnly) {
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::NoFocus);
    }
    m_edits[id] = edit;
    return edit;
  };
  // Combo boxes are not entered in a map; the caller keeps the pointer in a member, and Control
  // has to name each of them in its switch.
  auto makeCombo = [&](int id, bool editable = false) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("combo%1").arg(id));
    combo->setEditable(editable);
    return combo;
  };
  auto makeButton = [&](int id, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    // Qt makes the buttons of a dialog auto-default, so Enter could press one. Here Enter is to
    // move the focus from field to field.
    button->setAutoDefault(false);
    m_buttons[id] = button;
    return button;
  };

  m_list = new QTableView(this);
  m_list->setObjectName(QStringLiteral("list1000"));
  m_list->setModel(m_model);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setShowGrid(true);
  m_list->verticalHeader()->hide();
  m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
  m_list->setMinimumHeight(240);
  for (int c = 0; c < kFabColumnCount; ++c) m_list->setColumnWidth(c, kFabColumns[c].Width);
  // Every member kind of the master shows whole ("ベランダ上筋", not "ベランダ…").
  std::vector<std::string> kinds;
  for (const CPartInfoEntry& part : m_app.Parts) kinds.push_back(part.PartName);
  // Has to come after the loop that sets the fixed widths, which would otherwise undo the fitted
  // one.
  rbui::FitListColumnTo(*m_list, kFabPartColumn, kinds);

  // Created in the order the focus moves through them with Enter.
  makeButton(1001, "新規登録");
  m_comboFloor = makeCombo(1010);
  m_comboPart = makeCombo(1015);
  makeEdit(1016);
  m_comboPartName = makeCombo(1017, true);
  // The box and the line edit inside it carry separate object names, combo1017 and edit1017, so
  // either can be looked up.
  m_comboPartName->lineEdit()->setObjectName(QStringLiteral("edit1017"));
  makeEdit(1004);
  for (int id = 1005; id <= 1008; ++id) makeEdit(id);
  makeEdit(1002, true);
  makeEdit(1003);
  makeEdit(1009, true);
  makeEdit(1012, true);
  makeEdit(1013);
  m_comboGrade = makeCombo(1011);
  makeEdit(1014);
  makeButton(1024, "形状選択");
  for (int id = 1018; id <= 1021; ++id) makeEdit(id);
  makeEdit(1022, true);
  makeButton(1025, "詳細入力");
  m_preview = new rbui::CShapePreview(this);
  m_preview->setObjectName(QStringLiteral("static1023"));
  m_preview->SetLabels(nullptr);  // the preview writes no dimensions
  m_preview->SetPenWidth(5);
  QPushButton* search = makeButton(5, "検索");
  QPushButton* copy = makeButton(3, "明細複写");
  QPushButton* remove = makeButton(4, "明細削除");
  QPushButton* exchange = makeButton(8, "ﾃﾞｰﾀ転送");
  QPushButton* anyCode = makeButton(7, "任意設定");
  QPushButton* print = makeButton(6, "印刷");
  QPushButton* ok = makeButton(1, "登録");
  QPushButton* cancel = makeButton(2, "中断");

  auto* layout = new QVBoxLayout(this);
  auto* listHead = new QHBoxLayout;
  listHead->addWidget(new QLabel(QStringLiteral("明細一覧"), this));
  // The lines the search condition left out of the list, told whenever it leaves out any.
  m_leftOutNote = new rbui::CNoteLabel({}, this);
  m_leftOutNote->setObjectName(QStringLiteral("leftOutNote"));
  listHead->addWidget(m_leftOutNote, 1);
  layout->addLayout(listHead);
  layout->addWidget(m_list, 1);
  auto* entry = new QHBoxLayout;
  layout->addLayout(entry);
  auto* grid = new QGridLayout;
  entry->addLayout(grid, 1);
  auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  int row = 0;
  grid->addWidget(m_buttons[1001], row, 0);
  grid->addWidget(label("登録番号"), row, 1);
  grid->addWidget(m_edits[1009], row, 2);
  grid->addWidget(label("任意コード"), row, 3);
  grid->addWidget(m_edits[1002], row, 4);
  grid->addWidget(m_edits[1003], row, 5);
  ++row;
  grid->addWidget(label("登録階層"), row, 0);
  grid->addWidget(m_comboFloor, row, 1);
  grid->addWidget(label("部位名称"), row, 2);
  grid->addWidget(m_comboPart, row, 3);
  grid->addWidget(label("位置"), row, 4);
  grid->addWidget(m_edits[1004], row, 5);
  ++row;
  grid->addWidget(label("符号"), row, 0);
  grid->addWidget(m_edits[1016], row, 1);
  grid->addWidget(label("部材名称"), row, 2);
  grid->addWidget(m_comboPartName, row, 3);
  ++row;
  auto* date = new QHBoxLayout;
  date->addWidget(label("出庫：年月日時"));
  const char* units[] = {"年", "月", "日", "時"};
  // The four date fields have consecutive ids, so the index gives both field and unit: 1005 年,
  // 1006 月, 1007 日, 1008 時. OnDateLeft relies on the same numbering.
  for (int i = 0; i < 4; ++i) {
    date->addWidget(m_edits[1005 + i]);
    date->addWidget(label(units[i]));
  }
  grid->addLayout(date, row, 0, 1, 6);
  ++row;
  grid->addWidget(label("径"), row, 0);
  auto* size = new QHBoxLayout;
  size->addWidget(m_edits[1012]);
  size->addWidget(m_edits[1013]);
  grid->addLayout(size, row, 1);
  grid->addWidget(label("規格"), row, 2);
  grid->addWidget(m_comboGrade, row, 3);
  grid->addWidget(label("形状"), row, 4);
  auto* shape = new QHBoxLayout;
  shape->addWidget(m_edits[1014]);
  shape->addWidget(m_buttons[1024]);
  grid->addLayout(shape, row, 5);
  ++row;
  const struct {
    int id;
    const char* text;
  } counts[] = {{1018, "合計長"}, {1019, "本数"}, {1020, "倍数"}, {1021, "補助"}, {1022, "合計本数"}};
  auto* countRow = new QHBoxLayout;
  for (const auto& c : counts) {
    countRow->addWidget(label(c.text));
    countRow->addWidget(m_edits[c.id]);
  }
  countRow->addWidget(m_buttons[1025]);
  grid->addLayout(countRow, row, 0, 1, 6);
  m_preview->setMinimumSize(220, 160);
  entry->addWidget(m_preview);

  auto* keys = new QGridLayout;
  layout->addLayout(keys);
  // One entry for each column of the key row. F 5 and F 7 have no button but keep their label and
  // column, so the others stay in place. The loop below counts to 10 and has to change along with
  // this table.
  const struct {
    const char* key;
    QPushButton* button;
  } keyRow[] = {{"F 3", search}, {"F 5", nullptr}, {"F 6", copy},  {"F 7", nullptr},
                {"F 8", remove}, {"F 9", exchange}, {"F10", anyCode}, {"F11", print},
                {"F12", ok},     {"ESC", cancel}};
  for (int i = 0; i < 10; ++i) {
    keys->addWidget(label(keyRow[i].key), 0, i, Qt::AlignCenter);
    if (keyRow[i].button) keys->addWidget(keyRow[i].button, 1, i);
  }

  connect(ok, &QPushButton::clicked, this, &CDlgFabBook::OnOK);
  connect(cancel, &QPushButton::clicked, this, &CDlgFabBook::OnCancel);
  connect(m_buttons[1001], &QPushButton::clicked, this, &CDlgFabBook::OnNewLine);
  // The clicked index is dropped; the handler goes by the selected rows.
  connect(m_list, &QTableView::doubleClicked, this, [this] { OnListDoubleClicked(); });
  // This signal also fires when code changes the box, which is why the places that set the grade
  // themselves block it.
  connect(m_comboGrade, &QComboBox::currentIndexChanged, this, &CDlgFabBook::OnGradeChanged);
  // editingFinished comes from Enter or from losing the focus, not from setText. Values written by
  // LineToControls therefore do not set off these reactions.
  connect(m_edits[1013], &QLineEdit::editingFinished, this, &CDlgFabBook::OnDiameterLeft);
  for (int id : {1019, 1020, 1021})
    connect(m_edits[id], &QLineEdit::editingFinished, this, &CDlgFabBook::OnCountLeft);
  // The hour field 1008 is left out: it is the last part of the date, and the next id, 1009, is
  // the read-only line number.
  for (int id : {1005, 1006, 1007})
    connect(m_edits[id], &QLineEdit::editingFinished, this, [this, id] { OnDateLeft(id); });
  connect(m_edits[1014], &QLineEdit::editingFinished, this, &CDlgFabBook::OnShapeLeft);
  connect(m_buttons[1024], &QPushButton::clicked, this, &CDlgFabBook::OnShapeSelect);
  connect(m_buttons[1025], &QPushButton::clicked, this, &CDlgFabBook::OnDetailInput);
  connect(search, &QPushButton::clicked, this, &CDlgFabBook::OnSearch);
  connect(copy, &QPushButton::clicked, this, &CDlgFabBook::OnCopyLines);
  connect(remove, &QPushButton::clicked, this, &CDlgFabBook::OnDeleteLines);
  connect(exchange, &QPushButton::clicked, this, &CDlgFabBook::OnDataTransfer);
  connect(anyCode, &QPushButton::clicked, this, &CDlgFabBook::OnAnyCodeUpdate);
  connect(print, &QPushButton::clicked, this, &CDlgFabBook::OnPrint);
  // The modal dialogs are run through these two members, so replacing them lets a caller answer
  // for a dialog without showing it.
  m_runShapeSelect = [](CDlgShapeSelect& dialog) { return dialog.exec(); };
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };

  MapKey(Qt::Key_F3, search);
  MapKey(Qt::Key_F6, copy);
  MapKey(Qt::Key_F8, remove);
  MapKey(Qt::Key_F9, exchange);  // its label shows "F 9"
  MapKey(Qt::Key_F10, anyCode);
  MapKey(Qt::Key_F12, [this] { OnOK(); });
  MapKey(Qt::Key_F11, [this] { OnPrint(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  SetEnterMovesFocus(true);
  StampKeyTime();

  // A new line dated now, with the project's arbitrary code and multiples of 1.
  const QDate today = QDate::currentDate();
  // The year is kept in two digits: 2031 becomes 31.
  m_line.DateYY = today.year() % 100;
  m_line.DateMM = today.month();
  m_line.DateDD = today.day();
  m_line.DateHH = QTime::currentTime().hour();
  m_line.AnyCode = m_app.SystemAnyCode;
  m_line.Multiple = 1;
  m_line.SubMultiple = 1;

  Open();
  LineToControls(m_line);
  // Both settings have to follow LineToControls, which writes the shape code as four digits and
  // may set the series letter from the grade. The shape field starts blank, and the letter has a
  // value before any grade is chosen.
  m_edits[1014]->clear();
  m_edits[1012]->setText(QStringLiteral("Ｄ"));
  DrawShapePreview();
}

CDlgFabBook::~CDlgFabBook() = default;

// Null for an id that has no line edit. The handlers use the result unchecked for ids the
// constructor creates, so dropping a field there means dropping its uses too.
QLineEdit* CDlgFabBook::Edit(int id) const {
  auto it = m_edits.find(id);
  return it == m_edits.end() ? nullptr : it->second;
}

// Finds any control by its id: first the list, boxes and preview, then the line edits, then the
// buttons. An id found nowhere gives null.
QWidget* CDlgFabBook::Control(int id) const {
  switch (id) {
    case 1000: return m_list;
    case 1010: return m_comboFloor;
    case 1011: return m_comboGrade;
    case 1015: return m_comboPart;
    case 1017: return m_comboPartName;
    case 1023: return m_preview;
  }
  if (QLineEdit* e = Edit(id)) return e;
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

// ---- opening, query and list ----

void CDlgFabBook::Open() {
  // The boxes are filled before the lines are queried, and a fault in reading the name suggestions
  // is kept in namesFault until the list is up, so its message does not hold back the lines.
  FillChoiceLists();
  std::string namesFault;
  {
    CCtrlDBPartNameList names;
    names.m_strFolder = m_app.ProgramFolder;
    std::vector<std::string> list;
    ReadSettingOf(names, kPartNameSuggestions, &namesFault, [&] { list = names.LoadNames(); });
    for (const std::string& n : list) m_comboPartName->addItem(Q(n));
    // Qt selects the first entry when items are added to an empty box; -1 takes that back, so no
    // name is suggested as if it had been chosen.
    m_comboPartName->setCurrentIndex(-1);
  }
  {
    // Lives to the end of this block, so the progress display is gone before the message below.
    // CreateProgress may give none, hence the test.
    std::unique_ptr<rbui::IProgress> progress = rbui::Ui().CreateProgress();
    if (progress) {
      progress->SetTitle(kFabBookJobTitle);
      progress->SetMessage("データを検索中です。");
    }
    rbui::CWaitCursor wait;
    // The result is not tested: QueryLines has told the user of a failure itself, and the list is
    // built in either case from what m_app.Lines holds.
    QueryLines();
    RefreshList();
  }
  // Only suggestions: told, and the box stays empty; names are typed without them.
  if (!namesFault.empty())
    rbui::Ui().MessageBox(namesFault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  rbui::Ui().Beep();
}

void CDlgFabBook::FillFloorList() {
  // clear() loses the choice, so it is remembered and put back. This matters when the list is
  // filled again after the exchange program, with a line still in the fields.
  const int chosen = m_comboFloor->currentIndex();
  m_comboFloor->clear();
  // Every floor index gets an entry, in order, so the position in the box is the floor index;
  // ControlsToLine stores it without a lookup. The text is the two-digit index, a colon and the
  // name, as in "03:" for index 3.
  for (int i = 0; i < kFabFloors; ++i)
    m_comboFloor->addItem(Q(rbtext::Format("%02d:%s", i, m_app.FloorName(i).c_str())));
  m_comboFloor->setCurrentIndex(chosen);
}

void CDlgFabBook::FillChoiceLists() {
  FillFloorList();
  m_comboFloor->setCurrentIndex(-1);
  m_comboPart->clear();
  // The entries follow the order of m_app.Parts, so a box position can be used as an index into
  // it. Sorting or filtering the box would make ControlsToLine take the wrong code.
  for (const CPartInfoEntry& p : m_app.Parts) m_comboPart->addItem(Q(p.PartName));
  m_comboPart->setCurrentIndex(-1);
  // Clearing and filling the box changes its current index, and each change would otherwise run
  // OnGradeChanged on a half-filled box.
  const QSignalBlocker block(m_comboGrade);
  m_comboGrade->clear();
  // Counts to MaterialCount, not to the size of Materials, and the other uses of a grade index
  // check against the same limit.
  for (int i = 0; i < m_app.MaterialCount; ++i)
    m_comboGrade->addItem(Q(m_app.Materials[static_cast<std::size_t>(i)].MatrialName));
  m_comboGrade->setCurrentIndex(-1);
}

bool CDlgFabBook::QueryLines() {
  rbui::CWaitCursor wait;
  // A successful query also brings m_base up to date, which the number column, the save and the
  // copy use. False tells the caller to leave the list as it is.
  if (QueryFabBookLines(m_app, m_base)) return true;
  // The list keeps what it showed; the note beside it says the lines could not be read.
  m_leftOutNote->SetNote(Q(FabListNote(m_app)));
  rbui::Ui().MessageBox(std::string(kMsgQueryFailed) + "\n" + m_app.LinesFault,
                        rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  return false;
}

void CDlgFabBook::RefreshList() {
  rbui::CWaitCursor wait;
  // Row count and scroll position have to be read before Reset, which rebuilds the rows.
  const int before = m_model->rowCount();
  const int top = m_list->verticalScrollBar()->value();
  m_model->Reset();
  m_leftOutNote->SetNote(Q(FabListNote(m_app)));
  FitNumberColumn();
  // Just the counts are compared. With 120 rows before and after, the view stays where it was;
  // with 121 it goes to the end, where a new row is found.
  if (m_model->rowCount() == before)
    m_list->verticalScrollBar()->setValue(top);  // the former top row is at the top again
  else
    ScrollToEnd();
}

void CDlgFabBook::ScrollToEnd() { m_list->scrollToBottom(); }

// The width follows the text made from m_base, so this is called again after whatever may have
// changed it: a rebuilt list or an appended line.
void CDlgFabBook::FitNumberColumn() {
  rbui::FitListColumnToText(*m_list, 0, Q(FabNumberText(m_base)));
}

void CDlgFabBook::ListAfresh() {
  // Used when a save or a delete finds that lines were changed elsewhere. The rows are rebuilt if
  // the new query succeeds; after a failed one the old rows stay, with the note telling so.
  rbui::Ui().MessageBox(kMsgLinesChanged, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                        rbui::Icon::Warning);
  if (QueryLines()) RefreshList();
}

// ---- the line in hand ----

bool CDlgFabBook::ControlsToLine(CFabBookLine& line) {
  // The fields are gathered in a copy, and the caller's line is written at the very end. If any
  // field is refused, the method returns false with both the caller's line and m_line unchanged.
  CFabBookLine l = m_line;  // segments, joint material and joint counts stay
  // Date, arbitrary code and shape are text fields: their leading number counts, none is 0
  // (the check then names a wrong code or shape).
  l.DateYY = NumberOf(Edit(1005));
  l.DateMM = NumberOf(Edit(1006));
  l.DateDD = NumberOf(Edit(1007));
  l.DateHH = NumberOf(Edit(1008));
  l.AnyCode = NumberOf(Edit(1003));
  l.TypeCode = NumberOf(Edit(1014));
  if (!ExchangeText(Edit(1016), l.Mark, kFabTextBytes) ||
      !ExchangeText(m_comboPartName->lineEdit(), l.PartName, kFabTextBytes) ||
      !ExchangeText(Edit(1004), l.Group, kFabTextBytes))
    return false;
  std::int32_t diameter = 0;
  // Unlike the date and code fields above, these have to pass as whole numbers; the first one that
  // does not ends the exchange.
  if (!ExchangeInt(Edit(1013), diameter) ||
      !ExchangeInt(Edit(1018), l.TotalLength) || !ExchangeInt(Edit(1019), l.Piece) ||
      !ExchangeInt(Edit(1020), l.Multiple) || !ExchangeInt(Edit(1021), l.SubMultiple) ||
      !ExchangeInt(Edit(1022), l.SumPiece))
    return false;
  const int part = m_comboPart->currentIndex();
  // With no member kind chosen the index is -1 and the code becomes 0, without reading outside
  // Parts.
  l.PartCode = part >= 0 && part < static_cast<int>(m_app.Parts.size())
                   ? m_app.Parts[static_cast<std::size_t>(part)].Code
                   : 0;
  // Stays -1 when no floor is chosen; it is stored like that and left to the check at
  // registration.
  l.FloorIndex = m_comboFloor->currentIndex();
  const int grade = m_comboGrade->currentIndex();
  if (grade >= 0 && grade < m_app.MaterialCount) {
    const CMatrialEntry& m = m_app.Materials[static_cast<std::size_t>(grade)];
    l.MatrialCode = m.Code;
    // Types 1 and 2 are kept, and anything else counts as type 0, so a grade of type 5 is looked
    // up among the sizes of type 0.
    l.MatrialTypeIndex = m.Type == 1 || m.Type == 2 ? m.Type : 0;
  } else {
    l.MatrialCode = -1;  // no grade: the check refuses the line
    l.MatrialTypeIndex = 0;
  }
  // The line holds a size code, not the diameter typed. The code depends on the type as well, so
  // this has to come after the grade has been settled.
  l.SizeCode = m_app.FindSizeCode(l.MatrialTypeIndex, diameter);
  line = l;
  return true;
}

// The reverse of ControlsToLine: writes a line into the fields without changing m_line. It does
// not redraw the shape preview, so callers that change the shape call DrawShapePreview or
// OnShapeLeft afterwards.
void CDlgFabBook::LineToControls(const CFabBookLine& l) {
  using rbtext::Format;
  Edit(1009)->setText(l.RcdNo == 0 ? QString::fromUtf8(kNewLineText) : Q(LineNumberText(l.RcdNo)));
  Edit(1005)->setText(Q(Format("%02d", l.DateYY)));
  Edit(1006)->setText(QString::number(l.DateMM));
  Edit(1007)->setText(QString::number(l.DateDD));
  Edit(1008)->setText(QString::number(l.DateHH));
  // Two codes stand side by side: 1002 shows the project's code, 1003 the code of this line. Both
  // are padded to three digits, 7 as "007".
  Edit(1002)->setText(Q(Format("%03d", m_app.SystemAnyCode)));
  Edit(1003)->setText(Q(Format("%03d", l.AnyCode)));
  m_comboPart->setCurrentIndex(m_app.GetPartIndex(l.PartCode));
  // A floor index outside the list leaves the box blank instead of selecting a wrong floor.
  m_comboFloor->setCurrentIndex(l.FloorIndex >= 0 && l.FloorIndex < kFabFloors ? l.FloorIndex
                                                                              : -1);
  Edit(1016)->setText(Q(l.Mark));
  m_comboPartName->setEditText(Q(l.PartName));
  Edit(1014)->setText(Q(Format("%04d", l.TypeCode)));
  {
    // The signal is held back here and the series letter set by the direct call at the end. That
    // call also works when the index stays the same, where Qt would send no signal.
    const QSignalBlocker block(m_comboGrade);
    m_comboGrade->setCurrentIndex(m_app.GetMaterialIndex(l.MatrialCode));
  }
  Edit(1013)->setText(QString::number(m_app.GetSizeValue(l.SizeCode)));
  Edit(1018)->setText(QString::number(l.TotalLength));
  Edit(1019)->setText(QString::number(l.Piece));
  Edit(1020)->setText(QString::number(l.Multiple));
  Edit(1021)->setText(QString::number(l.SubMultiple));
  Edit(1022)->setText(QString::number(l.SumPiece));
  Edit(1004)->setText(Q(l.Group));
  OnGradeChanged();
}

// ---- reactions of the entry fields ----

void CDlgFabBook::OnGradeChanged() {
  const int grade = m_comboGrade->currentIndex();
  // Without a grade the letter in the field stays as it is.
  if (grade < 0 || grade >= m_app.MaterialCount) return;
  Edit(1012)->setText(
      QString::fromUtf8(SeriesLetterOfType(m_app.Materials[static_cast<std::size_t>(grade)].Type)));
}

void CDlgFabBook::OnDiameterLeft() {
  // Text that is not a whole number changes nothing here; ControlsToLine deals with it when a
  // command is given.
  const auto d = rbui::ParseIntText(Edit(1013)->text().toStdString());
  if (!d) return;
  // The diameter may call for another grade than the one chosen, so the present index goes in and
  // the one to select comes back.
  const int grade = GradeForDiameter(m_app, *d, m_comboGrade->currentIndex());
  // Zero and negative entries are shown as 0: "-5" becomes "0". The grade has already been settled
  // from the value as typed.
  if (*d <= 0) Edit(1013)->setText(QStringLiteral("0"));
  const QSignalBlocker block(m_comboGrade);  // the series letter is not changed here
  m_comboGrade->setCurrentIndex(grade);
}

void CDlgFabBook::OnCountLeft() {
  // The total is recounted when all three numbers can be read; otherwise the former total stays.
  // OnOK counts it again, so the saved total does not depend on this having run.
  const auto piece = rbui::ParseIntText(Edit(1019)->text().toStdString());
  const auto multiple = rbui::ParseIntText(Edit(1020)->text().toStdString());
  const auto sub = rbui::ParseIntText(Edit(1021)->text().toStdString());
  if (!piece || !multiple || !sub) return;
  Edit(1022)->setText(QString::number(FabSumPiece(*piece, *multiple, *sub)));
}

void CDlgFabBook::OnDateLeft(int id) {
  // Year, month and day each pass the focus to the next id, so 1005 leads to 1006 and finally to
  // the hour, 1008.
  if (QLineEdit* next = Edit(id + 1)) next->setFocus();
}

void CDlgFabBook::OnShapeLeft() {
  rbui::CWaitCursor wait;
  DrawShapePreview();
}

void CDlgFabBook::DrawShapePreview() {
  const QString text = Edit(1014)->text().trimmed();
  // An empty field is looked up as code -1, and text that is no number is not looked up at all.
  // Whenever no shape is found, the preview is cleared rather than left showing the former one.
  const auto code = text.isEmpty() ? std::optional<std::int32_t>(-1)
                                   : rbui::ParseIntText(text.toStdString());
  const CShapeRecord* shape = code ? m_app.Shapes.FindShape(*code) : nullptr;
  if (shape == nullptr) {
    m_preview->SetShape(nullptr);
    return;
  }
  // The preview is given the address of this member copy, not of the record in the shape table, so
  // what it points to lasts as long as the dialog.
  m_shape = *shape;
  m_preview->SetShape(&m_shape);
}

void CDlgFabBook::OnShapeSelect() {
  CFabBookLine line;
  if (!ControlsToLine(line)) return;
  // The fields become the line in hand before the dialog opens, so they are kept there even if the
  // selection is cancelled.
  m_line = line;
  rbui::Ui().Beep();
  CShapeSelectValues values;
  values.codeText = Edit(1014)->text().toStdString();
  // A length of 0 is not passed on, leaving that entry as CShapeSelectValues starts it; a length
  // of 250 goes over as the text "250".
  for (int i = 0; i < kShapeFieldCount; ++i)
    if (line.PartLength[i] != 0)
      values.lengths[static_cast<std::size_t>(i)] = std::to_string(line.PartLength[i]);
  values.totalLength = line.TotalLength;
  values.count = line.Piece;
  values.multiple = line.Multiple;
  values.auxiliary = line.SubMultiple;
  values.totalCount = line.SumPiece;
  CDlgShapeSelect dialog(m_app.Shapes, values, this);
  if (m_runShapeSelect(dialog) != QDialog::Accepted) return;
  const CShapeSelectValues& v = dialog.Values();
  m_line.TypeCode = v.ShapeCode();
  for (int i = 0; i < kShapeFieldCount; ++i) m_line.PartLength[i] = v.Length(i);
  m_line.TotalLength = v.totalLength;
  m_line.Piece = v.count;
  m_line.Multiple = v.multiple;
  m_line.SubMultiple = v.auxiliary;
  m_line.SumPiece = v.totalCount;
  // Has to come before the preview is drawn, since DrawShapePreview reads the shape code from
  // field 1014 and not from m_line.
  LineToControls(m_line);
  {
    rbui::CWaitCursor wait;
    DrawShapePreview();
  }
  m_buttons[1025]->setFocus();
}

// ---- new line, choice of a line ----

void CDlgFabBook::OnNewLine() {
  CFabBookLine line;
  // A field that cannot be read ends the command before the question, so nothing has changed by
  // then. After はい the fields are kept and just the record number is dropped.
  if (!ControlsToLine(line)) return;
  if (rbui::Ui().MessageBox("新規登録扱いにしますか？", rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  line.RcdNo = 0;  // the fields stay; the line will be saved as a new one
  m_line = line;
  Edit(1009)->setText(QString::fromUtf8(kNewLineText));
  ScrollToEnd();
}

void CDlgFabBook::OnListDoubleClicked() {
  // With several rows selected, a double-click ends after the beep: the fields can hold one line.
  const QModelIndexList rows = m_list->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError);
    return;
  }
  rbui::Ui().Beep();
  if (rows.size() != 1) return;
  const int row = rows.front().row();
  // The row number is used directly as an index into m_app.Lines, so model and vector have to stay
  // in the same order.
  if (row < 0 || row >= static_cast<int>(m_app.Lines.size())) return;
  m_line = m_app.Lines[static_cast<std::size_t>(row)];
  // The line as it was listed is kept apart from m_line, which later edits change. The save is
  // given this copy to compare with, and OnOK finds the row to replace by it.
  m_listed = m_line;
  LineToControls(m_line);
  OnShapeLeft();
}

// ---- register ----

void CDlgFabBook::OnOK() {
  CFabBookLine line;
  if (!ControlsToLine(line)) return;
  // The whole line is checked before the question, as each field is: a line that cannot be
  // saved is refused at once, not after the user has said はい.
  line.SumPiece = FabSumPiece(line.Piece, line.Multiple, line.SubMultiple);
  Edit(1022)->setText(QString::number(line.SumPiece));
  const std::string refused = ValidateFabLine(m_app, line);
  if (!refused.empty()) {
    rbui::Ui().MessageBox(refused, rbui::kCaptionInputError, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  // Asked before the question, so that the user does not confirm a registration the project cannot
  // take.
  if (!rbdb::ProjectTakesWrites(m_app.ProjectFolder, "登録")) return;
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  // Read before the save, so the choice between a new row and a replaced one below does not depend
  // on what the save does with the line.
  const bool isNew = line.RcdNo == 0;
  std::string error;
  EFabWrite written = EFabWrite::Failed;
  {
    rbui::CWaitCursor wait;
    written = SaveFabLine(m_app.ProjectFolder, line, m_listed, m_base, &error);
  }
  if (written == EFabWrite::Failed) {
    rbui::Ui().MessageBox(std::string(rbui::kMsgSaveProcDataFailed) + "\n" + error,
                          rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return;  // the fields keep their values
  }
  if (written == EFabWrite::Changed) {
    // Nothing was written. The fields keep their values and the line in hand still stands for
    // the line as it was listed, so 登録 stays refused: the user takes the line afresh from the
    // list, or makes the fields a new line with 新規登録.
    ListAfresh();
    return;
  }
  if (isNew) {
    // The row is added to the vector before the model is told of it. It goes to the end without a
    // new query, so sort order and search condition take effect at the next one.
    m_app.Lines.push_back(line);
    m_model->RowAppended();
    FitNumberColumn();
    ScrollToEnd();
  } else {
    // The row is found by comparing whole lines with m_listed, before it is overwritten. If the
    // list no longer holds it, no row is redrawn.
    const auto at = std::find(m_app.Lines.begin(), m_app.Lines.end(), m_listed);
    if (at != m_app.Lines.end()) {
      *at = line;
      m_model->RowChanged(static_cast<int>(at - m_app.Lines.begin()));
    }
  }
  // The fields are set up for the next line from the one just saved, and the focus goes back to
  // the floor, so lines can be entered one after another.
  m_line = NextFabLine(line, m_app.SystemAnyCode);
  LineToControls(m_line);
  DrawShapePreview();
  m_comboFloor->setFocus();
}

// ---- end ----

void CDlgFabBook::reject() { OnCancel(); }

// reject() leads here too, so closing the window asks the same question as the button. Entries not
// registered are dropped.
void CDlgFabBook::OnCancel() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  {
    std::unique_ptr<rbui::IProgress> progress = rbui::Ui().CreateProgress();
    if (progress) {
      progress->SetCaption("終了処理");
      progress->SetTitle(kFabBookJobTitle);
      progress->SetMessage("後処理中（メモリ開放）");
    }
    rbui::CWaitCursor wait;
    // The model is reset straight after the vector is emptied, so the view does not ask for rows
    // that are gone.
    m_app.Lines.clear();
    m_model->Reset();
  }
  rbui::Ui().Beep();
  // Calls done directly: reject() is overridden to come back to this method and would ask again.
  QDialog::done(QDialog::Rejected);
}

// ---- the exchange program ----

// ---- commands ----

std::vector<int> CDlgFabBook::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) rows.push_back(index.row());
  // Qt does not promise the selected rows in list order, so they are sorted to be handled from top
  // to bottom.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CDlgFabBook::OnCopyLines() {
  rbui::Ui().Beep();
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError);
    return;
  }
  // Refused before the copy's target is asked: a project this user cannot save into takes none.
  if (!rbdb::ProjectTakesWrites(m_app.ProjectFolder, "複写")) return;
  CDlgDetailCopy dialog(m_app, static_cast<int>(rows.size()), this);
  if (m_runModal(dialog) != QDialog::Accepted) return;
  rbui::Ui().Beep();
  std::string error;
  bool saved = false;
  {
    rbui::CWaitCursor wait;
    saved = CopyFabBookLines(m_app, rows, dialog.Target(), m_base, nullptr, &error);
  }
  if (!saved)
    rbui::Ui().MessageBox(std::string(rbui::kMsgSaveProcDataFailed) + "\n" + error,
                          rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  // The list is rebuilt after a failure as well, from m_app.Lines and without a new query. Added
  // rows change the count, so RefreshList then scrolls to the end.
  RefreshList();
}

void CDlgFabBook::OnDeleteLines() {
  rbui::Ui().Beep();
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    rbui::Ui().MessageBox(rbui::kMsgSelectionIncomplete, rbui::kCaptionError);
    return;
  }
  if (!rbdb::ProjectTakesWrites(m_app.ProjectFolder, "削除")) return;
  if (rbui::Ui().MessageBox("一旦、削除すると元に戻せません。\n誤って作業をした場合、もう一度、"
                            "登録して下さい。\n削除しますか？",
                            rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  bool inHandDeleted = false;
  // Has to be settled before the delete, while the row numbers still match m_app.Lines. A line in
  // hand with RcdNo 0 is not stored and cannot be among the deleted ones.
  for (int r : rows)
    if (m_line.RcdNo != 0 && m_app.Lines[static_cast<std::size_t>(r)].RcdNo == m_line.RcdNo)
      inHandDeleted = true;
  int deleted = 0;
  std::string error;
  EFabWrite done = EFabWrite::Failed;
  {
    rbui::CWaitCursor wait;
    done = DeleteFabBookLines(m_app, rows, &deleted, &error);
  }
  if (done == EFabWrite::Failed) {
    rbui::Ui().MessageBox(std::string(kMsgDeleteFailed) + "\n" + error, rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (done == EFabWrite::Changed) {
    ListAfresh();  // nothing was deleted
    return;
  }
  if (inHandDeleted) {
    // The listed line in hand has lost its row: what is in the fields is saved as a new line.
    m_line.RcdNo = 0;
    Edit(1009)->setText(QString::fromUtf8(kNewLineText));
  }
  RefreshList();
  rbui::Ui().MessageBox(rbtext::Format("%d 件を削除しました。", deleted), rbui::kCaptionConfirm,
                        rbui::Buttons::Ok, rbui::Icon::Information);
}

void CDlgFabBook::OnSearch() {
  rbui::Ui().Beep();
  StampKeyTime();
  rbtakeoff::CDlgSearchSetting dialog(m_app.ProjectFolder, m_app.Floors, m_app.Parts,
                                      rbtakeoff::CDlgSearchSetting::EStart::FabBook, this);
  dialog.SetCondition(m_app.Condition);
  dialog.SetSortOption(m_app.PartFloorSort);
  // Condition and sort order are taken over on acceptance alone; a cancelled dialog leaves both
  // and the list as they were.
  if (m_runModal(dialog) == QDialog::Accepted) {
    StampKeyTime();
    m_app.Condition = dialog.Condition();
    m_app.PartFloorSort = dialog.SortOption();
    if (QueryLines()) RefreshList();
  }
  StampKeyTime();
}

void CDlgFabBook::OnAnyCodeUpdate() {
  CFabBookLine line;
  // Here the exchange serves as a gate: a field that cannot be read stops the command, but the
  // line in hand is not replaced.
  if (!ControlsToLine(line)) return;
  CDlgAnyCodeUpdate dialog(m_app.SystemAnyCode, this);
  if (m_runModal(dialog) != QDialog::Accepted) return;
  const std::int32_t code = AnyCodeOfText(dialog.NewCodeText());
  std::string error;
  // The code is stored in the project first. If that fails, m_app and the field keep the former
  // code and so still agree with what is stored.
  if (!SaveSystemAnyCode(m_app.ProjectFolder, code, &error)) {
    rbui::Ui().MessageBox(std::string(kMsgAnyCodeFailed) + "\n" + error, rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  m_app.SystemAnyCode = code;
  // Just the project's code is shown anew; the line's own code in 1003 keeps its value.
  Edit(1002)->setText(Q(rbtext::Format("%03d", code)));
}

void CDlgFabBook::OnDetailInput() {
  CFabBookLine line;
  if (!ControlsToLine(line)) return;
  // As with the shape selection, the fields are taken over before the dialog, so they stay in
  // m_line after a cancel. The counts and the joint slot have no field in the book and are written
  // to m_line alone.
  m_line = line;
  rbui::Ui().Beep();
  CDetailInputValues values;
  values.pressJoint = line.PressJointCount;
  values.cut = line.CutCount;
  values.weld = line.WeldCount;
  values.sumPiece = line.SumPiece;
  values.jointSlot = line.StandardLengthCode;
  CDlgDetailInput dialog(m_app, values, this);
  if (m_runModal(dialog) != QDialog::Accepted) return;
  const CDetailInputValues& v = dialog.Values();
  m_line.PressJointCount = v.pressJoint;
  m_line.CutCount = v.cut;
  m_line.WeldCount = v.weld;
  m_line.StandardLengthCode = v.jointSlot;
  // The Shift key is read as the dialog closes: held down, the focus moves backwards, as with
  // Enter in the fields. The focus is first put on the detail button so that the move starts from
  // there.
  const bool back = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  m_buttons[1025]->setFocus();
  MoveEnterFocus(!back);
}

void CDlgFabBook::OnDataTransfer() {
  // A press while the program runs, or before its reload, does nothing at all.
  CheckExchangeEnded();
  // Either sign is enough to refuse: a program still being watched, or a process object still
  // busy.
  if (m_exchangeRunning || m_exchange.IsBusy()) return;
  rblaunch::CStartRequest request;
  request.programFolder = m_app.ProgramFolder;
  request.program = kExchangeProgram;
  request.variant = rblaunch::EStartVariant::B;
  // Just a program that really started is watched; after any other outcome the book goes on
  // without a reload.
  if (rblaunch::StartChildProgram(m_exchange, request) == rblaunch::EStartOutcome::Started)
    WatchExchangeProgram([this] { return m_exchange.IsBusy(); });
}

void CDlgFabBook::OnPrint() {
  // The modifier is read at the moment of the command, so Shift works with the button as with F11.
  const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  PrintDetailSheets(shift ? ESheetMode::Adjusted : ESheetMode::Normal);
}

// Two conditions come before any printing: the lines must have been read without fault, and there
// must be some. The fault is tested first, since an empty list after a failed read would otherwise
// be reported as nothing to print.
void CDlgFabBook::PrintDetailSheets(ESheetMode mode) {
  if (mode == ESheetMode::Adjusted)
    rbui::Ui().MessageBox("壁・柱出力調整モード印刷です。", kFabBookTitle, rbui::Buttons::Ok,
                          rbui::Icon::Information);
  rbui::Ui().Beep();
  // The list may not be what the project holds: nothing is printed, and the user is told why.
  if (!m_app.LinesFault.empty()) {
    rbui::Ui().MessageBox(std::string(kFabLinesUnreadPrint) + "\n" + m_app.LinesFault,
                          kFabBookTitle, rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (m_app.Lines.empty()) {
    const std::string leftOut = FabLeftOutText(m_app);
    rbui::Ui().MessageBox(
        "印刷する項目がありません。" + (leftOut.empty() ? std::string() : "\n" + leftOut),
        kFabBookTitle, rbui::Buttons::Ok, rbui::Icon::Warning);
    return;
  }
  CSheetPrintResult result;
  {
    rbui::CWaitCursor wait;
    // The namespace is needed: inside the class the plain name finds this member function and
    // hides the free one.
    result = rbfab::PrintDetailSheets(m_app, m_app.Lines, mode, rbtime::LocalNow());
  }
  switch (result.outcome) {
    // The user ended the print himself, so no message follows.
    case EPrintOutcome::Cancelled: return;
    case EPrintOutcome::Printed:
      rbui::Ui().MessageBox("印刷は終了しました。" + PrintedFilesText(result.files), kFabBookTitle,
                            rbui::Buttons::Ok, rbui::Icon::Information);
      return;
    case EPrintOutcome::Empty:
      rbui::Ui().MessageBox("印刷する項目がありません。", kFabBookTitle, rbui::Buttons::Ok,
                            rbui::Icon::Warning);
      return;
    case EPrintOutcome::Failed:
      rbui::Ui().MessageBox("印刷できませんでした。" +
                                (result.reason.empty() ? std::string() : "\n" + result.reason),
                            kFabBookTitle, rbui::Buttons::Ok, rbui::Icon::Error);
      return;
  }
}

// ---- the exchange program ----

void CDlgFabBook::WatchExchangeProgram(std::function<bool()> running) {
  // Sets up the two parts of the watch: a test of whether the program still runs, and reload mode
  // 1, a reload due at its end. Mode -1 stands for none due.
  m_exchangeRunning = std::move(running);
  m_reloadMode = 1;
}

void CDlgFabBook::CheckExchangeEnded() {
  // Nothing is watched and no reload is due, so repeated calls cost nothing. While the test
  // reports the program running, the state stays as it is; once it has ended, the test is dropped
  // and the reload runs.
  if (!m_exchangeRunning && m_reloadMode == -1) return;
  if (m_exchangeRunning && m_exchangeRunning()) return;
  m_exchangeRunning = nullptr;
  if (m_reloadMode == 1) {
    // Cleared before the loading starts, so a reload that fails is reported once and not tried
    // again at every key or click.
    m_reloadMode = -1;
    try {
      m_app.LoadHeader();
      m_app.LoadFloors();
      // Needs the floors just loaded; the floor chosen for the line in hand stays selected.
      FillFloorList();
      // A condition that cannot be read is told; the book keeps the lines it lists.
      if (std::string fault; !m_app.LoadSearchCondition(&fault)) {
        rbui::Ui().MessageBox(fault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
        return;
      }
      // Counted after header, floors and condition have been read; a fault in any of them returns
      // before this. The line query below comes later and does not affect the count.
      ++m_reloads;
    } catch (const CDBException& e) {
      rbui::Ui().MessageBox(std::string(kMsgQueryFailed) + "\n" +
                                rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project),
                            rbui::kCaptionError,
                            rbui::Buttons::Ok, rbui::Icon::Error);
      return;
    }
    if (QueryLines()) RefreshList();
  }
  m_reloadMode = -1;
}

bool CDlgFabBook::eventFilter(QObject* watched, QEvent* event) {
  // A mouse press on the book after the exchange program has ended reloads first, as a key does.
  if (event->type() == QEvent::MouseButtonPress && (m_exchangeRunning || m_reloadMode != -1)) {
    // Presses in other windows, such as an open sub-dialog, do not start a reload. The press
    // itself is passed on afterwards in every case.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this) CheckExchangeEnded();
  }
  return CSuiteDialog::eventFilter(watched, event);
}

bool CDlgFabBook::HandleKey(QKeyEvent* event) {
  if (m_exchangeRunning || m_reloadMode != -1) {
    // Once the program has ended, the reload finishes first and the same key is then handled as
    // usual, so a command key works on the reloaded list.
    CheckExchangeEnded();
    if (m_exchangeRunning) return false;  // while it runs, keys are not handled here
  }
  return CSuiteDialog::HandleKey(event);
}

}  // namespace rbfab
