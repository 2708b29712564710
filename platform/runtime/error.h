// Run-time errors. An Error describes one failure; raise() hands it to the installed error block,
// whose answer stands in for the failed value when the error can default, and otherwise makes the
// failing operation fail by throwing ErrorThrown. Without an error block every error throws.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/runtime/value.h"

namespace rt {

// General codes used across the system.
inline constexpr int kErrArg = 1;
inline constexpr int kErrBound = 2;
inline constexpr int kErrZeroDiv = 5;
inline constexpr int kErrNoVar = 14;
inline constexpr int kErrNoFunc = 12;
inline constexpr int kErrDataType = 33;
inline constexpr int kErrDataWidth = 34;
inline constexpr int kErrUnlocked = 38;
inline constexpr int kErrLock = 41;
inline constexpr int kErrSyntax = 7;
inline constexpr int kErrCallDepth = 8;  // calls nested past rt::kMaxCallDepth
inline constexpr int kErrOpen = 21;
inline constexpr int kErrCreate = 20;
inline constexpr int kErrRead = 23;
inline constexpr int kErrWrite = 24;
inline constexpr int kErrCorruption = 32;
inline constexpr int kErrNoAlias = 15;
inline constexpr int kErrNoField = kErrNoVar;  // unknown field of a work area
inline constexpr int kErrNoTable = 35;
inline constexpr int kErrAppendLock = 40;
inline constexpr int kErrNoMethod = 13;

// Operating-system codes the handler tells apart.
inline constexpr int kOsNotFound = 2;
inline constexpr int kOsSharing = 32;

inline constexpr int kSeverityWarning = 1;
inline constexpr int kSeverityError = 2;

struct Error {
  int gen_code = 0;
  int os_code = 0;
  Value sub_code;     // number, or nil when there is none
  Value subsystem;    // text such as "DBFNTX", "BASE", "TERM"
  Value description;  // text
  std::string operation;
  std::string filename;
  int severity = kSeverityError;
  bool can_default = false;
};

// Thrown when an error's operation fails: no error block, or a block that let it fail.
struct ErrorThrown : std::exception {
  Error error;
  explicit ErrorThrown(Error e) : error(std::move(e)) {}
  const char* what() const noexcept override;
  mutable std::string what_;
};

// The error block: called with every error. Its answer replaces the failed value when the error
// can default; otherwise the operation fails once the block returns.
using ErrorBlock = std::function<Value(const Error&)>;
ErrorBlock set_error_block(ErrorBlock block);  // returns the previous block
const ErrorBlock& error_block();

// Raises an error. Returns the error block's answer when the error can default; otherwise (or
// without an error block) throws ErrorThrown.
Value raise(Error e);

// Shorthand for a plain error of subsystem "BASE".
[[noreturn]] void fail(int gen_code, int sub_code, std::string description,
                       std::string operation = {});

// Unwind is the base of the control-flow exceptions that end the program: a quit request and a
// process exit. Code that catches everything must let these pass.
struct Unwind : std::exception {
  int exit_code = 0;
};
struct QuitRequest : Unwind {
  const char* what() const noexcept override { return "quit"; }
};
struct ProcessExit : Unwind {
  explicit ProcessExit(int code) { exit_code = code; }
  const char* what() const noexcept override { return "process exit"; }
};

// A quit request: unwinds every running routine; the process entry runs the end work and exits 0.
[[noreturn]] void quit();

// Ends the process at once with `code` after the end work. Tests replace the exit function; the
// default one ends the process.
[[noreturn]] void process_exit(int code);
using ExitFunction = std::function<void(int)>;
ExitFunction set_exit_function(ExitFunction fn);

// The process entry: runs `body`; a normal end and a quit request both end the process through
// process_exit(0), a process exit inside `body` with its own code. Returns that code when the exit
// function returns (in tests).
int process_entry(const std::function<void()>& body);

// End work run by quit and process exit (closing all tables); later registrations run first.
void add_end_work(std::function<void()> work);
void run_end_work();
// Part of reset_for_tests: no error block, the default exit function and no end work.
void reset_error_handling();

}  // namespace rt
