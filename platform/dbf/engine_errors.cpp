/*
 * Builds the table engine's runtime errors and raises them. Each function fills an rt::Error with
 * a general code, a sub code, a subsystem, an operation and, for table errors, the table's path,
 * then raises it. Open failures and append-lock failures are marked can_default and go through
 * rt::raise alone, so the caller may get control back. The other errors built here pass through
 * raise_fatal, which throws rt::ErrorThrown if rt::raise returns, so those functions never return
 * normally. The alias, field and argument errors go to rt::fail instead.
 */
#include "platform/dbf/engine_errors.h"

#include <fmt/format.h>

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

namespace dbf {

namespace {

// Sub codes for the sub_code of each error; one sub code can go with different general codes, as
// kSubDataType does for type errors and read-only refusals.
constexpr int kSubOpen = 1001;
constexpr int kSubAlias = 1002;
constexpr int kSubNoField = 1003;
constexpr int kSubWrite = 1011;
constexpr int kSubDataType = 1020;
constexpr int kSubDataWidth = 1021;
constexpr int kSubUnlocked = 1022;
constexpr int kSubExclusive = 1023;
constexpr int kSubAppendLock = 1024;
constexpr int kSubArgument = 1;
constexpr int kSubNotUsed = 2001;

// Sets only the codes and the description; the subsystem, operation and filename stay as
// table_error filled them.
void describe(rt::Error& e, int gen_code, int sub_code, std::string description) {
  e.gen_code = gen_code;
  e.sub_code = sub_code;
  e.description = std::move(description);
}

// An error of the engine about `table`, its codes still to be set.
rt::Error table_error(const Table& table, std::string_view operation) {
  // can_default stays at its default, so these errors are left for raise_fatal.
  rt::Error e;
  e.subsystem = std::string(kSubsystem);
  e.operation = std::string(operation);
  e.filename = table.path();
  return e;
}

[[noreturn]] void raise_fatal(rt::Error e) {
  // e is not moved into raise(), since the throw below still needs it.
  rt::raise(e);
  throw rt::ErrorThrown(std::move(e));  // raise() returns only for errors that can default
}

}  // namespace

void raise_open_error(std::string_view path, OpenFailure why, int os_code,
                      std::string_view reason) {
  rt::Error e;
  e.gen_code = rt::kErrOpen;
  e.os_code = os_code;
  e.sub_code = kSubOpen;
  e.subsystem = std::string(kSubsystem);
  e.operation = "USE";
  e.filename = std::string(path);
  // Marked can_default, so raise() may return; the caller has to handle the failed open itself.
  e.can_default = true;
  switch (why) {
    case OpenFailure::NotFound:
      e.description = "Open error: the table file does not exist";
      break;
    case OpenFailure::Sharing:
      e.description = "Open error: the table is in use by another process";
      break;
    case OpenFailure::Corrupt:
      e.description = fmt::format("Open error: the table is corrupt ({})", reason);
      break;
    default:
      // Without a reason the message is a fixed general one; otherwise the reason follows the
      // prefix.
      e.description = reason.empty() ? std::string("Open error: the file cannot be opened")
                                     : fmt::format("Open error: {}", reason);
      break;
  }
  rt::raise(std::move(e));
}

void raise_append_error(const Table& table, AppendFailure why) {
  rt::Error e = table_error(table, "APPEND BLANK");
  switch (why) {
    // A lock failure alone can default: it returns after raise() rather than reaching raise_fatal.
    case AppendFailure::LockFailed:
      describe(e, rt::kErrAppendLock, kSubAppendLock,
               "Append lock failed: the new record could not be locked");
      e.can_default = true;
      rt::raise(std::move(e));
      return;
    case AppendFailure::ReadOnly:
      // A read-only table is reported with the data type codes, the same as in raise_write_error.
      describe(e, rt::kErrDataType, kSubDataType, "Append refused: the table is open read-only");
      break;
    case AppendFailure::TableFull:
      describe(e, rt::kErrWrite, kSubWrite,
               fmt::format("Append refused: the table holds the most records a table can hold "
                           "({})",
                           kMaxRecordCount));
      break;
    default:
      describe(e, rt::kErrWrite, kSubWrite,
               fmt::format("Write error: the new record could not be written to the file: {}",
                           table.io_reason()));
      break;
  }
  raise_fatal(std::move(e));
}

void raise_write_error(const Table& table, std::string_view field, WriteStatus why,
                       const rt::Value& value) {
  // The field name, upper-cased, is the operation and also the name used in the messages: "name"
  // becomes "NAME".
  rt::Error e = table_error(table, rt::upper(field));
  int index = table.field_index(field);
  // For a field the table does not have, f is null and each message falls back to text without
  // field details.
  const FieldDef* f = index >= 0 ? &table.fields()[static_cast<size_t>(index)] : nullptr;
  switch (why) {
    case WriteStatus::WrongType:
      describe(e, rt::kErrDataType, kSubDataType,
               fmt::format("Data type error: field {} takes a {}, not a value of type {}",
                           e.operation, field_type_name(f ? f->type : '?'), value.type_code()));
      break;
    case WriteStatus::TooWide:
      describe(e, rt::kErrDataWidth, kSubDataWidth,
               f ? fmt::format("Data width error: the number does not fit field {} (width {}, {} "
                               "decimals)",
                               e.operation, f->length, f->decimals)
                 : std::string("Data width error"));
      break;
    case WriteStatus::NotWritable:
      describe(e, rt::kErrDataType, kSubDataType,
               fmt::format("Data type error: field {} of type {} cannot be written", e.operation,
                           f ? field_type_name(f->type) : "unknown"));
      break;
    case WriteStatus::ReadOnly:
      describe(e, rt::kErrDataType, kSubDataType, "Write refused: the table is open read-only");
      break;
    default: {
      // The cause is chosen in order: a known field means the field write failed; otherwise the
      // operation "PACK" or "COMMIT" names the failed step, and any other operation is taken as
      // the deletion mark. Callers pass these words as the field, in any case, since it is
      // upper-cased.
      std::string what = f                         ? "the field could not be written to the file"
                         : e.operation == "PACK"   ? "the table could not be packed"
                         : e.operation == "COMMIT" ? "the table could not be flushed to disk"
                                                   : "the deletion mark could not be written";
      describe(e, rt::kErrWrite, kSubWrite,
               fmt::format("Write error: {}: {}", what, table.io_reason()));
      break;
    }
  }
  raise_fatal(std::move(e));
}

void raise_unlocked(const Table& table, std::string_view what) {
  // The text in `what` becomes the error's operation.
  raise_table_error(table, rt::kErrUnlocked, kSubUnlocked,
                    "Lock required: the table is shared and the record is not locked", what);
}

void raise_table_error(const Table& table, int gen_code, int sub_code, std::string description,
                       std::string_view operation) {
  rt::Error e = table_error(table, operation);
  describe(e, gen_code, sub_code, std::move(description));
  raise_fatal(std::move(e));
}

void raise_no_alias(std::string_view alias) {
  // The alias goes to rt::fail trimmed and upper-cased.
  rt::fail(rt::kErrNoAlias, kSubAlias, "Alias does not exist", rt::upper(rt::trim(alias)));
}

void raise_no_field(std::string_view alias, std::string_view field) {
  const std::string a = rt::upper(rt::trim(alias));
  // E.g. alias " cust " and field "name" give the work area CUST in the description and
  // "CUST->NAME" as the last argument.
  rt::fail(rt::kErrNoField, kSubNoField, fmt::format("Field does not exist in work area {}", a),
           fmt::format("{}->{}", a, rt::upper(rt::trim(field))));
}

void raise_not_used(std::string_view operation) {
  rt::Error e;
  e.gen_code = rt::kErrNoTable;
  e.sub_code = kSubNotUsed;
  // No table is open here, so the subsystem is "DBCMD" rather than the engine's own, and no
  // filename is set.
  e.subsystem = "DBCMD";
  e.description = "Work area not in use: no table is open in the current work area";
  e.operation = std::string(operation);
  raise_fatal(std::move(e));
}

void raise_exclusive_required(const Table& table, std::string_view operation) {
  // Used when a shared table is to be packed; the error goes through raise_table_error, so it
  // never returns.
  raise_table_error(table, kErrExclusiveRequired, kSubExclusive,
                    "Exclusive use required: a shared table cannot be packed", operation);
}

void raise_not_a_block(std::string_view operation) {
  // The operation name is the last argument to rt::fail.
  rt::fail(rt::kErrArg, kSubArgument, "Argument error: the condition must be a code block",
           std::string(operation));
}

}  // namespace dbf
