/*
 * Inline builders turn plain values into section and registration records, and the Store overloads
 * write such a record into the project below a folder. A test builds a record, changes single
 * fields if it needs to, and hands it to Store, where the record's type alone picks the recordset
 * class or save function. The take-off pairs a registration with its section by mark and floor, so
 * both sides have to be built with matching values. The builders keep no state and touch no
 * database, so records for purely in-memory runs come from them as well.
 */
#pragma once
// Test support for the spacer take-off: sections and registrations of the five member types
// written into a project folder through the recordset classes, from named values.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/columntables.h"
#include "common/db/footingtables.h"
#include "common/db/girderregistration.h"
#include "common/db/recordset.h"
#include "common/db/sectiontables.h"
#include "common/db/walltables.h"

namespace spacertest {

// A footing section; `sizes` fill "[Size0]".. in order.
inline CPartBaseRecord BaseSection(std::int32_t n, const std::string& mark, std::int32_t floor,
                                   std::int32_t type, std::vector<std::int32_t> sizes,
                                   std::int32_t height = 800, bool skirt = false) {
  CPartBaseRecord s;
  s.RcdNo = n;
  s.Mark = mark;
  s.FloorIndex = floor;
  s.TypeIndex = type;
  // Sizes past the eighth are dropped. With {2000, 3000} only slots 0 and 1 are written, and the
  // others keep what a new record holds.
  for (size_t i = 0; i < sizes.size() && i < 8; ++i) s.Size[i] = sizes[i];
  s.Height = height;
  s.SkirtType = skirt ? 1 : 0;
  return s;
}

inline CPartChainRecord ColumnSection(std::int32_t n, const std::string& mark,
                                      std::int32_t floor, std::int32_t x, std::int32_t y) {
  CPartChainRecord s;
  s.RcdNo = n;
  s.Mark = mark;
  s.Floor = floor;
  s.SizeX = x;
  s.SizeY = y;
  return s;
}

inline CPartGirderRecord GirderSection(std::int32_t n, const std::string& mark,
                                       std::int32_t floor, std::int32_t type,
                                       std::int32_t width, std::int32_t depth,
                                       bool secondLayer) {
  CPartGirderRecord s;
  // Has to come before the assignments below: run later, it could overwrite the number, mark and
  // sizes just set.
  CCtrlDBPartGirder::InitRecord(&s);
  s.RcdNo = n;
  s.Mark = mark;
  s.Floor = floor;
  s.Type = type;
  // All three positions get one width and depth. A test that needs them to differ changes single
  // entries afterwards, for example SizeX[1].
  for (int p = 0; p < 3; ++p) {
    s.SizeX[p] = width;
    s.SizeY[p] = depth;
  }
  // This one count decides whether the girder's section row says "1" or "0" for second-layer bars,
  // and with it whether the take-off adds a third row per span.
  if (secondLayer) s.MainPieceD[1][1] = 2;
  return s;
}

// The floor is text here, unlike in the other sections: "*" stands for every floor and reads back
// as -1, while "3" means floor 3 alone.
inline CPartSlabRecord SlabSection(std::int32_t n, const std::string& mark,
                                   const std::string& floor, std::int32_t type, std::int32_t sw,
                                   std::int32_t thickness) {
  CPartSlabRecord s;
  s.RcdNo = n;
  s.Mark = mark;
  s.Floor = floor;
  s.Type = type;
  // 0 reads as a double layer and 1 as a single one.
  s.SW = sw;
  s.Thickness = thickness;
  return s;
}

inline CPartWallRecord WallSection(std::int32_t n, const std::string& mark, std::int32_t floor,
                                   std::int32_t type, std::int32_t sw, std::int32_t thickness) {
  CPartWallRecord s;
  s.RcdNo = n;
  s.Mark = mark;
  s.FloorIndex = floor;
  s.Type = type;
  s.SW = sw;
  s.Thickness = thickness;
  return s;
}

inline CSingleBaseRecord Footing(std::int32_t n, const std::string& mark, std::int32_t floor,
                                 std::int32_t multiple, std::int32_t length = 0) {
  CSingleBaseRecord r;
  r.RcdNo = n;
  r.Mark = mark;
  r.Floor = floor;
  r.Multiple = multiple;
  // Matters for strip footings, whose section has no length of its own; other shapes can leave it
  // at 0.
  r.Length = length;
  return r;
}

inline CSingleBaseChainRecord Pedestal(std::int32_t n, const std::string& mark,
                                       std::int32_t floor, std::int32_t height,
                                       std::int32_t multiple) {
  CSingleBaseChainRecord r;
  r.RcdNo = n;
  r.Mark = mark;
  r.Floor = floor;
  r.Height = height;
  r.Multiple = multiple;
  return r;
}

// A column run from `floor` up: one column per height, girder entry 0 below the run and k + 1
// above column k.
inline CSingleChainRecord ColumnRun(std::int32_t n, std::int32_t floor,
                                    const std::vector<std::string>& marks,
                                    const std::vector<std::int32_t>& heights,
                                    const std::vector<std::int32_t>& girderHeights,
                                    std::int32_t multiple) {
  CSingleChainRecord r;
  r.RcdNo = n;
  r.Floor = floor;
  r.Multiple = multiple;
  // The claimed count is the full number of marks, not held to the record's capacity as the copy
  // loop below is. A longer list therefore gives a run that claims more columns than it carries.
  r.Continuous = static_cast<std::int32_t>(marks.size());
  // `heights` is read at the same index without a check of its own, so it needs at least one entry
  // per copied mark.
  for (size_t k = 0; k < marks.size() && k < kSingleChainColumns; ++k) {
    r.Chains[k].ChainMark = marks[k];
    r.Chains[k].ChainHeight = heights[k];
  }
  // Copied by its own length, since a run has one girder entry more than columns: heights {3600,
  // 3600, 3600} go with girders {1000, 700, 700, 700}.
  for (size_t k = 0; k < girderHeights.size() && k < kSingleChainGirders; ++k) {
    r.Girders[k].GirderMark = "G";
    r.Girders[k].GirderHeight = girderHeights[k];
  }
  return r;
}

inline CGirderRegistration GirderRun(std::int32_t n, std::int32_t floor,
                                     const std::vector<std::string>& marks,
                                     const std::vector<std::int32_t>& spans,
                                     std::int32_t multiple) {
  CGirderRegistration run;
  // Clears the whole run first, so that spans beyond the given marks hold no leftovers.
  ClearGirderRegistration(run);
  run.Head.RcdNo = n;
  run.Head.Floor = floor;
  run.Head.Multiple = multiple;
  run.Head.Continuous = static_cast<std::int32_t>(marks.size());
  // As with column runs, `spans` must hold a length for each mark that is copied, while the
  // claimed count above stays unlimited.
  for (size_t k = 0; k < marks.size() && k < kMaxGirderSpans; ++k) {
    run.Spans[k].GirderMark = marks[k];
    run.Spans[k].SpanLength = spans[k];
  }
  return run;
}

inline CStructSlabRecord Slab(std::int32_t n, const std::string& mark, std::int32_t floor,
                              std::int32_t shortLength, std::int32_t longLength,
                              std::int32_t multiple) {
  CStructSlabRecord r;
  r.RcdNo = n;
  r.Mark = mark;
  r.Floor = floor;
  r.ShortLength = shortLength;
  r.LongLength = longLength;
  r.Multiple = multiple;
  return r;
}

inline CSingleWallRecord Wall(std::int32_t n, const std::string& mark, std::int32_t floor,
                              std::int32_t span, std::int32_t height, std::int32_t upper,
                              std::int32_t multiple) {
  CSingleWallRecord r;
  r.RcdNo = n;
  r.Mark = mark;
  r.Floor = floor;
  r.SpanLength = span;
  r.Height = height;
  r.UpperThickness = upper;
  r.Multiple = multiple;
  return r;
}

// Writers into the project folder, each through the table's own recordset class.
template <class Rs, class Rec>
void AddSection(const std::string& folder, const Rec& section) {
  Rs rs;
  rs.m_strFolder = folder;
  // The folder must be set before this opens the table. Being declared after rs, the guard is also
  // destroyed before it.
  CRecordsetOpen<Rs> open(rs);
  rs.AddNew();
  rs.SetRecord(section);
  rs.Update();
}
// Taken by value because the save wants a pointer to a record it may write to; the caller's record
// stays as it was.
inline void Store(const std::string& folder, CPartBaseRecord s) {
  SavePartBase(folder, s.RcdNo, &s);
}
inline void Store(const std::string& folder, const CPartChainRecord& s) {
  AddSection<CCtrlDBPartChain>(folder, s);
}
inline void Store(const std::string& folder, const CPartGirderRecord& s) {
  AddSection<CCtrlDBPartGirder>(folder, s);
}
inline void Store(const std::string& folder, const CPartSlabRecord& s) {
  AddSection<CCtrlDBPartSlab>(folder, s);
}
inline void Store(const std::string& folder, const CPartWallRecord& s) {
  AddSection<CCtrlDBPartWall>(folder, s);
}
inline void Store(const std::string& folder, CSingleBaseRecord r) {
  CCtrlDBSingleBase rs;
  rs.m_strFolder = folder;
  rs.SaveRecord(r.RcdNo, &r);
}
// The save of this table gets no separate number, so the record's own RcdNo has to be set
// beforehand.
inline void Store(const std::string& folder, CSingleBaseChainRecord r) {
  CCtrlDBSingleBaseChain rs;
  rs.m_strFolder = folder;
  rs.SaveRecord(&r);
}
inline void Store(const std::string& folder, CSingleChainRecord r) {
  SaveSingleChain(folder, r.RcdNo, &r);
}
inline void Store(const std::string& folder, const CGirderRegistration& run) {
  SaveGirderRun(folder, run);
}
inline void Store(const std::string& folder, CStructSlabRecord r) {
  CCtrlDBStructSlab rs;
  rs.m_strFolder = folder;
  rs.SaveRecord(r.RcdNo, &r);
}
inline void Store(const std::string& folder, CSingleWallRecord r) {
  SaveSingleWall(folder, r.RcdNo, &r);
}

}  // namespace spacertest
