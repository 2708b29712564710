// ElementTest starts from the state QZ_ON leaves, with the element store's routines registered,
// no element fill installed, and server "Server1" active in data mode (all three modes 1).
#pragma once

#include <string>
#include <vector>

#include "../framework_fixture.h"
#include "framework/elements/atoms.h"
#include "framework/elements/element_tables.h"
#include "framework/elements/register_elements.h"
#include "platform/runtime/eval.h"

namespace qz_test {

class ElementTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    qz::register_element_routines();
    qz::QZ_NEWSERVER("Server1", "Slave", "000");
    data_mode();
  }

  static qz::ElementTables& t() { return qz::element_tables(); }
  static qz::SystemMemoryRecord& mem() { return s().QZ_SYSMEM; }
  static void data_mode() { modes(1, 1, 1); }
  static void modes(double flag, double flag2, double flag3) {
    rt::public_var("QZ_FLAG") = flag;
    rt::public_var("QZ_FLAG2") = flag2;
    rt::public_var("QZ_FLAG3") = flag3;
  }
  static void select(const rt::Value& atom, const rt::Value& shell, const rt::Value& subshell) {
    mem().selected_atom = atom;
    mem().selected_shell = shell;
    mem().selected_subshell = subshell;
  }
  // The electron names of the table, in table order.
  static std::vector<std::string> electron_names() {
    std::vector<std::string> names;
    for (const qz::ElectronRecord& e : t().QZ_VARS.records()) names.push_back(e.name);
    return names;
  }
  // The domain's entries as numbers.
  static std::vector<double> domain() {
    std::vector<double> entries;
    for (const rt::Value& v : *mem().domain.list()) entries.push_back(v.number());
    return entries;
  }
};

}  // namespace qz_test
