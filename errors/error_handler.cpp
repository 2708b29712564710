/*
 * Hands run-time errors to DEFERROR through the error block and ends the process after logging and
 * showing them. Two process-wide flags are shared here: handling, which DEFERROR and MSGKITERROR
 * both check and set so that an error raised while one is handled ends the process at once, and
 * show_details, which _LSHOWDETAILERROR reads and sets and SHOWERROR reads to pick the stop box
 * text. reset_for_tests puts both flags back to their starting values.
 */
#include "errors/error_handler.h"

#include <string>

#include "errors/error_message.h"
#include "errors/error_object.h"
#include "errors/html_log.h"
#include "errors/kit_link.h"
#include "errors/number_text.h"
#include "errors/reset_for_tests.h"
#include "errors/step_map.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"

namespace errsys {

namespace {
// Call levels while DEFERROR runs: 0 DEFERROR, 1 the error block, 2 the failing routine.
constexpr size_t kFirstFailingLevel = 2;
// While MSGKITERROR runs, level 1 is the kit routine that reported the error.
constexpr size_t kFirstKitLevel = 1;
// Every process end in this file uses this code, the re-entry exits included.
constexpr int kExitCode = 0;

bool& show_details() {
  static bool flag = true;
  return flag;
}

// Set while a logged error is being handled: an error raised by the handling itself must not
// start a second entry (or recurse); the process ends at once instead.
bool& handling() {
  static bool flag = false;
  return flag;
}
// Sets the handling flag for the scope it lives in and clears it when that scope is left; copying
// is deleted so exactly one guard clears the flag.
struct HandlingGuard {
  HandlingGuard() { handling() = true; }
  ~HandlingGuard() { handling() = false; }
  HandlingGuard(const HandlingGuard&) = delete;
  HandlingGuard& operator=(const HandlingGuard&) = delete;
};

std::string today_text() {
  return rt::dtoc(rt::today());
}
// Held as a std::string so it joins the other pieces with +.
const std::string kCrLf(rt::kCrLf);
}  // namespace

void reset_for_tests() {
  show_details() = true;
  handling() = false;
}

void ERRORSYS() {
  rt::set_error_block(error_block);
  kit_init();
}

rt::Value error_block(const rt::Error& e) {
  // The frame adds a call level named kErrorBlockName, so while DEFERROR runs the failing routine
  // sits at level 2, where kFirstFailingLevel starts the walk.
  rt::Frame frame{std::string(kErrorBlockName)};
  return rt::call("DEFERROR", {make_error_object(e)});
}

rt::Value DEFERROR(const rt::Value& error_object) {
  const rt::Error e = error_from_object(error_object);
  // The quiet errors are answered before the re-entry check, so they still return normally while
  // another error is being handled.
  if (e.gen_code == rt::kErrZeroDiv) return 0;
  if (e.gen_code == rt::kErrOpen && e.os_code == rt::kOsSharing && e.can_default) {
    dbf::set_neterr(true);
    return false;
  }
  if (e.gen_code == rt::kErrAppendLock && e.can_default) {
    dbf::set_neterr(true);
    return false;
  }
  if (handling()) rt::process_exit(kExitCode);
  HandlingGuard guard;

  const int handle = HTML_ERRORLOG();
  const std::string headline = error_headline(e);
  HTML_LINETEXT(handle,
                "<p class=\"updated\">Date: " + today_text() + "  " + "Time: " + rt::time_text());
  HTML_LINETEXT(handle, headline + "</p>");

  std::string details = headline + kCrLf + kCrLf + "Error Details:" + kCrLf;
  HTML_LINETEXT(handle, "Error Details:" + kCrLf);
  // Walks outward from the failing routine until proc_level gives an empty name; each mapped line
  // goes into both the stop box text and the log.
  for (size_t level = kFirstFailingLevel;; ++level) {
    const rt::StackLevel frame = rt::proc_level(level);
    if (frame.name.empty()) break;
    const std::string line = QZ_ESMAP(frame.name, frame.line);
    details += line;
    HTML_LINETEXT(handle, line);
  }
  HTML_LINE(handle);
  HTML_END(handle);
  SHOWERROR(details, error_object);
}

void SHOWERROR(std::string_view text, const rt::Value& error_object) {
  kit_release_resources();
  dbf::close_all();
  // MSGKITERROR passes an empty Value, which is no error object, so a kit error always shows its
  // detailed text.
  const bool detailed = show_details() || !is_error_object(error_object);
  kit_msg_stop(detailed ? std::string(text) : ERRORMESSAGE(error_from_object(error_object)),
               kStopBoxTitle);
  rt::process_exit(kExitCode);
}

bool _LSHOWDETAILERROR(const rt::Value& flag) {
  const bool previous = show_details();
  // A non-logical argument, the default empty Value among them, only reads the flag.
  if (flag.is_logical()) show_details() = flag.logical();
  return previous;
}

void MSGKITERROR(std::string_view message, const rt::Value& terminate) {
  if (handling()) rt::process_exit(kExitCode);
  HandlingGuard guard;

  std::string text(message);
  // Only a logical false keeps the suffix off: an empty Value or a logical true both add it.
  if (!(terminate.is_logical() && !terminate.logical())) text += " Program terminated.";
  const std::string version = kit_version();

  const int handle = HTML_ERRORLOG();
  HTML_LINETEXT(handle, "Date:" + today_text() + "  " + "Time: " + rt::time_text());
  HTML_LINETEXT(handle, "Error: " + version);
  HTML_LINETEXT(handle, text);
  std::string called_from;
  // No error block frame is pushed here, so the walk starts at level 1.
  for (size_t level = kFirstKitLevel;; ++level) {
    const rt::StackLevel frame = rt::proc_level(level);
    if (frame.name.empty()) break;
    const std::string line =
        "Called from " + frame.name + "(" + number_text(frame.line) + ")" + kCrLf;
    called_from += line;
    HTML_LINETEXT(handle, line);
  }
  HTML_LINE(handle);
  HTML_END(handle);
  SHOWERROR(version + kCrLf + text + kCrLf + kCrLf + called_from, rt::Value());
}

}  // namespace errsys
