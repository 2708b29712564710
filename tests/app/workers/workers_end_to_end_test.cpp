// The workers register through the whole program: the real start-up, the main window's menu, a
// new worker saved, found, edited and saved again, then the exit item; the table is read back from
// the file once the program has ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/program_modules.h"
#include "app/shell/lookup_lists.h"
#include "app/shell/start_up.h"
#include "platform/dbf/table.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/properties.h"
#include "platform/gui/test_driver.h"
#include "platform/runtime/error.h"
#include "platform/runtime/files.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/text.h"
#include "tools/workfolder/work_folder.h"

namespace {

namespace fs = std::filesystem;
using gui::test::Answer;

TEST(WorkersEndToEnd, RegisterFindAndEditAWorkerThroughTheMainMenu) {
  rt::RoutineScope routines;
  const fs::path previous = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("workers_e2e_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  gui::kit_init();
  ASSERT_TRUE(workfolder::make_work_folder(folder).ok());
  fs::current_path(folder);

  app::register_program_modules();
  rt::set_exit_function([](int) {});
  const std::u8string_view name = u8"سالم عبد الله";
  const std::string name_utf8(name.begin(), name.end());

  gui::test::Scenario s;
  s.choose_menu("win1",
                {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"تسجيل بيانات فرد جديد"})
      .type("winafrad", "textname", name)
      .type("winafrad", "textgroup", "4")
      .pick("winafrad", "list2", 3)
      .choose_menu("winafrad", {u8"ملف", u8"حفظ"})
      .answer(Answer::Ok)
      .choose_menu("win1", {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"البحث عن فرد"})
      .type("winbrowse", "textname", u8"عبد")
      .click("winbrowse", "btn1")
      .click("winbrowse", "btn3")
      .check([&name_utf8] {
        EXPECT_EQ(gui::test::shown_text_utf8("winafradedt", "textname"), name_utf8);
        EXPECT_EQ(gui::get_property("winafradedt", "list2", "value").number(), 3);
      })
      .type("winafradedt", "textgroup", "5")
      .choose_menu("winafradedt", {u8"ملف", u8"حفظ"})
      .choose_menu("winbrowse", {u8"ملف", u8"إغلاق"})
      .choose_menu("win1", {u8"ملف", u8"خروج"});
  int code = -1;
  char program[] = "hotel";
  char* argv[] = {program, nullptr};
  s.run([&] { code = app::run_program(1, argv); });
  EXPECT_TRUE(s.ok()) << ::testing::PrintToString(s.failures());
  EXPECT_EQ(code, 0);

  dbf::OpenFailure why = dbf::OpenFailure::None;
  int os_code = 0;
  auto table = dbf::Table::open("data/afrad.dbf", false, why, os_code);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->record_count(), 1);
  auto read = [&](const char* f) { return table->read(1, table->field_index(f)); };
  EXPECT_EQ(rt::rtrim(read("F_NAME").text()), rt::ar(name));
  EXPECT_EQ(read("F_GROUP").number(), 5);
  EXPECT_EQ(read("F_BRANCH").number(), 3);
  EXPECT_EQ(rt::rtrim(read("F_BRANCHT").text()), app::branch_items()[2]);
  EXPECT_EQ(read("F_CODE").number(), 2);  // the edit save drew the second code
  EXPECT_EQ(rt::read_file("mycode.txt"), "         2");
  table.reset();

  fs::current_path(previous);
  fs::remove_all(folder);
}

}  // namespace
