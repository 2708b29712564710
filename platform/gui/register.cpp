/*
 * Registers the kit's routines in the run-time registry by name. Each lambda turns the argument
 * list into the typed arguments of a kit function and wraps its result back into a run-time value.
 * Name arguments that are not texts become empty texts, and message box arguments are rendered as
 * the run-time would print them. The file also gives the executable's path and a path's folder
 * part, and it declares the two error-handler routines the kit calls by name.
 */
#include "platform/gui/register.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/gui/font_registry.h"
#include "platform/gui/forms.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/message_boxes.h"
#include "platform/gui/properties.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"

namespace gui {
namespace {

// A message box argument: texts as they are, anything else as the run-time would print it.
std::string box_text(const rt::Value& v) {
  if (v.is_text()) return v.text();
  // A number goes through rt::str and loses its padding blanks, and a logical prints as .T. or
  // .F.; nil and any other kind give an empty text.
  if (v.is_number()) return rt::trim(rt::str(v.number()));
  if (v.is_logical()) return v.logical() ? ".T." : ".F.";
  return {};
}

std::string name_arg(std::span<const rt::Value> args, size_t i) {
  const rt::Value& v = rt::arg(args, i);
  // Any non-text argument, nil included, becomes an empty name.
  return v.is_text() ? v.text() : std::string();
}

}  // namespace

std::string exe_host_file_name() {
  std::error_code ec;
  // The path is read from the Linux /proc link of the running process; a filesystem error gives an
  // empty text instead of an exception.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string exe_file_name() {
  // Converts the host's UTF-8 path into the system text with rt::from_utf8.
  return rt::from_utf8(exe_host_file_name());
}

std::string file_path(std::string_view path) {
  // Either separator counts, and the separator itself is dropped: "C:\app\run.exe" gives "C:\app",
  // while "run.exe" gives an empty text.
  size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

void register_routines() {
  rt::define_routine("INIT", [](std::span<const rt::Value>) {
    kit_init();
    return rt::Value();
  });
  rt::define_routine("MSGBOX", [](std::span<const rt::Value> a) {
    msg_box(box_text(rt::arg(a, 0)), box_text(rt::arg(a, 1)));
    return rt::Value();
  });
  rt::define_routine("MSGYESNO", [](std::span<const rt::Value> a) {
    return rt::Value(msg_yes_no(box_text(rt::arg(a, 0)), box_text(rt::arg(a, 1))));
  });
  rt::define_routine("MSGSTOP", [](std::span<const rt::Value> a) {
    msg_stop(box_text(rt::arg(a, 0)), box_text(rt::arg(a, 1)));
    return rt::Value();
  });
  rt::define_routine("MSGINFO", [](std::span<const rt::Value> a) {
    msg_info(box_text(rt::arg(a, 0)), box_text(rt::arg(a, 1)));
    return rt::Value();
  });
  rt::define_routine("PROCESSMESSAGES", [](std::span<const rt::Value>) {
    process_messages();
    return rt::Value();
  });
  rt::define_routine("GETPROPERTY", [](std::span<const rt::Value> a) {
    return get_property(name_arg(a, 0), name_arg(a, 1), name_arg(a, 2));
  });
  rt::define_routine("SETPROPERTY", [](std::span<const rt::Value> a) {
    set_property(name_arg(a, 0), name_arg(a, 1), name_arg(a, 2), rt::arg(a, 3));
    return rt::Value();
  });
  rt::define_routine("DOMETHOD", [](std::span<const rt::Value> a) {
    // Three or more arguments name a control method (form, control, method); fewer name a form
    // method, and a missing argument reads as an empty name.
    if (a.size() >= 3) {
      do_method(name_arg(a, 0), name_arg(a, 1), name_arg(a, 2));
    } else {
      do_method(name_arg(a, 0), name_arg(a, 1));
    }
    return rt::Value();
  });
  // Shows the named forms and returns once the loop that runs them has ended.
  rt::define_routine("_ACTIVATEWINDOW", [](std::span<const rt::Value> a) {
    std::vector<std::string> forms;
    // Every argument is taken as a form name, in the order given.
    for (size_t i = 0; i < a.size(); ++i) forms.push_back(name_arg(a, i));
    activate(forms);
    return rt::Value();
  });
  rt::define_routine("GETFORMHANDLE", [](std::span<const rt::Value> a) {
    // The 32-bit handle travels back as a run-time number.
    return rt::Value(static_cast<double>(form_handle(name_arg(a, 0))));
  });
  rt::define_routine("GETEXEFILENAME",
                     [](std::span<const rt::Value>) { return rt::Value(exe_file_name()); });
  rt::define_routine("CFILEPATH", [](std::span<const rt::Value> a) {
    return rt::Value(file_path(name_arg(a, 0)));
  });
  // The kit defines no hot keys, so there is never one to release.
  rt::define_routine("RELEASEHOTKEY", [](std::span<const rt::Value>) { return rt::Value(); });
  // A text argument erases that one font definition; nil or any other kind erases them all.
  rt::define_routine("_ERASEFONTDEF", [](std::span<const rt::Value> a) {
    const rt::Value& which = rt::arg(a, 0);
    if (which.is_text()) {
      detail::erase_font(which.text());
    } else {
      detail::erase_all_fonts();
    }
    return rt::Value();
  });
  rt::define_routine("EXITPROCESS", [](std::span<const rt::Value> a) -> rt::Value {
    rt::process_exit(rt::whole<int>(rt::arg(a, 0).number(), "EXITPROCESS"));
  });
  // The kit writes its log and its fatal errors through the error handler's routines.
  rt::declare_called_routines("the GUI kit", {"_SETERRORLOGFILE", "MSGKITERROR"});
}

}  // namespace gui
