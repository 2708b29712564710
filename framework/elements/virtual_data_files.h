// Virtual data files: tables kept in the element store. A definition (QZ_NVDF) names a details
// subshell, whose variable electrons name the fields (NAME_C_30: field NAME, type C, length 30),
// and a data subshell, whose electrons are the records in table order. One file is open at a time
// for the whole process; its state is system memory slots 7 to 19.
//
// What it keeps:
// - Record k of the open file is the k-th electron, in table order, of the data subshell of the
//   file's own server, whatever its type or name; the electron table's index by subshell finds it
//   without walking the table, so every record operation costs the same for any record count.
// - An open that takes effect needs a definition whose name begins with the given one (the last
//   such); otherwise nothing changes. Each level that finds no atom, shell or subshell has no id
//   (nil in its slot), and no electron carries no id, so such a file has no fields or records.
// - While no file is open (slot 7 empty) the record operations, moves and searches do nothing.
// - Field names are only ever read and assigned as names, never evaluated; a field whose name is
//   no variable name is skipped by QZ_LR and QZ_UR.
// - Deleting a record renumbers the element domain as QZ_DAE does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/state.h"
#include "platform/runtime/value.h"

namespace qz {

// One entry of QZ_VDFSA. No server index: definitions are process-wide.
struct VirtualDataFileDescriptor {
  std::string file_name;       // 1: as given, not trimmed
  rt::Value details_atom;      // 2
  rt::Value details_shell;     // 3
  rt::Value details_subshell;  // 4
  rt::Value data_atom;         // 5
  rt::Value data_shell;        // 6
  rt::Value data_subshell;     // 7
};

// One entry of QZ_AREAS, the log of the opens that took effect; nothing reads it.
struct AreaEntry {
  double area_number = 0;  // 1: system memory slot 8 at the open
  std::string file_name;    // 2: the name given to QZ_OVDF
};

// One field of the open file, split from a details electron's name (slot 9 holds them as
// three-slot lists in this order).
struct VirtualFieldDescriptor {
  std::string name;    // 1: before the first "_"
  std::string type;    // 2: between the first and the second "_"
  std::string length;  // 3: after the second "_", further "_" included
};

struct VirtualDataFileTables {
  std::vector<VirtualDataFileDescriptor> QZ_VDFSA;
  std::vector<AreaEntry> QZ_AREAS;
  // The server whose data subshell slots 15 to 17 name (0 when its atom was not found): ids count
  // per server, so the same ids of another server's electrons are no records of the file.
  int64_t data_server = 0;
};

inline VirtualDataFileTables& virtual_data_file_tables() {
  return framework_state().tables<VirtualDataFileTables>();
}

// A details electron's name split into its field parts. A name with fewer than two "_" is the
// field name whole, with empty type and length texts.
VirtualFieldDescriptor split_field_name(std::string_view name);
// The value a new record gives a field of this type text: "" for C..., 0 for N... (either case),
// "" for any other.
rt::Value start_value(std::string_view type);

void QZ_NVDF(std::string_view file_name, const rt::Value& details_atom,
             const rt::Value& details_shell, const rt::Value& details_subshell,
             const rt::Value& data_atom, const rt::Value& data_shell,
             const rt::Value& data_subshell);
void QZ_OVDF(std::string_view file_name);
std::string QZ_GAVDFNAME();
double QZ_GAANUM();
void QZ_SAREA(double area_number);
void QZ_CVDF();
void QZ_ADDNR();
void QZ_DELTR();
void QZ_GOTOFR();
void QZ_GOTOLR();
void QZ_GOTONR();
void QZ_GOTOPR();
int64_t QZ_GRN();
int64_t QZ_GRC();
void QZ_LR();
void QZ_UR();
void QZ_SEARABOUT(const rt::Value& condition);
void QZ_SEAROTHER();
rt::Value QZ_TAR();

// The electron index of record `k` of the open file; 0 when no file is open or it has no such
// record.
size_t virtual_record_electron(int64_t k);

}  // namespace qz
