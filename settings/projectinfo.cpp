/*
 * Moves the project's header texts, comment and structure types between the database and one
 * CProjectInfo, and gathers at start what the run needs. The comment changes form on the way:
 * RegisterProjectInfo cuts it with SplitComment and LoadProjectInfo rebuilds it with JoinComment.
 * Loading reports a fault but still returns what it could read, registering is all or nothing, and
 * StartUp throws at the first thing it cannot use.
 */
#include "settings/projectinfo.h"

#include "common/db/startcheck.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/projectsettings.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"
#include "common/platform/text.h"

namespace rbsettings {

namespace {

// Length in bytes of the UTF-8 character that starts with `lead`.
std::size_t Utf8CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // A stray continuation byte or an invalid lead counts as one byte, so SplitComment still moves
  // forward.
  return 1;
}

}  // namespace

std::vector<std::string> SplitComment(const std::string& text) {
  std::vector<std::string> lines;
  std::string buffer;
  std::size_t bufferBytes = 0;  // CP932 bytes of the buffer
  const auto full = [&] { return lines.size() >= static_cast<std::size_t>(kCommentMaxLines); };
  std::size_t i = 0;
  while (i < text.size() && !full()) {
    // A character cut off at the end of the text is limited to the bytes that are left.
    const std::size_t n = std::min(Utf8CharLength(static_cast<unsigned char>(text[i])),
                                   text.size() - i);
    const std::string_view ch(text.data() + i, n);
    i += n;
    if (ch == "\r") continue;
    if (ch == "\n") {
      lines.push_back(buffer.empty() ? std::string(kCommentEmptyLine) : buffer);
      buffer.clear();
      bufferBytes = 0;
      continue;
    }
    const std::size_t bytes = rbtext::Cp932ByteLength(ch);
    // The cut waits until a character does not fit: 79 bytes plus a two-byte character would be
    // 81, so the line is stored with 79. A line of exactly 80 bytes before a line break thus gives
    // no extra empty line.
    if (bufferBytes + bytes > kCommentLineBytes) {
      lines.push_back(buffer);
      buffer.clear();
      bufferBytes = 0;
      if (full()) break;
    }
    buffer += ch;
    bufferBytes += bytes;
  }
  if (!buffer.empty() && !full()) lines.push_back(buffer);
  return lines;
}

// Not an exact inverse: a line SplitComment had to cut comes back as two, and a last line without
// a line break gains one.
std::string JoinComment(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (line != kCommentEmptyLine) text += line;
    text += '\n';
  }
  return text;
}

CProjectInfo LoadProjectInfo(const std::string& projectFolder, std::string* fault) {
  CProjectInfo info;
  std::string faults[3];
  CCtrlDBInfomation header;
  header.m_strFolder = projectFolder;
  header.LoadTexts(&info.Texts, &faults[0]);
  CCtrlDBComment comment;
  comment.m_strFolder = projectFolder;
  std::vector<std::string> lines;
  if (comment.LoadLines(&lines, &faults[1])) info.Comment = JoinComment(lines);
  info.Types = LoadStructTypes(projectFolder, &faults[2]);
  // Keeps the first fault in the order header, comment, types; one the caller already holds is not
  // replaced.
  if (fault)
    for (std::string& f : faults)
      if (fault->empty()) *fault = std::move(f);
  return info;
}

bool RegisterProjectInfo(const std::string& projectFolder, const CProjectInfo& info) {
  try {
    CCtrlDBInfomation header;
    header.m_strFolder = projectFolder;
    // The writers' own transactions nest inside this one as savepoints.
    CTransaction tx(header.Connection());
    // Returning before Commit, here or further down, undoes the deletes too, so the old rows
    // remain.
    if (!header.DeleteAll() || !header.StoreTexts(&info.Texts)) return false;
    CCtrlDBComment comment;
    comment.m_strFolder = projectFolder;
    const std::vector<std::string> lines = SplitComment(info.Comment);
    if (!comment.DeleteAll() || !comment.StoreLines(&lines)) return false;
    CCtrlDBStructType types;
    types.m_strFolder = projectFolder;
    if (!types.SaveTypes(info.Types)) return false;
    tx.Commit();
    return true;
  } catch (const CDBException&) {
    return false;
  }
}

void CProjectInfoApp::StartUp(const std::vector<std::string>& arguments,
                              const std::string& programFolder) {
  if (arguments.empty() || arguments.front().empty())
    throw rbapp::CStartFailure(kMsgNoFolderGiven);
  const std::string& folder = arguments.front();
  rbdb::RequireUsableDatabases(programFolder, folder);
  rbdb::TellIfProjectCannotBeSaved(folder);
  m_strFolder = folder;
  // The project's settings the printed sheet shows: one that cannot be read ends the start
  // rather than print the defaults.
  std::string fault;
  // The reads share `fault`, so each one is checked before the next starts.
  m_floors = LoadFloorTable(folder, &fault);
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  m_materials = LoadGradeNames(programFolder, &fault);
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  if (m_materials.size() > kMaxMaterials) m_materials.resize(kMaxMaterials);
  m_general = LoadMethodGeneral(folder, &fault);
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  // Cleared first so that no earlier values remain where the load fills nothing.
  m_all = {};
  CCtrlDBMethodAll all;
  all.m_strFolder = folder;
  if (!ReadSettingOf(all, kSettingOverallSpec, &fault, [&] { all.LoadSettings(m_all); }))
    throw rbapp::CStartFailure(fault);
}

}  // namespace rbsettings
