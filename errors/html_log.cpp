#include "errors/html_log.h"

#include "errors/kit_link.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace errsys {

namespace {
// The default path as the host names it: beside the executable, whatever its folder is called.
std::string host_default_log_path() {
  return default_log_path(kit_exe_host_name());
}

// The log path is a text of the system (Windows-1256, like every path the kit hands out); the
// host names its files in UTF-8. The default path is the host's own name of the executable's
// folder, which Windows-1256 may not hold (a Japanese folder name turns into '?'), so it is taken
// from the host again rather than converted back.
std::string host_name(std::string_view path) {
  std::string host_default = host_default_log_path();
  if (path == rt::from_utf8(host_default)) return host_default;
  return rt::to_utf8(path);
}

// Writes go out only for an open handle while the log is switched on.
bool writable(int handle) {
  return handle > 0 && kit_log_switch();
}
}  // namespace

int HTML_ERRORLOG() {
  int handle = -1;
  if (!kit_log_switch()) return handle;
  const std::string path = kit_log_path();
  if (!rt::file_exists(host_name(path))) {
    handle = HTML_INI(path, kLogTitle);
    if (handle > 0) HTML_LINE(handle);
  } else {
    handle = rt::fopen_rw(host_name(path));
    if (handle > 0) rt::fseek_end(handle);
  }
  return handle;
}

int HTML_INI(std::string_view path, std::string_view title) {
  if (!kit_log_switch()) return -1;
  const int handle = rt::fcreate(host_name(path));
  if (handle <= 0) {
    kit_msg_stop(std::string(kCantOpenLog) + std::string(path), "Error");
    return -1;
  }
  std::string head = "<HTML><HEAD><TITLE>";
  head += title;
  head += "</TITLE></HEAD>";
  head += kLogStyleSheet;
  head += "<BODY>";
  head += rt::kCrLf;
  rt::fwrite(handle, head);
  std::string heading = "<H1 Align=Center>";
  heading += title;
  heading += "</H1><BR>";
  heading += rt::kCrLf;
  rt::fwrite(handle, heading);
  return handle;
}

void HTML_LINETEXT(int handle, std::string_view text) {
  if (!writable(handle)) return;
  rt::fwrite(handle, rt::rtrim(text) + "<BR>" + std::string(rt::kCrLf));
}

void HTML_LINE(int handle) {
  if (!writable(handle)) return;
  rt::fwrite(handle, "<HR>" + std::string(rt::kCrLf));
}

void HTML_END(int handle) {
  if (!writable(handle)) return;
  rt::fwrite(handle, "</BODY></HTML>");
  rt::fclose(handle);
}

std::string default_log_path(std::string_view exe_path) {
  constexpr char kSeparator = '/';
  constexpr size_t kDriveLength = 2;  // a path without any folder keeps its first two characters
  const size_t last = exe_path.rfind(kSeparator);
  const std::string_view folder =
      last == std::string_view::npos ? exe_path.substr(0, kDriveLength) : exe_path.substr(0, last);
  return std::string(folder) + kSeparator + std::string(kLogFileName);
}

void _SETERRORLOGFILE(std::string_view path) {
  set_kit_log_path(rt::trim(path).empty() ? rt::from_utf8(host_default_log_path())
                                          : std::string(path));
}

}  // namespace errsys
