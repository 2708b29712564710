/*
 * Implements the element define operations, the run-time electron maker and the getters over the
 * selection and the active server's counters. Each define operation reads the definition modes
 * from State, raises one counter on the active server's record, appends a record whose parent ids
 * are that server's current counters, and shows a trace screen. QZ_NEWATOM, QZ_NEWSHELL and
 * QZ_NEWSUBSHELL then pass their name to the element fill seam. Name lookups walk atom, shell and
 * subshell in turn, each level searched under the one found above.
 */
#include "framework/elements/atoms.h"

#include "framework/core/circuits.h"
#include "framework/core/seams.h"
#include "framework/core/state.h"
#include "framework/core/trace_screen.h"
#include "framework/elements/domain.h"
#include "framework/elements/vessels.h"

namespace qz {

namespace {

// The value of an electron defined without one: the text NULL, not nil.
const char* const kNoValue = "NULL";

// Calls the fill seam only in veto mode or connection mode; with no fill installed, or in any
// other mode, nothing happens. The two tests exclude each other, so at most one call is made.
void fill(ElementLevel level, std::string_view name) {
  const double mode = framework_state().flag3();
  const auto& element_fill = seams<ElementSeams>().element_fill;
  if (!element_fill) return;
  if (mode == kVetoMode) element_fill(ElementFillMode::Channel, level, name);
  if (mode == kConnectionMode) element_fill(ElementFillMode::Connection, level, name);
}

// Reads one counter through a pointer to member, so each getter below is one line; 0 when QZ_AS
// names no server.
int64_t counter(int64_t ServerRecord::*field) {
  const ServerRecord* server = framework_state().active_server();
  return server ? server->*field : 0;
}

// A type that is no number, or not one of the three kinds, gives an empty title, which the screen
// prints as no title line.
std::string_view electron_title(const rt::Value& type) {
  if (!type.is_number()) return {};
  const double t = type.number();
  if (t == kVariableElectron) return " Creating New ELECTRON(VARIABLE)...";
  if (t == kDataBlockElectron) return " Creating New ELECTRON(DATABLOCK)...";
  if (t == kReferenceElectron) return " Creating New ELECTRON(REFRENCE)...";
  return {};  // no title line at all
}

// Only with QZ_FLAG = kDefineElements and an active server is an electron made, under the server's
// current atom, shell and subshell counters. Example: after two atoms, one shell and three
// subshells it goes under atom 2, shell 1, subshell 3.
void define_electron(std::string_view name, const rt::Value& type, const rt::Value& value) {
  State& s = framework_state();
  if (s.flag() != kDefineElements) return;
  ServerRecord* server = s.active_server();
  if (!server) return;
  ++server->electron_counter;
  ElectronRecord e{s.active_index(),         server->atom_counter,
                   server->shell_counter,    server->subshell_counter,
                   server->electron_counter, type,
                   std::string(name),        value};
  // Shown before the record is moved into the table, while e is still whole.
  show_trace_screen(electron_title(type), {{" ATOM ID                : ", e.atom_id.value()},
                                           {" SHELL ID               : ", e.shell_id.value()},
                                           {" SUBSHELL ID            : ", e.subshell_id.value()},
                                           {" ELECTRON ID            : ", e.id},
                                           {" ELECTRON TYPE          : ", e.type},
                                           {" ELECTRON NAME          : ", e.name}});
  element_tables().QZ_VARS.append(std::move(e));
}

}  // namespace

// Nothing is made from kNoItemsFrom on. With QZ_FLAG2 = 1 and an active server, QZ_FLAG = 1 makes
// an atom and QZ_FLAG = 2 a vessel atom; with QZ_FLAG2 = 2 a reaction item of atom type is added,
// with or without an active server. The fill step runs in every mode.
void QZ_NEWATOM(std::string_view name) {
  State& s = framework_state();
  const double flag = s.flag();
  if (flag < kNoItemsFrom && s.flag2() == kDataDefinitions) {
    if (ServerRecord* server = s.active_server()) {
      if (flag == kDefineElements) {
        // Raised first, so the atom takes the next id, and later shells and electrons link to it
        // through this counter.
        ++server->atom_counter;
        element_tables().add_atom({s.active_index(), server->atom_counter, std::string(name)});
        show_trace_screen(" Creating New ATOM...",
                          {{" ATOM NAME                : ", std::string(name)},
                           {" ATOM ID                  : ", server->atom_counter}});
      } else if (flag == kDefineVesselAtoms) {
        add_vessel_atom(name);
      }
    }
  }
  if (flag < kNoItemsFrom && s.flag2() == kReactionItems) QZ_NEWRITEM(name, kAtomItem);
  fill(ElementLevel::Atom, name);
}

// Unlike QZ_NEWATOM, a shell is made in QZ_FLAG = 1 whatever QZ_FLAG2 holds, and QZ_FLAG = 2 makes
// nothing.
void QZ_NEWSHELL(std::string_view name) {
  State& s = framework_state();
  const double flag = s.flag();
  if (flag < kNoItemsFrom) {
    ServerRecord* server = s.active_server();
    if (flag == kDefineElements && server) {
      ++server->shell_counter;
      element_tables().add_shell(
          {s.active_index(), server->atom_counter, server->shell_counter, std::string(name)});
      show_trace_screen(" Creating New SHELL...",
                        {{" ATOM ID                : ", server->atom_counter},
                         {" SHELL ID               : ", server->shell_counter},
                         {" SHELL NAME             : ", std::string(name)}});
    }
    if (s.flag2() == kReactionItems) QZ_NEWRITEM(name, kShellItem);
  }
  fill(ElementLevel::Shell, name);
}

// Needs only QZ_FLAG = 1 and an active server; no reaction item is added here, whatever QZ_FLAG2
// holds.
void QZ_NEWSUBSHELL(std::string_view name) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (s.flag() == kDefineElements && server) {
    ++server->subshell_counter;
    element_tables().add_subshell({s.active_index(), server->atom_counter, server->shell_counter,
                                   server->subshell_counter, std::string(name)});
    show_trace_screen(" Creating New SUBSHELL...",
                      {{" ATOM ID                : ", server->atom_counter},
                       {" SHELL ID               : ", server->shell_counter},
                       {" SUBSHELL ID            : ", server->subshell_counter},
                       {" SUBSHELL NAME          : ", std::string(name)}});
  }
  fill(ElementLevel::Subshell, name);
}

void QZ_NEWVAR(std::string_view name, const rt::Value& type) {
  define_electron(name, type, kNoValue);
}

void QZ_NEWVAR(std::string_view name, const rt::Value& type, const rt::Value& value) {
  define_electron(name, type, value);
}

// Stops at the first level whose name is no text or is not found, keeping the ids found so far;
// callers tell how deep the match went from which ids are known.
FoundSubshell find_named_subshell(std::optional<int64_t> server, LevelWays ways,
                                  const rt::Value& atom_name, const rt::Value& shell_name,
                                  const rt::Value& subshell_name) {
  const ElementTables& t = element_tables();
  FoundSubshell found;
  if (!atom_name.is_text()) return found;
  const AtomRecord* atom = t.find_atom(server, ways.atom, atom_name.text());
  if (!atom) return found;
  found.server = atom->server;
  found.ids.atom = atom->id;
  if (!shell_name.is_text()) return found;
  const ShellRecord* shell = t.find_shell(atom->server, atom->id, ways.shell, shell_name.text());
  if (!shell) return found;
  found.ids.shell = shell->id;
  if (!subshell_name.is_text()) return found;
  const SubshellRecord* subshell =
      t.find_subshell(atom->server, atom->id, shell->id, ways.subshell, subshell_name.text());
  if (subshell) found.ids.subshell = subshell->id;
  return found;
}

// Without an active server nothing is searched and default ids are returned.
SubshellIds find_subshell_ids(NameWay way, const rt::Value& atom_name, const rt::Value& shell_name,
                              const rt::Value& subshell_name) {
  State& s = framework_state();
  if (!s.active_server()) return {};
  return find_named_subshell(s.active_index(), way, atom_name, shell_name, subshell_name).ids;
}

SubshellIds find_selected_subshell(NameWay way) {
  const SystemMemoryRecord& m = framework_state().QZ_SYSMEM;
  return find_subshell_ids(way, m.selected_atom, m.selected_shell, m.selected_subshell);
}

// Unlike define_electron, this ignores the definition modes and takes its parent ids from the
// caller rather than from the counters.
size_t make_electron(const SubshellIds& in, const rt::Value& type, std::string_view name,
                     rt::Value value) {
  State& s = framework_state();
  ServerRecord* server = s.active_server();
  if (!server) return 0;
  ++server->electron_counter;
  return element_tables().QZ_VARS.append({s.active_index(), in.atom, in.shell, in.subshell,
                                          server->electron_counter, type, std::string(name),
                                          std::move(value)});
}

// A level of the selection that is not found leaves its id unknown, yet the electron is still
// made. The cursor is set to the domain's new length, the position of the index just appended.
size_t QZ_CNELE(std::string_view name, const rt::Value& type) {
  const size_t index =
      make_electron(find_selected_subshell(NameWay::StartsWith), type, name, kNoValue);
  if (index == 0) return 0;
  SystemMemoryRecord& m = framework_state().QZ_SYSMEM;
  append_to_domain(index);
  m.cursor = static_cast<int64_t>(rt::length(m.domain));
  return index;
}

// Returned as stored in system memory, 0 until something is selected.
rt::Value QZ_GAAN() {
  return framework_state().QZ_SYSMEM.selected_atom;
}
rt::Value QZ_GASN() {
  return framework_state().QZ_SYSMEM.selected_shell;
}
rt::Value QZ_GASSN() {
  return framework_state().QZ_SYSMEM.selected_subshell;
}

int64_t QZ_AC() {
  return counter(&ServerRecord::atom_counter);
}
int64_t QZ_SC() {
  return counter(&ServerRecord::shell_counter);
}
int64_t QZ_SSC() {
  return counter(&ServerRecord::subshell_counter);
}
int64_t QZ_EC() {
  return counter(&ServerRecord::electron_counter);
}
int64_t QZ_VC() {
  return counter(&ServerRecord::vessel_counter);
}
int64_t QZ_RC() {
  return counter(&ServerRecord::reaction_counter);
}
int64_t QZ_CC() {
  return counter(&ServerRecord::circuit_counter);
}
int64_t QZ_BC() {
  return counter(&ServerRecord::branch_counter);
}
int64_t QZ_RESC() {
  return counter(&ServerRecord::resistance_counter);
}
int64_t QZ_VETOSC() {
  return counter(&ServerRecord::veto_counter);
}
int64_t QZ_CHC() {
  return counter(&ServerRecord::channel_counter);
}
int64_t QZ_CONC() {
  return counter(&ServerRecord::connection_counter);
}

}  // namespace qz
