// The two tables of a shared folder, in which servers of several processes meet: the server
// registry QZ1.DBF and the mailbox QZ2.DBF. The system never creates them; the set-up program
// writes them empty into a folder a user chooses. The widths hold what the system writes there:
// server names, type keywords and target names in 50 characters, eigenvalues, veto texts and
// data in 254 (the widest character field), a record number right-aligned in 10 within QZ_R4.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/dbf/table.h"
#include "tools/workfolder/outcome.h"

namespace workfolder {

inline constexpr int kServerNameWidth = 50;
inline constexpr int kMessageTextWidth = 254;
inline constexpr int kOpCodeWidth = 1;
inline constexpr int kAnswerWidth = 5;  // "FALSE", "TRUE"

std::vector<dbf::FieldDef> registry_fields();  // QZ1.DBF
std::vector<dbf::FieldDef> mailbox_fields();   // QZ2.DBF

// Writes QZ1.DBF and QZ2.DBF, empty, into `folder` (made when missing), with the language driver
// mark of Windows-1256 as the working folder's tables; a table that exists is kept as it is, so
// the messages of servers already at work are never lost.
Outcome make_shared_tables(const std::filesystem::path& folder);

}  // namespace workfolder
