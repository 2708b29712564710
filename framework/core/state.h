// State holds every table of the framework: the core's own (servers, system memory, bindings,
// circuits, branches, resistances, idle entries and the step map) as members, and each subsystem
// above the core as one part of its own type (see tables()). QZ_ON replaces it by an empty one;
// records are appended and their positions (1-based, as the framework counts) never change until
// exit.
//
// How a subsystem above the core (framework/elements, objects, comm, run) joins, adding files of
// its own and no line to this directory:
// - Tables: one struct in its own header, each table a member with its default (empty, or the
//   size QZ_ON gives it), and one accessor beside it:
//     struct ObjectTables { std::vector<ClassRecord> QZ_CLASSES; std::vector<ObjectRecord> ...; };
//     inline ObjectTables& object_tables() { return framework_state().tables<ObjectTables>(); }
//   QZ_ON (State{}) empties it with everything else; nothing registers it.
// - Seams it offers the layers above: one struct of std::function members in its own header,
//   reached as seams<ObjectSeams>() (framework/core/seams.h); the layer above assigns them when
//   it registers, reset_seams() empties every layer's at once.
// - Statics: none of its own. What it must keep lives in its tables or its seams, which
//   qz::reset_for_tests (framework/core/reset_for_tests.h) clears for tests with the rest.
// - Routines: register_<subsystem>_routines() defines them from one table through the typed
//   adapter, rt::define_routines({{"QZ_NEWCLASS", rt::routine<QZ_NEWCLASS>}, ...}), declares
//   the routines of other modules it calls by name with rt::declare_called_routines, and gets
//   one line in app/program_modules.cpp at its place in the module order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/part_store.h"
#include "framework/core/resistance_registry.h"
#include "platform/runtime/value.h"

namespace qz {

// One entry of QZ_SERVERS, made by QZ_NEWSERVER. Counters (slots 4 to 15, 33, 34) only grow; ids
// given from them are never reused.
struct ServerRecord {
  std::string name;                // 1
  std::string type_keyword;        // 2
  std::string eigenvalue;          // 3
  int64_t atom_counter = 0;        // 4
  int64_t shell_counter = 0;       // 5
  int64_t subshell_counter = 0;    // 6
  int64_t electron_counter = 0;    // 7
  int64_t vessel_counter = 0;      // 8
  int64_t reaction_counter = 0;    // 9
  int64_t circuit_counter = 0;     // 10
  int64_t branch_counter = 0;      // 11
  int64_t resistance_counter = 0;  // 12
  int64_t veto_counter = 0;        // 13
  int64_t channel_counter = 0;     // 14
  int64_t connection_counter = 0;  // 15
  bool shutdown = false;           // 16
  bool restart = false;            // 17
  int64_t direction = 1;           // 18: 1 forward, 2 backward, 3 forward then backward, 4 backward
  int64_t work_circuit = 0;        // 19: position in QZ_CIRCUITS, 0 = none
  int64_t work_branch = 0;         // 20: position in QZ_BRANCHES, 0 = none
  std::string input_channel;       // 21
  bool connection_accepted = false;  // 22
  std::string receive_veto;          // 23
  std::string send_veto;             // 24
  int64_t veto_reason = 0;           // 25: 1 connection request, 2 data arrived, 3 veto arrived
  std::string received_veto;         // 26
  int64_t last_mailbox_record = 0;   // 27
  int64_t pending_request = 0;       // 28
  rt::Value open_connections = rt::make_list();  // 29: list of mailbox record numbers
  int64_t current_connection = 0;                // 30
  bool first_poll = true;                        // 31
  std::string main_resistance;                   // 32: a resistance address
  int64_t class_counter = 0;                     // 33
  int64_t object_counter = 0;                    // 34
  std::string default_object_name;               // 35
  int64_t default_object_id = 0;                 // 36
  bool inside_method = false;                    // 37
  std::string self_object_name;                  // 38
};

// QZ_SYSMEM: one record for the whole process, shared by all servers. Slots that start as 0 and
// later hold texts or logicals are rt::Value; lists are shared with whoever reads them.
struct SystemMemoryRecord {
  rt::Value selected_atom = 0;                     // 1
  rt::Value selected_shell = 0;                    // 2
  rt::Value selected_subshell = 0;                 // 3
  rt::Value domain = rt::make_list();              // 4: electron indexes
  int64_t cursor = 0;                              // 5: position in the domain, 0 = none
  rt::Value element_list_name = 0;                 // 6: 0 = none
  std::string vdf_name;                            // 7: "" when no virtual data file is open
  double area_number = 1;                          // 8: the number as given
  rt::Value vdf_fields = rt::make_list();          // 9
  rt::Value details_atom_id = 0;                   // 10: an id, or nil for no id
  rt::Value details_shell_id = 0;                  // 11: as slot 10
  rt::Value details_subshell_id = 0;               // 12: as slot 10
  int64_t vdf_record = 0;                          // 13
  int64_t vdf_record_count = 0;                    // 14
  rt::Value data_atom_id = 0;                      // 15: as slot 10
  rt::Value data_shell_id = 0;                     // 16: as slot 10
  rt::Value data_subshell_id = 0;                  // 17: as slot 10
  rt::Value search_result = 0;                     // 18
  rt::Value search_condition = 0;                  // 19
  rt::Value firing_circuit = 0;                    // 20
  rt::Value firing_branch = 0;                     // 21
  rt::Value firing_resistance = 0;                 // 22
  int64_t selected_connection = 0;                 // 23: position in QZ_CONNECTIONS, 0 = none
  rt::Value target_servers = rt::make_list();      // 24: server names
  std::string peer_name;                           // 25
  std::string peer_type_keyword;                   // 26
  std::string peer_eigenvalue;                     // 27
  double server_location = 1;                      // 28: 2 = servers in other processes
  std::string shared_folder;                       // 29
  bool system_events = false;                      // 30
  rt::Value new_net_type = 0;                      // 31
  std::string net_name;                            // 32
  bool event_feedback = true;                      // 33
  std::string start_data_server;                   // 34
  std::string start_code_server;                   // 35
  std::string start_veto_server;                   // 36
  std::string start_fourth_server;                 // 37
  std::string saved_alias;                         // 38
  int64_t saved_recno = 0;                         // 39
  bool shared_table_open = false;                  // 40
  std::string shared_table_alias;                  // 41
  bool saved_area_valid = false;                   // 42
  bool layer3_active = false;                      // 43
  bool layer3_bound = false;                       // 44
  rt::Value vessel_atoms = rt::make_list();        // 45
  int64_t vessel_atom_cursor = 0;                  // 46
  rt::Value reaction_vessels = rt::make_list();    // 47
  rt::Value reaction_atoms = rt::make_list();      // 48
  rt::Value reaction_shells = rt::make_list();     // 49
  rt::Value reaction_subshells = rt::make_list();  // 50
  int64_t reaction_vessel_cursor = 0;              // 51
  int64_t reaction_atom_cursor = 0;                // 52
  int64_t reaction_shell_cursor = 0;               // 53
  int64_t reaction_subshell_cursor = 0;            // 54
};

// One entry of QZ_CIRCUITS.
struct CircuitRecord {
  int64_t server = 0;               // 1
  int64_t id = 0;                   // 2
  std::string name;                 // 3
  std::string main_resistance;      // 4: a resistance address, "" when none
  std::string switch_text = "OFF";  // 5
};

// One entry of QZ_BRANCHES. A branch made before any circuit of its server has circuit id 0.
struct BranchRecord {
  int64_t server = 0;               // 1
  int64_t circuit_id = 0;           // 2
  int64_t id = 0;                   // 3: counts over all circuits of the server
  std::string name;                 // 4
  rt::Value parallel = 0;           // 5: kept for the program, no effect on firing
  std::string switch_text = "OFF";  // 6
};

// One entry of QZ_RES. It holds no call text: it fires through the binding of its address.
struct ResistanceRecord {
  int64_t server = 0;      // 1
  int64_t circuit_id = 0;  // 2
  int64_t branch_id = 0;   // 3
  int64_t id = 0;          // 4
  std::string name;        // 5
};

// One entry of QZ_IDLE.
struct IdleEntry {
  double server = 0;    // 1: QZ_AS as it was, whatever number it held
  std::string address;  // 2
};

// Step map entries.
struct StepMapResistance {  // QZ_ESRES
  std::string address;      // 1
  int64_t base_line = 0;    // 2
};
struct StepMapGoal {    // QZ_ESGOAL
  std::string address;  // 1
  std::string goal;     // 2
};
struct StepMapStep {    // QZ_ESSTEP
  std::string address;  // 1
  std::string step;     // 2
  int64_t first = 0;    // 3: first line, relative to the resistance's base line
  int64_t last = 0;     // 4: last relative line
};

// An entry of one system event list of QZ_QZSYS, made by QZ_SYSADD: a handler registered for one
// server and one net.
struct SystemEventEntry {
  std::string handler_address;  // 1: called through QZ_CALLR
  double server_type = 0;       // 2: server type number given at registration
  std::string net_name;         // 3: the net whose servers the handler serves; may be ""
  double server = 0;            // 4: QZ_AS at registration; the handler runs with it active
};

inline constexpr size_t kSystemEventCount = 23;
// Server location (system memory slot 28) at which the servers are in several processes and
// exchange their messages through the shared folder; any other value means this process only.
inline constexpr int64_t kSharedFolderLocation = 2;

// The public variables of the framework. They live among the run-time's public variables, so
// generated programs read and assign them by name; these references point at them.
struct FrameworkVars {
  rt::Value* QZ_VISIBLE = nullptr;
  rt::Value* QZ_AS = nullptr;
  rt::Value* QZ_FLAG = nullptr;
  rt::Value* QZ_FLAG2 = nullptr;
  rt::Value* QZ_FLAG3 = nullptr;
  unsigned generation = 0;  // rt::publics_generation() when bound
};

struct State {
  // The references to the public variables. When rt::reset_publics has removed the variables
  // since they were bound, they are bound again (a variable made anew holds false, read as 0).
  FrameworkVars& vars() const;

  std::vector<ServerRecord> QZ_SERVERS;
  ResistanceRegistry QZ_RESISTANCES;
  std::vector<CircuitRecord> QZ_CIRCUITS;
  std::vector<BranchRecord> QZ_BRANCHES;
  std::vector<ResistanceRecord> QZ_RES;
  std::vector<IdleEntry> QZ_IDLE;
  SystemMemoryRecord QZ_SYSMEM;
  std::vector<std::vector<SystemEventEntry>> QZ_QZSYS;  // one list per system event 1 to 23
  std::vector<StepMapResistance> QZ_ESRES;
  std::vector<StepMapGoal> QZ_ESGOAL;
  std::vector<StepMapStep> QZ_ESSTEP;
  // The tables of a subsystem above the core, as the subsystem's own struct declares them
  // (ElementTables in framework/elements, CommTables in framework/comm, ...). Each subsystem
  // reaches its part through one accessor of its own, e.g.
  //   inline CommTables& comm_tables() { return framework_state().tables<CommTables>(); }
  // The core names none of them; State{} empties them all with the rest.
  template <typename Tables>
  Tables& tables() {
    return parts_.get<Tables>();
  }

  // The active server: QZ_AS as a whole number; 0 before the first server, -1 when QZ_AS holds
  // a fraction or a number beyond any index (no server has that index).
  int64_t active_index() const;
  // QZ_AS as the number it holds, for the records that keep it whatever it is (bindings, idle
  // entries): records made under 1.5 and 2.5 belong to different servers.
  double active_number() const;
  // The record of the active server, null when QZ_AS is not a valid server index.
  ServerRecord* active_server();
  bool visible() const;  // QZ_VISIBLE is true
  // The definition modes, compared as numbers (a value that is no number counts as 0).
  double flag() const;   // QZ_FLAG
  double flag2() const;  // QZ_FLAG2
  double flag3() const;  // QZ_FLAG3

 private:
  mutable FrameworkVars vars_;
  PartStore parts_;
};

// The process's State; on first use it is as QZ_ON leaves it.
State& framework_state();
// Every table empty and the public variables bound and set to their initial values (QZ_ON).
void reset_state();

}  // namespace qz
