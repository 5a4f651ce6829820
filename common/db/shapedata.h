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

// Writes every shape whose main code "[TYPE]" does not hold yet, with its fields, into the
// shape tables of the database `path`, in one transaction. Rows already there are never
// touched, so shapes changed with a shape editor survive a rebuild. Returns the number added.
int AddMissingShapes(const std::string& path, const std::vector<CShapeRecord>& shapes);
