// Text typed past the width of its field, in Arabic with its vowel marks: every text box of both
// worker forms and the search grid's name cell stop at the field's width, and what they show is
// what the table stores, byte for byte (one byte a character in Windows-1256).
#include <qnamespace.h>

#include <string>
#include <vector>

#include "platform/runtime/text.h"
#include "tests/app/scenario_support.h"
#include "tests/app/workers/workers_scene.h"

namespace workers_test {
namespace {

// A name with a vowel mark on most letters, nine characters; repeated, it is longer than every
// text field of afrad, and the widths cut it inside a word.
std::string typed_past_every_width() {
  std::string out;
  for (int i = 0; i < 15; ++i) out += w(u8"مُحَمَّد ");
  return rt::to_utf8(out);
}

// The first `width` characters of a UTF-8 text, as Windows-1256 (one byte each).
std::string first_characters(const std::string& utf8, int width) {
  return rt::from_utf8(utf8).substr(0, static_cast<size_t>(width));
}

struct Box {
  const char* control;
  const char* field;
};
const Box kBoxes[] = {{"textname", "F_NAME"},
                      {"texttamam", "F_TAMAM"},
                      {"texttamam2", "F_TAMAMN"},
                      {"textover", "F_OVER"},
                      {"textover2", "F_OVERN"}};

struct FormCase {
  const char* form;
  bool edit;  // the edit form, opened on worker 1
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.form; }
};

class TextWidths : public WorkersScene, public ::testing::WithParamInterface<FormCase> {};

TEST_P(TextWidths, EveryBoxStopsAtItsFieldAndTheSaveStoresWhatItShows) {
  const FormCase& c = GetParam();
  const std::string typed = typed_past_every_width();
  if (c.edit) add_worker({.name = "before", .group = 2, .code = 5});
  Scenario s;
  if (c.edit) {
    s.choose_menu("win1", kSearch).select_row("winbrowse", "browse1", 1).click("winbrowse", "btn3");
  } else {
    s.choose_menu("win1", kNewWorker);
  }
  for (const Box& b : kBoxes) s.type(c.form, b.control, typed);
  std::vector<std::string> shown(std::size(kBoxes));
  s.check([&] {
    for (size_t i = 0; i < std::size(kBoxes); ++i) {
      const Box& b = kBoxes[i];
      SCOPED_TRACE(b.control);
      shown[i] = gui::test::shown_text_utf8(c.form, b.control);
      const int width = field_width(b.field);
      ASSERT_LT(width, static_cast<int>(rt::from_utf8(typed).size()));
      EXPECT_EQ(rt::from_utf8(shown[i]), first_characters(typed, width));
    }
  });
  s.choose_menu(c.form, kSave);
  if (!c.edit) s.answer(Answer::Ok);
  if (c.edit) s.choose_menu("winbrowse", kClose);
  run(s);
  ASSERT_EQ(count(), 1);
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    const Box& b = kBoxes[i];
    SCOPED_TRACE(b.control);
    // The field's bytes are the box's characters, the field full to its width.
    const std::string stored = field(1, b.field).text();
    EXPECT_EQ(static_cast<int>(stored.size()), field_width(b.field));
    EXPECT_EQ(rt::to_utf8(stored), shown[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TextWidths,
                         ::testing::Values(FormCase{"winafrad", false},
                                           FormCase{"winafradedt", true}));

using SearchGridCells = WorkersScene;

// Enter on a row of the search grid edits its five cells one after another: each editor stops at
// its column's field (the group at its digits), and each field stores what its editor showed.
TEST_F(SearchGridCells, EveryCellOfARowStopsAtItsFieldAndStoresWhatItShowed) {
  add_worker({.name = "cell", .group = 4, .code = 7, .branch = 1});
  const std::string arabic = typed_past_every_width();
  const std::string digits = "98765432101";
  struct Column {
    const char* field;
    std::string typed;
  };
  const Column columns[] = {{"F_VACT", arabic},
                            {"F_GROUP", digits},
                            {"F_BRANCHT", arabic},
                            {"F_NAME", arabic},
                            {"F_DARAGAT", arabic}};
  std::vector<std::string> shown(std::size(columns));
  Scenario s;
  s.choose_menu("win1", kSearch)
      .select_row("winbrowse", "browse1", 1)
      .press("winbrowse", "browse1", Qt::Key_Return);
  for (size_t i = 0; i < std::size(columns); ++i) {
    const Column& c = columns[i];
    ::test::type_in_cell_editor(
        s, "winbrowse", c.typed, [this, &c, &shown, i](const std::string& now) {
          const int width = field_width(c.field);
          ASSERT_LT(width, static_cast<int>(rt::from_utf8(c.typed).size()));
          EXPECT_EQ(rt::from_utf8(now), first_characters(c.typed, width)) << c.field;
          shown[i] = now;
        });
  }
  s.choose_menu("winbrowse", kClose);
  run(s);
  for (size_t i = 0; i < std::size(columns); ++i) {
    const Column& c = columns[i];
    SCOPED_TRACE(c.field);
    const rt::Value stored = field(1, c.field);
    if (stored.is_number()) {
      EXPECT_EQ(stored.number(), std::stod(shown[i]));
    } else {
      EXPECT_EQ(rt::to_utf8(stored.text()), shown[i]);
    }
  }
}

}  // namespace
}  // namespace workers_test
