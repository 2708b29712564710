// The browse grid over a small DBF table made in a temporary folder: rows follow the filter,
// "value" is the record number, reading leaves the work areas alone, in-place edits write the
// field, and "Refresh" shows what changed in the table.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <filesystem>

#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/gui/browse_grid.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/text.h"
#include "tests/gui/kit_fixture.h"
#include "tests/support/temp_folder.h"

namespace gui_test {
namespace {

using gui::test::Scenario;

// Builds a work-area setup that every test checks against. Area 1 holds afrad.dbf with four
// records and its pointer on record 2. Area 2 holds other.dbf and is the current area. A main
// window and the form "winbrowse" are also defined: a grid over "afrad" with three columns, plus
// one text box.
class BrowseTest : public KitTest {
 protected:
  // The base fixture's SetUp runs first, and dbf::install runs before any table is created, opened
  // or written.
  void SetUp() override {
    KitTest::SetUp();
    dbf::install();
    std::string file = (dir_ / "afrad.dbf").string();
    // Each field is given as name, type, width and, for F_RATE, decimals. F_RATE is numeric, 6
    // wide with 2 decimals, so its whole part holds at most three digits, which the numeric cell
    // and box tests rely on.
    ASSERT_TRUE(dbf::Table::create(
        file,
        {{"F_NAME", 'C', 20}, {"F_GROUP", 'N', 3}, {"F_CHECK1", 'L', 1}, {"F_RATE", 'N', 6, 2}}));
    std::string other = (dir_ / "other.dbf").string();
    ASSERT_TRUE(dbf::Table::create(other, {{"F_X", 'C', 5}}));
    // The columns and boxes reach this table as "afrad", the stem of its file name, while it stays
    // open in area 1.
    dbf::select_area(1);
    ASSERT_TRUE(dbf::use(file));
    // The groups are 1, 2, 1, 1, so the filter F_GROUP = 1 keeps records 1, 3 and 4, and record 2
    // ("Badr") is the only one with group 2.
    const std::pair<const char*, int> rows[] = {
        {"Ahmad", 1}, {"Badr", 2}, {"Camal", 1}, {"Dawud", 1}};
    for (auto [name, group] : rows) {
      // Each blank record is appended before its two fields are written, so the puts land on the
      // record just added, numbered 1 to 4 in row order.
      ASSERT_TRUE(dbf::append_blank());
      dbf::put("F_NAME", std::string(name));
      dbf::put("F_GROUP", group);
    }
    // A table is opened in area 2 only so that the current area can differ from the grid's.
    // Otherwise a grid that moved into area 1 and stayed there would go unnoticed.
    dbf::select_area(2);
    ASSERT_TRUE(dbf::use(other));
    dbf::select_area(1);
    // Record 2 is the pointer position expect_areas_untouched asserts, and the one the grid
    // selects on Refresh when nothing is selected.
    dbf::go(2);
    dbf::select_area(2);  // the grid's area is not the current one

    define_main();
    gui::define_window({.name = "winbrowse", .title = "b", .width = 500, .height = 300});
    // The third column is computed (group + 1), so for record 2 it reads "3", and it cannot take
    // an editor. The first two columns are fields shown centred.
    gui::define_browse(
        "winbrowse",
        {.name = "browse1",
         .x = 1,
         .y = 10,
         .width = 480,
         .height = 200,
         .work_area = "afrad",
         .columns = {{.header = "group",
                      .width = 80,
                      .field = "afrad->f_group",
                      .justify = gui::Align::Center},
                     {.header = ar(u8"الاسم"),
                      .width = 200,
                      .field = "afrad->f_name",
                      .justify = gui::Align::Center},
                     {.header = "next", .width = 100, .field = "afrad->f_group + 1"}}});
    // This box only exists to take the keyboard focus away from the grid in the SetFocus test.
    gui::define_text_box("winbrowse",
                         {.name = "textname", .x = 10, .y = 220, .width = 200, .height = 30});
    gui::end_window();
  }
  // Takes cell index 1 of each row, which is the name column, the second column of winbrowse's
  // grid.
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& row : gui::test::grid_rows("winbrowse", "browse1")) out.push_back(row[1]);
    return out;
  }
  // Reads a field of a given record in area 1, then puts back both area 1's record pointer and the
  // current area, so checks made with it leave the state expect_areas_untouched asserts.
  static rt::Value field_of(int recno, const char* field) {
    int saved = dbf::current_area();
    dbf::select_area(1);
    int at = dbf::recno();
    dbf::go(recno);
    rt::Value v = dbf::get(field);
    dbf::go(at);
    dbf::select_area(saved);
    return v;
  }
  // The grid's "value" is a record number, not a row index; it reads 0 while no row is selected.
  static int value() {
    return static_cast<int>(gui::get_property("winbrowse", "browse1", "value").integer());
  }
  // Asserts that area 2 is current and area 1 still sits on record 2. It returns to area 2 after
  // looking, so it can be called again in the same test.
  static void expect_areas_untouched() {
    EXPECT_EQ(dbf::current_area(), 2);
    dbf::select_area(1);
    EXPECT_EQ(dbf::recno(), 2);
    dbf::select_area(2);
  }

  // Both DBF files are created inside this folder.
  test::TempFolder dir_{"gui_browse"};
};

TEST_F(BrowseTest, ShowsEveryRecordWithItsColumnsAndLeavesTheAreasAlone) {
  EXPECT_EQ(names(), (std::vector<std::string>{"Ahmad", "Badr", "Camal", "Dawud"}));
  // Row index 1 is record 2, whose computed column gives group 2 + 1 = "3".
  EXPECT_EQ(gui::test::grid_rows("winbrowse", "browse1")[1],
            (std::vector<std::string>{"2", "Badr", "3"}));
  EXPECT_EQ(gui::test::grid_headers("winbrowse", "browse1")[1], ar(u8"الاسم"));
  EXPECT_EQ(value(), 0);  // no row selected at first
  expect_areas_untouched();
}

TEST_F(BrowseTest, RowsFollowTheFilterAndValueIsTheRecordNumber) {
  // The filter is set in area 1, then the pointer and current area are put back, so the fixture
  // state holds when the grid refreshes.
  dbf::select_area(1);
  dbf::set_filter(rt::compile_block("F_GROUP = 1"), "F_GROUP = 1");
  dbf::go(2);
  dbf::select_area(2);
  gui::do_method("winbrowse", "browse1", "Refresh");
  EXPECT_EQ(names(), (std::vector<std::string>{"Ahmad", "Camal", "Dawud"}));
  Scenario s;
  // Row 2 of the filtered rows (records 1, 3, 4) is record 3.
  s.check([] { gui::activate("winbrowse"); }, "open")
      .select_row("winbrowse", "browse1", 2)
      .check([] { EXPECT_EQ(value(), 3); })  // the second row shown is record 3
      .check([] {
        // Zero and negative record numbers are ignored and leave record 3 selected. Setting 4 then
        // selects record 4, the third row shown.
        gui::set_property("winbrowse", "browse1", "value", 0);  // nothing happens
        EXPECT_EQ(value(), 3);
        gui::set_property("winbrowse", "browse1", "value", -5);
        EXPECT_EQ(value(), 3);
        gui::set_property("winbrowse", "browse1", "value", 4);
        EXPECT_EQ(value(), 4);
        expect_areas_untouched();
      })
      .check([] { gui::do_method("winbrowse", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

TEST_F(BrowseTest, RefreshShowsChangedDataAndKeepsTheSelectedRecord) {
  // The selection is set before the form is ever activated.
  gui::set_property("winbrowse", "browse1", "value", 3);
  ASSERT_EQ(names()[2], "Camal");  // the row has been shown
  // Record 3 is renamed and a fifth record appended while the grid is not refreshed. The pointer
  // and area are then restored for expect_areas_untouched.
  dbf::select_area(1);
  dbf::go(3);
  dbf::put("F_NAME", std::string("Changed"));
  ASSERT_TRUE(dbf::append_blank());
  dbf::put("F_NAME", std::string("Ezz"));
  dbf::go(2);
  dbf::select_area(2);
  // The row already read keeps its old name, so grid rows are cached until a Refresh.
  EXPECT_EQ(names()[2], "Camal");  // a row shown keeps what it read until the refresh
  gui::do_method("winbrowse", "browse1", "Refresh");
  // After Refresh the appended record 5 appears, and the selection stays on record 3.
  EXPECT_EQ(names(), (std::vector<std::string>{"Ahmad", "Badr", "Changed", "Dawud", "Ezz"}));
  EXPECT_EQ(value(), 3);
  expect_areas_untouched();
}

TEST_F(BrowseTest, RefreshWithoutASelectionSelectsTheTablesCurrentRecord) {
  // With no row selected, Refresh selects area 1's current record, record 2, from the fixture.
  gui::do_method("winbrowse", "browse1", "Refresh");
  EXPECT_EQ(value(), 2);
}

TEST_F(BrowseTest, AValueNotYetShownIsReadFromTheTable) {
  dbf::select_area(1);
  // The record is added after the grid last read its rows. Setting value 5 must still select it,
  // since the record exists in the table.
  ASSERT_TRUE(dbf::append_blank());  // record 5, not in the grid yet
  dbf::go(2);
  dbf::select_area(2);
  gui::set_property("winbrowse", "browse1", "value", 5);
  EXPECT_EQ(value(), 5);
}

TEST_F(BrowseTest, EditInPlaceWritesTheConfirmedValueIntoThatFieldOfThatRecord) {
  Scenario s;
  // Each edit_cell gives row and column counted from 1, the text, and optionally false to cancel.
  // The third edit is cancelled and must leave "Ahmad" unchanged.
  s.check([] { gui::activate("winbrowse"); }, "open")
      .edit_cell("winbrowse", "browse1", 3, 2, u8"كمال")
      .edit_cell("winbrowse", "browse1", 3, 1, "7")
      .edit_cell("winbrowse", "browse1", 1, 2, "Cancelled", false)
      .save_picture("winbrowse", ::testing::TempDir() + "/gui_winbrowse.png")
      .check([] {
        // F_NAME is 20 wide, so the stored text comes back right-padded to 20 characters.
        EXPECT_EQ(field_of(3, "F_NAME").text(), rt::pad_right(ar(u8"كمال"), 20));
        EXPECT_TRUE(rt::same(field_of(3, "F_GROUP"), 7.0));
        EXPECT_EQ(rt::rtrim(field_of(1, "F_NAME").text()), "Ahmad");  // Escape keeps it
        // Row index 2 shows record 3, whose name was just edited.
        EXPECT_EQ(names()[2], ar(u8"كمال"));
        expect_areas_untouched();
      })
      .check([] { gui::do_method("winbrowse", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  keep_picture(::testing::TempDir() + "/gui_winbrowse.png");
  // After the edits area 1 still holds exactly the four fixture records; committing a cell never
  // appends one.
  dbf::select_area(1);
  EXPECT_EQ(dbf::record_count(), 4);  // nothing appended
}

TEST_F(BrowseTest, EnterEditsTheCellsOfTheSelectedRowOneAfterAnother) {
  // The dynamic_cast yields null, and so false, if the control is not the kit's grid view.
  auto editing = [] {
    auto* grid =
        dynamic_cast<gui::detail::GridView*>(gui::test::control_widget("winbrowse", "browse1"));
    return grid != nullptr && grid->editing();
  };
  Scenario s;
  // On row 4, Return opens the first column's editor. Each value typed and confirmed with Return
  // is written, and the next cell's editor opens: 9 into F_GROUP, then "Zaid" into F_NAME.
  s.check([] { gui::activate("winbrowse"); }, "open")
      .select_row("winbrowse", "browse1", 4)
      .press("winbrowse", "browse1", Qt::Key_Return)
      .check([editing] { EXPECT_TRUE(editing()); }, "the first cell's editor is open")
      .type_focused("winbrowse", "9", Qt::Key_Return)
      .check([editing] { EXPECT_TRUE(editing()); }, "the next cell's editor is open")
      .type_focused("winbrowse", "Zaid", Qt::Key_Return)
      .check([] {
        EXPECT_TRUE(rt::same(field_of(4, "F_GROUP"), 9.0));
        EXPECT_EQ(rt::rtrim(field_of(4, "F_NAME").text()), "Zaid");
      })
      .check([] { gui::do_method("winbrowse", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

// The cell editor opened by the operator stands as its column shows the cell (here centred, the
// next column left), and the headers are in the grid's font, as tall letters as the cells.
TEST_F(BrowseTest, EditorsAlignAsTheirColumnAndHeadersTakeTheGridsFont) {
  // The columns are in the other order here, so the first editor should be centred (name) and the
  // second left-aligned (group). The grid is given its own 14-point font.
  gui::define_window({.name = "winfont", .title = "f", .width = 500, .height = 300});
  gui::define_browse("winfont", {.name = "browse1",
                                 .x = 1,
                                 .y = 10,
                                 .width = 480,
                                 .height = 200,
                                 .work_area = "afrad",
                                 .columns = {{.header = ar(u8"الاسم"),
                                              .width = 200,
                                              .field = "afrad->f_name",
                                              .justify = gui::Align::Center},
                                             {.header = "group",
                                              .width = 80,
                                              .field = "afrad->f_group",
                                              .justify = gui::Align::Left}},
                                 .edit = true,
                                 .font_name = "Arial",
                                 .font_size = 14});
  gui::end_window();
  // Only the horizontal alignment bits are compared. If the focus is not a line edit, an empty
  // alignment comes back, which fails both expectations.
  auto editor_alignment = [] {
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return editor == nullptr
               ? Qt::Alignment()
               : editor->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
  };
  Scenario s;
  s.check([] { gui::activate("winfont"); }, "open")
      .check([] {
        // The header font must match the grid's family and its 14-point size.
        auto* grid = qobject_cast<QTableView*>(gui::test::control_widget("winfont", "browse1"));
        ASSERT_NE(grid, nullptr);
        const QFont header = grid->horizontalHeader()->font();
        EXPECT_EQ(header.family(), grid->font().family());
        EXPECT_EQ(header.pointSize(), 14);
      })
      .select_row("winfont", "browse1", 2)
      .press("winfont", "browse1", Qt::Key_Return)
      .check([editor_alignment] { EXPECT_EQ(editor_alignment(), Qt::AlignHCenter); }, "centred")
      .type_focused("winfont", "Badr", Qt::Key_Return)
      .check([editor_alignment] { EXPECT_EQ(editor_alignment(), Qt::AlignLeft); }, "left")
      .type_focused("winfont", "2", Qt::Key_Return)
      .check([] { gui::do_method("winfont", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

TEST_F(BrowseTest, SetFocusGivesTheGridTheKeyboardFocus) {
  Scenario s;
  s.check([] { gui::activate("winbrowse"); }, "open")
      .check([] {
        // The form's focus widget, not hasFocus(): that also needs the window system to have
        // activated the window, which a loaded machine may not have done yet.
        QWidget* grid = gui::test::control_widget("winbrowse", "browse1");
        // The focus is first moved to the text box, so the second check proves the grid's own
        // SetFocus moved it back.
        gui::do_method("winbrowse", "textname", "SetFocus");
        EXPECT_NE(grid->window()->focusWidget(), grid);
        gui::do_method("winbrowse", "browse1", "SetFocus");
        EXPECT_EQ(grid->window()->focusWidget(), grid);
      })
      .check([] { gui::do_method("winbrowse", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

TEST_F(BrowseTest, AComputedColumnCannotBeEdited) {
  Scenario s;
  // Column 3 is the computed one; the step fails instead of typing.
  s.check([] { gui::activate("winbrowse"); }, "open").edit_cell("winbrowse", "browse1", 1, 3, "x");
  run_main(s);
  ASSERT_FALSE(s.ok());
  // The failure is reported through the scenario, and its message names the missing editor.
  EXPECT_NE(s.failures().front().find("did not open an editor"), std::string::npos);
}

TEST_F(BrowseTest, FieldBoundBoxesShowTheCurrentRecordAndSaveIntoIt) {
  int changes = 0;
  // Four boxes on area 1's current record (record 2): a numeric box with a change counter, a
  // read-only box, a box on the absent alias "nosuch", and a plain box on a number field.
  gui::define_window({.name = "winset", .title = "s", .width = 300, .height = 200});
  gui::define_text_box("winset", {.name = "text1",
                                  .width = 60,
                                  .height = 30,
                                  .field = "afrad->f_group",
                                  .numeric = true,
                                  .on_change = [&] { ++changes; }});
  gui::define_text_box("winset", {.name = "text4",
                                  .y = 40,
                                  .width = 120,
                                  .height = 30,
                                  .field = "afrad->f_name",
                                  .read_only = true});
  gui::define_text_box(
      "winset", {.name = "text9", .y = 80, .width = 120, .height = 30, .field = "nosuch->f_name"});
  gui::define_text_box("winset", {.name = "textg",
                                  .y = 120,
                                  .width = 120,
                                  .height = 30,
                                  .field = "afrad->f_group"});  // plain box on a number field
  gui::end_window();
  // Loading the field into the box while it is defined does not count as a change.
  EXPECT_EQ(changes, 0);  // showing the field while defined saves nothing
  EXPECT_TRUE(rt::same(gui::get_property("winset", "text1", "value"), 2.0));  // record 2
  EXPECT_EQ(gui::get_property("winset", "text4", "value").text(), "Badr");
  // A box bound to an alias that is not open shows empty text.
  EXPECT_EQ(gui::get_property("winset", "text9", "value").text(), "");
  // Setting the value fires on_change once but only changes the box; the table is written on
  // "Save".
  gui::set_property("winset", "text1", "value", 15);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(rt::same(field_of(2, "F_GROUP"), 2.0));  // nothing written before "Save"
  gui::do_method("winset", "text1", "Save");
  gui::do_method("winset", "text9", "Save");  // no such alias: nothing
  EXPECT_TRUE(rt::same(field_of(2, "F_GROUP"), 15.0));
  // A string typed into the plain box on a numeric field is stored as the number 21.
  gui::set_property("winset", "textg", "value", std::string("21"));
  gui::do_method("winset", "textg", "Save");  // the typed digits are stored as a number
  EXPECT_TRUE(rt::same(field_of(2, "F_GROUP"), 21.0));
  expect_areas_untouched();
  // Area 1 is moved to record 4 and the area restored; "Refresh" on the read-only box re-reads the
  // current record's name.
  dbf::select_area(1);
  dbf::go(4);
  dbf::select_area(2);
  gui::do_method("winset", "text4", "Refresh");
  EXPECT_EQ(gui::get_property("winset", "text4", "value").text(), "Dawud");
}

// What a numeric cell takes: only the keys of a number its field holds, so a longer number stops
// at the field's digits, whole part and decimals each; nothing typed but letters leaves the field
// as it was.
TEST_F(BrowseTest, ANumericCellTakesOnlyTheKeysOfANumberItsFieldHolds) {
  // One case per typed string, with the column edited and the number expected in the field
  // afterwards.
  struct CellCase {
    const char* typed;
    int column;  // 1: F_GROUP, numeric 3 wide; 2: F_RATE, numeric 6 wide with 2 decimals
    double stored;
  };
  // Traced: "4x5" drops the letter to give 45, and "abc" leaves the starting 1. "1234" stops at
  // three digits, giving 123. In F_RATE, "1234.5" keeps three whole digits, giving 123.5, and
  // "12.345" keeps two decimals, giving 12.34. "-3" loses its minus, giving 3.
  const CellCase cases[] = {
      {"45", 1, 45},   {"4x5", 1, 45},        {"abc", 1, 1},        {"1234", 1, 123},
      {"999", 1, 999}, {"123.45", 2, 123.45}, {"1234.5", 2, 123.5}, {"12.345", 2, 12.34},
      {"7", 2, 7},     {"-3", 2, 3},
  };
  gui::define_window({.name = "winnum", .title = "n", .width = 300, .height = 200});
  // These columns name their fields without an alias, unlike winbrowse's.
  gui::define_browse("winnum", {.name = "browse1",
                                .width = 280,
                                .height = 180,
                                .work_area = "afrad",
                                .columns = {{.header = "group", .width = 80, .field = "f_group"},
                                            {.header = "rate", .width = 80, .field = "f_rate"}}});
  gui::end_window();
  Scenario s;
  s.check([] { gui::activate("winnum"); }, "open");
  for (const CellCase& c : cases) {
    const char* field = c.column == 1 ? "F_GROUP" : "F_RATE";
    // Every case first resets record 1 to group 1 and rate 0 and refreshes the grid, so cases do
    // not see each other's writes.
    s.check(
        [] {  // record 1 starts with group 1 and rate 0 for every case
          dbf::select_area(1);
          dbf::go(1);
          dbf::put("F_GROUP", 1);
          dbf::put("F_RATE", 0);
          dbf::select_area(2);
          gui::do_method("winnum", "browse1", "Refresh");
        },
        "reset");
    s.edit_cell("winnum", "browse1", 1, c.column, c.typed);
    s.check(
        [c, field] {
          // On failure the message shows the typed text and the number actually stored.
          EXPECT_TRUE(rt::same(field_of(1, field), c.stored))
              << c.typed << ": " << field_of(1, field).number();
        },
        c.typed);
  }
  s.check([] { gui::do_method("winnum", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

// A box stops where the field it goes into does, bound or named as the field it is saved into: a
// numeric box at the digits of a numeric field's whole part, any other box at a character
// field's width (in characters of Windows-1256, one byte each, Arabic too) or a numeric field's;
// a box aimed at no such field keeps the kit's length.
TEST_F(BrowseTest, ABoxTakesNoMoreThanItsFieldHolds) {
  // 26 digits, longer than any field, so each cut is visible. The Arabic text is five
  // seven-character pieces, 35 characters in all.
  const std::string digits = "12345678901234567890123456";
  const std::string arabic = [] {
    std::string out;
    for (int i = 0; i < 5; ++i) out += ar(u8"عَلِيّ ");  // seven characters
    return rt::to_utf8(out);
  }();
  struct BoxCase {
    const char* name;
    bool numeric;
    const char* field;  // bound
    const char* saved;  // saved into
    // A reference to digits or arabic above, which outlive both the cases array and the scenario
    // run.
    const std::string& typed;
    int shown;  // characters shown afterwards
  };
  // Traced: F_GROUP is 3 wide, giving 3. A numeric box saved into F_RATE keeps its three whole
  // digits, while a plain box gets all 6. A numeric box on F_NAME takes its 20. The closed alias
  // keeps all 26 digits, and a plain box with no field all 35 letters.
  const BoxCase cases[] = {
      {"bound", true, "afrad->f_group", "", digits, 3},
      {"saved", true, "", "afrad->F_GROUP", digits, 3},
      {"decimals", true, "", "afrad->f_rate", digits, 3},
      {"numbertext", true, "", "afrad->f_name", digits, 20},
      {"closed", true, "", "nosuch->f_group", digits, 26},
      {"plainsaved", false, "", "afrad->f_name", arabic, 20},
      {"plainbound", false, "afrad->f_name", "", arabic, 20},
      {"plainnumber", false, "", "afrad->f_group", digits, 3},
      {"plaindecimals", false, "", "afrad->f_rate", digits, 6},
      {"plainnone", false, "", "", arabic, 35},
  };
  gui::define_window({.name = "winset", .title = "s", .width = 300, .height = 440});
  int y = 0;
  for (const BoxCase& c : cases) {
    // Boxes stand at y = 40, 80, … 400 inside the 440-high window.
    gui::define_text_box("winset", {.name = c.name,
                                    .y = y += 40,
                                    .width = 120,
                                    .height = 30,
                                    .field = c.field,
                                    .numeric = c.numeric,
                                    .saved_field = c.saved});
  }
  gui::end_window();
  Scenario s;
  s.check([] { gui::activate("winset"); }, "open");
  for (const BoxCase& c : cases) s.type("winset", c.name, c.typed);
  s.check([&cases] {
    for (const BoxCase& c : cases) {
      // left() counts UTF-16 units; these Arabic letters and marks are one unit each, so the count
      // equals characters.
      const QString typed = QString::fromStdString(c.typed);
      EXPECT_EQ(gui::test::shown_text_utf8("winset", c.name), typed.left(c.shown).toStdString())
          << c.name;
    }
  });
  s.check([] { gui::do_method("winset", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

}  // namespace
}  // namespace gui_test
