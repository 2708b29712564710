// Controls of every kind on one form: what each one is made of, its "value", its on-change
// action, and the texts that cross the kit's edge.
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <map>

#include "platform/runtime/dates.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/value.h"
#include "tests/gui/kit_fixture.h"

namespace gui_test {
namespace {

using gui::test::Scenario;

// ControlsTest builds one main form "win1" with one control of every kind, ended but not yet
// activated. Each on-change adds to changes_ under its control's name and the button adds to
// clicks_, so every test starts from the same form with zero counts.
class ControlsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The order of the definitions below matters: EveryKindIsMadeAsDefinedInCreationOrder expects
    // controls() to list them in exactly this order.
    gui::define_window({.name = "win1",
                        .title = ar(u8"برنامج"),
                        .width = 600,
                        .height = 400,
                        .back = {64, 128, 128},
                        .kind = gui::WindowKind::Main});
    // The picture's file does not exist, yet the form must still be built and list this control as
    // a PICTURE.
    gui::define_picture("win1",
                        {.name = "image1", .width = 600, .height = 400, .file = "no\\such.jpg"});
    gui::define_label("win1", {.name = "lbl1",
                               .x = 500,
                               .y = 10,
                               .width = 80,
                               .height = 30,
                               .caption = ar(u8"الاسم"),
                               .font_name = "Arial",
                               .font_size = 14,
                               .back = {232, 244, 253}});
    // Right aligned and capped at 255 characters. A written value loses its trailing blanks, while
    // typed text keeps them (see ValuePerControlKind and TypingFollowsTheRulesOfEachBox).
    gui::define_text_box("win1", {.name = "textname",
                                  .x = 300,
                                  .y = 10,
                                  .width = 190,
                                  .height = 30,
                                  .max_length = 255,
                                  .align = gui::Align::Right,
                                  .on_change = [this] { ++changes_["textname"]; }});
    // A numeric box reads back as a number. An empty box reads 0.0, and typing "12a3" reads 123.0,
    // the letter dropped.
    gui::define_text_box("win1", {.name = "textgroup",
                                  .x = 300,
                                  .y = 50,
                                  .width = 60,
                                  .height = 30,
                                  .numeric = true,
                                  .on_change = [this] { ++changes_["textgroup"]; }});
    // max_length 5 cuts typed text, so "abcdefgh" reads "abcde". It has no on-change, so changes_
    // never gains a key for it.
    gui::define_text_box(
        "win1",
        {.name = "textshort", .x = 300, .y = 90, .width = 60, .height = 30, .max_length = 5});
    // Read only: typing "zz" into it leaves its value "fixed".
    gui::define_text_box("win1", {.name = "textro",
                                  .x = 300,
                                  .y = 130,
                                  .width = 60,
                                  .height = 30,
                                  .value = "fixed",
                                  .read_only = true});
    // A list's value is a 1-based item number. Writing 0 clears the selection, and a number past
    // its two items, such as 9, selects nothing and reads 0.
    gui::define_list_box("win1", {.name = "list1",
                                  .x = 100,
                                  .y = 10,
                                  .width = 180,
                                  .height = 60,
                                  .items = rt::make_list({ar(u8"موظف مؤقت"), ar(u8"موظف ثابت")}),
                                  .on_change = [this] { ++changes_["list1"]; }});
    gui::define_check_box("win1", {.name = "check1",
                                   .x = 100,
                                   .y = 80,
                                   .width = 150,
                                   .height = 30,
                                   .caption = ar(u8"مراقبة  طابق 1"),
                                   .on_change = [this] { ++changes_["check1"]; }});
    // No height is given, so the control takes gui::kDatePickerDefaultHeight.
    gui::define_date_picker("win1", {.name = "datepicker",
                                     .x = 100,
                                     .y = 120,
                                     .width = 160,
                                     .value = rt::make_date(2010, 1, 17)});
    // The action only counts clicks. The one click step in TypingFollowsTheRulesOfEachBox makes
    // clicks_ exactly 1.
    gui::define_button("win1", {.name = "btn1",
                                .x = 10,
                                .y = 300,
                                .width = 80,
                                .height = 30,
                                .caption = ar(u8"بحث"),
                                .action = [this] { ++clicks_; }});
    // The program writes values while the form is still being defined: no on-change runs.
    gui::set_property("win1", "textname", "value", std::string("start"));
    // StartValuesOfTheControls expects this 1 to read back as 1.0.
    gui::set_property("win1", "list1", "value", 1);
    gui::set_property("win1", "check1", "value", true);
    // Only after end_window does a write run the control's on-change, which
    // NoOnChangeWhileDefinedThenEveryChangeRunsIt relies on.
    gui::end_window();
  }

  // The tests read this map with operator[], so a control whose on-change never ran reads 0
  // instead of failing.
  std::map<std::string, int> changes_;
  int clicks_ = 0;
};

TEST_F(ControlsTest, EveryKindIsMadeAsDefinedInCreationOrder) {
  // The window is named "WIN1" and the label "LBL1" below, against "win1" and "lbl1" as defined,
  // so the lookup must ignore case.
  std::vector<gui::test::ControlInfo> made = gui::test::controls("WIN1");
  std::vector<std::pair<std::string, std::string>> expected = {
      {"image1", "PICTURE"},    {"lbl1", "LABEL"},        {"textname", "TEXTBOX"},
      {"textgroup", "TEXTBOX"}, {"textshort", "TEXTBOX"}, {"textro", "TEXTBOX"},
      {"list1", "LISTBOX"},     {"check1", "CHECKBOX"},   {"datepicker", "DATEPICKER"},
      {"btn1", "BUTTON"}};
  // ASSERT rather than EXPECT, so the loop below never indexes past the shorter vector.
  ASSERT_EQ(made.size(), expected.size());
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].name, expected[i].first);
    EXPECT_EQ(made[i].kind, expected[i].second);
  }
  gui::test::ControlInfo label = gui::test::control_info("win1", "LBL1");
  EXPECT_EQ(label.x, 500);
  EXPECT_EQ(label.width, 80);
  EXPECT_EQ(label.caption, ar(u8"الاسم"));
  EXPECT_EQ(label.font_name, "Arial");
  EXPECT_EQ(label.back, (gui::Colour{232, 244, 253}));
  EXPECT_EQ(gui::test::control_widget("win1", "lbl1")->geometry(), QRect(500, 10, 80, 30));
  EXPECT_EQ(gui::test::control_info("win1", "datepicker").height, gui::kDatePickerDefaultHeight);
  EXPECT_EQ(gui::test::list_items("win1", "list1"),
            (std::vector<std::string>{ar(u8"موظف مؤقت"), ar(u8"موظف ثابت")}));
}

// The empty map proves the three writes in SetUp ran no on-change. After end_window each write
// below must run its control's on-change exactly once.
TEST_F(ControlsTest, NoOnChangeWhileDefinedThenEveryChangeRunsIt) {
  EXPECT_TRUE(changes_.empty());
  gui::set_property("win1", "textname", "value", std::string("x"));
  gui::set_property("win1", "list1", "value", 2);
  gui::set_property("win1", "check1", "value", false);
  EXPECT_EQ(changes_["textname"], 1);
  EXPECT_EQ(changes_["list1"], 1);
  EXPECT_EQ(changes_["check1"], 1);
}

// One write and the value expected back. The failure message prints the read value's type code, so
// a value of the wrong type shows itself.
struct ValueCase {
  const char* control;
  rt::Value written;
  rt::Value read;
};

TEST_F(ControlsTest, ValuePerControlKind) {
  // The cases run in order on the same form, so each one starts from the previous write; list1
  // goes to 2, then 0, then 9, which reads 0.
  const ValueCase cases[] = {
      {"textname", std::string("Ali  "), std::string("Ali")},  // written without trailing blanks
      {"textname", 12.0, std::string("12")},
      {"textgroup", 42.0, 42.0},
      {"textgroup", 0.0, 0.0},
      {"list1", 2.0, 2.0},
      {"list1", 0.0, 0.0},  // 0 clears the selection
      {"list1", 9.0, 0.0},  // no such item: nothing selected
      {"check1", true, true},
      {"check1", false, false},
      {"datepicker", rt::make_date(2024, 2, 29), rt::make_date(2024, 2, 29)},
      {"lbl1", ar(u8"الفرع"), ar(u8"الفرع")},  // a label's value is its caption
  };
  for (const ValueCase& c : cases) {
    // "VALUE", "Win1" and "Value" are spelled in mixed case on purpose: property, form and control
    // names are matched without regard to case.
    gui::set_property("win1", c.control, "VALUE", c.written);
    rt::Value got = gui::get_property("Win1", c.control, "Value");
    EXPECT_TRUE(rt::same(got, c.read)) << c.control << " read type " << got.type_code();
  }
}

TEST_F(ControlsTest, StartValuesOfTheControls) {
  EXPECT_TRUE(rt::same(gui::get_property("win1", "textgroup", "value"), 0.0));  // empty box
  EXPECT_TRUE(rt::same(gui::get_property("win1", "textro", "value"), std::string("fixed")));
  EXPECT_TRUE(rt::same(gui::get_property("win1", "list1", "value"), 1.0));
  EXPECT_TRUE(
      rt::same(gui::get_property("win1", "datepicker", "value"), rt::make_date(2010, 1, 17)));
}

// Every byte from 0x21 to 0xFF, 223 in all, goes into the widget and back. Starting past 0x20
// leaves out the blank, which would be trimmed, and the control bytes.
TEST_F(ControlsTest, EveryWindows1256TextRoundTripsByteForByte) {
  std::string all;
  for (int b = 0x21; b <= 0xFF; ++b) all += static_cast<char>(b);
  gui::set_property("win1", "textname", "value", all);
  rt::Value back = gui::get_property("win1", "textname", "value");
  EXPECT_EQ(back.text(), all);
}

TEST_F(ControlsTest, TypingFollowsTheRulesOfEachBox) {
  Scenario s;
  s.type("win1", "textname", u8"محمد علي  ")
      .type("win1", "textgroup", "12a3")
      .type("win1", "textshort", "abcdefgh")
      .type("win1", "textro", "zz")
      .tick("win1", "check1", false)
      .pick("win1", "list1", 2)
      .click("win1", "btn1")
      .check([] {
        // As typed, trailing blanks included.
        EXPECT_EQ(gui::get_property("win1", "textname", "value").text(), ar(u8"محمد علي  "));
        // The letter typed into the numeric box was dropped: "12a3" became 123.
        EXPECT_TRUE(rt::same(gui::get_property("win1", "textgroup", "value"), 123.0));
        EXPECT_EQ(gui::get_property("win1", "textshort", "value").text(), "abcde");
        EXPECT_EQ(gui::get_property("win1", "textro", "value").text(), "fixed");
        EXPECT_FALSE(gui::get_property("win1", "check1", "value").is_true());
        EXPECT_TRUE(rt::same(gui::get_property("win1", "list1", "value"), 2.0));
      });
  // run_main adds a last step that releases win1, which ends the loop so run returns.
  run_main(s);
  // gtest evaluates the streamed message only on failure, so front() is never called on an empty
  // failure list.
  EXPECT_TRUE(s.ok()) << s.failures().front();
  EXPECT_EQ(clicks_, 1);
  // GT rather than EQ, because typing may run the on-change once per character.
  EXPECT_GT(changes_["textname"], 0);
  EXPECT_GT(changes_["textgroup"], 0);
}

TEST_F(ControlsTest, ACharacterWindows1256CannotHoldIsReplacedVisibly) {
  Scenario s;
  // 中 has no Windows-1256 byte. Both the widget's text and the stored value are expected to show
  // "?" in its place, with the other letters kept.
  s.type("win1", "textname", u8"اب中ج").check([] {
    EXPECT_EQ(gui::test::shown_text_utf8("win1", "textname"),
              reinterpret_cast<const char*>(u8"اب?ج"));
    EXPECT_EQ(gui::get_property("win1", "textname", "value").text(), ar(u8"اب?ج"));
  });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

TEST_F(ControlsTest, ADatePickerShowsItsDateInTheDateFormatInForce) {
  // The format and the century are set before the form is defined and reset before the picker's
  // text is read, so the picker keeps the format in force while it was defined.
  rt::set_date_format("yyyy/mm/dd");
  rt::set_century(true);
  gui::define_window({.name = "winday", .title = "d", .width = 300, .height = 100});
  gui::define_date_picker(
      "winday",
      {.name = "datepicker", .x = 10, .y = 10, .width = 160, .value = rt::make_date(2010, 1, 17)});
  // No value is given, so this picker starts on rt::today().
  gui::define_date_picker("winday", {.name = "today", .x = 10, .y = 40, .width = 160});
  gui::end_window();
  rt::reset_settings();
  // qobject_cast yields null if the control is not a QDateEdit; the ASSERT stops the test before
  // picker is used.
  auto* picker = qobject_cast<QDateEdit*>(gui::test::control_widget("winday", "datepicker"));
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->text().toStdString(), "2010/01/17");
  EXPECT_TRUE(picker->calendarPopup());
  EXPECT_TRUE(rt::same(gui::get_property("winday", "today", "value"), rt::today()));
}

// An unknown control ends the process with code 0 through the fixture's exit function, which
// throws rt::ProcessExit. No scenario is running, so the stop box naming the control is recorded
// as unscripted.
TEST_F(ControlsTest, UnknownControlIsAFatalKitError) {
  EXPECT_THROW(gui::get_property("win1", "nosuch", "value"), rt::ProcessExit);
  ASSERT_EQ(exit_codes_, std::vector<int>{0});
  std::vector<gui::test::MessageRecord> boxes = gui::test::unscripted_messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, "MSGSTOP");
  EXPECT_NE(boxes[0].text.find("nosuch"), std::string::npos);
}

// A caption too wide for its control at the tabled size is shown smaller, a point at a time, until
// it fits, and never below 8 points; the control keeps its rectangle. Arabic captions of labels
// and list items stand at the right edge.
using CaptionFit = KitTest;

TEST_F(CaptionFit, LowersTheFontUntilTheCaptionFitsNeverBelowEightPoints) {
  struct FitCase {
    const char* name;
    int width;
    int expected_points;  // 0: smaller than 14 and at least 8, fitting
  };
  // expected_points 0 marks "narrow": its size depends on font metrics, so the test checks only
  // the bounds and that one point more would not fit.
  const FitCase cases[] = {{"roomy", 400, 14}, {"narrow", 170, 0}, {"tiny", 8, 8}};
  define_main();
  // Each label on a form of its own: the labels of one form share one size.
  for (const FitCase& c : cases) {
    // Each label gets a form of its own, because the labels of one form share one size and one
    // shrunk label would shrink the others.
    gui::define_window({.name = c.name, .title = "c", .width = 500, .height = 300});
    gui::define_label(c.name, {.name = c.name,
                               .x = 10,
                               .y = 40,
                               .width = c.width,
                               .height = 30,
                               .caption = ar(u8"اخر مهمة تصنف تبع المراقبة"),
                               .font_name = "Arial",
                               .font_size = 14});
    gui::end_window();
  }
  gui::define_window({.name = "wincap", .title = "c", .width = 500, .height = 300});
  // Only 90 wide, so the long Arabic first item forces a smaller font. The second item, "x", is
  // Latin and stays left aligned.
  gui::define_list_box("wincap", {.name = "list1",
                                  .x = 10,
                                  .y = 200,
                                  .width = 90,
                                  .height = 60,
                                  .items = rt::make_list({ar(u8"فرد ثانى مراقبة طابق 9"), "x"}),
                                  .font_name = "Arial",
                                  .font_size = 14});
  gui::end_window();
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* label = qobject_cast<QLabel*>(gui::test::control_widget(c.name, c.name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry().width(), c.width);
    const int points = label->font().pointSize();
    if (c.expected_points > 0) {
      EXPECT_EQ(points, c.expected_points);
    } else {
      EXPECT_LT(points, 14);
      EXPECT_GE(points, 8);
      // The room: the label less its margin at the caption's edge.
      const int room = label->contentsRect().width() - label->indent();
      EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), room);
      // One point more would not have fitted.
      QFont bigger = label->font();
      // Checks that points is the largest size that fits, not just any size that fits.
      bigger.setPointSize(points + 1);
      EXPECT_GT(QFontMetrics(bigger).horizontalAdvance(label->text()), room);
    }
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    EXPECT_EQ(gui::test::control_info(c.name, c.name).font_size, 14);  // the tabled size stays
  }
  auto* list = qobject_cast<QListWidget*>(gui::test::control_widget("wincap", "list1"));
  ASSERT_NE(list, nullptr);
  EXPECT_LT(list->font().pointSize(), 14);
  EXPECT_TRUE(list->item(0)->textAlignment() & Qt::AlignRight);
  EXPECT_FALSE(list->item(1)->textAlignment() & Qt::AlignRight);  // Latin reads from the left
}

}  // namespace
}  // namespace gui_test
