#pragma once
// The write transaction of a batch that saves many members (the member programs' batch
// calculations). The caller saves each member inside a `CTransaction` of its own, which becomes a
// savepoint of the open group: a member that fails rolls back its savepoint only. The group is
// committed every `maxMembers` members or once `maxTime` has passed since it began, and at
// Finish, so a batch pays for a few commits instead of one per member. A process killed midway
// leaves the members of the groups committed before, each whole, and nothing of the group it was
// in.
//
// Another program's write lock does not lose a group: before a group begins the batch lets a
// writer that announced itself go first (`rbdb::CWriteTurn`); a begin that finds the lock taken
// announces itself and is tried again, and so is a commit that waits for readers, up to
// `kBusyAttempts` times (each waits the connection's busy timeout), telling `OnBusy` before
// each new try.
#include <chrono>
#include <functional>
#include <memory>

#include "common/db/database.h"
#include "common/db/projectlock.h"

class CBatchTransaction {
 public:
  // A commit (journal and file flushed to the disk) costs as much as calculating and saving a
  // few hundred small members, so a group of small members is bounded by this count rather
  // than by its time.
  static constexpr int kMaxMembers = 1000;
  static constexpr std::chrono::milliseconds kMaxTime{250};
  static constexpr int kBusyAttempts = 12;
  static constexpr int kFirstTryMs = 50;

  explicit CBatchTransaction(std::shared_ptr<CDbConnection> conn, int maxMembers = kMaxMembers,
                             std::chrono::milliseconds maxTime = kMaxTime);
  // An open group is rolled back (a batch left through an exception keeps only what was
  // committed).
  ~CBatchTransaction();
  CBatchTransaction(const CBatchTransaction&) = delete;
  CBatchTransaction& operator=(const CBatchTransaction&) = delete;

  // Opens a group when none is open; call before a member's reads and writes. Raises
  // CDBException when the write lock cannot be taken (also after every busy retry).
  void Begin();
  // One member is saved (or failed and logged): commits the group when it is due. True when it
  // committed. Raises CDBException when the commit fails: the group's writes are then lost and
  // no group is open.
  bool MemberDone();
  // Ends the open group without committing it (its transaction rolled back, unless SQLite took
  // it back already): the caller found its writes lost.
  void Abandon();
  // Commits the open group, if any (the end of the batch). Raises as MemberDone.
  void Finish();

  bool GroupOpen() const { return m_tx != nullptr; }
  int MembersInGroup() const { return m_members; }
  int Commits() const { return m_commits; }
  CDbConnection& Connection() { return *m_conn; }

  // Called before each new try of a begin or commit that met a busy database (1, 2, ...).
  std::function<void(int attempt)> OnBusy;
  // Called inside the group's transaction right before it commits (a batch raises the number of
  // the lines it gave there, once a group); raising CDBException makes the commit fail.
  std::function<void()> BeforeCommit;
  void SetBusyAttempts(int attempts) { m_busyAttempts = attempts; }

 private:
  void CommitGroup();

  std::shared_ptr<CDbConnection> m_conn;
  int m_maxMembers;
  std::chrono::milliseconds m_maxTime;
  std::unique_ptr<CTransaction> m_tx;
  std::chrono::steady_clock::time_point m_began;
  int m_members = 0;
  int m_commits = 0;
  int m_busyAttempts = kBusyAttempts;
  rbdb::CWriteTurn m_turn;
};
