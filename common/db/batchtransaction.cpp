#include "common/db/batchtransaction.h"

CBatchTransaction::CBatchTransaction(std::shared_ptr<CDbConnection> conn, int maxMembers,
                                     std::chrono::milliseconds maxTime)
    : m_conn(std::move(conn)), m_maxMembers(maxMembers), m_maxTime(maxTime) {}

CBatchTransaction::~CBatchTransaction() = default;

void CBatchTransaction::Begin() {
  if (m_tx) return;
  m_tx = std::make_unique<CTransaction>(m_conn);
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

void CBatchTransaction::Finish() {
  if (m_tx) CommitGroup();
}

void CBatchTransaction::CommitGroup() {
  // Whether the commit succeeds or raises, the group is over: a failed one is rolled back here.
  std::unique_ptr<CTransaction> group = std::move(m_tx);
  m_members = 0;
  group->Commit();
  ++m_commits;
}
