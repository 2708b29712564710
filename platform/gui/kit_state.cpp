/*
 * Holds the kit's 1-based state table, which stays empty until kit_init writes it, along with the
 * kit's version text, start-up, resource release and fatal error routine. kit_init empties the log
 * path, hands it to a registered _SETERRORLOGFILE, then turns the log switch on. kit_error uses a
 * registered MSGKITERROR in place of a stop box, and either way the process ends.
 */
#include "platform/gui/kit_state.h"

#include <QFont>
#include <map>
#include <vector>

#include "platform/gui/font_registry.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/reset_for_tests.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"

namespace gui {
namespace {

// A function-local static, so the table is built on first use; reset_kit_state clears it, which
// makes kit_state_ready false again.
std::vector<rt::Value>& kit_state_table() {
  static std::vector<rt::Value> table;
  return table;
}

}  // namespace

namespace detail {
void reset_kit_state() {
  kit_state_table().clear();
}
}  // namespace detail

bool kit_state_ready() {
  return !kit_state_table().empty();
}

rt::Value kit_state(std::size_t entry) {
  // Entry 0 or an entry beyond the size reads as nil: with two entries, entry 3 gives nil and
  // entry 1 gives element 0.
  if (entry == 0 || entry > kit_state_table().size()) return {};
  return kit_state_table()[entry - 1];
}

void set_kit_state(std::size_t entry, rt::Value value) {
  if (entry == 0) return;
  // The table grows to at least kKitStateEntries, so writing entry 1 first also creates entry 2 as
  // nil.
  if (kit_state_table().size() < std::max(entry, kKitStateEntries)) {
    kit_state_table().resize(std::max(entry, kKitStateEntries));
  }
  kit_state_table()[entry - 1] = std::move(value);
}

const std::string& kit_version() {
  static const std::string version = std::string("Hotel GUI kit 1.0 on Qt ") + QT_VERSION_STR;
  return version;
}

void kit_init() {
  detail::ensure_application();
  set_kit_state(kKitStateErrorLogPath, std::string());
  if (rt::routine_exists("_SETERRORLOGFILE")) {
    rt::call("_SETERRORLOGFILE", {rt::Value(std::string())});
  }
  set_kit_state(kKitStateErrorLogSwitch, true);
}

void release_kit_resources() {
  detail::erase_all_fonts();
}

std::size_t kit_resource_count() {
  return detail::font_count();
}

void kit_error(const std::string& message) {
  if (rt::routine_exists("MSGKITERROR")) {
    rt::call("MSGKITERROR", {rt::Value(message)});
  } else {
    msg_stop(message, kit_version());
  }
  rt::process_exit(0);
}

}  // namespace gui
