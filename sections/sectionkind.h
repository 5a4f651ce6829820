#pragma once
// What a section register does differently per kind, behind one small interface: the list's
// caption and columns, the cell texts of a section, and the copy and delete of one section with
// its child rows. The shell (sectionregister.h, the register window) does the rest once.
// ColumnSections' kind is ColumnSectionKind().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sections/sectionapp.h"

struct CSectionListColumn {
  const char* Title;
  int Width;  // pixels, widened to each of `Words`
  bool Centred = false;
  std::vector<std::string> Words;  // the words of a fixed set the column shows (a type's name)
};

// One row of the list: the section number and the texts of the titled columns.
struct CSectionListRow {
  std::int32_t RcdNo = 0;
  std::vector<std::string> Texts;
  bool operator==(const CSectionListRow&) const = default;
};

class ISectionKind {
 public:
  virtual ~ISectionKind() = default;
  virtual const char* Caption() const = 0;
  virtual std::vector<CSectionListColumn> Columns() const = 0;
  // Every section by ascending number with its cells. Raises CDBException.
  virtual std::vector<CSectionListRow> LoadRows(const CSectionRegisterApp& app) const = 0;
  // The highest "[RcdNo]" of the section table, 0 when it is empty.
  virtual std::int32_t LastRcdNo(const std::string& projectFolder) const = 0;
  // Writes section `from` with its child rows as section `to`; false (nothing written) when
  // `from` can no longer be read.
  virtual bool CopySection(const std::string& projectFolder, std::int32_t from,
                           std::int32_t to) const = 0;
  // Removes section n (and the child rows the kind removes with it).
  virtual void DeleteSection(const std::string& projectFolder, std::int32_t n) const = 0;
  // The closing message of a copy of `copied` sections.
  virtual std::string CopyDoneText(int copied) const = 0;
  // Whether "登録検査" asks "検査しますか？" (it is disabled; the answer changes nothing).
  virtual bool CheckAsks() const = 0;
};

const ISectionKind& ColumnSectionKind();

struct CSectionCopyResult {
  std::vector<std::int32_t> Created;  // the copies' numbers, in order
  std::vector<std::int32_t> Skipped;  // sections that could no longer be read
};

// Copies the sections `numbers` in list order; each copy reads the highest number and writes
// under the next one inside one transaction. A section that can no longer be read is skipped.
CSectionCopyResult CopySections(const ISectionKind& kind, const std::string& projectFolder,
                                const std::vector<std::int32_t>& numbers);
// Removes the sections in one transaction.
void DeleteSections(const ISectionKind& kind, const std::string& projectFolder,
                    const std::vector<std::int32_t>& numbers);
// The kind's closing message, naming the sections that were not copied.
std::string SectionCopyDoneText(const ISectionKind& kind, const CSectionCopyResult& result);
