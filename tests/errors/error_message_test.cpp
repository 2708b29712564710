// ERRORMESSAGE over a table of error objects, called by name as the handler's callers do, and the
// operating-system code part of a log entry's headline.
#include "errors/error_message.h"

#include <gtest/gtest.h>

#include "errors/error_object.h"
#include "errors/register.h"
#include "platform/runtime/routines.h"

namespace errsys {
namespace {

// The name-related fields are Values so a row can give nil or the wrong type. Filename and
// operation are both present so a row can show which one wins.
struct MessageCase {
  const char* name;
  int severity;
  rt::Value subsystem;
  rt::Value sub_code;
  rt::Value description;
  const char* filename;
  const char* operation;
  int os_code;
  const char* expected;
};

class ErrorMessageTest : public ::testing::TestWithParam<MessageCase> {
 protected:
  // register_routines makes ERRORMESSAGE callable by name through rt::call, as the handler's
  // callers reach it.
  void SetUp() override { register_routines(); }

 private:
  rt::RoutineScope routines_;
};

TEST_P(ErrorMessageTest, ShortTextOfTheErrorObject) {
  const MessageCase& c = GetParam();
  rt::Error e;
  e.severity = c.severity;
  e.subsystem = c.subsystem;
  e.sub_code = c.sub_code;
  e.description = c.description;
  e.filename = c.filename;
  e.operation = c.operation;
  e.os_code = c.os_code;
  // The message is always expected as text, even for rows with missing or wrongly typed parts.
  const rt::Value text = rt::call("ERRORMESSAGE", {make_error_object(e)});
  ASSERT_TRUE(text.is_text());
  EXPECT_EQ(text.text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, ErrorMessageTest,
    ::testing::Values(
        MessageCase{"OpenErrorNamesTheFile", 2, "DBFNTX", 1001, "Open error", "data/afrad.dbf", "",
                    2, "Error DBFNTX/1001  Open error: data/afrad.dbf"},
        MessageCase{"FileNameBeatsOperation", 2, "DBFNTX", 1001, "Open error", "data/afrad.dbf",
                    "USE", 0, "Error DBFNTX/1001  Open error: data/afrad.dbf"},
        MessageCase{"OperationWhenNoFile", 2, "BASE", 1003, "Variable does not exist", "", "MYOUT",
                    0, "Error BASE/1003  Variable does not exist: MYOUT"},
        MessageCase{"SeverityOneIsAWarning", 1, "TERM", 5, "Printer not ready", "", "", 0,
                    "Warning TERM/5  Printer not ready"},
        MessageCase{"SeverityZeroIsAWarningToo", 0, "BASE", 7, "x", "", "", 0, "Warning BASE/7  x"},
        MessageCase{"MissingPartsGiveQuestionMarks", 3, rt::Value(), rt::Value(), rt::Value(), "",
                    "DOMETHOD", 0, "Error ?\?\?/?\?\?: DOMETHOD"},
        MessageCase{"WrongTypesGiveQuestionMarks", 2, 12, "1001", 99, "", "", 0,
                    "Error ?\?\?/?\?\?"},
        MessageCase{"EmptyDescriptionKeepsItsTwoBlanks", 2, "BASE", 1, "", "", "", 0,
                    "Error BASE/1  "}),
    [](const auto& info) { return std::string(info.param.name); });

// error_headline adds " (DOS Error n)" only when os_code is nonzero, as the switch from 0 to 32
// shows.
TEST(ErrorHeadlineTest, AddsTheOperatingSystemCodeOnlyWhenThereIsOne) {
  rt::Error e;
  e.subsystem = "DBFNTX";
  e.sub_code = 1001;
  e.description = "Open error";
  e.filename = "data/theday.dbf";
  EXPECT_EQ(error_headline(e), "Error DBFNTX/1001  Open error: data/theday.dbf");
  e.os_code = 32;
  EXPECT_EQ(error_headline(e), "Error DBFNTX/1001  Open error: data/theday.dbf (DOS Error 32)");
}

// Every field put into the error object comes back unchanged from error_from_object. A plain text
// value is not taken for an error object.
TEST(ErrorObjectTest, CarriesEveryFieldThroughTheObject) {
  rt::Error e;
  e.gen_code = 21;
  e.os_code = 32;
  e.sub_code = 1001;
  e.subsystem = "DBFNTX";
  e.description = "Open error";
  e.operation = "USE";
  e.filename = "data/afrad.dbf";
  e.severity = 2;
  e.can_default = true;
  const rt::Error back = error_from_object(make_error_object(e));
  EXPECT_EQ(back.gen_code, 21);
  EXPECT_EQ(back.os_code, 32);
  EXPECT_EQ(back.sub_code.number(), 1001);
  EXPECT_EQ(back.subsystem.text(), "DBFNTX");
  EXPECT_EQ(back.description.text(), "Open error");
  EXPECT_EQ(back.operation, "USE");
  EXPECT_EQ(back.filename, "data/afrad.dbf");
  EXPECT_EQ(back.severity, 2);
  EXPECT_TRUE(back.can_default);
  EXPECT_FALSE(is_error_object(rt::Value("not an object")));
}

}  // namespace
}  // namespace errsys
