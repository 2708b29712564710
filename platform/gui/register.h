// Registers the GUI kit's routines in the routine registry, under the names other modules call:
// INIT, MSGBOX, MSGYESNO, MSGSTOP, MSGINFO, PROCESSMESSAGES, GETPROPERTY, SETPROPERTY, DOMETHOD,
// GETFORMHANDLE, GETEXEFILENAME, CFILEPATH, RELEASEHOTKEY, _ERASEFONTDEF, EXITPROCESS.
#pragma once

#include <string>
#include <string_view>

namespace gui {

void register_routines();

// The full path of the running executable as a system text (Windows-1256; a character it cannot
// hold becomes '?').
std::string exe_file_name();
// The same path as the host names it (its own bytes), which always finds the file.
std::string exe_host_file_name();
// The folder part of a path: everything before its last separator ('\' or '/'); a path without
// one gives the empty text.
std::string file_path(std::string_view path);

}  // namespace gui
