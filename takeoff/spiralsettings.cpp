/*
 * Reads the spiral limits into one entry per size and later returns the leading entries for
 * storing, one per flagged size.
 */
#include "takeoff/spiralsettings.h"

CSpiralLimitTable LoadSpiralLimitTable(const std::string& projectFolder,
                                       const std::vector<CSizeEntry>& sizes, std::string* fault) {
  CSpiralLimitTable table;
  table.Entries.resize(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    table.Entries[i].Index = static_cast<std::int32_t>(i);
    if (sizes[i].SpiralFlag != 0) table.SpiralSizes.push_back(static_cast<int>(i));
  }
  CCtrlDBMethodSPR rs;
  rs.m_strFolder = projectFolder;
  rs.LoadRows(table.Entries.data(), static_cast<int>(table.Entries.size()), fault);
  return table;
}

std::vector<CSpiralLimit> SpiralRowsToStore(const CSpiralLimitTable& table, std::int32_t jointD,
                                            double addRollCoefficient) {
  // Rows go by rank among the flagged sizes, not by size position: with flags on sizes 1 and 3,
  // entries 0 and 1 are copied. SpiralSizes must not outnumber Entries, which the loader ensures.
  std::vector<CSpiralLimit> rows(
      table.Entries.begin(),
      table.Entries.begin() + static_cast<std::ptrdiff_t>(table.SpiralSizes.size()));
  for (auto& r : rows) {
    r.JointD = jointD;
    r.AddRollcoefficient = addRollCoefficient;
  }
  return rows;
}
