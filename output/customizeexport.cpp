/*
 * Builds an export list from the loaded take-off rows and writes it to disk, either the current
 * view to two places or both views to two folders. The constructor copies the masters and builds a
 * first list; Rebuild refills the same list with other options, and the saves write what it then
 * holds. A single save that succeeds records its folder, and the double save reads that record and
 * stops without it. The COutputApp is held by reference, so it must outlive the object.
 */
#include "output/customizeexport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "common/platform/files.h"
#include "common/platform/replacefile.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

CTakeoffMasters ExportMastersOf(const COutputApp& app) {
  CTakeoffMasters m;
  // The counts are clamped to the table sizes before they become iterators, so a negative count
  // copies nothing and one past the end copies the whole table.
  m.Sizes.assign(app.Sizes.begin(),
                 app.Sizes.begin() + std::clamp(app.SizeCount, 0, kOutputMaxSizes));
  m.Materials.assign(app.Materials.begin(),
                     app.Materials.begin() + std::clamp(app.MaterialCount, 0, kOutputMaxMaterials));
  m.Parts = app.Parts;
  m.IndexParts();
  m.Stock.Clear();
  for (int i = 0; i < std::clamp(app.StockLengthCount, 0, kOutputStockSlots); ++i)
    m.Stock.Append(app.StockLengths[static_cast<std::size_t>(i)]);
  return m;
}

std::string ReadLastSaveFolder(const std::string& programFolder) {
  std::ifstream in(rbfs::Join(programFolder, kLastSaveFile), std::ios::binary);
  if (!in) return {};
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // The folder ends at the first zero byte: "C:/a", a zero and "xyz" give "C:/a". A file without a
  // zero byte is taken whole.
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  return rbtext::Cp932ToUtf8(bytes);
}

bool WriteLastSaveFolder(const std::string& programFolder, const std::string& folder) {
  return rbfs::WriteFileReplacing(rbfs::Join(programFolder, kLastSaveFile),
                                  rbtext::Utf8ToCp932(folder));
}

CCustomizeExport::CCustomizeExport(const COutputApp& app)
    : m_app(app), m_masters(ExportMastersOf(app)) {
  Rebuild(CExportOptions{});
}

void CCustomizeExport::Rebuild(const CExportOptions& options) {
  rbui::CWaitCursor wait;
  m_list.Build({&m_app.AmountRows, &m_masters, &m_app.Floors, &m_app.Information}, options);
}

bool CCustomizeExport::SaveOneFile(const FileChooser& chooser) {
  rbui::Ui().Beep();
  const std::string last = ReadLastSaveFolder(m_app.ProgramFolder);
  // An unset chooser acts like a cancelled one: the path stays empty and nothing is asked or
  // written.
  const std::string path = chooser ? chooser(ExportFileName(Options().View), last) : std::string();
  if (path.empty()) return false;
  rbui::Ui().Beep();
  // The folder is kept with its closing '/', as the stored last-save folder always was.
  const std::string folder = rbfs::Join(rbfs::FolderOf(path), "");
  const std::string name = rbfs::NameOf(path);
  const std::string second = rbfs::Join(m_app.ProjectFolder, name);
  const std::string question = rbtext::Format(
      "以下のファイル名で保存します。\n\n最終保存先：\n[ %s ]\n\n及び\n\n選択現場フォルダ：\n[ %s "
      "]\n\nよろしいですか？",
      path.c_str(), second.c_str());
  if (rbui::Ui().MessageBox(question, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return false;
  // The tests run from left to right, so an empty name writes nothing and a failed chosen file
  // leaves the project copy unwritten.
  if (name.empty() || !m_list.WriteFile(path) || !m_list.WriteFile(second)) {
    rbui::Ui().MessageBox(kMsgNotSaved, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
    return false;
  }
  rbui::Ui().MessageBox(kMsgSaved, rbui::kCaptionConfirm);
  WriteLastSaveFolder(m_app.ProgramFolder, folder);  // a failure keeps the old folder, untold
  return true;
}

bool CCustomizeExport::SaveBothFiles(const std::function<void(int view)>& beforeView) {
  const std::string last = ReadLastSaveFolder(m_app.ProgramFolder);
  if (last.empty()) {
    rbui::Ui().MessageBox(kMsgNoLastFolder, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return false;
  }
  const std::string question = rbtext::Format(
      "定尺・切寸の２つのファイルを同時に保存します。\n\n最終保存先：\n  [%s] "
      "及び\n選択現場フォルダ：\n  [%s]     になっています。\n\nそれぞれ\n　　　　[ %s ]、[ %s "
      "]\nのファイル名で保存します。\n\n既に同一のファイルが存在した場合には自動的に上書き保存され"
      "ま"
      "す。\n\n保存しますか？",
      last.c_str(), m_app.ProjectFolder.c_str(), ExportFileName(kExportStockView),
      ExportFileName(kExportCutView));
  if (rbui::Ui().MessageBox(question, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return false;
  // A folder whose first file fails is not written further.
  bool lastOk = true, projectOk = true;
  int written = 0;
  // A copy, because Rebuild gives the list new options. Only View changes in it, so the other
  // choices carry over to both files.
  CExportOptions options = Options();
  for (int view : {kExportStockView, kExportCutView}) {
    if (beforeView) beforeView(view);
    options.View = view;
    Rebuild(options);
    // Each folder has its own flag. If the last folder refuses the stock file, its cut file is
    // skipped while the project folder can still get both, so written ends at 2 and the save is
    // reported as failed.
    if (lastOk && (lastOk = m_list.WriteFile(rbfs::Join(last, ExportFileName(view))))) ++written;
    if (projectOk &&
        (projectOk = m_list.WriteFile(rbfs::Join(m_app.ProjectFolder, ExportFileName(view)))))
      ++written;
  }
  if (written == 4) {
    rbui::Ui().MessageBox(kMsgSaved, rbui::kCaptionConfirm);
    return true;
  }
  rbui::Ui().MessageBox(kMsgNotSaved, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  return false;
}
