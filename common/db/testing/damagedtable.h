#pragma once
// A project database with one table damaged, as a fault of the disk leaves it: the first pages of
// the table and of its indexes hold bytes no page holds, so reading the table fails with
// "database disk image is malformed" whichever way the read goes, while the rest of the file,
// its list of tables included, still reads.
#include <cstdint>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "common/db/database.h"

namespace dbtest {

// Damages `table` (its name without brackets) of the database file `path`; every connection is
// closed first, so the next read opens the damaged file. False when the table is not found or
// the file cannot be written.
inline bool DamageTable(const std::string& path, const std::string& table) {
  std::vector<std::int64_t> pages;
  std::int64_t pageSize = 0;
  {
    const auto db = CDbConnection::Get(path);
    CStatement& st = db->Prepare("SELECT rootpage FROM sqlite_master WHERE tbl_name = ?");
    st.BindAll({table});
    while (st.Step()) {
      const CDbValue root = st.Column(0);
      if (std::holds_alternative<std::int64_t>(root)) pages.push_back(std::get<std::int64_t>(root));
    }
    st.Reset();
    pageSize = std::get<std::int64_t>(db->QueryValue("PRAGMA page_size"));
  }
  CDbConnection::ReleaseAll();
  if (pages.empty()) return false;
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  const std::string junk(static_cast<std::size_t>(pageSize), '\xFF');
  for (const std::int64_t page : pages) {
    file.seekp((page - 1) * pageSize);
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  return file.good();
}

}  // namespace dbtest
