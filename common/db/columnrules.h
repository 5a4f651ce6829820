#pragma once
// The rule every stored number is read by, declared once for every table of every database.
// Every writer of the suite stores whole records (a recordset's AddNew binds every member; an
// insert of its own names every column), and so do the seeds (the masters, the shapes, the
// settings' defaults): a number column is always filled, and NULL there (a NaN bound, a row
// written by something else) is damage, never read as 0. The tables the installation's programs
// outside the suite write (the masters, the shapes, the extension structures) are read by the
// same rule: the suite keys, weighs, chooses or copies by every one of their numbers, the seeds
// fill each of them, and no version of those programs is known to leave one empty, so there is
// no exception by table or by column. A column added after a table's first layout
// (CFieldExchange::LaterColumns) is the one kind never always filled: a project made before it
// reads it as NULL. A whole number has a least value where it is one of these: a number that names a
// registration, an entry of one, a line, a record or a result is 1 or more; a number the suite
// counts up from 0 (the last number given) is 0 or more. The recordset base applies the rule to
// every column it describes (`CRecordset::Describe`), and every reader checks through it.
#include <cstdint>
#include <optional>
#include <string>

// The least value whole-number column `column` ("[RcdNo]") of `table` ("[SingleBase]", as
// GetDefaultSQL names it) may hold: 1 for a number that names a
// registration, an entry, a line, a record or a result, 0 for a count; none for any other.
std::optional<std::int32_t> ColumnLeastValue(const std::string& table, const std::string& column);
