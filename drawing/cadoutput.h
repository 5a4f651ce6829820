#pragma once
// The CAD data of the sheet page on screen: one DXF file (Part of the command "CADデータの
// 生成"). The file name gets ".DXF" appended unless it already ends in ".dxf" in any case; the
// folder must exist and be writable. The writer puts the file in place only when every write
// succeeded, so a failure leaves no file and an existing one untouched.
//
// Written in this order: the header, the line-type and style tables, then the entities: the
// title frame and notes block of the current page, and, for a girder, the span band with its
// section list and the elevation, the elevation's horizontal main-bar pieces joined when asked;
// a column sheet holds the frame and notes only.
#include <string>

#include "drawing/dxfwriter.h"

class CBarSheetsDoc;

namespace rbdraw {

inline constexpr char kCadExtension[] = ".DXF";

// `name` + ".DXF", or `name` as it stands when it already ends in ".dxf" (any case).
std::string CadFileName(const std::string& name);
// Whether `folder` names an existing folder this process may write into (false for an empty
// text).
bool IsWritableFolder(const std::string& folder);

// The start of a sheet's DXF file: header, the line-type and text-style tables, then the
// entities section is opened for the drawing.
void WriteSheetDxfStart(CDxfWriter& writer);

// Writes the current page of `doc` into folder/fileName through `writer` (the file name as
// CadFileName gives it). False when the file could not be created or a write failed; no file is
// left then. The document is not changed but for what every drawing of the girder view does: it
// rebuilds the engine's chain marks as it walks the chains.
bool WriteSheetDxf(CBarSheetsDoc& doc, const std::string& folder, const std::string& fileName,
                   bool joinMainBars, CDxfWriter& writer);

}  // namespace rbdraw
