// Atoms, shells, subshells and electrons: the define operations, which link each new record to
// the last parents its own server defined (the counters of the active server), the run-time
// electron QZ_CNELE, and the getters of the selection and of the active server's counters.
//
// What each keeps: a define operation makes its record only in its definition mode and only with
// an active server, raises one counter, and shows the trace screen; counters never go down.
// QZ_CNELE always makes its electron, in the selected subshell found the starts-with way among
// the active server's records (a missing level gives no id), appends it to the domain and puts
// the cursor on it. In veto mode (QZ_FLAG3 = 3) and connection mode (4) QZ_NEWATOM, QZ_NEWSHELL
// and QZ_NEWSUBSHELL also hand their name to the element fill, which the vetoes install.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "framework/elements/element_tables.h"
#include "platform/runtime/value.h"

namespace qz {

// The definition modes as the element store reads them (QZ_FLAG, QZ_FLAG2, QZ_FLAG3).
inline constexpr double kDefineElements = 1;     // QZ_FLAG: atoms, shells, subshells, electrons
inline constexpr double kDefineVesselAtoms = 2;  // QZ_FLAG with QZ_FLAG2 = 1: vessel atoms
inline constexpr double kNoItemsFrom = 4;        // QZ_FLAG from here on: no element, vessel, item
inline constexpr double kDataDefinitions = 1;    // QZ_FLAG2: vessels and vessel atoms
inline constexpr double kReactionItems = 2;      // QZ_FLAG2: reaction items
inline constexpr double kConnectionMode = 4;     // QZ_FLAG3 (veto mode, 3, is the circuits')

// Reaction item types.
inline constexpr double kVesselItem = 1;
inline constexpr double kAtomItem = 2;
inline constexpr double kShellItem = 3;
inline constexpr double kSubshellItem = 4;

void QZ_NEWATOM(std::string_view name);
void QZ_NEWSHELL(std::string_view name);
void QZ_NEWSUBSHELL(std::string_view name);
// With two arguments the value is the text "NULL"; with three the value given, nil included.
void QZ_NEWVAR(std::string_view name, const rt::Value& type);
void QZ_NEWVAR(std::string_view name, const rt::Value& type, const rt::Value& value);
// Returns the new electron's index, 0 when none was made (no active server); the routine
// QZ_CNELE returns nil.
size_t QZ_CNELE(std::string_view name, const rt::Value& type);

rt::Value QZ_GAAN();
rt::Value QZ_GASN();
rt::Value QZ_GASSN();
// The active server's counters; 0 without an active server.
int64_t QZ_AC();
int64_t QZ_SC();
int64_t QZ_SSC();
int64_t QZ_EC();
int64_t QZ_VC();
int64_t QZ_RC();
int64_t QZ_CC();
int64_t QZ_BC();
int64_t QZ_RESC();
int64_t QZ_VETOSC();
int64_t QZ_CHC();
int64_t QZ_CONC();

// A subshell found by name, with the server whose records hold it (0 when no atom was found).
struct FoundSubshell {
  int64_t server = 0;
  SubshellIds ids;
};
// How each level of a subshell's names is compared; one way for all three reads as that way.
struct LevelWays {
  constexpr LevelWays(NameWay all) : atom(all), shell(all), subshell(all) {}  // NOLINT
  constexpr LevelWays(NameWay atom_way, NameWay shell_way, NameWay subshell_way)
      : atom(atom_way), shell(shell_way), subshell(subshell_way) {}
  NameWay atom, shell, subshell;
};
// The subshell named by an atom, a shell and a subshell name, each level found its way under the
// level above: the atom among the records of `server` (of every server when none is given), the
// shell and the subshell among those of the atom's server, since ids count per server. A name that
// is no text matches nothing.
FoundSubshell find_named_subshell(std::optional<int64_t> server, LevelWays ways,
                                  const rt::Value& atom_name, const rt::Value& shell_name,
                                  const rt::Value& subshell_name);
// The subshell of the active server named by an atom, a shell and a subshell name, each level
// found `way` under the level above; a name that is no text matches nothing.
SubshellIds find_subshell_ids(NameWay way, const rt::Value& atom_name, const rt::Value& shell_name,
                              const rt::Value& subshell_name);
// The selected subshell of the active server (system memory slots 1 to 3), found `way`.
SubshellIds find_selected_subshell(NameWay way);

// The new electron of a maker: the next id of the active server's counter, appended at the end.
// Returns its electron index; 0 (and nothing made) without an active server.
size_t make_electron(const SubshellIds& in, const rt::Value& type, std::string_view name,
                     rt::Value value);

// The fills of veto mode (the current channel's atom, shell or subshell name) and of connection
// mode (the current connection's). Messaging installs the fill; until then the modes fill nothing.
enum class ElementFillMode { Channel, Connection };
enum class ElementLevel { Atom, Shell, Subshell };
// The element store's seams (see framework/core/seams.h).
struct ElementSeams {
  std::function<void(ElementFillMode mode, ElementLevel level, std::string_view name)> element_fill;
};

}  // namespace qz
