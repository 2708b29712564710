// The run-time's file functions: whole-file read, handle-based create, open, read, write, seek
// and close, and the mapping of the system's backslash paths to the host. A test can make the
// file layer fail through set_file_fault.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// "data\afrad.dbf" -> "data/afrad.dbf" on this host.
std::string host_path(std::string_view path);
bool file_exists(std::string_view path);

// The whole file, or nullopt when it does not exist or cannot be read.
std::optional<std::string> read_file(std::string_view path);
// Replaces the file atomically (new file beside it, then rename). An existing file's mode and
// owner go over to the new one; when the owner cannot be kept (another user's file) nothing is
// replaced. False when it cannot be written; the old file is then as it was.
bool write_file_atomic(std::string_view path, std::string_view bytes);
// Rewrites an existing file in place: the new bytes from its start, then cut to their length.
// Needs only the right to write the file, not its folder. False when the file cannot be opened
// for writing or the write fails.
bool rewrite_in_place(std::string_view path, std::string_view bytes);

// Handles: a positive number, or -1 on failure.
int fcreate(std::string_view path);   // creates or empties
int fopen_rw(std::string_view path);  // read and write, the file must exist
long fwrite(int handle, std::string_view bytes);
long fseek_end(int handle);
bool fclose(int handle);

// Test seam: when set, an operation ("create", "open", "write", "rename") on a path for which
// the function answers true fails as if the operating system refused it.
using FileFault = std::function<bool(std::string_view op, std::string_view path)>;
void set_file_fault(FileFault fault);
bool file_fault(std::string_view op, std::string_view path);

}  // namespace rt
