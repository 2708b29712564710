#include "framework/core/call_by_address.h"

#include "framework/core/state.h"
#include "framework/core/trace_screen.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/text.h"

namespace qz {

namespace {

constexpr size_t kEmptyArgumentList = 2;  // the "()" a tail replaces

// The firing loop saves the program's work area around the mailbox poll; a handler called
// meanwhile works on the program's own table and record, not on the shared table of the poll.
void restore_saved_work_area() {
  const SystemMemoryRecord& m = framework_state().QZ_SYSMEM;
  if (!m.saved_area_valid || m.saved_alias.empty()) return;
  const std::string alias = m.saved_alias;
  const int64_t recno = m.saved_recno;
  dbf::select_alias(alias);
  dbf::go(static_cast<int>(recno));
}

}  // namespace

std::string_view address_without_tail(std::string_view address) {
  return address.substr(0, address.find('('));
}

std::string call_text_with_tail(std::string_view call_text, std::string_view address) {
  const size_t open = address.find('(');
  if (open == std::string_view::npos) return std::string(call_text);
  std::string text(call_text.substr(
      0, call_text.size() > kEmptyArgumentList ? call_text.size() - kEmptyArgumentList : 0));
  text += rt::trim(address.substr(open));
  return text;
}

void QZ_NEWR(std::string_view call_text, std::string_view address) {
  State& s = framework_state();
  s.QZ_RESISTANCES.add(
      ResistanceBinding{s.active_number(), std::string(call_text), std::string(address)});
  show_trace_screen(" Creating New RESISTANCE...",
                    {{" FUNCTION NAME                : ", std::string(call_text)},
                     {" RESISTANCE ADDRESS           : ", std::string(address)}});
}

rt::Value QZ_CALLR(std::string_view address) {
  restore_saved_work_area();
  State& s = framework_state();
  const ResistanceBinding* binding =
      s.QZ_RESISTANCES.find_trimmed(s.active_number(), address_without_tail(address));
  if (!binding) return {};
  // A copy: the routine may bind further addresses, which moves the bindings.
  const std::string text = call_text_with_tail(binding->call_text, address);
  return rt::eval(text);
}

rt::Value QZ_GRFUNC(std::string_view address) {
  restore_saved_work_area();
  State& s = framework_state();
  const ResistanceBinding* binding = s.QZ_RESISTANCES.find_untrimmed(s.active_number(), address);
  if (!binding) return {};
  return binding->call_text;
}

void QZ_ADDRES(std::string_view address) {
  State& s = framework_state();
  s.QZ_IDLE.push_back(IdleEntry{s.active_number(), std::string(address)});
}

void QZ_SMSR(std::string_view address) {
  if (ServerRecord* server = framework_state().active_server())
    server->main_resistance = std::string(address);
}

}  // namespace qz
