#include "errors/error_message.h"

#include "errors/number_text.h"
#include "platform/runtime/text.h"

namespace errsys {

std::string ERRORMESSAGE(const rt::Error& e) {
  // A severity equal to or below the warning level reads "Warning".
  std::string out = e.severity > rt::kSeverityWarning ? "Error" : "Warning";
  out += " ";
  out += e.subsystem.is_text() ? e.subsystem.text() : std::string("???");
  out += e.sub_code.is_number() ? "/" + number_text(e.sub_code.number()) : std::string("/???");
  if (e.description.is_text()) out += "  " + e.description.text();
  // Only one of the two is added: a file name wins over the operation.
  if (!e.filename.empty()) {
    out += ": " + e.filename;
  } else if (!e.operation.empty()) {
    out += ": " + e.operation;
  }
  return out;
}

std::string error_headline(const rt::Error& e) {
  std::string out = ERRORMESSAGE(e);
  if (e.os_code != 0) out += " (DOS Error " + number_text(e.os_code) + ")";
  return out;
}

}  // namespace errsys
