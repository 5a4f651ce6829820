#pragma once
// The write transaction of a batch that saves many members (the member programs' batch
// calculations). The caller saves each member inside a `CTransaction` of its own, which becomes a
// savepoint of the open group: a member that fails rolls back its savepoint only. The group is
// committed every `maxMembers` members or once `maxTime` has passed since it began, and at
// Finish, so a batch pays for a few commits instead of one per member. A process killed midway
// leaves the members of the groups committed before, each whole, and nothing of the group it was
// in.
#include <chrono>
#include <memory>

#include "common/db/database.h"

class CBatchTransaction {
 public:
  static constexpr int kMaxMembers = 500;
  static constexpr std::chrono::milliseconds kMaxTime{250};

  explicit CBatchTransaction(std::shared_ptr<CDbConnection> conn, int maxMembers = kMaxMembers,
                             std::chrono::milliseconds maxTime = kMaxTime);
  // An open group is rolled back (a batch left through an exception keeps only what was
  // committed).
  ~CBatchTransaction();
  CBatchTransaction(const CBatchTransaction&) = delete;
  CBatchTransaction& operator=(const CBatchTransaction&) = delete;

  // Opens a group when none is open; call before a member's reads and writes. Raises
  // CDBException when the write lock cannot be taken.
  void Begin();
  // One member is saved (or failed and logged): commits the group when it is due. True when it
  // committed. Raises CDBException when the commit fails: the group's writes are then lost and
  // no group is open.
  bool MemberDone();
  // Commits the open group, if any (the end of the batch). Raises as MemberDone.
  void Finish();

  bool GroupOpen() const { return m_tx != nullptr; }
  int MembersInGroup() const { return m_members; }
  int Commits() const { return m_commits; }
  CDbConnection& Connection() { return *m_conn; }

 private:
  void CommitGroup();

  std::shared_ptr<CDbConnection> m_conn;
  int m_maxMembers;
  std::chrono::milliseconds m_maxTime;
  std::unique_ptr<CTransaction> m_tx;
  std::chrono::steady_clock::time_point m_began;
  int m_members = 0;
  int m_commits = 0;
};
