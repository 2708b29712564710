#include "framework/elements/vessels.h"

#include "framework/core/state.h"
#include "framework/core/trace_screen.h"
#include "framework/elements/element_tables.h"

namespace qz {

void add_vessel_atom(std::string_view atom_name) {
  State& s = state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  element_tables().QZ_VSATOMS.push_back(
      {s.active_index(), server->vessel_counter, std::string(atom_name)});
  show_trace_screen(" Adding New ATOM TO VESSEL...",
                    {{" ATOM NAME                  : ", std::string(atom_name)},
                     {" VESSEL ID                  : ", server->vessel_counter}});
}

void QZ_NEWRITEM(std::string_view name, const rt::Value& type) {
  State& s = state();
  ServerRecord* server = s.active_server();
  if (!server) return;
  element_tables().QZ_RITEMS.push_back(
      {s.active_index(), server->reaction_counter, type, std::string(name)});
  show_trace_screen(" Adding Item to REACTION...",
                    {{" ITEM TYPE           : ", type},
                     {" ITEM NAME           : ", std::string(name)},
                     {" REACTION ID         : ", server->reaction_counter}});
}

}  // namespace qz
