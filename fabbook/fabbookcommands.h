#pragma once
// The rules of the fabrication book's commands on several lines and of its small dialogs, as
// plain functions: copying lines as new lines (明細複写), deleting lines (明細削除), the system
// arbitrary code (任意設定) and the joint-material choice of the detail input (詳細入力).
#include <cstdint>
#include <string>
#include <vector>

#include "fabbook/fabbookapp.h"
#include "fabbook/fabbooklines.h"

// ---- 明細複写 ----

// Where the copies go: with `apply` (指定あり) a chosen floor (index >= 0) and a chosen member
// kind (position >= 0 in app.Parts) replace the copies' own; without it (指定なし) the copies
// keep floor and member kind.
struct CCopyTarget {
  bool apply = true;
  int floor = -1;
  int partPosition = -1;
};

// The copy of one line as the target makes it (its record number is given when it is saved).
CFabBookLine CopyOfLine(const CFabBookApp& app, const CFabBookLine& source,
                        const CCopyTarget& target);

// Copies the lines of app.Lines at `rows` (taken in ascending order, each once) as new lines:
// saved in one transaction under the numbers after the larger of `base` and the table's highest
// "[RcdNo]", then appended to app.Lines in that order; `base` becomes the last number. The
// number of copies is returned through *copied. On a database error nothing is saved or
// appended, *error tells why and false is returned. No rows: true, nothing done.
bool CopyFabBookLines(CFabBookApp& app, const std::vector<int>& rows, const CCopyTarget& target,
                      std::int32_t& base, int* copied = nullptr, std::string* error = nullptr);

// ---- 明細削除 ----

// Deletes the lines of app.Lines at `rows`: each from the row that still holds it as it was
// listed (`FindListedRows`), with the hand marks of their numbers (`DeleteHandMarks`), all in one
// transaction; then the lines leave app.Lines (the others keep their order) and *deleted counts
// them. When a chosen line went or changed since it was listed (another program deleted,
// replaced or changed it): Changed, nothing is deleted and app.Lines stays. On a database error: Failed, the same, and *error tells why.
EFabWrite DeleteFabBookLines(CFabBookApp& app, const std::vector<int>& rows,
                             int* deleted = nullptr, std::string* error = nullptr);

// ---- 任意設定 ----

// The number a typed arbitrary code stands for: its leading digits; 0 for a text that does not
// start with a number.
std::int32_t AnyCodeOfText(const std::string& text);

// Stores `code` as the first row of "[AnyCode]" (added when the table has none) in one
// transaction. False with *error when the table cannot be written.
bool SaveSystemAnyCode(const std::string& projectFolder, std::int32_t code,
                       std::string* error = nullptr);

// ---- 詳細入力 ----

// An item of the joint-material list: its text and the stock-length slot it stands for
// (-1: none).
struct CJointItem {
  std::string text;
  std::int32_t slot = -1;
};
// "未指定" (slot -1), then "%5d mm" of every flagged stock length, in slot order.
std::vector<CJointItem> JointMaterialItems(const CFabBookApp& app);
// The item that shows the joint material `slot`; -1 when the list holds none for it.
int JointItemOfSlot(const std::vector<CJointItem>& items, std::int32_t slot);
