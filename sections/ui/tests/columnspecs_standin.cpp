// Stand-in for the column general-method editor in the column section editor's tests (copied
// into a test program folder as "ColumnSpecs.EXE"): waits $RB_STANDIN_SLEEP_MS milliseconds,
// sets "[PanelPicth]" of the "[MethodChain]" row of the project database named by
// $RB_STANDIN_PROJECT_DB to 2.0, and exits.
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "common/db/database.h"
#include "common/db/dbexception.h"

int main() {
  if (const char* ms = std::getenv("RB_STANDIN_SLEEP_MS")) ::usleep(std::atoi(ms) * 1000);
  const char* db = std::getenv("RB_STANDIN_PROJECT_DB");
  if (db == nullptr) return 2;
  try {
    CDbConnection::Get(db)->Exec("UPDATE [MethodChain] SET [PanelPicth] = 2.0");
  } catch (const CDBException& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
