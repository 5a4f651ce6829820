#include "common/db/memberkinds.h"

const std::vector<std::int32_t>& BatchLineKinds(EMemberProgram program) {
  static const std::vector<std::int32_t> kKinds[kMemberPrograms] = {
      {1001},        // 基礎
      {1003},        // 基礎柱
      {1004, 1904},  // 柱, 柱(ネジ)
      // 梁: by girder kind, the threaded main bars (+900) and the extra-thickness bars (2005..).
      {1005, 1006, 1007, 1008, 1605, 1607, 1705, 1706, 1707, 1905, 1906, 1907, 1908, 2005, 2006,
       2007, 2008},
      // 床版: 礎版, 床版, 片持スラブ and the split upper and lower bars of the other types.
      {1002, 1009, 1010, 1301, 1302, 1303, 1304, 1305, 1306},
      {1011},  // 壁
  };
  return kKinds[static_cast<int>(program)];
}
