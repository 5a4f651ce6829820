/*
 * Holds the stock lengths and their use flags, and works out which lengths a row of equal pieces
 * is cut from and how many bars that takes. The chooser keeps its own copy of the lengths, so it
 * has to be given them again after the table changes. A row either uses a preset code or goes
 * through ChooseStockLength, which checks the input, settles the allowance and passes on to the
 * one-kind or two-kind search. Both searches offer each usable length to CBest and rely on
 * ascending order, both for ties and for taking the first length that fits as the shortest.
 */
#include "takeoff/stocklength.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The lower bounds keep L from being a zero divisor. At the upper bounds n * L is 13,999,986,000,
// past 32 bits, so totals and losses are computed in 64 bits.
bool InRange(std::int32_t L, std::int32_t n) {
  return L >= 1 && L <= kMaxCutLength && n >= 1 && n <= kMaxStockPieces;
}

// Rounds up for a >= 0 and b >= 1: 7 pieces at 3 per bar give (7 + 2) / 3 = 3 bars.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }
// As CeilDiv for b >= 1, in 32 bits without passing them.
std::int64_t CeilDiv32(std::uint32_t a, std::uint32_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// Keeps the code of least loss; a later code wins on a strictly smaller loss, or on an equal
// one when the longer length is preferred.
struct CBest {
  // -1 means nothing has been offered yet, and the first offer is then taken whatever its loss.
  int code = -1;
  std::int64_t loss = 0;
  void Offer(int i, std::int64_t l, std::int32_t selectMode) {
    if (code < 0 || l < loss || (selectMode != 0 && l == loss)) {
      code = i;
      loss = l;
    }
  }
};

}  // namespace

void CStockLengthTable::Clear() {
  Count = 0;
  Lengths.fill(0);
}

bool CStockLengthTable::Append(std::int32_t length) {
  if (Count >= kStockSlots) return false;
  Lengths[static_cast<size_t>(Count++)] = length;
  return true;
}

void CStockLengthTable::Build(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& lengthAndFlag) {
  Clear();
  for (const auto& [length, flag] : lengthAndFlag) {
    // Unflagged rows take no slot, so codes count flagged lengths only.
    if (flag == 0) continue;
    if (!Append(length)) break;
  }
}

int CStockLengthTable::FindStockLengthIndex(std::int32_t length) const {
  for (int i = 0; i < kStockSlots; ++i)
    if (Lengths[static_cast<size_t>(i)] == length) return i;
  return -1;
}

std::int32_t CStockLengthTable::LengthOf(int code) const {
  return IsValidCode(code) ? Lengths[static_cast<size_t>(code)] : 0;
}

std::int32_t CStockLengthTable::Longest() const {
  // Count is a public field, so it is clamped before it bounds the search.
  const int n = std::clamp(Count, 0, kStockSlots);
  return n == 0 ? 0 : *std::max_element(Lengths.begin(), Lengths.begin() + n);
}

void CStockUseGrid::Clear() {
  for (auto& row : m_cells) row.fill(CCell{});
}

bool CStockUseGrid::Set(int materialIndex, int sizeIndex, std::int32_t matrialCode,
                        std::int32_t sizeCode, int stockIndex, std::int32_t flag) {
  if (materialIndex < 0 || materialIndex >= kGridMaterials || sizeIndex < 0 ||
      sizeIndex >= kGridSizes || stockIndex < 0 || stockIndex >= kStockSlots)
    return false;
  // A later call for the same cell replaces its codes and the one flag, leaving the other flags as
  // they were.
  CCell& c = m_cells[static_cast<size_t>(materialIndex)][static_cast<size_t>(sizeIndex)];
  c.MatrialCode = matrialCode;
  c.SizeCode = sizeCode;
  c.Used = true;
  c.Flags[static_cast<size_t>(stockIndex)] = flag;
  return true;
}

int CStockUseGrid::GetStockFlags(std::int32_t* flags, int n, std::int32_t matrialCode,
                                 std::int32_t sizeCode) const {
  if (!flags || n <= 0) return 0;
  std::fill(flags, flags + n, 0);
  for (const auto& row : m_cells)
    for (const auto& c : row) {
      // A cell no "[StockList]" row reached holds codes 0 and must not answer for them.
      if (!c.Used || c.MatrialCode != matrialCode || c.SizeCode != sizeCode) continue;
      // A buffer longer than the slots keeps zeros in its tail.
      const int copied = std::min(n, kStockSlots);
      std::copy(c.Flags.begin(), c.Flags.begin() + copied, flags);
      return copied;
    }
  return 0;
}

// ---------------------------------------------------------------------------------------------

int CStockLengthChooser::SetStockLengths(int count, const std::int32_t* lengths) {
  m_lengths.fill(0);
  m_count = lengths ? std::clamp(count, 0, kStockSlots) : 0;
  // With null lengths the count is already 0, so nothing is read.
  std::copy(lengths, lengths + m_count, m_lengths.begin());
  return m_count;
}

std::int32_t CStockLengthChooser::CountLeftoverPieces(std::int32_t L, std::int32_t n,
                                                      std::int32_t length) {
  if (L > length) return -1;
  if (L <= 0) return 0;
  // At least 1, since L <= length here. For L 3000, n 7 and length 10000 it is 3, and 7 % 3 leaves
  // 1 piece.
  const std::int32_t perBar = length / L;
  if (perBar == 1) return 0;
  return n % perBar;
}

bool CStockLengthChooser::CutFromGivenStock(std::int32_t L, std::int32_t n, std::int32_t rdCheck,
                                            std::int32_t remain, int code,
                                            CStockChoice* choice) const {
  if (!choice || !InRange(L, n)) return false;
  // A code outside the table has no length; cutting from it would invent a stock length.
  if (code < 0 || code >= m_count) return false;
  // The allowance applies here whatever the size of L, unlike in ChooseStockLength.
  const std::int64_t allow = rdCheck != 0 ? remain : 0;
  const std::int64_t e = m_lengths[static_cast<size_t>(code)] + allow;
  // A preset bar no longer than the piece still counts as holding one, so p is never 0 and each
  // piece takes a bar.
  const std::int64_t p = e <= L ? 1 : e / L;
  *choice = CStockChoice{};
  choice->IndexA = code;
  choice->PiecesA = static_cast<std::int32_t>(p);
  choice->BarsA = static_cast<std::int32_t>(CeilDiv(n, p));
  return true;
}

bool CStockLengthChooser::ChooseStockLength(std::int32_t L, std::int32_t n, CStockChoice* choice,
                                            const std::int32_t* flags, std::int32_t mode,
                                            std::int32_t selectMode, std::int32_t remain,
                                            std::int32_t rdCheck) const {
  if (!choice || !flags || !InRange(L, n)) return false;
  *choice = CStockChoice{};
  // The allowance is dropped for pieces no longer than itself; otherwise it alone could add whole
  // pieces to a bar, two of them for L 50 and an allowance of 100.
  const std::int64_t allow = (rdCheck != 0 && L > remain) ? remain : 0;
  return mode == 0 ? ChooseOneKind(L, n, choice, flags, selectMode, allow)
                   : ChooseTwoKinds(L, n, choice, flags, selectMode, allow);
}

bool CStockLengthChooser::ChooseOneKind(std::int32_t L, std::int32_t n, CStockChoice* choice,
                                        const std::int32_t* flags, std::int32_t selectMode,
                                        std::int64_t allow) const {
  // Loss is the stock used minus the length of the pieces. For L 3000 and n 10, a 10000 bar holds
  // 3, so 4 bars lose 10000; a 12000 bar holds 4, so 3 bars lose 6000 and it wins.
  CBest best;
  for (int i = 0; i < m_count; ++i) {
    const std::int64_t s = m_lengths[static_cast<size_t>(i)];
    const std::int64_t e = s + allow;
    if (flags[i] == 0 || e < L) continue;
    // L is 1..14,000 and n 1..999,999 here; a length and allowance within 32 bits divide in 32
    // bits (the same numbers, a shorter division), every row tries every length.
    const std::int64_t bars =
        e <= std::numeric_limits<std::uint32_t>::max()
            ? CeilDiv32(static_cast<std::uint32_t>(n),
                        static_cast<std::uint32_t>(e) / static_cast<std::uint32_t>(L))
            : CeilDiv(n, e / L);
    // The allowance is not part of the loss: a length that holds its pieces only with the
    // allowance gets a negative loss and is passed over.
    const std::int64_t loss = bars * s - static_cast<std::int64_t>(n) * L;
    // Example: three pieces of 4000 on an 11900 bar with allowance 100 fit one bar, but the loss
    // is -100, so the length is not offered.
    if (loss >= 0) best.Offer(i, loss, selectMode);
  }
  if (best.code < 0) {
    // No flagged length qualifies: the shortest length that holds one piece, whatever its flag.
    for (int i = 0; i < m_count; ++i)
      if (m_lengths[static_cast<size_t>(i)] + allow >= L) {
        best.code = i;
        break;
      }
    if (best.code < 0) return false;
  }
  // Both ways of finding the code require length plus allowance to reach L, so perBar is at least
  // 1.
  const std::int64_t perBar = (m_lengths[static_cast<size_t>(best.code)] + allow) / L;
  choice->IndexA = best.code;
  choice->PiecesA = static_cast<std::int32_t>(perBar);
  choice->BarsA = static_cast<std::int32_t>(CeilDiv(n, perBar));
  return true;
}

bool CStockLengthChooser::ChooseTwoKinds(std::int32_t L, std::int32_t n, CStockChoice* choice,
                                         const std::int32_t* flags, std::int32_t selectMode,
                                         std::int64_t allow) const {
  // The second length and bar count are kept per candidate, so those of the winner can be read
  // once the loop ends. Take L 3000, n 7, no allowance and flagged lengths 4000 and 10000. Code 0
  // needs 7 bars losing 1000 each. Code 1 fills 2 bars losing 1000 each and puts the last piece on
  // a 4000 bar losing 1000, 3000 in all, and wins.
  CBest best;
  std::array<int, kStockSlots> second{};
  std::array<std::int64_t, kStockSlots> bars{};
  second.fill(-1);
  const std::int64_t total = static_cast<std::int64_t>(n) * L;
  for (int i = 0; i < m_count; ++i) {
    const std::int64_t s = m_lengths[static_cast<size_t>(i)];
    const std::int64_t e = s + allow;
    if (flags[i] == 0 || e < L) continue;
    const std::int64_t leftover = CountLeftoverPieces(L, n, static_cast<std::int32_t>(e));
    std::int64_t lossLeft = 0;
    if (leftover > 0) {
      // Here n is below the pieces per bar, so second stays -1 and b becomes 1.
      if (total < e) {
        lossLeft = std::max<std::int64_t>(0, s - total);  // all pieces fit one bar of i
      } else {
        // Takes the shortest flagged length that holds the leftover. Length i itself holds it, as
        // the leftover is less than a full bar, so j never passes i.
        int j = 0;
        for (; j < m_count; ++j)
          if (flags[j] != 0 && m_lengths[static_cast<size_t>(j)] + allow >= leftover * L) break;
        if (j == m_count) continue;  // no length holds the leftover pieces
        second[static_cast<size_t>(i)] = j;
        lossLeft = std::max<std::int64_t>(0, m_lengths[static_cast<size_t>(j)] - leftover * L);
      }
    }
    std::int64_t offcut = e % L;
    // A remainder below the allowance means the pieces run past the real bar end, so nothing is
    // cut off: 8950 plus 100 holds three of 3000 with remainder 50.
    if (offcut < allow) offcut = 0;
    const std::int64_t perBar = e / L;
    // Counts full bars only, leaving the leftover to the second length; fewer pieces than one bar
    // holds still need one bar.
    const std::int64_t b = n < perBar ? 1 : n / perBar;
    bars[static_cast<size_t>(i)] = b;
    best.Offer(i, b * offcut + lossLeft, selectMode);
  }
  if (best.code < 0) {
    // Fallback without the allowance: the shortest length that holds one piece.
    for (int i = 0; i < m_count; ++i) {
      // Use flags are not consulted here, so a length without its flag can be returned.
      const std::int64_t s = m_lengths[static_cast<size_t>(i)];
      if (s < L) continue;
      choice->IndexA = i;
      choice->PiecesA = static_cast<std::int32_t>((s + allow) / L);
      choice->BarsA = static_cast<std::int32_t>(CeilDiv(n, choice->PiecesA));
      return true;
    }
    return false;
  }
  const int i = best.code;
  const int j = second[static_cast<size_t>(i)];
  const std::int64_t b = bars[static_cast<size_t>(i)];
  choice->IndexA = i;
  choice->PiecesA = static_cast<std::int32_t>((m_lengths[static_cast<size_t>(i)] + allow) / L);
  if (j == i) {
    // For L 3000, n 7 and 10000 as the sole length, 2 full bars plus 1 give 3, and SingleKind
    // stays 1.
    choice->BarsA = static_cast<std::int32_t>(b + 1);  // the leftover takes one more bar of A
  } else if (j >= 0) {
    choice->BarsA = static_cast<std::int32_t>(b);
    choice->IndexB = j;
    choice->BarsB = 1;
    // This is what the B bar can hold, not the leftover count: an 8000 bar taking one leftover
    // piece of 3000 still reports 2.
    choice->PiecesB = static_cast<std::int32_t>((m_lengths[static_cast<size_t>(j)] + allow) / L);
    choice->SingleKind = 0;
  } else {
    // No second length was recorded: either the full bars use up the pieces, or one bar holds them
    // all.
    choice->BarsA = static_cast<std::int32_t>(b);
  }
  return true;
}
