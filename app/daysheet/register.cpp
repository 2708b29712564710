#include "app/daysheet/register.h"

#include "app/daysheet/theday_class.h"
#include "app/daysheet/theday_methods.h"
#include "platform/runtime/routines.h"

namespace app {

namespace {

using MethodRoutine = rt::Value (*)(const rt::Value& self);

constexpr std::pair<const char*, MethodRoutine> kMethodRoutines[] = {
    {"THEDAY_WINDOW", daysheet::THEDAY_WINDOW},
    {"THEDAY_CLOSEWINDOW", daysheet::THEDAY_CLOSEWINDOW},
    {"THEDAY_OPENDAY", daysheet::THEDAY_OPENDAY},
    {"THEDAY_SETDAYDATA", daysheet::THEDAY_SETDAYDATA},
    {"THEDAY_CLOSEWINSET", daysheet::THEDAY_CLOSEWINSET},
    {"THEDAY_SAVEGROUPS", daysheet::THEDAY_SAVEGROUPS},
    {"THEDAY_UPDATE", daysheet::THEDAY_UPDATE},
    {"THEDAY_SETSELAH", daysheet::THEDAY_SETSELAH},
};

}  // namespace

void register_daysheet_routines() {
  rt::define_routine("THEDAY",
                     [](std::span<const rt::Value> args) { return daysheet::THEDAY(args); });
  for (const auto& [name, routine] : kMethodRoutines)
    rt::define_routine(
        name, [routine](std::span<const rt::Value> args) { return routine(rt::arg(args, 0)); });
}

}  // namespace app
