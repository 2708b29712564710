#include "framework/elements/element_stack.h"

#include "framework/elements/atoms.h"
#include "framework/elements/domain.h"

namespace qz {

namespace {

const char* const kStackElementName = "ANY_NAME";

}  // namespace

void QZ_PUSH(const rt::Value& value) {
  // Without an active server no element is made, and no other element's value is touched.
  if (QZ_CNELE(kStackElementName, kDataBlockElectron) != 0) QZ_SEVALUE(value);
}

rt::Value QZ_POP() {
  QZ_GTLE();
  rt::Value value = QZ_EVALUE();
  QZ_DAE();
  return value;
}

rt::Value QZ_FRONT() {
  QZ_GTFE();
  rt::Value value = QZ_EVALUE();
  QZ_DAE();
  return value;
}

}  // namespace qz
