/*
 * Keeps the step map in three framework tables that only grow, and turns a call level into a
 * call-stack line. QZ_ESMAP joins the tables by address: the routine's call text finds its
 * resistance binding. That binding's address then finds a goal, a base line and the step whose
 * line range holds the line relative to that base. register_step_map fills all three tables from
 * the step data at start-up.
 */
#include "errors/step_map.h"

#include "errors/number_text.h"
#include "errors/step_map_data.h"
#include "framework/core/state.h"
#include "platform/runtime/text.h"

namespace errsys {

namespace {
// Addresses and call texts are compared trimmed and upper-cased (a to z only), exactly.
std::string key(std::string_view s) {
  // Trimming comes before upper-casing, so " main() " and "MAIN()" give the same key.
  return rt::upper(rt::trim(s));
}

}  // namespace

size_t QZ_ESARES(std::string_view address, int64_t base_line) {
  auto& table = qz::framework_state().QZ_ESRES;
  // Entries are appended with no check for an existing address. QZ_ESMAP stops at the first
  // matching entry, so a later duplicate is never read.
  table.push_back({std::string(address), base_line});
  return table.size();
}

size_t QZ_ESAGOAL(std::string_view address, std::string_view goal) {
  auto& table = qz::framework_state().QZ_ESGOAL;
  table.push_back({std::string(address), std::string(goal)});
  return table.size();
}

size_t QZ_ESASTEP(std::string_view address, std::string_view step, int64_t first, int64_t last) {
  auto& table = qz::framework_state().QZ_ESSTEP;
  table.push_back({std::string(address), std::string(step), first, last});
  return table.size();
}

std::string QZ_ESMAP(std::string_view routine_name, int64_t line) {
  const qz::State& st = qz::framework_state();
  // The binding's call text is compared with the routine name plus "()": "Main" gives the key
  // "MAIN()".
  const std::string call_text = std::string(routine_name) + "()";
  const std::string call_key = key(call_text);
  std::string result;

  for (const qz::ResistanceBinding& binding : st.QZ_RESISTANCES.entries()) {
    if (key(binding.call_text) != call_key) continue;
    const std::string& address = binding.address;
    const std::string address_key = key(address);

    bool goal_found = false;
    for (const qz::StepMapGoal& goal : st.QZ_ESGOAL) {
      if (key(goal.address) == address_key) {
        result += " Goal: " + goal.goal;
        goal_found = true;
        break;
      }
    }
    for (const qz::StepMapResistance& res : st.QZ_ESRES) {
      if (key(res.address) != address_key) continue;
      const int64_t relative = line - res.base_line;
      // Steps are looked up only when a goal was found for the address. Without a goal, the text
      // holds just the resistance part.
      if (goal_found) {
        for (const qz::StepMapStep& step : st.QZ_ESSTEP) {
          if (key(step.address) == address_key && step.first <= relative && step.last >= relative) {
            result += " Step: " + step.step;
            break;
          }
        }
      }
      result += " Resistance: " + address + " Line: " + number_text(relative) + " ( " + call_text +
                " , " + number_text(line) + " ) " + std::string(rt::kCrLf);
      break;
    }
    break;  // only the first matching binding counts
  }

  // The prefix goes only before a non-blank result, so an unbound or unmapped routine gives an
  // empty text.
  if (!rt::trim(result).empty()) result = "Called From: " + result;
  return result;
}

void register_step_map() {
  // All three tables get entries under the same address, which is the key QZ_ESMAP joins them by.
  QZ_ESARES(kMainAddress, kMainBaseLine);
  QZ_ESAGOAL(kMainAddress, kMainGoal);
  for (const StepRow& row : step_rows())
    QZ_ESASTEP(kMainAddress, rt::ar(row.text), row.first, row.last);
}

}  // namespace errsys
