// The run-time errors of the table engine, built in one place so that every failure carries the
// codes the error handler tells apart (open error 21 with operating-system code 2 or 32, append
// lock error 40, ...) and a description that says in plain words what went wrong.
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/table.h"

namespace dbf {

inline constexpr int kErrExclusiveRequired = 37;  // an operation that needs exclusive use

inline constexpr std::string_view kSubsystem = "DBFNTX";

// Raises the open error of a failed use(). Returns normally only when the error block answered
// (the error can default); then the open fails quietly.
void raise_open_error(std::string_view path, OpenFailure why, int os_code, std::string_view reason);
// An append whose new record could not be locked (can default), or could not be written.
void raise_append_error(const Table& table, AppendFailure why);
// A failed field write: wrong type, number too wide, read-only table, or the file refused it.
[[noreturn]] void raise_write_error(const Table& table, std::string_view field, WriteStatus why,
                                    const rt::Value& value);
// A write in shared use on a record this opener has not locked.
[[noreturn]] void raise_unlocked(const Table& table, std::string_view what);
[[noreturn]] void raise_no_alias(std::string_view alias);
[[noreturn]] void raise_no_field(std::string_view alias, std::string_view field);
[[noreturn]] void raise_not_used(std::string_view operation);
// Pack of a shared table.
[[noreturn]] void raise_exclusive_required(const Table& table, std::string_view operation);
// A condition that is not a code block.
[[noreturn]] void raise_not_a_block(std::string_view operation);
[[noreturn]] void raise_table_error(const Table& table, int gen_code, int sub_code,
                                    std::string description, std::string_view operation);

}  // namespace dbf
