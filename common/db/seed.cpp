#include "common/db/seed.h"

#include <algorithm>
#include <set>

#include "common/db/ctrltables.h"
#include "common/db/database.h"
#include "common/db/memberkinds.h"
#include "common/db/projectheader.h"
#include "common/platform/files.h"

namespace {

bool Has(const std::vector<std::string>& created, const char* table) {
  return std::find(created.begin(), created.end(), table) != created.end();
}

struct SizeSeed {
  int index;
  const char* name;
  int diameter;
  double kgPerMetre;
};

// Unit masses of deformed bars (kg/m) for the "D" series; the two further series ("U" from
// code 2001, "S" from code 3001, as the output programs name them) carry the unit masses of
// round bars of their diameters.
constexpr SizeSeed kSizes[] = {
    {0, "D10", 10, 0.560},  {1, "D13", 13, 0.995},  {2, "D16", 16, 1.56},
    {3, "D19", 19, 2.25},   {4, "D22", 22, 3.04},   {5, "D25", 25, 3.98},
    {6, "D29", 29, 5.04},   {7, "D32", 32, 6.23},   {8, "D35", 35, 7.51},
    {9, "D38", 38, 8.95},   {10, "D41", 41, 10.5},  {11, "D51", 51, 15.9},
    {12, "U7", 7, 0.302},   {13, "U9", 9, 0.499},   {14, "U11", 11, 0.746},
    {15, "U13", 13, 1.04},  {16, "U12", 12, 0.888}, {17, "U15", 15, 1.39},
    {18, "S8", 8, 0.395},   {19, "S10", 10, 0.617}, {20, "S13", 13, 1.04},
    {21, "S16", 16, 1.58},
};

struct GradeSeed {
  int code;
  const char* name;
  int type;
};

// Table order matters: programs load grades in this order and address them by position.
constexpr GradeSeed kGrades[] = {
    {1001, "SD295A", 0}, {1002, "SD295B", 0}, {1003, "SD345", 0},
    {1004, "SD390", 0},  {1005, "SD490", 0},  {2001, "ｾﾝ断筋", 1},
    {3001, "高強度", 2}, {1006, "SD590", 0},  {1000, "SD295", 0},
};

// The member kinds no member program writes (those it writes are its program's, ProgramKinds):
// each its own group and a master kind.
struct PartSeed {
  int code;
  const char* name;
};

constexpr PartSeed kOtherParts[] = {{1012, "階段"}, {1013, "雑"}, {1014, "その他"}};

void InsertPart(CDbConnection& conn, std::int32_t code, const std::string& name,
                std::int32_t sameCode) {
  conn.Exec(
      "INSERT INTO [PartInfo] ([Code], [PartName], [SameCode], [MasterFlag], [ModeFlag]) "
      "VALUES (?, ?, ?, ?, 0)",
      {std::int64_t{code}, name, std::int64_t{sameCode}, std::int64_t{sameCode == code ? 1 : 0}});
}

// The kinds of the member programs that "[PartInfo]" lacks.
std::vector<CMemberKind> MissingProgramKinds(CDbConnection& conn) {
  std::set<std::int32_t> present;
  {
    CStatement& st = conn.Prepare("SELECT [Code] FROM [PartInfo]");
    CStatementReset reset(st);
    while (st.Step()) present.insert(st.ColumnInt32(0));
  }
  std::vector<CMemberKind> missing;
  for (int p = 0; p < kMemberPrograms; ++p)
    for (const CMemberKind& kind : ProgramKinds(static_cast<EMemberProgram>(p)))
      if (present.insert(kind.Code).second) missing.push_back(kind);
  return missing;
}

int InsertKinds(CDbConnection& conn, const std::vector<CMemberKind>& kinds) {
  for (const CMemberKind& kind : kinds) InsertPart(conn, kind.Code, kind.Name, kind.SameCode);
  return static_cast<int>(kinds.size());
}

}  // namespace

int SizeCodeOfIndex(int sizeIndex) {
  if (sizeIndex >= 0 && sizeIndex <= 11) return 1000 + sizeIndex;
  if (sizeIndex >= 12 && sizeIndex <= 17) return 2001 + (sizeIndex - 12);
  if (sizeIndex >= 18 && sizeIndex <= 21) return 3001 + (sizeIndex - 18);
  return -1;
}

void SeedControlDatabase(const std::string& path, const std::vector<std::string>& created) {
  auto conn = CDbConnection::Get(path);
  CTransaction tx(conn);
  if (Has(created, "SizeInfo")) {
    CCtrlDBSizeInfo rs;
    rs.m_strFolder = rbfs::FolderOf(path);
    rs.Open();
    for (const auto& s : kSizes) {
      rs.AddNew();
      rs.m_Code = SizeCodeOfIndex(s.index);
      rs.m_Name = s.name;
      rs.m_WeightPerMeter = s.kgPerMetre;
      rs.m_Value = s.diameter;
      rs.m_UsingFlag = 1;
      rs.m_StockFlag = 1;
      rs.m_SpiralFlag = s.index >= 12 ? 1 : 0;
      rs.Update();
    }
  }
  if (Has(created, "Matrial"))
    for (const auto& g : kGrades)
      conn->Exec("INSERT INTO [Matrial] ([Code], [MatrialName], [Type]) VALUES (?, ?, ?)",
                 {std::int64_t{g.code}, std::string(g.name), std::int64_t{g.type}});
  if (Has(created, "PartInfo")) {
    for (const auto& p : kOtherParts) InsertPart(*conn, p.code, p.name, p.code);
    InsertKinds(*conn, MissingProgramKinds(*conn));
  }
  if (Has(created, "StockMaster"))
    for (int length = 3500; length <= 12000; length += 500)
      conn->Exec("INSERT INTO [StockMaster] ([Length], [Flag]) VALUES (?, 1)",
                 {std::int64_t{length}});
  if (Has(created, "FontInfoA"))
    conn->Exec(
        "INSERT INTO [FontInfoA] ([lfHeight], [lfWidth], [lfEscapement], [lfOrientation], "
        "[lfWeight], [lfItalic], [lfUnderline], [lfStrikeOut], [lfCharSet], [lfOutPrecision], "
        "[lfClipPrecision], [lfQuality], [lfPitchandFamily], [lfFaceName]) "
        "VALUES (-16, 0, 0, 0, 400, 0, 0, 0, 128, 0, 0, 0, 49, 'IPAGothic')");
  tx.Commit();
}

void SeedProjectDatabase(const std::string& path, const std::vector<std::string>& created) {
  auto conn = CDbConnection::Get(path);
  CTransaction tx(conn);
  // The project header has exactly one row, which the project-information editor fills in.
  if (Has(created, "Information"))
    conn->Exec("INSERT INTO [Information] DEFAULT VALUES");
  // A project whose tables lack the line records ("[ProcDataOwner]") holds a search condition
  // stored by positions in the member-kind master without InsertedMasterKinds: its row is marked
  // to be read so (CSearchModeParts). A condition row the completion creates is not marked.
  if (Has(created, "ProcDataOwner") && !Has(created, "SearchMode"))
    conn->Exec("UPDATE [SearchMode] SET [PartIndexOlder] = 1");
  tx.Commit();
}

void SeedShapeDatabase(const std::string&, const std::vector<std::string>&) {}

int AddMissingMemberKinds(const std::shared_ptr<CDbConnection>& conn) {
  if (conn->IsReadOnly()) return 0;
  // Read first: a master that holds every kind (the rule) is not written, so no start waits
  // for the write turn of a database another program holds.
  if (MissingProgramKinds(*conn).empty()) return 0;
  CTransaction tx(conn);
  const int added = InsertKinds(*conn, MissingProgramKinds(*conn));
  tx.Commit();
  return added;
}
