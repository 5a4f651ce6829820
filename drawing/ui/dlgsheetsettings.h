#pragma once
// The sheet settings dialogs of the menu 編集: the line-segment editor "線分情報の編集" (IDD 138),
// which shows single segments of the calculated girder's segment table, lets the user edit their
// points and joints and find them on the sheet; the rounding settings "丸めこみ設定" (IDD 142);
// and the special settings "特殊設定" (IDD 144) of the girder calculation. None writes to a
// database: segment edits stay in the engine until the next calculation, roundings in the
// document until the next girder choice, special settings in the program object.
//
// All three: F12 is the OK button, F1 to F3 are swallowed, Enter moves the focus unless a push
// button has it, an Enter within 150 ms of the last accepted one (counted from construction) is
// dropped, and the cancel button beeps before closing.
#include <QAbstractSpinBox>
#include <functional>
#include <string>

#include "common/ui/suitedialog.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/sheetsettings.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The spin beside the segment number: its arrows report a step and change nothing themselves.
class CSegmentSpin : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit CSegmentSpin(QWidget* parent = nullptr);
  void stepBy(int steps) override;
  std::function<void(int)> m_onStep;

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class CDlgLineSegment : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgLineSegment(CBarSheetsDoc& doc, QWidget* parent = nullptr);
  void SetEngine(CGirderCalcEngine* engine) { m_engine = engine; }

  // Loads segment n when the engine holds it (else the shown segment stays) and shows it; with
  // "選択描画ﾓｰﾄﾞ" on, the document highlights it and the views are redrawn.
  void LoadSegment(int n);
  // The spin's step: a positive change loads the segment one below the shown one, a negative one
  // the segment one above (each with a beep).
  void OnSpin(int delta);
  void OnPrevious();   // 1041 前方読出
  void OnNext();       // 1043 後方読出
  void OnSelectMode(); // 1044 選択描画ﾓｰﾄﾞ
  void OnLocate();     // 1042 描画位置探査
  void OnZoomIn();     // 1071 拡大
  void OnZoomOut();    // 1072 縮小
  // 1 適用 / F12: the fields read (a field that is not a number, or a joint-point count outside
  // 0..4, is refused with its message), "入力を適用していいですか？", then the points and joints
  // written into the shown segment; the dialog stays open.
  void OnApply();
  int ShownIndex() const { return m_current; }

  QLineEdit* m_editIndex;                  // 1009
  CSegmentSpin* m_spin;                    // 1045
  QLineEdit* m_editStart[3];               // 1023, 1025, 1026
  QLineEdit* m_editEnd[3];                 // 1027, 1028, 1029
  QCheckBox* m_checkJoint;                 // 1024
  QRadioButton* m_radioJointType[3];       // 1030, 1031, 1032
  QLineEdit* m_editMarkCount;              // 1010
  QLineEdit* m_editMark[4][3];             // rows 1..4, x y z
  QCheckBox* m_checkSelectMode;            // 1044
  QPushButton* m_btnApply;                 // 1 適用
  QPushButton* m_btnCancel;                // 2 中断

 private:
  struct CFields {
    double start[3], end[3];
    bool joint;
    int jointType;
    std::int32_t markCount;
    double marks[4][3];
  };
  bool ReadFields(CFields& out);
  void ShowSegment(const CBarSegment& s);
  void Redraw();
  void AfterLoad();

  CBarSheetsDoc& m_doc;
  CGirderCalcEngine* m_engine = nullptr;
  int m_segmentCount = 0;
  int m_current = -1;  // none until one was loaded
  QButtonGroup* m_jointTypes;
};

// The command 32788: the editor on the document's engine with segment 0 loaded; afterwards no
// segment is highlighted, the page and view mode are those from before, and the views redrawn.
void EditLineSegments(CBarSheetsDoc& doc, const std::function<int(QDialog&)>& run,
                      QWidget* parent);

// The four rounding members of the document as the rounding dialog edits them.
struct CSheetRounding {
  int MainBarEndMode = 0;
  std::string MainBarEndRounding;  // as typed; ParseRoundingText reads it
  int WebBarEndMode = 0;
  std::string WebBarEndRounding;
};

class CDlgSheetRounding : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgSheetRounding(const CSheetRounding& rounding, QWidget* parent = nullptr);
  CSheetRounding Rounding() const;
  void OnRegister();  // 登録 / F12: beep, OK

  QRadioButton* m_radioMain[2];  // 1050 実寸表示, 1051 丸め設定
  QLineEdit* m_editMain;         // 1054
  QRadioButton* m_radioWeb[2];   // 1052, 1053
  QLineEdit* m_editWeb;          // 1055
  QPushButton* m_btnRegister;    // 1
  QPushButton* m_btnCancel;      // 2
};

// The command 32789 on the document: the dialog with the document's four values and, on OK,
// the values stored back (a rounding text that is no number or negative gives 0) and the views
// redrawn. `run` runs the dialog modally.
void EditSheetRounding(CBarSheetsDoc& doc, const std::function<int(QDialog&)>& run,
                       QWidget* parent);

// The command 32802: the dialog on the program's special settings; the views redrawn after OK.
void EditSpecialSettings(CBarSheetsApp& app, CBarSheetsDoc& doc,
                         const std::function<int(QDialog&)>& run, QWidget* parent);

class CDlgSpecialSettings : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Takes the settings from the program object now and stores them in OnOK.
  explicit CDlgSpecialSettings(CBarSheetsApp& app, QWidget* parent = nullptr);
  // A click on one of the joint or anchor radios: beep, and the diameter fields enabled for the
  // "径指定" choices only; a disabled field shows 0.
  void OnModeClicked();
  // 適　　用 / F12: the fields read (a diameter that is not a number is refused), beep, all eight
  // settings stored, OK.
  void OnOK();
  CSpecialSettings Shown() const;

  QRadioButton* m_radioScope[3];   // 1059 .. 1061
  QRadioButton* m_radioJoint[3];   // 1062 .. 1064
  QLineEdit* m_editJointSize;      // 1065
  QRadioButton* m_radioAnchor[3];  // 1066 .. 1068
  QLineEdit* m_editAnchorSize;     // 1069
  QCheckBox* m_checkExcept[3];     // 1070 .. 1072
  QPushButton* m_btnOK;            // 1
  QPushButton* m_btnCancel;        // 2

 private:
  void UpdateDiameterFields(bool clearDisabled);
  CBarSheetsApp& m_app;
};
