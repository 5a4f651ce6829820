// A check of stored values that runs once per change of the file (CheckUnlessUnchanged) runs
// again whenever what it found may have changed: rows written, or rows taken back by a rollback
// of this connection, whole or to a savepoint, after it passed inside that transaction.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/testing/dbfixture.h"

namespace {

TEST(CheckUnlessUnchanged, RunsAgainWheneverWhatItFoundMayHaveChanged) {
  const struct {
    const char* name;
    bool savepoint;  // the delete is taken back to a savepoint, not with the whole transaction
  } cases[] = {{"a transaction rolled back", false}, {"a savepoint rolled back", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTempFolder dir;
    const std::string path = dir / "QVCONST.MDB";
    auto conn = CDbConnection::Create(path);
    conn->Exec("CREATE TABLE [T] ([N] INTEGER)");
    conn->Exec("INSERT INTO [T] VALUES (1), (NULL)");
    int runs = 0;
    const auto check = [&] {
      ++runs;
      if (std::get<std::int64_t>(conn->QueryValue("SELECT COUNT(*) FROM [T] WHERE [N] IS NULL")))
        throw CDBException("[T].[N] is empty");
    };
    EXPECT_THROW(conn->CheckUnlessUnchanged("[T].[N]", check), CDBException);
    {
      CTransaction outer(conn);
      {
        CTransaction inner(conn);
        conn->Exec("DELETE FROM [T] WHERE [N] IS NULL");
        conn->CheckUnlessUnchanged("[T].[N]", check);
        conn->CheckUnlessUnchanged("[T].[N]", check);
        EXPECT_EQ(runs, 2) << "passed once, then nothing changed";
        if (!c.savepoint) inner.Commit();
      }
      if (c.savepoint) {
        EXPECT_THROW(conn->CheckUnlessUnchanged("[T].[N]", check), CDBException);
        outer.Commit();
      }
    }
    EXPECT_THROW(conn->CheckUnlessUnchanged("[T].[N]", check), CDBException);
  }
}

}  // namespace
