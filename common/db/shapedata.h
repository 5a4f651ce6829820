#pragma once
// The content of the shape tables. No program of the suite writes "[TYPE]" or "[TYPE-SUB]": the
// catalogue is authored as text files in data/shapes (format in data/shapes/README.md), built
// into the library, and written into the generated "QVTYPE.mdb" (bar shapes) and "CTRLMAIN.mdb"
// (the copy that the section editors read, with their picture shapes).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/db/shapetables.h"

// The authored data files (shapes, default settings) share one line form: cells separated by
// "|", blanks around a cell dropped. The cells of `line` (views into it).
std::string_view TrimDataCell(std::string_view s);
std::vector<std::string_view> SplitDataCells(std::string_view line);

enum class EShapeDataSet {
  kBarShapes,      // data/shapes/qvtype_shapes.txt -> "QVTYPE.mdb"
  kControlShapes,  // data/shapes/ctrl_shapes.txt  -> "CTRLMAIN.mdb"
};

// A malformed data file; what() names the source and the line.
class CShapeDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of a data file as built into the library.
std::string_view EmbeddedShapeData(EShapeDataSet set);

// Parses a data file. AvailablePoint of a shape is its highest field index + 1. Raises
// CShapeDataError on a malformed line, a field index outside 0..19, a field given twice, a field
// before any shape or a main code given twice.
std::vector<CShapeRecord> ParseShapeData(std::string_view text, const std::string& sourceName);

// The parsed shapes of a built-in data set.
std::vector<CShapeRecord> BuiltInShapes(EShapeDataSet set);

// The version of the shipped shape data. Raise it whenever rows of a shipped code change: an
// existing database whose stamp is older then takes the shipped rows of those codes once.
// 2: "[CalcFlag]" 0 marks the lengths that count towards a shape's sum (it was 1 before).
// 3: 1002 has a third length C (the tails of wall end-zone bars).
constexpr int kShapeCatalogVersion = 3;

// Writes every shape whose main code "[TYPE]" does not hold yet, with its fields, into the
// shape tables of the database `path`, in one transaction. Rows already there are never
// touched, so shapes changed with a shape editor survive a rebuild. Returns the number added.
int AddMissingShapes(const std::string& path, const std::vector<CShapeRecord>& shapes);

// The catalogue version stamped into the database `path` (SQLite's user_version; 0 unstamped).
int ShapeCatalogVersionOf(const std::string& path);

// Brings the shape tables of `path` up to the shipped data. A database stamped with `version` or
// later only gets its missing shapes (AddMissingShapes). An older one has the rows of every
// shipped main code replaced by the shipped rows and is stamped with `version`, in one
// transaction; rows of main codes the data does not ship stay as they are. Returns the number of
// shapes written.
int UpdateShippedShapes(const std::string& path, const std::vector<CShapeRecord>& shapes,
                        int version = kShapeCatalogVersion);
