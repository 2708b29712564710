// The HTML error log: a head with title and style sheet written once when the file is created,
// then one entry per logged error appended after the previous "</BODY></HTML>". Writes happen only
// for a handle greater than 0 while the kit's error log switch is on; the file is never shortened.
#pragma once

#include <string>
#include <string_view>

namespace errsys {

inline constexpr std::string_view kLogFileName = "ErrorLog.htm";
inline constexpr std::string_view kLogTitle = "Runtime Errorlog File<br>";
inline constexpr std::string_view kLogStyleSheet =
    "<style> body{ font-family: sans-serif;background-color: #ffffff;font-size: 75%;color: "
    "#000000;}h1{font-family: sans-serif;font-size: 150%;color: #0000cc;font-weight: "
    "bold;background-color: #f0f0f0;}.updated{font-family: sans-serif;color: #cc0000;font-size: "
    "110%;}.normaltext{font-family: sans-serif;font-size: 100%;color: #000000;font-weight: "
    "normal;text-transform: none;text-decoration: none;}</style>";
inline constexpr std::string_view kCantOpenLog = "Can`t open errorlog file ";

// Opens the log at the kit's error log path for appending, creating it with its head and rule
// line when it does not exist. -1 when the switch is off or the file cannot be opened.
int HTML_ERRORLOG();
// Creates (or empties) `path` and writes the head and title; -1 (after a stop box) on failure.
int HTML_INI(std::string_view path, std::string_view title);
// The text without its trailing blanks, then "<BR>" and CR LF.
void HTML_LINETEXT(int handle, std::string_view text);
// The rule line "<HR>" and CR LF.
void HTML_LINE(int handle);
// "</BODY></HTML>" and closes the file.
void HTML_END(int handle);

// Sets the kit's error log path: an empty path gives the default one beside the executable.
void _SETERRORLOGFILE(std::string_view path);
// The folder of the executable file `exe_path` followed by "ErrorLog.htm".
std::string default_log_path(std::string_view exe_path);

}  // namespace errsys
