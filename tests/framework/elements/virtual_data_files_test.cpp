#include "framework/elements/virtual_data_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include "element_fixture.h"
#include "framework/elements/domain.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/call_stack.h"
#include "platform/runtime/console.h"
#include "tests/support/temp_folder.h"

namespace {

using qz_test::ElementTest;

class VirtualDataFileTest : public ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    rt::define_routine("TESTED", [this](std::span<const rt::Value> a) -> rt::Value {
      ++tested;
      return a.empty() ? rt::Value(false) : a[0];
    });
  }

  static qz::VirtualDataFileTables& files() { return qz::virtual_data_file_tables(); }

  // Atom CUST, shell K, the details subshell DETAILS with one variable electron per field name,
  // the data subshell DATA with `records` records, and the file CUSTOMERS over them.
  static void customers(const std::vector<std::string>& fields, int records = 0) {
    qz::QZ_NEWATOM("CUST");
    qz::QZ_NEWSHELL("K");
    qz::QZ_NEWSUBSHELL("DETAILS");
    for (const std::string& f : fields) qz::QZ_NEWVAR(f, 1);
    qz::QZ_NEWSUBSHELL("DATA");
    rt::eval("QZ_NVDF('CUSTOMERS', 'CUST', 'K', 'DETAILS', 'CUST', 'K', 'DATA')");
    for (int r = 1; r <= records; ++r)
      qz::QZ_NEWVAR("DATA_BLOCK", 2, rt::make_list({"N" + std::to_string(r), r}));
  }
  // CUSTOMERS with NAME_C_30 and AGE_N_3, opened, holding records (N1, 1), (N2, 2) ...
  static void open_customers(int records) {
    customers({"NAME_C_30", "AGE_N_3"}, records);
    rt::eval("QZ_OVDF('CUSTOMERS')");
  }
  static std::vector<std::vector<std::string>> field_list() {
    std::vector<std::vector<std::string>> fields;
    for (const rt::Value& f : *mem().vdf_fields.list())
      fields.push_back({rt::slot(f, 1).text(), rt::slot(f, 2).text(), rt::slot(f, 3).text()});
    return fields;
  }
  // The value of record k as the current record: loaded by QZ_LR into NAME.
  static std::string name_of_record(int64_t k) {
    mem().vdf_record = k;
    qz::QZ_LR();
    return rt::public_var("NAME").text();
  }
  // A state as SetUp leaves it, for a table of cases.
  static void fresh_server() {
    qz::QZ_ON();
    qz::QZ_NEWSERVER("Server1", "Slave", "000");
    data_mode();
  }
  static int64_t grn() { return rt::eval("QZ_GRN()").integer(); }
  static int64_t grc() { return rt::eval("QZ_GRC()").integer(); }

  int tested = 0;  // calls of TESTED(), the condition routine
};

TEST_F(VirtualDataFileTest, EveryOperationIsRegisteredUnderItsName) {
  for (const char* name :
       {"QZ_NVDF", "QZ_OVDF", "QZ_GAVDFNAME", "QZ_GAANUM", "QZ_SAREA", "QZ_CVDF", "QZ_ADDNR",
        "QZ_DELTR", "QZ_GOTOFR", "QZ_GOTOLR", "QZ_GOTONR", "QZ_GOTOPR", "QZ_GRN", "QZ_GRC", "QZ_LR",
        "QZ_UR", "QZ_SEARABOUT", "QZ_SEAROTHER", "QZ_TAR"})
    EXPECT_TRUE(rt::routine_exists(name)) << name;
}

// ---- Definitions, fields and the open

TEST_F(VirtualDataFileTest, DetailsNamesSplitAtTheirFirstTwoUnderscores) {
  customers({"NAME_C_30", "AGE_N_3", "FIRST_NAME_C_30", "AGE_N", "PLAIN", "A__", "_X_Y"});
  qz::QZ_NEWVAR("BLOCK_C_1", 2);  // a data block of the details subshell names no field
  rt::eval("QZ_OVDF('CUSTOMERS')");
  const std::vector<std::vector<std::string>> kFields = {
      {"NAME", "C", "30"}, {"AGE", "N", "3"}, {"FIRST", "NAME", "C_30"},
      {"AGE_N", "", ""},  // fewer than two "_": the whole name, nothing of the field before
      {"PLAIN", "", ""},   {"A", "", ""},     {"", "X", "Y"}};
  EXPECT_EQ(field_list(), kFields);
}

TEST_F(VirtualDataFileTest, NewRecordHoldsTheStartValueOfEachFieldType) {
  customers({"NAME_C_30", "AGE_N_3", "FIRST_NAME_C_30", "LOW_c_1", "DAY_D_8", "PLAIN"}, 2);
  rt::eval("QZ_OVDF('CUSTOMERS')");
  const int64_t counter = qz::QZ_EC();
  rt::eval("QZ_ADDNR()");
  EXPECT_EQ(grn(), 3);
  EXPECT_EQ(grc(), 3);
  const qz::ElectronRecord& e = t().QZ_VARS[t().QZ_VARS.size()];
  EXPECT_EQ(e.name, "DATA_BLOCK");
  EXPECT_EQ(e.type.number(), qz::kDataBlockElectron);
  EXPECT_EQ(e.id, counter + 1);
  EXPECT_EQ(qz::QZ_EC(), counter + 1);
  EXPECT_EQ(e.subshell_id, qz::ElementId(2));
  const std::vector<rt::Value> kStart = {"", 0, 0, "", "", ""};  // FIRST is N(AME): a number
  ASSERT_EQ(rt::length(e.value), kStart.size());
  for (size_t i = 0; i < kStart.size(); ++i)
    EXPECT_TRUE(rt::same((*e.value.list())[i], kStart[i])) << i;
}

TEST_F(VirtualDataFileTest, OpenOfABeginningOfTheOpenNameChangesNothing) {
  open_customers(3);
  qz::QZ_GOTOLR();
  for (const char* name : {"CUST", "", "CUSTOMERS"}) {
    qz::QZ_OVDF(name);
    EXPECT_EQ(rt::eval("QZ_GAVDFNAME()").text(), "CUSTOMERS") << name;
    EXPECT_EQ(grn(), 3) << name;
    EXPECT_EQ(files().QZ_AREAS.size(), 1u) << name;
  }
  EXPECT_EQ(files().QZ_AREAS[0].area_number, 1);
  EXPECT_EQ(files().QZ_AREAS[0].file_name, "CUSTOMERS");
}

TEST_F(VirtualDataFileTest, OpenTakesTheLaterOfTwoDefinitionsAndLogsTheNameGiven) {
  customers({"NAME_C_30"}, 1);
  qz::QZ_NEWSUBSHELL("DATA2");
  for (int r = 0; r < 4; ++r) qz::QZ_NEWVAR("DATA_BLOCK", 2, rt::make_list({"later"}));
  qz::QZ_NVDF("CUSTOMERS", "CUST", "K", "DETAILS", "CUST", "K", "DATA2");
  rt::eval("QZ_SAREA(5)");
  qz::QZ_OVDF("CUST");
  EXPECT_EQ(qz::QZ_GAVDFNAME(), "CUST");
  EXPECT_EQ(grn(), 0);
  EXPECT_EQ(grc(), 4);
  EXPECT_EQ(mem().data_subshell_id.number(), 3);  // DATA2
  ASSERT_EQ(files().QZ_AREAS.size(), 1u);
  EXPECT_EQ(files().QZ_AREAS[0].area_number, 5);
  EXPECT_EQ(files().QZ_AREAS[0].file_name, "CUST");
  // "CUST" is open: CUSTOMERS does not begin it, so it opens anew.
  qz::QZ_OVDF("CUSTOMERS");
  EXPECT_EQ(files().QZ_AREAS.size(), 2u);
}

// Slot 8 holds the number QZ_SAREA is given, as it is: not truncated, not wrapped (1e26 read back
// as -9.22e18 and 2.5 as 2).
TEST_F(VirtualDataFileTest, TheAreaNumberIsTheNumberGiven) {
  customers({"NAME_C_30"}, 1);
  for (double area : {2.5, 1e26, -1e300, -3.0}) {
    qz::QZ_SAREA(area);
    EXPECT_EQ(qz::QZ_GAANUM(), area);
    rt::public_var("AREA") = area;
    rt::eval("QZ_SAREA(AREA)");
    EXPECT_EQ(rt::eval("QZ_GAANUM()").number(), area);
  }
  qz::QZ_SAREA(1e26);
  qz::QZ_OVDF("CUSTOMERS");
  ASSERT_EQ(files().QZ_AREAS.size(), 1u);
  EXPECT_EQ(files().QZ_AREAS[0].area_number, 1e26);  // the log of the open holds it too
}

TEST_F(VirtualDataFileTest, OpenOfANameNoDefinitionMatchesChangesNothing) {
  open_customers(3);
  qz::QZ_GOTOLR();
  qz::QZ_OVDF("ORDERS");
  EXPECT_EQ(qz::QZ_GAVDFNAME(), "CUSTOMERS");
  EXPECT_EQ(files().QZ_AREAS.size(), 1u);
  EXPECT_EQ(grn(), 3);
  EXPECT_EQ(grc(), 3);
  EXPECT_EQ(mem().data_subshell_id.number(), 2);
  EXPECT_EQ(field_list().size(), 2u);
  // The old file's records are still the open file's, under its own name.
  qz::QZ_DELTR();
  EXPECT_EQ(grc(), 2);
  EXPECT_EQ(t().QZ_VARS.size(), 4u);
}

TEST_F(VirtualDataFileTest, LevelThatFindsNothingHasNoIdAndTheFileNoRecords) {
  customers({"NAME_C_30"}, 2);
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  data_mode();
  qz::QZ_NEWATOM("LOST");
  select("LOST", "K", "DATA");
  qz::QZ_CNELE("DATA_BLOCK", 2);  // atom 1 of server 2, with no shell and no subshell id
  qz::QZ_NVDF("LOSTFILE", "CUST", "K", "NOSUCH", "LOST", "K", "DATA");
  qz::QZ_OVDF("LOSTFILE");
  EXPECT_EQ(qz::QZ_GAVDFNAME(), "LOSTFILE");
  EXPECT_EQ(mem().data_atom_id.number(), 1);
  EXPECT_TRUE(mem().data_shell_id.is_nil());
  EXPECT_TRUE(mem().data_subshell_id.is_nil());
  EXPECT_TRUE(mem().details_subshell_id.is_nil());
  EXPECT_EQ(grc(), 0);
  EXPECT_TRUE(field_list().empty());
  const size_t electrons = t().QZ_VARS.size();
  qz::QZ_ADDNR();  // nowhere to put a record
  EXPECT_EQ(t().QZ_VARS.size(), electrons);
  EXPECT_EQ(grc(), 0);
  EXPECT_EQ(grn(), 0);
}

// Ids count per server: the file is the data subshell of the server whose atom was found.
TEST_F(VirtualDataFileTest, RecordsAreTheElectronsOfTheFilesOwnServer) {
  customers({"NAME_C_30"}, 2);
  qz::QZ_NEWSERVER("Server2", "Slave", "000");
  data_mode();
  qz::QZ_NEWATOM("X");
  qz::QZ_NEWSHELL("Y");
  qz::QZ_NEWSUBSHELL("Z1");
  qz::QZ_NEWSUBSHELL("Z2");  // atom 1, shell 1, subshell 2, as DATA of Server1
  qz::QZ_NEWVAR("DATA_BLOCK", 2, rt::make_list({"server 2"}));
  qz::QZ_OVDF("CUSTOMERS");
  EXPECT_EQ(grc(), 2);
  EXPECT_EQ(name_of_record(2), "N2");
  EXPECT_EQ(qz::virtual_record_electron(3), 0u);
  // Appended while Server2 is active, the record is still one of Server1's data subshell.
  const int64_t server1_counter = s().QZ_SERVERS[0].electron_counter;
  qz::QZ_ADDNR();
  const qz::ElectronRecord& e = t().QZ_VARS[t().QZ_VARS.size()];
  EXPECT_EQ(e.server, 1);
  EXPECT_EQ(e.id, server1_counter + 1);
  EXPECT_EQ(qz::virtual_record_electron(3), t().QZ_VARS.size());
}

TEST_F(VirtualDataFileTest, VariableElectronInTheDataSubshellCountsAsARecord) {
  customers({"NAME_C_30"}, 1);
  qz::QZ_NEWVAR("SOMETHING", 1, rt::make_list({"a variable"}));
  qz::QZ_OVDF("CUSTOMERS");
  EXPECT_EQ(grc(), 2);
  EXPECT_EQ(name_of_record(2), "a variable");
}

// ---- Moves, delete and close

TEST_F(VirtualDataFileTest, MovesStopAtTheEnds) {
  struct Step {
    void (*move)();
    int64_t current_after;
  };
  struct Case {
    int records;
    std::vector<Step> steps;
  };
  const Case kCases[] = {
      {3,
       {{qz::QZ_GOTONR, 1},
        {qz::QZ_GOTOPR, 1},
        {qz::QZ_GOTOLR, 3},
        {qz::QZ_GOTONR, 3},
        {qz::QZ_GOTOPR, 2},
        {qz::QZ_GOTOFR, 1}}},
      {0, {{qz::QZ_GOTOFR, 0}, {qz::QZ_GOTOLR, 0}, {qz::QZ_GOTONR, 0}, {qz::QZ_GOTOPR, 0}}},
  };
  for (const Case& c : kCases) {
    fresh_server();
    open_customers(c.records);
    EXPECT_EQ(grn(), 0);
    EXPECT_EQ(grc(), c.records);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i].move();
      EXPECT_EQ(grn(), c.steps[i].current_after) << c.records << " records, step " << i;
    }
  }
}

TEST_F(VirtualDataFileTest, DeleteMakesTheRecordBeforeCurrent) {
  struct Case {
    int64_t deleted;
    int64_t current_after;
    std::vector<std::string> left;
  };
  const Case kCases[] = {{1, 0, {"N2", "N3"}}, {2, 1, {"N1", "N3"}}, {3, 2, {"N1", "N2"}}};
  for (const Case& c : kCases) {
    fresh_server();
    open_customers(3);
    mem().vdf_record = c.deleted;
    rt::eval("QZ_DELTR()");
    EXPECT_EQ(grn(), c.current_after) << c.deleted;
    EXPECT_EQ(grc(), 2) << c.deleted;
    EXPECT_EQ(name_of_record(1), c.left[0]) << c.deleted;
    EXPECT_EQ(name_of_record(2), c.left[1]) << c.deleted;
  }
}

TEST_F(VirtualDataFileTest, DeleteRenumbersTheDomainAsAnElementDeleteDoes) {
  open_customers(3);  // DETAILS holds electrons 1 and 2, the records are 3 to 5
  qz::QZ_NEWSUBSHELL("OTHER");
  qz::QZ_NEWVAR("AFTER", 1, "after");  // electron 6
  mem().domain = rt::make_list({1, 4, 6, 5});
  mem().cursor = 3;
  mem().vdf_record = 2;  // electron 4
  qz::QZ_DELTR();
  EXPECT_EQ(domain(), (std::vector<double>{1, 0, 5, 4}));
  EXPECT_EQ(qz::QZ_ENAME().text(), "AFTER");
  EXPECT_EQ(mem().cursor, 3);
}

// The table's last electron too: the entries naming it become 0 and do not come to name the
// record added next, and entries beyond the table drop by one as the others above it.
TEST_F(VirtualDataFileTest, DeleteOfTheLastRecordLeavesNoEntryNamingIt) {
  open_customers(3);  // the records are electrons 3 to 5, the table's last
  mem().domain = rt::make_list({5, 1, 7, 5});
  mem().cursor = 1;
  mem().vdf_record = 3;
  qz::QZ_DELTR();
  EXPECT_EQ(domain(), (std::vector<double>{0, 1, 6, 0}));
  qz::QZ_ADDNR();
  EXPECT_EQ(t().QZ_VARS.size(), 5u);
  EXPECT_EQ(domain(), (std::vector<double>{0, 1, 6, 0}));
  EXPECT_EQ(qz::QZ_ENAME().text(), "");
}

TEST_F(VirtualDataFileTest, DeleteOfACurrentNumberWithNoRecordChangesNothing) {
  open_customers(2);
  mem().vdf_record = 3;
  mem().vdf_record_count = 3;
  qz::QZ_DELTR();
  EXPECT_EQ(grn(), 3);
  EXPECT_EQ(grc(), 3);
  EXPECT_EQ(t().QZ_VARS.size(), 4u);
}

TEST_F(VirtualDataFileTest, AfterCloseTheRecordOperationsDoNothingAndTheCountsStay) {
  open_customers(3);
  qz::QZ_GOTONR();
  qz::QZ_GOTONR();
  qz::QZ_SEARABOUT("AGE = 2");
  rt::eval("QZ_CVDF()");
  EXPECT_EQ(qz::QZ_GAVDFNAME(), "");
  EXPECT_EQ(rt::eval("QZ_GAANUM()").number(), 0);
  EXPECT_EQ(grn(), 2);
  EXPECT_EQ(grc(), 3);
  EXPECT_TRUE(field_list().empty());
  rt::public_var("NAME") = "kept";
  const size_t electrons = t().QZ_VARS.size();
  for (const char* op :
       {"QZ_ADDNR()", "QZ_DELTR()", "QZ_GOTOFR()", "QZ_GOTOLR()", "QZ_GOTONR()", "QZ_GOTOPR()",
        "QZ_LR()", "QZ_UR()", "QZ_SEARABOUT('TESTED(.T.)')", "QZ_SEAROTHER()"}) {
    rt::eval(op);
    EXPECT_EQ(t().QZ_VARS.size(), electrons) << op;
    EXPECT_EQ(grn(), 2) << op;
    EXPECT_EQ(grc(), 3) << op;
  }
  EXPECT_EQ(rt::public_var("NAME").text(), "kept");
  EXPECT_EQ(tested, 0);
  EXPECT_TRUE(rt::eval("QZ_TAR()").is_true());  // the search before the close
  EXPECT_EQ(mem().search_condition.text(), "AGE = 2");
  EXPECT_EQ(rt::length(t().QZ_VARS[5].value), 2u);
}

// ---- Load and store of the current record

TEST_F(VirtualDataFileTest, LoadOverwritesTheVariablesOfTheFieldNames) {
  open_customers(2);
  rt::public_var("NAME") = "before";
  rt::Frame frame("CALLER");
  rt::declare_private("AGE", "private");
  qz::QZ_GOTOLR();
  rt::eval("QZ_LR()");
  EXPECT_EQ(rt::public_var("NAME").text(), "N2");
  EXPECT_EQ(rt::find_var("AGE")->number(), 2);
  EXPECT_FALSE(rt::public_exists("AGE"));
}

TEST_F(VirtualDataFileTest, FieldNamesAreNeverEvaluated) {
  rt::define_routine("X", [this](std::span<const rt::Value>) -> rt::Value {
    ++tested;
    return "ran";
  });
  customers({"X()_C_10", "NAME_C_30", "1ST_C_3"}, 0);
  qz::QZ_NEWVAR("DATA_BLOCK", 2, rt::make_list({"x", "name", "first"}));
  qz::QZ_OVDF("CUSTOMERS");
  qz::QZ_GOTOFR();
  qz::QZ_LR();
  EXPECT_EQ(rt::public_var("NAME").text(), "name");
  EXPECT_FALSE(rt::public_exists("1ST"));
  rt::public_var("NAME") = "stored";
  qz::QZ_UR();
  const rt::List& values = *t().QZ_VARS[t().QZ_VARS.size()].value.list();
  EXPECT_EQ(values[0].text(), "x");
  EXPECT_EQ(values[1].text(), "stored");
  EXPECT_EQ(values[2].text(), "first");
  EXPECT_EQ(tested, 0);
}

TEST_F(VirtualDataFileTest, RecordsThatAreNoFullListLoadNilAndGrowOnStore) {
  customers({"NAME_C_30", "AGE_N_3"}, 0);
  qz::QZ_NEWVAR("DATA_BLOCK", 2, "a text, no list");
  qz::QZ_NEWVAR("DATA_BLOCK", 2, rt::make_list({"short"}));
  qz::QZ_OVDF("CUSTOMERS");
  rt::public_var("NAME") = "var name";
  rt::public_var("AGE") = 40;
  qz::QZ_GOTOFR();
  qz::QZ_LR();
  qz::QZ_UR();
  EXPECT_EQ(rt::public_var("NAME").text(), "var name");
  EXPECT_EQ(t().QZ_VARS[3].value.text(), "a text, no list");
  qz::QZ_GOTONR();
  const rt::Value list = t().QZ_VARS[4].value;
  qz::QZ_LR();
  EXPECT_EQ(rt::public_var("NAME").text(), "short");
  EXPECT_TRUE(rt::public_var("AGE").is_nil());
  rt::public_var("AGE") = 41;
  qz::QZ_UR();
  EXPECT_TRUE(rt::same(t().QZ_VARS[4].value, list));  // the same list, grown in place
  ASSERT_EQ(rt::length(list), 2u);
  EXPECT_EQ(rt::slot(list, 2).number(), 41);
}

// A work area whose current table has a field NAME (C 10) holding "Table".
class TableFieldTest : public VirtualDataFileTest {
 protected:
  void SetUp() override {
    VirtualDataFileTest::SetUp();
    resolver_before_ = rt::field_resolver();
    dbf::install();
    const std::string file = (dir_ / "people.dbf").string();
    ASSERT_TRUE(dbf::Table::create(file, {dbf::FieldDef{"NAME", 'C', 10}}));
    dbf::select_area(1);
    ASSERT_TRUE(dbf::use(file, "people"));
    ASSERT_TRUE(dbf::append_blank());
    dbf::put("NAME", "Table");
  }
  void TearDown() override {
    dbf::close_all();
    rt::set_field_resolver(resolver_before_);
    VirtualDataFileTest::TearDown();
  }
  test::TempFolder dir_{"qz_vdf"};
  rt::FieldResolver* resolver_before_ = nullptr;
};

TEST_F(TableFieldTest, StoreReadsATableFieldOfTheFieldsName) {
  open_customers(1);
  qz::QZ_GOTOFR();
  qz::QZ_LR();
  EXPECT_EQ(rt::public_var("NAME").text(), "N1");  // a load goes to the variable
  rt::public_var("AGE") = 30;
  qz::QZ_UR();
  const rt::Value& values = t().QZ_VARS[3].value;
  EXPECT_EQ(rt::slot(values, 1).text(), "Table     ");  // read back with its trailing blanks
  EXPECT_EQ(rt::slot(values, 2).number(), 30);
}

TEST_F(TableFieldTest, ConditionReadsTheTableFieldBeforeTheLoadedVariable) {
  open_customers(3);
  qz::QZ_SEARABOUT("NAME = 'N2'");
  EXPECT_FALSE(qz::QZ_TAR().logical());
  qz::QZ_SEARABOUT("NAME = 'Table' .AND. AGE = 2");
  EXPECT_TRUE(qz::QZ_TAR().logical());
  EXPECT_EQ(grn(), 2);
}

// ---- Searches

TEST_F(VirtualDataFileTest, SearchFindsThenContinuesAfterTheFoundRecord) {
  open_customers(5);
  rt::eval("QZ_SEARABOUT('TESTED(AGE % 2 = 0)')");
  EXPECT_TRUE(rt::eval("QZ_TAR()").is_true());
  EXPECT_EQ(grn(), 2);
  EXPECT_EQ(rt::public_var("NAME").text(), "N2");
  rt::eval("QZ_SEAROTHER()");
  EXPECT_TRUE(qz::QZ_TAR().is_true());
  EXPECT_EQ(grn(), 4);
  EXPECT_EQ(tested, 4);  // records 1 to 4
}

TEST_F(VirtualDataFileTest, FailedSearchLeavesTheLastRecordAndSearchOtherTestsItNoMore) {
  open_customers(3);
  qz::QZ_SEARABOUT("TESTED(.F.)");
  EXPECT_EQ(qz::QZ_TAR().type(), rt::Type::Logical);
  EXPECT_FALSE(qz::QZ_TAR().logical());
  EXPECT_EQ(grn(), 3);
  EXPECT_EQ(rt::public_var("NAME").text(), "N3");  // the last record tested
  EXPECT_EQ(tested, 3);
  mem().search_result = true;
  qz::QZ_SEAROTHER();
  EXPECT_FALSE(qz::QZ_TAR().logical());
  EXPECT_EQ(tested, 3);
  EXPECT_EQ(grn(), 3);
}

TEST_F(VirtualDataFileTest, SearchResultIsZeroBeforeAnySearch) {
  open_customers(2);
  const rt::Value result = rt::eval("QZ_TAR()");
  EXPECT_TRUE(result.is_number());
  EXPECT_EQ(result.number(), 0);
}

TEST_F(VirtualDataFileTest, SearchOtherBeforeAnySearchIsFalseWithoutEvaluating) {
  open_customers(2);
  qz::QZ_SEAROTHER();
  EXPECT_TRUE(qz::QZ_TAR().is_logical());
  EXPECT_FALSE(qz::QZ_TAR().logical());
  EXPECT_EQ(grn(), 0);
  EXPECT_FALSE(rt::public_exists("NAME"));  // no record was loaded
}

TEST_F(VirtualDataFileTest, SearchOnAnEmptyFileIsFalseWithoutEvaluating) {
  open_customers(0);
  qz::QZ_SEARABOUT("TESTED(.T.)");
  EXPECT_FALSE(qz::QZ_TAR().logical());
  EXPECT_EQ(tested, 0);
  EXPECT_EQ(mem().search_condition.text(), "TESTED(.T.)");
}

TEST_F(VirtualDataFileTest, ConditionThatFailsOrIsNotLogicalCountsFalse) {
  int handled = 0;
  rt::set_error_block([&handled](const rt::Error&) -> rt::Value {
    ++handled;
    return {};
  });
  open_customers(2);
  for (const char* condition : {"AGE = ", "NOSUCHNAME = 1", "NOSUCHROUTINE()", "AGE + 1",
                                "TESTED()", "NAME", "TESTED(NIL)"}) {
    mem().search_result = true;
    qz::QZ_SEARABOUT(condition);
    EXPECT_TRUE(qz::QZ_TAR().is_logical()) << condition;
    EXPECT_FALSE(qz::QZ_TAR().logical()) << condition;
    EXPECT_EQ(grn(), 2) << condition;
  }
  EXPECT_EQ(handled, 0);  // the program's error handler saw none of them
  try {
    rt::eval("NOSUCHNAME");  // and is in place again afterwards
  } catch (const rt::ErrorThrown&) {
  }
  EXPECT_EQ(handled, 1);
}

// A condition whose routine searches again, without end, is no false condition: the calls end
// in the depth error, which the program's error block hears of once, and the search with them,
// instead of every level searching every record again.
TEST_F(VirtualDataFileTest, AConditionThatSearchesAgainWithoutEndEndsInTheDepthError) {
  int handled = 0;
  rt::set_error_block([&handled](const rt::Error& e) -> rt::Value {
    ++handled;
    EXPECT_EQ(e.gen_code, rt::kErrCallDepth);
    return {};
  });
  rt::define_routine("AGAIN", [this](std::span<const rt::Value>) -> rt::Value {
    ++tested;
    qz::QZ_SEARABOUT("AGAIN()");
    return false;
  });
  open_customers(3);
  try {
    qz::QZ_SEARABOUT("AGAIN()");
    ADD_FAILURE() << "the search ended";
  } catch (const rt::ErrorThrown& e) {
    EXPECT_EQ(e.error.gen_code, rt::kErrCallDepth);
  }
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(tested, static_cast<int>(rt::kMaxCallDepth));  // one call a level, down once
  EXPECT_EQ(rt::stack_depth(), 0u);
  EXPECT_EQ(rt::call_depth(), 0u);
  qz::QZ_SEARABOUT("AGE = 2");
  EXPECT_TRUE(qz::QZ_TAR().logical());
  EXPECT_EQ(grn(), 2);
}

// Electrons that leave the data subshell leave the count as it was: a search still evaluates its
// condition for every number up to the count, loading nothing where no record stands, so the
// field variables keep what the last load gave them.
TEST_F(VirtualDataFileTest, SearchGoesOnPastNumbersWithNoRecord) {
  struct Case {
    const char* condition;
    bool found;
    int64_t current;
    int tested;
  };
  // Of the records (N1, 1) to (N5, 5), N2 and N3 are gone: numbers 1 to 3 hold N1, N4 and N5,
  // numbers 4 and 5 nothing, and the count is 5.
  const Case kCases[] = {
      {"TESTED(.F.)", false, 5, 5},
      {"TESTED(AGE = 5)", true, 3, 3},
      {"TESTED(QZ_GRN() = 5)", true, 5, 5},
      {"TESTED(QZ_GRN() = 4 .AND. NAME = 'N5')", true, 4, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.condition);
    fresh_server();
    open_customers(5);  // DETAILS holds electrons 1 and 2, the records are 3 to 7
    for (int gone = 0; gone < 2; ++gone) {
      mem().domain = rt::make_list({4});
      mem().cursor = 1;
      qz::QZ_DAE();
    }
    ASSERT_EQ(grc(), 5);
    ASSERT_EQ(qz::virtual_record_electron(4), 0u);
    tested = 0;
    qz::QZ_SEARABOUT(c.condition);
    EXPECT_EQ(qz::QZ_TAR().logical(), c.found);
    EXPECT_EQ(grn(), c.current);
    EXPECT_EQ(tested, c.tested);
    EXPECT_EQ(rt::public_var("NAME").text(), "N5");  // loaded last, at number 3
  }
  // Continued after number 3, where AGE = 5 was found: AGE still holds 5 at numbers 4 and 5.
  qz::QZ_SEARABOUT("TESTED(AGE = 5)");
  for (int64_t next : {4, 5}) {
    qz::QZ_SEAROTHER();
    EXPECT_TRUE(qz::QZ_TAR().logical()) << next;
    EXPECT_EQ(grn(), next);
  }
  qz::QZ_SEAROTHER();
  EXPECT_FALSE(qz::QZ_TAR().logical());
  EXPECT_EQ(grn(), 5);
}

// ---- Trace screens

TEST_F(VirtualDataFileTest, DefinitionAndOpenShowTheirScreensWhileVisible) {
  rt::public_var("QZ_VISIBLE") = true;
  customers({"NAME_C_30", "FIRST_NAME_C_30"});
  rt::console_reset();
  qz::QZ_NVDF("ORDERS", "CUST", "K", "DETAILS", "CUST", "K", "DATA");
  EXPECT_EQ(rt::console_lines(),
            (std::vector<std::string>{" Creating New Virtual Data File...", "", "",
                                      "     File Name :ORDERS", "     Details in :CUST K DETAILS",
                                      "     Data in :CUST K DATA"}));
  rt::console_reset();
  qz::QZ_OVDF("ORDERS");
  EXPECT_EQ(rt::console_lines(), (std::vector<std::string>{" Open Virtual Data File...", "  ORDERS",
                                                           "     Details :", "NAME ", "C ", "30 ",
                                                           "FIRST ", "NAME ", "C_30 "}));
  EXPECT_EQ(rt::console_color(), "BG+/RB");
  rt::console_reset();
  qz::QZ_OVDF("ORD");  // no effect, no screen
  EXPECT_TRUE(rt::console_lines().empty());
}

}  // namespace
