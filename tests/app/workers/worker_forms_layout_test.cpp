// The three forms of the workers register as the user sees them: window properties, every
// control in creation order with its kind, position, size, caption, font and colours, the menus,
// the lists' items and the grid's columns; and a picture of each form.
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gui/kit_types.h"
#include "tests/app/lookup_texts.h"
#include "tests/app/workers/workers_scene.h"
#include "tools/workfolder/background_pictures.h"

namespace workers_test {
namespace {

// White is the back colour of most text boxes and lists, and expect_window also requires it as the
// background of all three forms.
constexpr gui::Colour kWhite{255, 255, 255};
constexpr gui::Colour kBlack{0, 0, 0};
// Two spellings are kept because the font name is compared as given: list1, list3, btn3 and btn4
// expect the lower-case one, and every other control expects the capitalised one.
constexpr const char* kArial = "Arial";
constexpr const char* kArialLower = "arial";

// One expected control, checked field by field against what the form reports. The caption is UTF-8
// and goes through w() before the comparison. An empty {} colour, as on the picture and most
// buttons, must equal what the control reports. The font is ignored for a PICTURE.
struct Row {
  const char* name;
  const char* kind;
  int x, y, width, height;
  const char8_t* caption;
  gui::Colour back, fore;
  const char* font;
};

// The rows follow creation order, not screen order. expect_controls pairs row i with control i, so
// adding or removing a control in the form shifts every later row and fails all of them.
const std::vector<Row> kWorkerForm = {
    {"image1", "PICTURE", 0, 0, 800, 600, u8"Image\\back.jpg", {}, {}, kArial},
    {"lblname", "LABEL", 645, 220, 40, 30, u8"الفرع", {232, 244, 253}, kBlack, kArial},
    {"textname", "TEXTBOX", 300, 8, 340, 30, u8"", kWhite, kBlack, kArial},
    {"lbldaraga", "LABEL", 645, 59, 50, 30, u8"الدرجة", {232, 244, 253}, kBlack, kArial},
    {"list1", "LISTBOX", 460, 50, 180, 50, u8"", kWhite, kBlack, kArialLower},
    {"lblbranch", "LABEL", 645, 159, 80, 30, u8"نظام الاجازة", {232, 244, 253}, kBlack, kArial},
    {"list2", "LISTBOX", 460, 220, 180, 90, u8"", kWhite, kBlack, kArial},
    {"lblvacation", "LABEL", 645, 12, 40, 30, u8"الاسم", {232, 244, 253}, kBlack, kArial},
    {"list3", "LISTBOX", 460, 156, 180, 50, u8"", kWhite, kBlack, kArialLower},
    {"texttamam", "TEXTBOX", 300, 320, 130, 30, u8"", {0, 255, 128}, kBlack, kArial},
    {"lbltamam2", "LABEL", 645, 358, 60, 30, u8"ملاحظات", {232, 244, 253}, kBlack, kArial},
    {"texttamam2", "TEXTBOX", 300, 360, 330, 30, u8"", kWhite, kBlack, kArial},
    {"check14",
     "CHECKBOX",
     448,
     321,
     240,
     30,
     u8"تذكرة بتمام حضور هذا الفرد وهو",
     {236, 233, 216},
     kBlack,
     kArial},
    {"lblgroup", "LABEL", 645, 111, 60, 30, u8"المجموعة", {232, 244, 253}, kBlack, kArial},
    {"textgroup", "TEXTBOX", 460, 111, 180, 30, u8"", kWhite, kBlack, kArial},
    {"check1",
     "CHECKBOX",
     300,
     53,
     130,
     30,
     u8"مراقبة  طابق 1",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check2",
     "CHECKBOX",
     300,
     138,
     130,
     30,
     u8"مراقبة طابق 4",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check3",
     "CHECKBOX",
     300,
     166,
     130,
     30,
     u8"مراقبة طابق 5",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check4",
     "CHECKBOX",
     112,
     175,
     170,
     30,
     u8"ادارة مطبخ الفندق",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check5",
     "CHECKBOX",
     300,
     110,
     130,
     30,
     u8"مراقبة طابق 3",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check6",
     "CHECKBOX",
     112,
     147,
     170,
     30,
     u8"ادارة مدخل الفندق ",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check7",
     "CHECKBOX",
     112,
     120,
     170,
     30,
     u8"ادارة الحجز فى الفندق",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check8",
     "CHECKBOX",
     300,
     81,
     130,
     30,
     u8"مراقبة طابق 2",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check9",
     "CHECKBOX",
     300,
     280,
     130,
     30,
     u8"مراقبة طابق 9",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check10",
     "CHECKBOX",
     300,
     196,
     130,
     30,
     u8"مراقبة طابق 6",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check11",
     "CHECKBOX",
     300,
     224,
     130,
     30,
     u8"مراقبة طابق 7",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check12",
     "CHECKBOX",
     300,
     252,
     130,
     30,
     u8"مراقبة طابق 8",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"check13",
     "CHECKBOX",
     112,
     202,
     170,
     30,
     u8"ادارة مخازن الفندق",
     {252, 190, 242},
     {64, 0, 64},
     kArial},
    {"textover", "TEXTBOX", 300, 398, 130, 30, u8"", {0, 255, 128}, {64, 0, 64}, kArial},
    {"lblovernotes", "LABEL", 645, 436, 60, 30, u8"ملاحظات", {232, 244, 253}, kBlack, kArial},
    {"textover2", "TEXTBOX", 300, 437, 330, 30, u8"", kWhite, {64, 0, 64}, kArial},
    {"check15",
     "CHECKBOX",
     446,
     399,
     270,
     30,
     u8"تذكرة بالمهام الاضافية لهذا الفرد وعددها",
     {236, 233, 216},
     kBlack,
     kArial},
    {"lblselah",
     "LABEL",
     115,
     249,
     160,
     30,
     u8"اخر مهمة كلف بها الفرد",
     {232, 244, 253},
     kBlack,
     kArial},
    {"list4", "LISTBOX", 100, 281, 180, 90, u8"", kWhite, kBlack, kArial},
    {"lblh",
     "LABEL",
     45,
     379,
     240,
     30,
     u8"اخر مهمة تصنف تبع المراقبة ام الادارة",
     {232, 244, 253},
     kBlack,
     kArial},
    {"list5", "LISTBOX", 50, 410, 230, 60, u8"", kWhite, kBlack, kArial},
};

// The search form lists the grid second, straight after the picture. Only btn3 and btn4 set a fore
// colour, and both use the lower-case font spelling.
const std::vector<Row> kSearchForm = {
    {"image1", "PICTURE", 0, 0, 800, 600, u8"Image\\back.jpg", {}, {}, kArial},
    {"browse1", "BROWSE", 1, 114, 720, 360, u8"", kWhite, kBlack, kArial},
    {"lblname", "LABEL", 675, 20, 40, 30, u8"الإسم", {232, 244, 253}, kBlack, kArial},
    {"textname", "TEXTBOX", 420, 18, 240, 30, u8"", kWhite, kBlack, kArial},
    {"btn1", "BUTTON", 360, 18, 50, 30, u8"بحث", {}, {}, kArial},
    {"btn2", "BUTTON", 300, 18, 50, 30, u8"تابع", {}, {}, kArial},
    {"btn3", "BUTTON", 300, 70, 360, 30, u8"تعديل بيانات هذا الفرد", {}, {64, 0, 128}, kArialLower},
    {"btn4", "BUTTON", 150, 70, 80, 30, u8" X حذف", {}, {255, 0, 0}, kArialLower},
};

// The edit form is the new-worker form but for these.
std::vector<Row> edit_form_rows() {
  // The rows are a copy of the new-worker rows. Overrides are matched by name, so a name missing
  // from kWorkerForm would leave the rows unchanged without any error.
  std::vector<Row> rows = kWorkerForm;
  for (Row& r : rows) {
    std::string name = r.name;
    if (name == "check1") r.caption = u8"مراقبة طابق 1";
    if (name == "check4") r.caption = u8"ادارة المطبخ فى الفندق";
    if (name == "check6") r.caption = u8"ادارة المدخل فى الفندق";
    if (name == "check13") r.caption = u8"ادارة المخازن فى الفندق";
    if (name == "lblh") r.caption = u8"أخر مهمة تصنف تبع المراقبة ام الادارة";
    if (name == "lblselah") r.width = 150;
    // The comma operator sets both fields. list5 moves from x 50, width 230 to x 100, width 180,
    // which lines it up under list4.
    if (name == "list5") r.x = 100, r.width = 180;
  }
  return rows;
}

// Checks the controls of a form against the rows in order: name, kind, geometry, caption, colours,
// and then font name and size 14 for every kind except PICTURE.
void expect_controls(const std::string& form, const std::vector<Row>& rows) {
  std::vector<gui::test::ControlInfo> got = gui::test::controls(form);
  // The count is asserted first so that got[i] stays in range. On a mismatch ASSERT_EQ returns
  // from this void function, and no control is checked.
  ASSERT_EQ(got.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const gui::test::ControlInfo& c = got[i];
    SCOPED_TRACE(form + "." + r.name);
    EXPECT_EQ(c.name, r.name);
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_EQ(c.x, r.x);
    EXPECT_EQ(c.y, r.y);
    EXPECT_EQ(c.width, r.width);
    EXPECT_EQ(c.height, r.height);
    EXPECT_EQ(c.caption, w(r.caption));
    EXPECT_EQ(c.back, r.back);
    EXPECT_EQ(c.fore, r.fore);
    if (std::string(r.kind) != "PICTURE") {
      EXPECT_EQ(c.font_name, r.font);
      EXPECT_EQ(c.font_size, 14);
    }
    // The right-to-left switch comes only after every control exists.
    EXPECT_EQ(c.style_at_creation & gui::kExStyleLayoutRtl, 0u);
  }
}

// All three forms share the same window: 740 by 530, white, fixed frame with no system menu, a
// child of win1, right-to-left and visible. Only the title differs.
void expect_window(const std::string& form, std::u8string_view title) {
  gui::test::FormInfo f = gui::test::form_info(form);
  EXPECT_EQ(f.title, w(title));
  EXPECT_EQ(f.width, 740);
  EXPECT_EQ(f.height, 530);
  EXPECT_EQ(f.back, kWhite);
  EXPECT_TRUE(f.no_minimize);
  EXPECT_TRUE(f.no_maximize);
  EXPECT_TRUE(f.no_size);
  EXPECT_TRUE(f.no_sysmenu);
  EXPECT_FALSE(f.topmost);
  EXPECT_FALSE(f.main);
  EXPECT_EQ(f.parent, "win1");
  EXPECT_TRUE(f.right_to_left);
  EXPECT_TRUE(f.visible);
}

// The menu is one popup captioned "ملف" followed by its items at level 2, so the entry count is
// items plus one. For example, {حفظ, إغلاق} expects three entries.
void expect_menu(const std::string& form, const std::vector<std::u8string_view>& items) {
  std::vector<gui::test::MenuEntry> menu = gui::test::menu_entries(form);
  // The size is asserted first so that menu[i + 1] never reads past the end.
  ASSERT_EQ(menu.size(), items.size() + 1);
  EXPECT_EQ(menu[0].kind, gui::test::MenuEntryKind::Popup);
  EXPECT_EQ(menu[0].caption, w(u8"ملف"));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(menu[i + 1].kind, gui::test::MenuEntryKind::Item);
    EXPECT_EQ(menu[i + 1].level, 2);
    EXPECT_EQ(menu[i + 1].caption, w(items[i]));
  }
}

// Each list must hold exactly the items of the lookup array named beside it, in the same order.
// This applies to both the new-worker form and the edit form.
void expect_worker_lists(const std::string& form) {
  EXPECT_EQ(gui::test::list_items(form, "list1"), test::lookup_items("DARAGAARR"));
  EXPECT_EQ(gui::test::list_items(form, "list2"), test::lookup_items("BRANCHARR"));
  EXPECT_EQ(gui::test::list_items(form, "list3"), test::lookup_items("VACATIONARR"));
  EXPECT_EQ(gui::test::list_items(form, "list4"), test::lookup_items("SELAHARR"));
  EXPECT_EQ(gui::test::list_items(form, "list5"), test::lookup_items("HARARR"));
}

// A PNG signature has "PNG" at bytes 1 to 3. A file shorter than four bytes leaves the stream
// failed, so the check returns false.
bool is_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  in.read(magic, sizeof magic);
  return in && std::string(magic + 1, 3) == "PNG";
}

// With the background picture that a working folder has, so the pictures show the real look.
class WorkerFormsLayout : public WorkersScene {
 protected:
  // The Image folder is created before the write, so the picture has somewhere to go. A failed
  // write is recorded as a test failure, but the test still goes on.
  WorkerFormsLayout() {
    std::filesystem::create_directories("Image");
    EXPECT_TRUE(workfolder::write_background("Image/back.jpg", workfolder::kBackWidth,
                                             workfolder::kBackHeight));
  }
};

// The layout is checked right after the form opens, before anything is typed. After that a name, a
// list2 choice and a ticked check1 are entered, so the saved picture shows a filled form.
TEST_F(WorkerFormsLayout, NewWorkerForm) {
  const std::string picture = picture_path("winafrad.png");
  Scenario s;
  s.choose_menu("win1", kNewWorker)
      .check([] {
        expect_window("winafrad", u8"تسجيل بيانات الافراد");
        expect_controls("winafrad", kWorkerForm);
        expect_menu("winafrad", {u8"حفظ", u8"إغلاق"});
        expect_worker_lists("winafrad");
      })
      .type("winafrad", "textname", u8"أحمد عبد الله")
      .pick("winafrad", "list2", 2)
      .tick("winafrad", "check1")
      .save_picture("winafrad", picture)
      .choose_menu("winafrad", kClose);
  run(s);
  // The picture is saved during the scenario, so it can only be checked once run has returned.
  EXPECT_TRUE(is_png(picture));
}

TEST_F(WorkerFormsLayout, SearchForm) {
  // Two workers give the grid two rows, and selecting row 2 below puts a highlighted row in the
  // picture.
  add_worker({.name = w(u8"أحمد عبد الله"), .group = 2, .branch = 1});
  add_worker({.name = w(u8"محمود علي"), .group = 3, .branch = 4});
  const std::string picture = picture_path("winbrowse.png");
  Scenario s;
  s.choose_menu("win1", kSearch)
      .check([] {
        expect_window("winbrowse", u8"شاشة البحث عن الأفراد");
        expect_controls("winbrowse", kSearchForm);
        expect_menu("winbrowse", {u8"إغلاق"});
        // The headers are in column order as the grid reports them, starting with the vacation
        // system column and ending with the grade column.
        std::vector<std::string> headers = {w(u8"نظام الاجازة"), w(u8"المجموعة"), w(u8"الفرع"),
                                            w(u8"الاسم"), w(u8"الدرجة")};
        EXPECT_EQ(gui::test::grid_headers("winbrowse", "browse1"), headers);
        EXPECT_EQ(gui::test::grid_rows("winbrowse", "browse1").size(), 2u);
        // The search box: right-aligned, at most 255 characters.
        auto* box = qobject_cast<QLineEdit*>(gui::test::control_widget("winbrowse", "textname"));
        ASSERT_NE(box, nullptr);
        // alignment() is a flag set, so the test requires only the right-align bit and lets the
        // other flags vary.
        EXPECT_TRUE(box->alignment() & Qt::AlignRight);
        EXPECT_EQ(box->maxLength(), 255);
      })
      .select_row("winbrowse", "browse1", 2)
      .save_picture("winbrowse", picture)
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_TRUE(is_png(picture));
}

TEST_F(WorkerFormsLayout, EditForm) {
  add_worker({.name = w(u8"أحمد عبد الله"), .group = 2, .branch = 1});
  const std::string picture = picture_path("winafradedt.png");
  Scenario s;
  // The edit form can only be reached through the search form: a row is selected and btn3 is
  // clicked. Both forms are then closed, the edit form first, so no window is left open.
  s.choose_menu("win1", kSearch)
      .select_row("winbrowse", "browse1", 1)
      .click("winbrowse", "btn3")
      .check([] {
        expect_window("winafradedt", u8"تعديل بيانات");
        expect_controls("winafradedt", edit_form_rows());
        expect_menu("winafradedt", {u8"حفظ", u8"إغلاق"});
        expect_worker_lists("winafradedt");
      })
      .save_picture("winafradedt", picture)
      .choose_menu("winafradedt", kClose)
      .choose_menu("winbrowse", kClose);
  run(s);
  EXPECT_TRUE(is_png(picture));
}

}  // namespace
}  // namespace workers_test
