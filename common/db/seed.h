#pragma once
// Initial rows of the generated databases. Each function seeds only the tables named in
// `created` (the tables that did not exist before), so existing data are never touched.
#include <memory>
#include <string>
#include <vector>

void SeedControlDatabase(const std::string& path, const std::vector<std::string>& created);
void SeedProjectDatabase(const std::string& path, const std::vector<std::string>& created);
void SeedShapeDatabase(const std::string& path, const std::vector<std::string>& created);

class CDbConnection;
// Adds to "[PartInfo]" of the control database a row for every kind a member program writes
// (ProgramKinds, common/db/memberkinds.h) that it lacks, with the kind's name and SameCode (a
// master kind when it is its own); rows it holds are left as they are. Without a kind's row the
// take-off leaves that kind's lines out ("集計対象外（部位異常）"), so a master made before a
// program wrote a kind is completed. Returns how many rows it added; a read-only database is
// only read, and a master that lacks nothing is not written. Raises CDBException.
int AddMissingMemberKinds(const std::shared_ptr<CDbConnection>& conn);

// Size code of a size index of the rebar master table: the deformed-bar series "D" (indices
// 0..11) has codes 1000..1011, the second series (12..17) 2001..2006 and the third (18..21)
// 3001..3004. So a "D" code plus 1001 lands in the second series and plus 2001 in the third,
// and every code below 2000 is a "D" size.
int SizeCodeOfIndex(int sizeIndex);
