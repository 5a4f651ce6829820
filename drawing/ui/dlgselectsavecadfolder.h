#pragma once
// The CAD data command "CADデータの生成" (146) with its dialog "保存ファイル指定" (IDD 147): the
// folder (the program folder at every run, shown read-only: only "参　　照", the folder browser,
// changes it; a click on it gives it the focus, where typed keys change nothing, and Tab and
// Enter pass it by), the file name (".DXF" is appended unless it already ends so; the dialog opens
// with the focus there) and the option to join the horizontal main-bar pieces of the elevation.
// "CADデータ生成" (F12) checks the name and the folder and asks before writing and before
// overwriting; "中　　断" (Escape) asks before closing.
#include <functional>
#include <string>

#include "common/ui/suitedialog.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"

class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;

inline constexpr char kMsgBadCadFileName[] = "保存ファイル名が不正です！";
inline constexpr char kMsgConfirmCadOutput[] = "指定ファイルにＣＡＤデータを生成しますか？";
inline constexpr char kMsgCadOverwrite[] =
    "FILE : [ %s ]\n同一ファイルが存在します。\n上書き保存しますか？";
// The folder is checked before anything is written: it must exist and take new files.
inline constexpr char kMsgBadCadFolder[] =
    "保存先フォルダが存在しないか、書き込みできません！\nFOLDER : [ %s ]";
// A file that could not be created or written is named; no part of it is left.
inline constexpr char kMsgCadWriteFailed[] = "ＣＡＤデータを生成できませんでした。\nFILE : [ %s ]";
// A written file is named, so the user knows where it went.
inline constexpr char kMsgCadWritten[] = "ＣＡＤデータを生成しました。\nFILE : [ %s ]";
// What the command needs, said when it is missing: a member's sheet, and on a girder the
// elevation (the plans have no CAD data).
inline constexpr char kMsgCadNeedsMember[] =
    "ＣＡＤデータを生成する部材が選択されていません。\n部位選択で梁または柱を選択してください。";
inline constexpr char kMsgCadNeedsElevation[] =
    "ＣＡＤデータは立面表示の図面から生成します。\n表示切替（梁）で立面表示に切り替えてください。";

class CSelectSaveCadFolder : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CSelectSaveCadFolder(const std::string& programFolder, QWidget* parent = nullptr);

  void OnBrowse();    // 1073
  void OnGenerate();  // 1 and F12
  void OnAbort();     // 2 and Escape
  void reject() override { OnAbort(); }

  std::string Folder() const;
  std::string FileName() const;  // as typed, without the extension appended
  bool JoinMainBars() const;

  // The folder browser: given the start folder, the chosen folder, empty when cancelled. Tests
  // replace it.
  std::function<std::string(const std::string& start)> m_browseFolder;

  QLineEdit* m_editFolder;     // 1072, shown read-only (rbui::ShowReadOnly), focused by a click
  QPushButton* m_btnBrowse;    // 1073
  QLineEdit* m_editName;       // 1074
  QCheckBox* m_checkJoin;      // 1076
  QPushButton* m_btnGenerate;  // 1
  QPushButton* m_btnAbort;     // 2
};

// The whole command: before a member is chosen (no page) it says so (kMsgCadNeedsMember), for a
// girder that cannot be drawn its refusal (`CBarSheetsDoc::TellRefusal`), while
// a plan layer is shown that the elevation is needed (kMsgCadNeedsElevation), and asks nothing;
// otherwise the dialog (run by `run`), then the file written and its path told, or the failure
// shown with the path.
void RunCadOutput(const CBarSheetsApp& app, CBarSheetsDoc& doc,
                  const std::function<int(QDialog&)>& run, QWidget* parent);
