#pragma once
// The masters and project settings every member program reads once at start-up and looks up
// for the rest of its run: bar sizes, steel grades, member kinds, floors with their display
// names, "[MethodGeneral]", "[MethodAll]", the standard stock lengths and the stock grid of
// lengths in use per grade and size. The program object holds one store (the girder, column,
// footing, pedestal, wall and slab programs alike); its dialogs, engines and line builders read
// the tables and call the lookups.
//
// Every loader opens its own recordset, reads and closes it. A settings table without a row
// leaves its part of the store as the constructor reset it; one that cannot be read (a damaged
// value, a table or column it lacks, another program's lock) leaves it so too and is kept, told
// in words, in m_UnreadableSetting: a program calculates nothing from the defaults left in its
// place. A table with more rows than its capacity keeps the first.
// All lookups scan the loaded entries in load order and return the first match.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "common/db/ctrltables.h"
#include "common/db/mastercapacity.h"
#include "common/db/settingstables.h"
#include "common/db/takeoffsettings.h"

// Standard stock lengths a store keeps: 30 in the member programs, 50 in the drawing program
// (the store's capacity, given at construction, at most kStockLengthSlots).
inline constexpr int kMaxStockLengths = 30;
inline constexpr int kStockLengthSlots = 50;

// Stock-length flags of one grade (row = index in m_Materials) and size (column = index in
// m_Sizes); flag i belongs to m_StockLengths[i] (only the store's capacity is used).
struct CStockCell {
  std::int32_t MatrialCode = 0;
  std::int32_t SizeIndex = 0;
  std::int32_t Flags[kStockLengthSlots] = {};
  bool operator==(const CStockCell&) const = default;
};

// The stock grid of a store: cell [grade index][size index]. Its 125 KB are taken, zeroed, when a
// cell is first asked for writing (the stock's load, a test's own cell): a program that loads no
// stock (the wall, column, footing-column and slab programs, a batch without members) never
// touches them, where zeroing them cost every start 30 page faults. Until then every cell reads
// as empty.
class CStockGrid {
 public:
  using CRow = std::array<CStockCell, kMaxSizes>;

  CStockGrid() = default;
  CStockGrid(const CStockGrid& other)
      : m_rows(other.m_rows ? std::make_unique<CRows>(*other.m_rows) : nullptr) {}
  CStockGrid& operator=(const CStockGrid& other) {
    if (this != &other) m_rows = other.m_rows ? std::make_unique<CRows>(*other.m_rows) : nullptr;
    return *this;
  }
  CStockGrid(CStockGrid&&) noexcept = default;
  CStockGrid& operator=(CStockGrid&&) noexcept = default;

  CRow& operator[](std::size_t grade) { return Rows()[grade]; }
  const CRow& operator[](std::size_t grade) const { return Rows()[grade]; }
  // The kMaxMaterials rows in grade order.
  const CRow* begin() const { return Rows().data(); }
  const CRow* end() const { return Rows().data() + Rows().size(); }

 private:
  using CRows = std::array<CRow, kMaxMaterials>;
  CRows& Rows() {
    if (!m_rows) m_rows = std::make_unique<CRows>();
    return *m_rows;
  }
  const CRows& Rows() const;

  std::unique_ptr<CRows> m_rows;
};

class CMasterStore {
 public:
  // Sizes with code and diameter -1, grades and member kinds with code 0, names empty, every
  // count 0, settings blocks and stock grid zero. `stockCapacity` is the number of standard
  // stock lengths kept (1..kStockLengthSlots).
  explicit CMasterStore(int stockCapacity = kMaxStockLengths);
  int StockCapacity() const { return m_nStockCapacity; }

  // Loaders. The masters come from the control database of the program folder, the rest from
  // the project database of the project folder. A master that cannot be read or has no row
  // raises rbapp::CStartFailure naming the file and the table.
  void LoadSizes(const std::string& programFolder);      // "[SizeInfo]" by "[Code]", 30
  void LoadMaterials(const std::string& programFolder);  // "[Matrial]" in table order, 20
  void LoadParts(const std::string& programFolder);      // "[PartInfo]" by "[Code]", 100
  // "[FloorInfo]" (51 floors), then the display copy of the floor names.
  void LoadFloors(const std::string& projectFolder);
  // The first row; false when there is none or it cannot be read (kept in m_UnreadableSetting).
  // LoadMethodAll's answer is kept in m_bMethodAllRead too.
  bool LoadMethodGeneral(const std::string& projectFolder);
  bool LoadMethodAll(const std::string& projectFolder);
  // The flagged standard stock lengths of "[StockMaster]" (the shortest, ascending, at most the
  // capacity), then every
  // "[StockList]" row whose length, grade and size are loaded into the stock grid; rows naming
  // anything not loaded are skipped. A grid read whole replaces the grid held (a read again
  // keeps no row since deleted); one that cannot be read leaves it as it was.
  void LoadStock(const std::string& programFolder, const std::string& projectFolder);
  // Its two halves, for a program that loads the sizes between them: the standard lengths, then
  // the grid (which needs the lengths, grades and sizes loaded).
  void LoadStockLengths(const std::string& programFolder);
  void LoadStockGrid(const std::string& projectFolder);

  // Index lookups; -1 when none.
  int FindStockLengthIndex(int length) const;  // among the lengths loaded (never an empty slot)
  int FindMaterialIndex(int gradeCode) const;
  int FindSizeIndex(int sizeCode) const;
  int GetSizeIndex(int diameter) const;  // the first size of that diameter
  // The stock flags of a grade code and size index into `flags` (the `count` entries zeroed
  // first); the number of flags copied (at most the capacity), 0 when the grid has no such cell.
  int GetStockFlags(std::int32_t* flags, int count, int gradeCode, int sizeIndex) const;

  // How a size range whose lower bound is 0 is read: from 0 up to its upper bound, or as a range
  // not in use (the slab program).
  enum class ELowerBoundZero { FromZero, NotInUse };
  // The grade index of the first of the four "[MethodGeneral]" diameter ranges holding the
  // diameter (lower bound at most the diameter, upper bound 0 or at least it); -1 when none.
  int GetMatrialIndexForSize(int diameter,
                             ELowerBoundZero zero = ELowerBoundZero::FromZero) const;
  // The grade code for a diameter: series 0 by the size ranges (0 when no range holds it or the
  // range names no loaded grade), 2001 for series 1, 3001 for any other.
  int GetMatrialCodeForSize(int diameter, int series,
                            ELowerBoundZero zero = ELowerBoundZero::FromZero) const;
  int GetMatrialCodeForSizeD(int diameter) const { return GetMatrialCodeForSize(diameter, 0); }

  // Size codes by diameter; -1 when none.
  int GetSizeCode(int value) const;
  // Series 1 takes only codes of 2001 and above, series 2 of 3001 and above, series 0 any.
  int GetSizeCodeInSeries(int value, int series) const;
  // The size whose name fits the grade: any name for grade 1001, else "D<d>" below 2000, "U<d>"
  // below 3000, "S<d>" below 4000 and an empty name from 4000.
  int GetSizeCodeForMatrial(int diameter, int gradeCode) const;

  int GetSizeValue(int code) const;  // the diameter; 0 when none
  std::string GetPartName(int code) const;
  std::string GetMaterialName(int code) const;
  std::string GetSizeName(int code) const;
  // The name of floor index `floor` as messages and logs show it; its number when the floor
  // has no name or lies outside the table.
  std::string FloorDisplayName(int floor) const;

  // Keeps `fault`, a settings read's kMsgSettingUnreadable, unless one is kept already: the
  // first setting that could not be read is the one told (KeepFirstFault).
  void KeepUnreadableSetting(const std::string& fault) {
    KeepFirstFault(m_UnreadableSetting, fault);
  }
  // A start-up read of a settings table (the loaders' and a program's own): `read` on a
  // recordset of class Rs of `folder`, its result given (true for a read of no result); a read
  // that fails is kept (KeepUnreadableSetting, naming `setting`) and gives false. A `read` that
  // takes a fault slot, `read`(rs, fault), is a reader that tells its own fault: the fault it
  // gives is kept the same way.
  template <class Rs, class Fn>
  bool ReadSetting(const char* setting, const std::string& folder, Fn read) {
    Rs rs;
    rs.m_strFolder = folder;
    std::string fault;
    const bool ok = ReadSettingOf(rs, setting, &fault, [&] {
      if constexpr (std::is_invocable_v<Fn&, Rs&, std::string*>)
        return read(rs, &fault);
      else
        return read(rs);
    });
    KeepUnreadableSetting(fault);
    return ok;
  }

  int m_nSizeCount = 0;
  CSizeEntry m_Sizes[kMaxSizes];
  int m_nMaterialCount = 0;
  CMatrialEntry m_Materials[kMaxMaterials];
  int m_nPartCount = 0;
  CPartInfoEntry m_Parts[kMaxParts];
  CFloorTable m_Floors;
  std::array<std::string, kMaxFloors> m_FloorNames;
  CMethodGeneralBlock m_MethodGeneral{};
  CMethodAllBlock m_MethodAll{};
  bool m_bMethodAllRead = false;  // the last LoadMethodAll read its row
  int m_nStockLengthCount = 0;
  std::int32_t m_StockLengths[kStockLengthSlots] = {};
  CStockGrid m_StockTable;
  // The first settings table the loaders (and the program's own start-up reads) could not read:
  // kMsgSettingUnreadable naming the setting, the file and why; empty when each was read.
  std::string m_UnreadableSetting;

 private:
  int m_nStockCapacity = kMaxStockLengths;
};
