#pragma once
// "加工明細編集": one fabrication-detail line (floor, member kind, mark, bar role, grade,
// diameter, counts, group, bending shape with its live figure, overall length and the 20 segment
// lengths), opened from the check list to correct a line or to add one by hand.
// "部分長編集": one segment length, opened by a double-click on the segment list.
#include <QFrame>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "common/db/shapetables.h"
#include "common/rebar/procdatarecord.h"
#include "common/ui/procdatamasters.h"
#include "common/ui/suitedialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rbui {

class CSettingListCtrl;

// The two forms of the line editor and check list. The girder program's form shows the series
// letter of the chosen grade, looks the size up within that grade's series, and its check list
// numbers a second save after its own last line. The member form (column, footing and
// footing-column programs) shows no series, labels the diameter "径 D", keeps a line's size code
// while its diameter is unchanged and otherwise takes that diameter's size within the line's own
// series, so a "U" or "S" bar never becomes a "D" one; its check list takes the table's highest
// number again at every save.
struct CProcDataForm {
  bool Member = false;
  std::string HeaderFrame;  // caption of a frame around the header fields; no frame when empty
  // The check list in the member form opens its line editor in the girder form (ColumnLayout).
  bool GirderEditor = false;
  // The line editor also closes as cancelled on Ctrl+Shift+F4 (DeckLayout; the girder form always
  // does).
  bool CloseOnCtrlShiftF4 = false;
  // The form the check list's line editor takes.
  CProcDataForm EditorForm() const {
    CProcDataForm f = *this;
    if (GirderEditor) f.Member = false;
    return f;
  }
};

// A figure box: the chosen shape drawn with its labels (the segment letters unless set
// otherwise) and a pen of 0.5 mm unless set otherwise.
class CShapePreview : public QFrame {
  Q_OBJECT

 public:
  explicit CShapePreview(QWidget* parent = nullptr);
  // The shape to draw (not owned); null leaves the box white.
  void SetShape(const CShapeRecord* shape);
  const CShapeRecord* Shape() const { return m_shape; }
  // The labels written at the elements (not owned); null writes none.
  void SetLabels(const std::array<std::string, kShapeFieldCount>* labels);
  // Line width in 0.1 mm.
  void SetPenWidth(int tenthsMm);
  int PenWidth() const { return m_penWidth; }
  // The field whose element is drawn in red; -1 for none.
  void SetHighlight(int field);
  int Highlight() const { return m_highlight; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const CShapeRecord* m_shape = nullptr;
  const std::array<std::string, kShapeFieldCount>* m_labels;
  int m_penWidth = 5;
  int m_highlight = -1;
};

class CDlgPartLength : public CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgPartLength(QWidget* parent = nullptr);
  // Call before showing: the segment letter and its length.
  void SetValues(const std::string& letter, std::int32_t length);

  void accept() override;  // "登録", F12: the length must be 0..99999
  void reject() override;  // "中断", Escape

  std::string m_strLetter;
  std::int32_t m_nLength = 0;
  QLineEdit* LengthEdit() const { return m_editLength; }

 private:
  QLineEdit* m_editLetter;
  QLineEdit* m_editLength;
};

class CDlgProcDataEdit : public CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgProcDataEdit(const CProcDataMasters& masters, QWidget* parent = nullptr,
                            CProcDataForm form = {});

  // An existing line: copies it and fills the fields. Call before showing.
  void SetRecord(const CProcDataRecord& line);
  // A new line: only its number is set (in the record and in "No.").
  void SetNewLineNumber(std::int32_t number);
  // Window caption when not empty.
  void SetTitle(const std::string& title);

  void accept() override;  // "登録", F12: reads the fields into the record
  void reject() override;  // "中断", Escape

  // The edited line; valid after the dialog was accepted.
  const CProcDataRecord& Record() const { return m_Record; }

  // Handlers, public so that a test can drive them as the user would.
  void OnFloorLeft();       // floor name of the entered floor
  void OnCountLeft();       // total = bars x repeat factor
  void OnMaterialChanged(); // series letter of the grade (girder form)
  void OnShapeChanged();    // redraws the figure
  void OnSegmentDoubleClicked();

  // Runs the segment-length dialog; true when it was confirmed. Tests replace it.
  std::function<bool(CDlgPartLength&)> m_runPartLength;

  // Controls by their dialog ids (1001, 1014, 1030, ...), for tests; null for a control the
  // form does not have.
  QWidget* Control(int id) const;
  CSettingListCtrl* SegmentList() const { return m_list; }
  CShapePreview* Preview() const { return m_preview; }

 private:
  void FillCombos();
  void FillSegments();
  void ShowRecordFields();
  int SelectedMaterial() const;  // index into the masters' grades, -1 without a choice

  CProcDataMasters m_masters;
  CProcDataForm m_form;
  CProcDataRecord m_Record;
  QLineEdit* m_editNo;
  QComboBox* m_comboPart;
  QComboBox* m_comboPartCode;  // hidden, parallel to m_comboPart
  QLineEdit* m_editFloor;
  QLineEdit* m_editFloorName;
  QLineEdit* m_editGroup;
  QLineEdit* m_editMark;
  QLineEdit* m_editPartName;
  QComboBox* m_comboMaterial;
  QLineEdit* m_editDiameter;
  QLineEdit* m_editSeries = nullptr;  // girder form only
  QLineEdit* m_editPiece;
  QLineEdit* m_editMultiple;
  QLineEdit* m_editSumPiece;
  QComboBox* m_comboShape;
  CShapePreview* m_preview;
  QLineEdit* m_editTotal;
  CSettingListCtrl* m_list;
  QPushButton* m_btnOk;
  QPushButton* m_btnCancel;
};

}  // namespace rbui
