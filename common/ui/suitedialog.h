#pragma once
// Base of every dialog of the suite: keyboard handling as the users know it and the checked
// reading of input fields.
//
// Keys, looked at before the focused control sees them (key presses of this dialog only):
// - Function keys F1..F12 and Escape can be mapped to a button or an action (MapKey); mapped
//   keys act at once and are consumed. Keys given to ConsumeKeys are swallowed without action.
// - The help key is always swallowed.
// - Enter / Shift+Enter move the focus to the next / previous control when the dialog asks for
//   it (SetEnterMovesFocus) and the focus is not on a push button; on a push button Enter
//   presses it as usual. Enter stops only on controls that take input: read-only fields are
//   passed by (disabled and hidden controls are never in the focus chain).
// - Home and End (with or without Ctrl) in a list that selects whole rows make the first or last
//   row current and selected.
// - The key guard drops a key that comes within 150 ms of the last accepted one, on a monotonic
//   clock. Enter is always guarded when it moves the focus. Function keys follow the dialog's
//   choice (SetFunctionKeyGuard): unguarded, counted from the moment the dialog was built
//   (FromOpen), or guarded against every accepted key (EveryKey). A function key that is too
//   early is not consumed: it reaches the focused control like an unmapped key.
// - An Enter too soon to move the focus is dropped, or presses the Enter button when the dialog
//   asks for it (SetFastEnterPressesEnterButton).
// - Enter elsewhere (focus moves off, or not on a push button) presses the dialog's Enter button
//   when it has one (SetEnterButton, the dialog's OK), else does nothing: Qt's habit of pressing
//   the first button of a dialog is not wanted.
// - In a mark field (SetMarkField) the keypad operator keys "*", "+", "-" and "/" type the
//   capital letters of the field's kind (CMyClass::TranslateMarkKey), so marks are typed with one
//   hand on the keypad; a key without a letter for that kind types itself.
// Escape that is not mapped closes the dialog through reject(), which subclasses override for
// their close rules.
//
// A click on a field that only shows a value (ShowReadOnly, or any read-only field a click does
// not focus by itself) gives that field the focus: the field the user was in is left (its
// leaving handled as any other), and what is typed next goes into the shown field, which takes
// none of it. A shown field never passes the keys typed after a click on it into another value;
// a key that would type or erase in any read-only field beeps.
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/timeofday.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/unreadrow.h"

class QAbstractButton;
class QHideEvent;
class QKeyEvent;
class QShowEvent;
struct CFieldFault;  // common/rebar/membercheck.h

namespace rbui {

// A field that only shows a value: read-only, drawn on the window's colour so it does not look
// editable, and out of the focus order, so Enter and Tab pass it by; a click on it gives it the
// focus (CSuiteDialog), where typing changes nothing.
void ShowReadOnly(QLineEdit* field);

class CSuiteDialog : public QDialog {
  Q_OBJECT

 public:
  enum class EKeyGuard {
    None,      // function keys act at once
    FromOpen,  // only keys more than 150 ms after the dialog was built act; never restamped
    EveryKey,  // more than 150 ms after the last accepted function key or Enter
  };

  explicit CSuiteDialog(QWidget* parent = nullptr);
  ~CSuiteDialog() override;

  // The key clicks the button (nothing when the button is disabled or hidden).
  void MapKey(int qtKey, QAbstractButton* button);
  // The key runs the action, whatever the state of any button.
  void MapKey(int qtKey, std::function<void()> action);
  // The key held with exactly these modifiers (Ctrl, Shift, Alt) clicks the button, under the
  // same guard as a plain function key ("中断" on Ctrl+Shift+F4). A plain mapping of the same key
  // still answers the key without modifiers.
  void MapKey(int qtKey, Qt::KeyboardModifiers modifiers, QAbstractButton* button);
  void MapKey(int qtKey, Qt::KeyboardModifiers modifiers, std::function<void()> action);
  void ConsumeKeys(std::initializer_list<int> qtKeys);
  void SetFunctionKeyGuard(EKeyGuard guard) { m_guardMode = guard; }
  void SetEnterMovesFocus(bool on) { m_enterMovesFocus = on; }
  // An Enter that comes within 150 ms of the last accepted one, and so does not move the focus,
  // presses the Enter button instead of being dropped.
  void SetFastEnterPressesEnterButton(bool on) { m_fastEnterPresses = on; }
  void SetEnterButton(QAbstractButton* button);
  // The field is a mark field of `kind` (1001 footing, 1002 column, 1003 girder, 1004 slab,
  // 1005 wall, 1006 grid reference); kind 0 makes it a plain field again.
  void SetMarkField(QLineEdit* field, int kind);
  // The kind of the mark field that has the focus; 0 when the focus is elsewhere.
  int MarkKind() const;

  // Replaces the guard's clock (tests) and stamps the current time as the last accepted key.
  void SetKeyClock(rbtime::CKeyGuard::NowFn now);
  // Takes the current time as the last accepted key (dialogs that stamp on initialisation).
  void StampKeyTime() { m_guard.Stamp(); }

  // Checked reading of a field into a value. On a rejected field the standard message is shown,
  // led by the field's label ("倍数：1 から 999 までの整数を入力してください。", caption
  // "入力エラー"), the field gets the focus with its text selected, and false is returned with
  // the value untouched.
  bool ExchangeInt(QLineEdit* field, std::int32_t& value, std::int32_t minimum,
                   std::int32_t maximum);
  bool ExchangeInt(QLineEdit* field, std::int32_t& value);
  bool ExchangeReal(QLineEdit* field, double& value, double minimum, double maximum);
  bool ExchangeText(QLineEdit* field, std::string& value, std::size_t maxBytes);
  // A field's value checked by plain code beforehand: true when `result` accepts it, else
  // refused as ExchangeInt refuses one.
  bool TakeFieldResult(QLineEdit* field, const CFieldResult& result);

  // Controls by their dialog ids (1001, 1014, ...), as the dialogs' rules and tests name them;
  // null for an id the dialog does not have (or a control of another kind).
  QWidget* Control(int id) const;
  // The label a field is known by in messages: the one given with SetFieldLabel, else the label
  // whose buddy it is, else the nearest label to its left in its layout row; without a trailing
  // colon. Empty when the field has none.
  QString FieldLabel(const QWidget* field) const;
  void SetFieldLabel(QWidget* field, const QString& label);
  // The labels (FieldLabel) of the dialog's fields that take input (enabled, not read-only):
  // what a check of the values the dialog edits is given (CheckSectionFields).
  std::vector<std::string> InputFieldLabels() const;
  // Refuses a value a check named by the label of one of this dialog's fields: shows the
  // message as the section editors show a check's refusal (caption "エラー"), gives that field
  // the focus with its text selected and returns false. The fields keep what was typed. True,
  // showing nothing, when `fault` holds no message.
  bool RefuseCheckedField(const CFieldFault& fault);
  QLineEdit* Edit(int id) const;
  QPushButton* Button(int id) const;
  // The first stored setting the dialog shows that it could not read (kMsgSettingUnreadable);
  // empty when each was read.
  const std::string& LoadFault() const { return m_loadFault.Fault(); }

 protected:
  // The refusal of a dialog that could not read what it shows, the one refusal of a window
  // showing what it could not read (CUnreadRow): the fault is kept (KeepLoadFault, the first
  // one, told by the dialog or its opener), and every register then writes nothing over the rows
  // but tells it again (TellIfLoadFailed: true after a fault).
  void KeepLoadFault(const std::string& fault);
  bool TellIfLoadFailed();

  // The control of the opening window that had the focus is noted when this dialog is shown,
  // and gets the focus back, with its window activated, when the dialog is hidden (it ended):
  // the opener's keys work again without a click, under a window manager or not.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 protected:
  // How a field made by MakeEdit takes its value.
  enum class EEdit {
    Input,            // an ordinary input field
    Shown,            // only shows a value (ShowReadOnly)
    ReadOnly,         // read-only, yet drawn as an input field and in the focus order
    ReadOnlyNoFocus,  // read-only and out of the focus order, drawn as an input field
  };

  void RegisterControl(int id, QWidget* control);
  // A line edit named "edit<id>", at most `width` pixels wide, registered under its id.
  QLineEdit* MakeEdit(int id, int width = 60, EEdit kind = EEdit::Input);
  // A push button named "button<id>", registered under its id. It is never the default button
  // (Enter is the dialog's own) unless `autoDefault`, which leaves Qt's auto-default on: the
  // button then takes an Enter pressed while it has the focus.
  QPushButton* MakeButton(int id, const char* text, bool autoDefault = false);

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Handles one key press aimed at this dialog; true when the key was consumed.
  virtual bool HandleKey(QKeyEvent* event);
  // Whether more than 150 ms have passed since the last accepted key, without accepting one:
  // for keys whose action a dialog decides itself in HandleKey (a focus-dependent F1).
  bool KeyGuardOpen() const;
  // Enter's move of the focus to the next (previous) control that takes input: read-only fields
  // are passed by. Every dialog's own Enter handling moves the focus through it.
  void MoveEnterFocus(bool next);

 private:
  CUnreadRow m_loadFault;
  bool RejectField(QLineEdit* field, const std::string& message);
  // Sizes the window before it is placed: as wide as its title and every column of its lists,
  // and never beyond kMaxDialogWidth x kMaxDialogHeight (dialogfit.h; controls that need more
  // go onto a scrolled page).
  void FitOpeningSize();
  bool TypeMarkLetter(QKeyEvent* event);
  // A click on a shown field: the field takes the focus, and with it the keys typed next.
  void FocusShownField(QWidget* clicked);
  bool FunctionKeyMayAct();

  std::map<int, std::function<void()>> m_keys;
  std::map<int, QWidget*> m_controls;
  std::map<std::pair<int, int>, std::function<void()>> m_modifiedKeys;
  std::set<int> m_consumed;
  std::vector<std::pair<QPointer<QLineEdit>, int>> m_markFields;  // field, kind
  std::function<void()> m_enterAction;
  EKeyGuard m_guardMode = EKeyGuard::None;
  bool m_enterMovesFocus = false;
  bool m_fastEnterPresses = false;
  rbtime::CKeyGuard m_guard;
  QPointer<QWidget> m_returnFocus;
  std::map<const QWidget*, QString> m_fieldLabels;  // the opener's control to give the focus back to
};

}  // namespace rbui
