#pragma once
// The take-off dialog "拾い出し一覧": the spacer rows of one member type computed from the
// opening section list's rows and the project's registrations (`spacertakeoff.h`), shown in the
// 13 columns of the take-off list. "構造精査" computes them again after a question; "保　　存"
// saves them to "[Extract]" in one transaction. When that table already holds rows of this
// member type, the save asks whether to replace them (Yes) or add to them (No). A failed read or
// save is reported; only a committed save sets the application's m_bResultsSaved.
//
// Keys: F1 and F2 beep when the list has rows; F1, F2, F3 and F10 are swallowed; within 150 ms of
// the last accepted key a function key passes unhandled; Enter moves the focus.
#include <string>
#include <vector>

#include "common/print/excellistwriter.h"
#include "common/ui/suitedialog.h"
#include "spacer/extractresults.h"
#include "spacer/sectionrows.h"
#include "spacer/spacerapp.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

// Messages of the take-off (caption "エラー"), followed by the database's own text; and the notice
// (caption "確認") of a take-off that finds no registration of its member type.
inline constexpr char kMsgRegistrationsReadFailed[] = "構造データを読み込めませんでした。";
inline constexpr char kMsgNothingRegistered[] =
    "この部位には構造データが登録されていません。拾い出す対象がありません。";
inline constexpr char kMsgExtractSaveFailed[] = "計算結果を保存できませんでした。";
inline constexpr char kMsgReplaceSaved[] =
    "この部位の計算結果は既に保存されています。\n置き換えますか？（いいえ：追加して保存）";

class CDlgExtractDetail : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // `sections` are the opening list's rows; they must outlive the dialog.
  CDlgExtractDetail(CSpacerApp& app, int partType, const std::vector<CSectionRow>& sections,
                    QWidget* parent = nullptr);

  // Computes the rows again; false (reported) when the registrations could not be read.
  bool TakeOff();
  void OnRebuild();
  void SaveResults();
  void OnCancel();

  const std::vector<CExtractRow>& Rows() const { return m_rows; }

  QLineEdit* m_editPartName;      // 部位
  QLineEdit* m_editSectionCount;  // 断面登録数
  QTableWidget* m_listTable;
  QPushButton* m_btnRebuild;
  QPushButton* m_btnSave;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;

 private:
  void OnFunctionKey();

  CSpacerApp& m_app;
  int m_nPartType;
  const std::vector<CSectionRow>& m_sections;
  std::vector<CExtractRow> m_rows;
};
