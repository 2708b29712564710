#include "errors/register.h"

#include "errors/error_handler.h"
#include "errors/error_message.h"
#include "errors/error_object.h"
#include "errors/html_log.h"
#include "errors/init_main.h"
#include "errors/step_map.h"
#include "platform/runtime/routines.h"

namespace errsys {

namespace {
using Args = std::span<const rt::Value>;

int handle_arg(Args a, size_t i) {
  return static_cast<int>(rt::arg(a, i).integer());
}
const std::string& text_arg(Args a, size_t i) {
  return rt::arg(a, i).text();
}
int64_t number_arg(Args a, size_t i) {
  return rt::arg(a, i).integer();
}
}  // namespace

void register_routines() {
  rt::define_routine("ERRORSYS", [](Args) {
    ERRORSYS();
    return rt::Value();
  });
  rt::define_routine("DEFERROR", [](Args a) { return DEFERROR(rt::arg(a, 0)); });
  rt::define_routine("ERRORMESSAGE", [](Args a) {
    return rt::Value(ERRORMESSAGE(error_from_object(rt::arg(a, 0))));
  });
  rt::define_routine("SHOWERROR",
                     [](Args a) -> rt::Value { SHOWERROR(text_arg(a, 0), rt::arg(a, 1)); });
  rt::define_routine("_LSHOWDETAILERROR",
                     [](Args a) { return rt::Value(_LSHOWDETAILERROR(rt::arg(a, 0))); });
  rt::define_routine("HTML_ERRORLOG", [](Args) { return rt::Value(HTML_ERRORLOG()); });
  rt::define_routine("HTML_INI",
                     [](Args a) { return rt::Value(HTML_INI(text_arg(a, 0), text_arg(a, 1))); });
  rt::define_routine("HTML_LINETEXT", [](Args a) {
    HTML_LINETEXT(handle_arg(a, 0), text_arg(a, 1));
    return rt::Value();
  });
  rt::define_routine("HTML_LINE", [](Args a) {
    HTML_LINE(handle_arg(a, 0));
    return rt::Value();
  });
  rt::define_routine("HTML_END", [](Args a) {
    HTML_END(handle_arg(a, 0));
    return rt::Value();
  });
  rt::define_routine("_SETERRORLOGFILE", [](Args a) {
    _SETERRORLOGFILE(text_arg(a, 0));
    return rt::Value();
  });
  rt::define_routine("MSGKITERROR",
                     [](Args a) -> rt::Value { MSGKITERROR(text_arg(a, 0), rt::arg(a, 1)); });
  rt::define_routine("INIT_MAIN$", [](Args) {
    INIT_MAIN$();
    return rt::Value();
  });
  rt::define_routine("QZ_ESARES",
                     [](Args a) { return rt::Value(QZ_ESARES(text_arg(a, 0), number_arg(a, 1))); });
  rt::define_routine("QZ_ESAGOAL",
                     [](Args a) { return rt::Value(QZ_ESAGOAL(text_arg(a, 0), text_arg(a, 1))); });
  rt::define_routine("QZ_ESASTEP", [](Args a) {
    return rt::Value(
        QZ_ESASTEP(text_arg(a, 0), text_arg(a, 1), number_arg(a, 2), number_arg(a, 3)));
  });
  rt::define_routine("QZ_ESMAP",
                     [](Args a) { return rt::Value(QZ_ESMAP(text_arg(a, 0), number_arg(a, 1))); });
}

}  // namespace errsys
