#include "common/db/batchtransaction.h"

#include <sqlite3.h>

#include "common/db/dbexception.h"

CBatchTransaction::CBatchTransaction(std::shared_ptr<CDbConnection> conn, int maxMembers,
                                     std::chrono::milliseconds maxTime)
    : m_conn(std::move(conn)),
      m_maxMembers(maxMembers),
      m_maxTime(maxTime),
      m_turn(m_conn->Path()) {}

CBatchTransaction::~CBatchTransaction() = default;

void CBatchTransaction::Begin() {
  if (m_tx) return;
  m_turn.WaitForOthers();
  // A short first try: a writer that finds the lock taken announces itself at once, so the
  // holder's next group lets it in (projectlock.h).
  m_tx = CTransaction::TryBegin(m_conn, kFirstTryMs);
  for (int attempt = 1; !m_tx; ++attempt) {
    m_turn.Announce();
    if (OnBusy) OnBusy(attempt);
    try {
      m_tx = std::make_unique<CTransaction>(m_conn);
    } catch (const CDBException& e) {
      if (!IsBusyError(e) || attempt >= m_busyAttempts) {
        m_turn.Withdraw();
        throw;
      }
    }
  }
  m_turn.Withdraw();
  m_began = std::chrono::steady_clock::now();
  m_members = 0;
}

bool CBatchTransaction::MemberDone() {
  if (!m_tx) return false;
  ++m_members;
  if (m_members < m_maxMembers && std::chrono::steady_clock::now() - m_began < m_maxTime)
    return false;
  CommitGroup();
  return true;
}

void CBatchTransaction::Abandon() {
  m_tx.reset();
  m_members = 0;
}

void CBatchTransaction::Finish() {
  if (m_tx) CommitGroup();
}

void CBatchTransaction::CommitGroup() {
  // Whether the commit succeeds or raises, the group is over: a failed one is rolled back here.
  std::unique_ptr<CTransaction> group = std::move(m_tx);
  m_members = 0;
  if (BeforeCommit) BeforeCommit();
  // A commit waits for programs that still read the file; a busy one leaves the group open.
  for (int attempt = 1; !group->TryCommit(); ++attempt) {
    if (attempt >= m_busyAttempts)
      throw CDBException("database is busy: the group could not be committed", SQLITE_BUSY);
    if (OnBusy) OnBusy(attempt);
  }
  ++m_commits;
}
