#pragma once
// The rule every stored number is read by, declared once for every table of every database.
// Every writer of the suite stores whole records (a recordset's AddNew binds every member; an
// insert of its own names every column), so a number column is always filled: NULL there (a NaN
// bound, a row written by something else) is damage, never read as 0. The exceptions are listed
// in columnrules.cpp: the columns the suite's own seeds leave NULL and the tables another program
// writes. A column added after a table's first layout (CFieldExchange::LaterColumns) is never
// always filled: a project made before it reads it as NULL. A number the suite counts up (a
// line's, a log row's, a result's) is damage when negative. The recordset base applies both to
// every column it describes (`CRecordset::Describe`), and every reader checks through it.
#include <string>

// Whether number column `column` ("[Floor]") of `table` ("[SingleBase]", as GetDefaultSQL names
// it) is one of the exceptions: NULL there reads as 0.
bool ColumnMayHoldNull(const std::string& table, const std::string& column);
// Whether it holds a number the suite counts up from 1 (0: none given yet), never negative.
bool ColumnHoldsCount(const std::string& table, const std::string& column);
