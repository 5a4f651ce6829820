#pragma once
// Initial rows of the generated databases. Each function seeds only the tables named in
// `created` (the tables that did not exist before), so existing data are never touched.
#include <string>
#include <vector>

void SeedControlDatabase(const std::string& path, const std::vector<std::string>& created);
void SeedProjectDatabase(const std::string& path, const std::vector<std::string>& created);
void SeedShapeDatabase(const std::string& path, const std::vector<std::string>& created);

// Size code of a size index of the rebar master table: the deformed-bar series "D" (indices
// 0..11) has codes 1000..1011, the second series (12..17) 2001..2006 and the third (18..21)
// 3001..3004. So a "D" code plus 1001 lands in the second series and plus 2001 in the third,
// and every code below 2000 is a "D" size.
int SizeCodeOfIndex(int sizeIndex);
