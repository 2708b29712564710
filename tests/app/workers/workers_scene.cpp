#include "tests/app/workers/workers_scene.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/shell/calldll32.h"
#include "app/shell/lookup_lists.h"
#include "app/workers/afrad_class.h"
#include "app/workers/register.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/kit.h"
#include "platform/runtime/error.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/files.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"
#include "tests/app/every_layer_reset.h"
#include "tests/app/scenario_support.h"
#include "tools/workfolder/table_layouts.h"

namespace workers_test {

namespace fs = std::filesystem;

const Path kNewWorker = {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق",
                         u8"تسجيل بيانات فرد جديد"};
const Path kSearch = {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"البحث عن فرد"};
const Path kSave = {u8"ملف", u8"حفظ"};
const Path kClose = {u8"ملف", u8"إغلاق"};

QWidget* focus_in(const char* form) {
  return gui::test::form_widget(form)->focusWidget();
}

std::string w(std::u8string_view utf8) {
  return rt::ar(utf8);
}

std::string picture_path(const std::string& name) {
  const char* dir = std::getenv("WORKERS_PICTURES");
  // With the variable set, a slash joins folder and name; otherwise the name is appended straight
  // to the framework's temporary folder.
  return (dir ? std::string(dir) + "/" : ::testing::TempDir()) + name;
}

namespace {

// Items are appended in the order given, so the list keeps the order of the vector.
rt::Value list_of(const std::vector<std::string>& items) {
  rt::Value list = rt::make_list();
  for (const std::string& item : items) rt::append(list, item);
  return list;
}

// AFRADOBJ is looked up by name each time the item fires, so the action reaches the object set as
// a private by the constructor.
gui::Action send(const char* message) {
  return [message] { rt::send(rt::read_name("AFRADOBJ"), message); };
}

// The two items of the main menu that open the register's forms.
void define_register_items() {
  // Each define_menu_popup opens one level that the matching end_menu_popup closes; the texts go
  // through w so they match the menu paths above.
  gui::define_menu_popup(w(u8"تسجيل البيانات"));
  gui::define_menu_popup(w(u8"الافراد العاملين فى الفندق"));
  gui::define_menu_item(w(u8"تسجيل بيانات فرد جديد"), send("window"));
  gui::define_menu_item(w(u8"البحث عن فرد"), send("browse"));
  gui::end_menu_popup();
  gui::end_menu_popup();
}

// Keeps the current work area and record as they were.
class KeepPosition {
 public:
  // The area is saved before afrad is selected; an afrad at end of file is noted as record 0.
  KeepPosition() : area_(dbf::current_area()) {
    dbf::select_alias("afrad");
    recno_ = dbf::eof() ? 0 : dbf::recno();
  }
  // The afrad record is restored while afrad is selected, and only then the saved area, so the
  // pointer goes back on the right table.
  ~KeepPosition() {
    dbf::select_alias("afrad");
    dbf::go(recno_);
    dbf::select_area(area_);
  }

 private:
  int area_;
  int recno_ = 0;
};

}  // namespace

WorkersScene::WorkersScene() {
  test::reset_every_layer();
  gui::register_routines();
  hdll::register_routines();
  app::register_workers_routines();
  dbf::install();
  // The folder is made current before the table is created, so the relative paths here and below
  // land inside it; previous_ lets the destructor return there.
  previous_ = fs::current_path();
  fs::create_directories(folder_ / "data");
  fs::current_path(folder_.path());
  EXPECT_TRUE(dbf::Table::create("data/afrad.dbf", workfolder::afrad_fields()));

  rt::declare_public("TRUE");
  rt::declare_public("FALSE");
  rt::public_var("TRUE") = true;
  rt::public_var("FALSE") = false;
  gui::kit_init();

  // A fatal kit error ends the program; here it must fail the test instead of ending it quietly.
  rt::set_exit_function(
      [](int code) { ADD_FAILURE() << "the program ended with exit code " << code; });

  // While frame_ lives, the set_private calls below make privates of this running routine.
  frame_ = std::make_unique<rt::Frame>("R8555908324_1");
  dbf::select_free();
  // select_free picks an unused work area first, so the table opens beside whatever the reset
  // left.
  EXPECT_TRUE(dbf::use("data\\afrad.dbf"));
  rt::set_private("AFRADOBJ", rt::call("AFRAD"));
  rt::set_private("BRANCHARR", list_of(app::branch_items()));
  rt::set_private("DARAGAARR", list_of(app::grade_items()));
  rt::set_private("VACATIONARR", list_of(app::vacation_items()));
  rt::set_private("HARARR", list_of(app::task_class_items()));
  rt::set_private("SELAHARR", list_of(app::post_items()));
}

WorkersScene::~WorkersScene() {
  // The frame goes first, releasing AFRADOBJ and the lists; then forms and tables are closed and
  // the working folder restored before folder_ is destroyed after this body.
  frame_.reset();
  test::reset_every_layer();  // every form and table closed before the folder goes
  fs::current_path(previous_);
}

void WorkersScene::run(Scenario& s) {
  test::run_in_stand_in_main_window(s, define_register_items);
}

int WorkersScene::add_worker(const Worker& worker) {
  KeepPosition keep;
  // KeepPosition has selected afrad, so the blank record is appended there and becomes current;
  // recno is read before keep restores the old position.
  dbf::append_blank();
  dbf::put("F_NAME", worker.name);
  dbf::put("F_GROUP", worker.group);
  dbf::put("F_CODE", worker.code);
  // Branch 0 leaves both branch fields untouched; branch n stores n and the n-th item of
  // branch_items, e.g. 3 gives index 2.
  if (worker.branch != 0) {
    dbf::put("F_BRANCH", worker.branch);
    dbf::put("F_BRANCHT", app::branch_items()[static_cast<size_t>(worker.branch - 1)]);
  }
  return dbf::recno();
}

int WorkersScene::count() {
  // Goes through the afrad area rather than the current one, so it works whichever area is
  // selected.
  return dbf::table(dbf::area_of("afrad"))->record_count();
}

rt::Value WorkersScene::field(int recno, const std::string& name) {
  dbf::Table* t = dbf::table(dbf::area_of("afrad"));
  return t->read(recno, t->field_index(name));
}

std::string WorkersScene::text(int recno, const std::string& name) {
  return rt::rtrim(field(recno, name).text());
}

std::vector<std::string> WorkersScene::names() {
  std::vector<std::string> out;
  for (int n = 1; n <= count(); ++n) out.push_back(text(n, "F_NAME"));
  return out;
}

int WorkersScene::field_width(const std::string& name) {
  dbf::Table* t = dbf::table(dbf::area_of("afrad"));
  return t->fields()[static_cast<size_t>(t->field_index(name))].length;
}

std::string WorkersScene::counter_file() {
  // A missing counter file reads as an empty string, the same as an empty file.
  return rt::read_file("mycode.txt").value_or("");
}

void WorkersScene::run_refused_save(Scenario& s, const char* form, const RefusedSave& c) {
  ASSERT_TRUE(rt::write_file_atomic("mycode.txt", c.counter));
  // The check runs during run(s), while c is still alive; it shrinks the grade list just before
  // the save is chosen.
  s.check([&c] {
     if (c.shrink_grades) *rt::find_var("DARAGAARR") = rt::make_list({rt::Value("one")});
   }).choose_menu(form, kSave);
  // Only rt::ErrorThrown is caught; if the run ends without one, error stays empty and the
  // assertion fails.
  std::optional<rt::Error> error;
  try {
    run(s);
  } catch (const rt::ErrorThrown& e) {
    error = e.error;
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->gen_code, c.gen_code);
  // Description and operation are joined so the expected name may appear in either.
  const std::string said = error->description.text() + " " + error->operation;
  EXPECT_NE(said.find(c.named), std::string::npos) << said;
  if (c.counter_kept) EXPECT_EQ(counter_file(), c.counter);
}

rt::Value WorkersScene::afradobj() {
  return *rt::find_var("AFRADOBJ");
}

bool WorkersScene::flag(const char* name) {
  return rt::get_member(afradobj(), name).is_true();
}

void expect_record(WorkersScene& scene, int recno, const std::vector<Expected>& expected) {
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.field);
    rt::Value got = scene.field(recno, e.field);
    // Texts are compared without trailing blanks; any other value must pass rt::exact_equal, and a
    // failure prints its type code and number.
    if (e.value.is_text())
      EXPECT_EQ(rt::rtrim(got.text()), e.value.text());
    else
      EXPECT_TRUE(rt::exact_equal(got, e.value)) << got.type_code() << " " << got.number();
  }
}

std::vector<Expected> flags_ticked(const std::vector<int>& ticked) {
  // Numbers outside 1 to 15 in ticked are ignored; e.g. {2, 5} makes F_CHECK2 and F_CHECK5 true
  // and the other thirteen false.
  constexpr int kCheckBoxes = 15;
  std::vector<Expected> out;
  for (int i = 1; i <= kCheckBoxes; ++i) {
    bool on = std::find(ticked.begin(), ticked.end(), i) != ticked.end();
    out.push_back({"F_CHECK" + std::to_string(i), on});
  }
  return out;
}

}  // namespace workers_test
