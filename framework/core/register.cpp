#include "framework/core/register.h"

#include "framework/core/call_by_address.h"
#include "framework/core/circuits.h"
#include "framework/core/servers.h"
#include "platform/runtime/routines.h"

namespace qz {

namespace {

using Args = std::span<const rt::Value>;

const std::string& text(Args args, size_t i) {
  return rt::arg(args, i).text();
}

// An operation of one text argument that returns nil.
template <void (*Op)(std::string_view)>
rt::Value with_text(Args args) {
  Op(text(args, 0));
  return {};
}

}  // namespace

void register_routines() {
  rt::define_routine("QZ_ON", [](Args) -> rt::Value {
    QZ_ON();
    return {};
  });
  rt::define_routine("QZ_NEWSERVER", [](Args a) -> rt::Value {
    QZ_NEWSERVER(text(a, 0), text(a, 1), text(a, 2));
    return {};
  });
  rt::define_routine("QZ_NEWR", [](Args a) -> rt::Value {
    QZ_NEWR(text(a, 0), text(a, 1));
    return {};
  });
  rt::define_routine("QZ_CALLR", [](Args a) { return QZ_CALLR(text(a, 0)); });
  rt::define_routine("QZ_GRFUNC", [](Args a) { return QZ_GRFUNC(text(a, 0)); });
  rt::define_routine("QZ_ADDRES", with_text<QZ_ADDRES>);
  rt::define_routine("QZ_SMSR", with_text<QZ_SMSR>);
  rt::define_routine("QZ_NEWCIRCUIT", with_text<QZ_NEWCIRCUIT>);
  rt::define_routine("QZ_MRESIS", with_text<QZ_MRESIS>);
  rt::define_routine("QZ_MSWITCH", with_text<QZ_MSWITCH>);
  rt::define_routine("QZ_NEWBRANCH", with_text<QZ_NEWBRANCH>);
  rt::define_routine("QZ_BPATO", [](Args a) -> rt::Value {
    QZ_BPATO(rt::arg(a, 0));
    return {};
  });
  rt::define_routine("QZ_BSWITCH", with_text<QZ_BSWITCH>);
  rt::define_routine("QZ_NRESIS", with_text<QZ_NRESIS>);
}

}  // namespace qz
