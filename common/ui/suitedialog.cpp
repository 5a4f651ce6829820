#include "common/ui/suitedialog.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include "common/db/settingread.h"
#include "common/platform/uiservices.h"
#include "common/rebar/membercheck.h"
#include "common/rebar/myclass.h"
#include "common/ui/dialogfit.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/suitefonts.h"

namespace rbui {

namespace {

// Ends the process right after the first paint of the window it watches.
class CEndAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      QTimer::singleShot(0, [] {
        std::fflush(nullptr);
        ::_exit(0);
      });
    return false;
  }
};

// With RB_END_ON_WINDOW naming the program (its application name), the program ends with status
// 0 as soon as its first dialog has been painted: the start benchmarks time a program's start
// to its window with it. Nothing is written in between.
void EndOnFirstWindowIfAsked(QWidget* window) {
  static bool asked = [] {
    const char* name = std::getenv("RB_END_ON_WINDOW");
    return name != nullptr && QCoreApplication::applicationName() == QString::fromUtf8(name);
  }();
  if (!asked) return;
  asked = false;
  window->installEventFilter(new CEndAfterFirstPaint(window));
}

}  // namespace

void ShowReadOnly(QLineEdit* field) {
  if (field == nullptr) return;
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  field->setPalette(palette);
}

CSuiteDialog::CSuiteDialog(QWidget* parent) : QDialog(parent) {
  InstallFontSubstitutions();
  setFont(SuiteFont(kFontGothic, 10));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Key presses reach the focused control first; watching the application lets the dialog see
  // them before that control does, as the users' key mapping requires.
  qApp->installEventFilter(this);
}

CSuiteDialog::~CSuiteDialog() = default;

void CSuiteDialog::FitOpeningSize() {
  // At least as wide as its title and caption buttons: a narrower dialog would cut its title.
  int wanted = std::max(width(), TitleFitWidth(*this));
  // Wide enough for every column of its lists, where the screen has room: a narrow window
  // would make the user scroll a list sideways, or cut its last column.
  for (QTableView* view : findChildren<QTableView*>()) {
    if (!view->isVisibleTo(this) || view->model() == nullptr) continue;
    const int needed = ListColumnsWidth(*view);
    if (needed > view->width()) wanted = std::max(wanted, width() + needed - view->width());
  }
  wanted = std::min(wanted, kMaxDialogWidth);
  if (wanted > width()) resize(wanted, height());
  // Never larger than the screen area, whatever size the dialog asked for (a list window of
  // 1000 x 700 would lose its buttons under a 1280 x 720 screen's panel). A dialog whose controls
  // cannot be laid out that small moves them onto a scrolled page.
  if (width() <= kMaxDialogWidth && height() <= kMaxDialogHeight) return;
  const QSize least = minimumSize().expandedTo(minimumSizeHint());
  if (least.width() > kMaxDialogWidth || least.height() > kMaxDialogHeight) FitOnScreen(*this);
  resize(std::min(width(), kMaxDialogWidth), std::min(height(), kMaxDialogHeight));
}

void CSuiteDialog::showEvent(QShowEvent* event) {
  // Sized before the dialog base places it, so it opens centred on its opener at its full size.
  if (!event->spontaneous() && isWindow()) FitOpeningSize();
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // shown again by the system (a restore), not opened
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus->window() == this) {
    // Nothing outside has the focus (yet): the opener's own focused control, or the opener.
    QWidget* opener = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (opener == nullptr) opener = QApplication::activeWindow();
    focus = opener != nullptr && opener != this
                ? (opener->focusWidget() != nullptr ? opener->focusWidget() : opener)
                : nullptr;
  }
  m_returnFocus = focus != nullptr && focus->window() != this ? focus : nullptr;
  if (isWindow()) EndOnFirstWindowIfAsked(this);
}

void CSuiteDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (event->spontaneous()) return;  // minimised, not ended
  QPointer<QWidget> target = m_returnFocus;
  m_returnFocus = nullptr;
  if (!target || !target->isVisible() || !target->isEnabled()) return;
  QWidget* window = target->window();
  window->activateWindow();
  target->setFocus(Qt::ActiveWindowFocusReason);
}

void CSuiteDialog::MapKey(int qtKey, QAbstractButton* button) {
  QPointer<QAbstractButton> target(button);
  m_keys[qtKey] = [target] {
    if (target && target->isEnabled() && target->isVisible()) target->click();
  };
}

void CSuiteDialog::MapKey(int qtKey, std::function<void()> action) {
  m_keys[qtKey] = std::move(action);
}

void CSuiteDialog::MapKey(int qtKey, Qt::KeyboardModifiers modifiers, QAbstractButton* button) {
  QPointer<QAbstractButton> target(button);
  m_modifiedKeys[{qtKey, static_cast<int>(modifiers)}] = [target] {
    if (target && target->isEnabled() && target->isVisible()) target->click();
  };
}

void CSuiteDialog::MapKey(int qtKey, Qt::KeyboardModifiers modifiers,
                          std::function<void()> action) {
  m_modifiedKeys[{qtKey, static_cast<int>(modifiers)}] = std::move(action);
}

void CSuiteDialog::RegisterControl(int id, QWidget* control) { m_controls[id] = control; }

QWidget* CSuiteDialog::Control(int id) const {
  auto it = m_controls.find(id);
  return it != m_controls.end() ? it->second : nullptr;
}

QLineEdit* CSuiteDialog::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

QPushButton* CSuiteDialog::Button(int id) const {
  return qobject_cast<QPushButton*>(Control(id));
}

QLineEdit* CSuiteDialog::MakeEdit(int id, int width, EEdit kind) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QStringLiteral("edit%1").arg(id));
  edit->setMaximumWidth(width);
  // A crowded layout may not squeeze a field below four digits (within its width): a narrower
  // field scrolls its value, and "1000" reads "000".
  edit->setMinimumWidth(std::min(width, NumberFieldWidth(*edit, 4)));
  switch (kind) {
    case EEdit::Input:
      break;
    case EEdit::Shown:
      ShowReadOnly(edit);
      break;
    case EEdit::ReadOnly:
      edit->setReadOnly(true);
      break;
    case EEdit::ReadOnlyNoFocus:
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::NoFocus);
      break;
  }
  RegisterControl(id, edit);
  return edit;
}

QPushButton* CSuiteDialog::MakeButton(int id, const char* text, bool autoDefault) {
  auto* button = new QPushButton(QString::fromUtf8(text), this);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  if (!autoDefault) button->setAutoDefault(false);
  RegisterControl(id, button);
  return button;
}

void CSuiteDialog::SetEnterButton(QAbstractButton* button) {
  QPointer<QAbstractButton> target(button);
  m_enterAction = [target] {
    if (target && target->isEnabled() && target->isVisible()) target->click();
  };
}

void CSuiteDialog::SetMarkField(QLineEdit* field, int kind) {
  if (field == nullptr) return;
  // Fields deleted meanwhile (null pointers) go as well.
  m_markFields.erase(std::remove_if(m_markFields.begin(), m_markFields.end(),
                                    [field](const auto& entry) {
                                      return entry.first.isNull() || entry.first.data() == field;
                                    }),
                     m_markFields.end());
  if (kind != 0) m_markFields.emplace_back(field, kind);
}

// The line edit that takes typed text: the focused field, or the edit of a focused editable
// combo box (the focus stays on the combo itself), so a combo box's edit can be a mark field.
static QLineEdit* TypingEdit(QWidget* focus) {
  if (auto* combo = qobject_cast<QComboBox*>(focus)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(focus);
}

int CSuiteDialog::MarkKind() const {
  const QWidget* focus = TypingEdit(focusWidget());
  if (focus == nullptr) return 0;
  for (const auto& [field, kind] : m_markFields)
    if (!field.isNull() && field.data() == focus) return kind;
  return 0;
}

bool CSuiteDialog::TypeMarkLetter(QKeyEvent* event) {
  if (!(event->modifiers() & Qt::KeypadModifier)) return false;
  const int kind = MarkKind();
  if (kind == 0) return false;
  int vk = 0;
  switch (event->key()) {
    case Qt::Key_Asterisk: vk = kVkMultiply; break;
    case Qt::Key_Plus: vk = kVkAdd; break;
    case Qt::Key_Minus: vk = kVkSubtract; break;
    case Qt::Key_Slash: vk = kVkDivide; break;
    default: return false;
  }
  const int translated = CMyClass::TranslateMarkKey(vk, kind);
  if (translated == vk) return false;
  if (QLineEdit* edit = TypingEdit(focusWidget())) edit->insert(QString(QChar(translated)));
  return true;
}

void CSuiteDialog::ConsumeKeys(std::initializer_list<int> qtKeys) {
  m_consumed.insert(qtKeys.begin(), qtKeys.end());
}

void CSuiteDialog::SetKeyClock(rbtime::CKeyGuard::NowFn now) {
  m_guard = rbtime::CKeyGuard(std::move(now));
}

bool CSuiteDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    FocusShownField(qobject_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  // A key press is first delivered to the focused control (or the dialog when nothing has the
  // focus) and then travels up to its parents; act on the first delivery only, and only for
  // this dialog's own controls.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  QWidget* focus = focusWidget();
  if (widget != (focus != nullptr ? focus : this)) return false;
  return HandleKey(static_cast<QKeyEvent*>(event));
}

bool CSuiteDialog::FunctionKeyMayAct() {
  switch (m_guardMode) {
    case EKeyGuard::None:
      return true;
    case EKeyGuard::EveryKey:
      return m_guard.Accept();
    case EKeyGuard::FromOpen: {
      rbtime::CKeyGuard probe = m_guard;  // tests the gap without moving the stamp
      return probe.Accept();
    }
  }
  return true;
}

bool CSuiteDialog::KeyGuardOpen() const {
  rbtime::CKeyGuard probe = m_guard;  // tests the gap without moving the stamp
  return probe.Accept();
}

// Whether Enter may stop on the control: a field that only shows its value (read-only) is
// passed by, so what is typed next lands in the field the user expects. Disabled and hidden
// controls and controls out of the focus order Qt passes by itself.
static bool TakesInput(const QWidget* widget) {
  if (widget == nullptr) return false;
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  return widget->isEnabled() && widget->isVisible();
}

void CSuiteDialog::FocusShownField(QWidget* clicked) {
  // A read-only field a click does not focus by itself would leave the cursor where it was (a
  // mark "G1" would become "G1700"), and moving it on to the next input field would pass the
  // keys typed next into that field's value (a level of 700 mm): the clicked field takes the
  // focus and, read-only, keeps them out.
  auto* field = qobject_cast<QLineEdit*>(clicked);
  if (field == nullptr || field->window() != this || !field->isReadOnly() ||
      (field->focusPolicy() & Qt::ClickFocus) != 0 || !field->isEnabled())
    return;
  if (field != focusWidget()) field->setFocus(Qt::MouseFocusReason);
}

void CSuiteDialog::MoveEnterFocus(bool next) {
  QWidget* start = focusWidget();
  if (start == nullptr) return;
  // At most one round through the dialog's controls: a dialog of read-only fields only leaves
  // the focus where the round ends.
  const int controls = static_cast<int>(findChildren<QWidget*>().size());
  for (int step = 0; step <= controls; ++step) {
    if (!focusNextPrevChild(next)) return;
    QWidget* now = focusWidget();
    if (now == nullptr || now == start || TakesInput(now)) return;
  }
}

// Home and End (with or without Ctrl) in a list that selects whole rows make the first or last
// row current and selected, as Up and Down do; the list's own keys only moved the cell within
// the current row.
static bool MoveListToEnd(QKeyEvent* event, QWidget* focus) {
  auto* view = qobject_cast<QAbstractItemView*>(focus);
  if (view == nullptr || view->model() == nullptr ||
      view->selectionBehavior() != QAbstractItemView::SelectRows)
    return false;
  const auto mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ControlModifier);
  if (mods != Qt::NoModifier) return false;
  const int rows = view->model()->rowCount(view->rootIndex());
  if (rows == 0) return true;
  const int row = event->key() == Qt::Key_Home ? 0 : rows - 1;
  const QModelIndex current = view->currentIndex();
  const QModelIndex target =
      view->model()->index(row, current.isValid() ? current.column() : 0, view->rootIndex());
  auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  if (view->selectionMode() == QAbstractItemView::NoSelection)
    flags = QItemSelectionModel::NoUpdate;
  view->selectionModel()->setCurrentIndex(target, flags);
  view->scrollTo(target);
  return true;
}

// Whether the key would type or erase text were the focused line edit not read-only.
static bool TypesIntoReadOnly(const QKeyEvent* event, const QWidget* focus) {
  const auto* edit = qobject_cast<const QLineEdit*>(focus);
  if (edit == nullptr || !edit->isReadOnly()) return false;
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return false;
  const QString text = event->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

bool CSuiteDialog::HandleKey(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Home || key == Qt::Key_End) && MoveListToEnd(event, focusWidget()))
    return true;
  if (key == Qt::Key_Help) return true;
  if (TypeMarkLetter(event)) return true;

  const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F12;
  const int held = static_cast<int>(
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
  if (functionKey && held != 0) {
    auto mapped = m_modifiedKeys.find({key, held});
    if (mapped != m_modifiedKeys.end()) {
      if (!FunctionKeyMayAct()) return false;  // too early: goes on like an unmapped key
      auto action = mapped->second;
      action();
      return true;
    }
  }
  if (functionKey || key == Qt::Key_Escape) {
    auto mapped = m_keys.find(key);
    if (mapped != m_keys.end()) {
      if (key == Qt::Key_Escape || FunctionKeyMayAct()) {
        auto action = mapped->second;  // the action may change the key map
        action();
        return true;
      }
      return false;  // too early: goes on like an unmapped key
    }
    if (m_consumed.count(key) != 0) return true;
    return false;
  }

  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (qobject_cast<QPushButton*>(focusWidget()) != nullptr) return false;  // presses it
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (m_enterMovesFocus && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
      if (m_guard.Accept()) {
        MoveEnterFocus(mods != Qt::ShiftModifier);
        return true;
      }
      if (!m_fastEnterPresses) return true;  // a repeat: dropped
    }
    if (m_enterAction) {
      auto action = m_enterAction;
      action();
    }
    return true;
  }
  // A read-only field takes no key: one that would type or erase there beeps instead of
  // vanishing unnoticed.
  if (TypesIntoReadOnly(event, focusWidget())) {
    Ui().Beep();
    return true;
  }
  return false;
}

// The layout that holds `widget` directly, searched from `layout` down; its index there.
static QLayout* LayoutHolding(QLayout* layout, const QWidget* widget, int* index) {
  if (layout == nullptr) return nullptr;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) {
      *index = i;
      return layout;
    }
    if (QLayout* inner = LayoutHolding(item->layout(), widget, index)) return inner;
  }
  return nullptr;
}

// The text of a label that names something: a label of signs only ("～") names nothing, but
// "＠" names a pitch.
static QString LabelText(const QLayoutItem* item) {
  const auto* label = item != nullptr ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
  if (label == nullptr) return {};
  QString text = label->text().trimmed();
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) text.chop(1);
  for (const QChar c : text)
    if (c.isLetter() || c == QLatin1Char('@') || c == QChar(0xFF20)) return text;
  return {};
}

void CSuiteDialog::SetFieldLabel(QWidget* field, const QString& label) {
  m_fieldLabels[field] = label;
}

QString CSuiteDialog::FieldLabel(const QWidget* field) const {
  if (field == nullptr) return {};
  QString text;
  if (auto it = m_fieldLabels.find(field); it != m_fieldLabels.end()) {
    text = it->second;
  } else {
    for (const QLabel* label : findChildren<QLabel*>())
      if (label->buddy() == field) text = label->text();
  }
  if (text.isEmpty()) {
    int index = -1;
    QLayout* holder = nullptr;
    for (QWidget* w = field->parentWidget(); w != nullptr && holder == nullptr;
         w = w->parentWidget()) {
      holder = LayoutHolding(w->layout(), field, &index);
      if (w == this) break;
    }
    if (auto* form = qobject_cast<QFormLayout*>(holder)) {
      if (QWidget* label = form->labelForField(const_cast<QWidget*>(field)))
        if (auto* l = qobject_cast<QLabel*>(label)) text = l->text();
    } else if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
      // The nearest label to the field's left in its row; a one-letter one ("Ｄ", "＠", "本")
      // led by the row's title in its first column ("松葉筋 ＠").
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
      int at = column - 1;
      for (; at >= 0 && text.isEmpty(); --at) text = LabelText(grid->itemAtPosition(row, at));
      if (text.size() == 1 && at >= 0) {
        const QString title = LabelText(grid->itemAtPosition(row, 0));
        if (title.size() > 1) text = title + QLatin1Char(' ') + text;
      }
    } else if (auto* box = qobject_cast<QBoxLayout*>(holder)) {
      // The nearest label before the field in a row; in a column, a label right above it.
      const bool row = box->direction() == QBoxLayout::LeftToRight ||
                       box->direction() == QBoxLayout::RightToLeft;
      for (int i = index - 1; i >= (row ? 0 : index - 1) && i >= 0 && text.isEmpty(); --i)
        text = LabelText(holder->itemAt(i));
    }
  }
  text = text.trimmed();
  text.remove(QLatin1Char('&'));
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) text.chop(1);
  return text.simplified();
}

std::vector<std::string> CSuiteDialog::InputFieldLabels() const {
  std::vector<std::string> labels;
  for (const QLineEdit* field : findChildren<QLineEdit*>())
    if (field->isEnabled() && !field->isReadOnly())
      labels.push_back(FieldLabel(field).toStdString());
  return labels;
}

void CSuiteDialog::KeepLoadFault(const std::string& fault) { m_loadFault.Keep(fault); }

bool CSuiteDialog::TellIfLoadFailed() { return m_loadFault.Refused(); }

bool CSuiteDialog::RefuseCheckedField(const CFieldFault& fault) {
  if (fault.Why.empty()) return true;
  Ui().MessageBox(fault.Why, kCaptionError, Buttons::Ok, Icon::Error);
  for (QLineEdit* field : findChildren<QLineEdit*>())
    if (field->isEnabled() && FieldLabel(field).toStdString() == fault.Field) {
      field->setFocus();
      field->selectAll();
      break;
    }
  return false;
}

bool CSuiteDialog::RejectField(QLineEdit* field, const std::string& message) {
  // The message names the field by its label, so the user knows which value was refused.
  const QString label = FieldLabel(field);
  Ui().MessageBox(label.isEmpty() ? message : label.toStdString() + "：" + message,
                  kCaptionInputError, Buttons::Ok, Icon::Warning);
  field->setFocus();
  field->selectAll();
  return false;
}

bool CSuiteDialog::ExchangeInt(QLineEdit* field, std::int32_t& value, std::int32_t minimum,
                               std::int32_t maximum) {
  CFieldResult result = CheckIntField(field->text().toStdString(), minimum, maximum, &value);
  return result.Ok() || RejectField(field, result.message);
}

bool CSuiteDialog::ExchangeInt(QLineEdit* field, std::int32_t& value) {
  CFieldResult result = CheckIntField(field->text().toStdString(), &value);
  return result.Ok() || RejectField(field, result.message);
}

bool CSuiteDialog::TakeFieldResult(QLineEdit* field, const CFieldResult& result) {
  return result.Ok() || RejectField(field, result.message);
}

bool CSuiteDialog::ExchangeReal(QLineEdit* field, double& value, double minimum, double maximum) {
  CFieldResult result = CheckRealField(field->text().toStdString(), minimum, maximum, &value);
  return result.Ok() || RejectField(field, result.message);
}

bool CSuiteDialog::ExchangeText(QLineEdit* field, std::string& value, std::size_t maxBytes) {
  std::string text = field->text().toStdString();
  CFieldResult result = CheckTextField(text, maxBytes);
  if (!result.Ok()) return RejectField(field, result.message);
  value = std::move(text);
  return true;
}

}  // namespace rbui
