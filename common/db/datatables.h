#pragma once
// The tables of the project database that hold one kind of registered data: a member program's
// registrations with their entries, the extension input's, and each kind of section. The one
// home of which tables go together: 断面初期化 and 構造初期化 empty them a kind at a time
// (launcher/projectinit.h), and the transfer between projects checks a kind's tables before it
// copies them (tools/projectshift/shiftrun.h).
#include <vector>

#include "common/db/memberkinds.h"
#include "common/db/tablecheck.h"

// A member program's registrations, then their entries: "[SingleGirder]" with
// "[SingleGirderGirder]", "[SingleGirderChain]" and "[SingleGirderAddition]", ...
std::vector<RecordsetFactory> ProgramTables(EMemberProgram program);
// The extension input's registrations: "[MultiHead]" with "[MultiPara]" and "[MultiData]".
std::vector<RecordsetFactory> ExtensionTables();

// The kinds of section, in the order the initialisation and the transfer show them.
enum class ESectionKind { Footing, Column, Girder, Slab, Wall };
inline constexpr int kSectionKinds = 5;
// A kind's section tables: "[PartBase]" with "[PartBaseDetail]", "[PartChain]", "[PartGirder]"
// with "[PartGirderStr]", "[PartSlab]" with "[PartSlabSub]", "[PartWall]".
std::vector<RecordsetFactory> SectionTables(ESectionKind kind);
