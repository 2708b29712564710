// Circuits, branches and resistances in code mode (QZ_FLAG3 = 2). A branch belongs to the circuit
// its server defined last, a resistance to the branch its server defined last; the setters act on
// the active server's current circuit or branch (the one whose id equals its counter) only.
#pragma once

#include <functional>
#include <string_view>

#include "framework/core/seams.h"
#include "framework/core/state.h"

namespace qz {

inline constexpr double kCodeMode = 2;
inline constexpr double kVetoMode = 3;

void QZ_NEWCIRCUIT(std::string_view name);
void QZ_MRESIS(std::string_view address);
void QZ_MSWITCH(std::string_view switch_text);
void QZ_NEWBRANCH(std::string_view name);
void QZ_BPATO(const rt::Value& parallel);
void QZ_BSWITCH(std::string_view switch_text);
void QZ_NRESIS(std::string_view name);

// A circuit or branch switch counts as on when its text, trimmed and upper-cased, begins with
// "ON" ("on", "ONWARD"); anything else, "OFF" and "" included, is off.
bool switch_on(std::string_view switch_text);

// The current circuit and branch of the active server; null when it has defined none.
CircuitRecord* current_circuit();
BranchRecord* current_branch();

}  // namespace qz
