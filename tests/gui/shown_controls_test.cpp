// What the operator sees of the kit's controls, read from the shown widgets while the operator's
// clicks go through Qt's event system: list boxes show whole rows (and a list whose items fit
// shows them all, whatever is clicked), the controls of one kind and font on a form share one
// size, a right-aligned caption keeps off the edge, a message box reads from the right and holds
// its whole title, and a date picker's calendar reads Arabic inside its form's width and the
// screen and marks the Arabic weekend.
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <string>
#include <vector>

#include "platform/runtime/dates.h"
#include "tests/gui/button_face_check.h"
#include "tests/gui/kit_fixture.h"

namespace gui_test {
namespace {

using gui::test::Scenario;

rt::Value texts(const std::vector<std::string>& items) {
  std::vector<rt::Value> values;
  for (const std::string& item : items) values.emplace_back(item);
  return rt::make_list(values);
}

QListWidget* list_of(const char* form, const char* control) {
  return qobject_cast<QListWidget*>(gui::test::control_widget(form, control));
}

// Rows the list shows in part: a row that reaches into the viewport but not wholly inside it.
int half_rows(const QListWidget* list) {
  const QRect shown = list->viewport()->rect();
  int half = 0;
  for (int i = 0; i < list->count(); ++i) {
    const QRect row = list->visualItemRect(list->item(i));
    if (row.intersects(shown) && !shown.contains(row)) ++half;
  }
  return half;
}

int whole_rows(const QListWidget* list) {
  const QRect shown = list->viewport()->rect();
  int whole = 0;
  for (int i = 0; i < list->count(); ++i) {
    if (shown.contains(list->visualItemRect(list->item(i)))) ++whole;
  }
  return whole;
}

using ListRows = KitTest;

// The lists of the program's forms, in their tabled sizes: each is clicked on its first item, its
// last and its first again; after every click it shows whole rows only, and a list whose items
// can all show at once (at 8 points or more) shows every one of them and has not scrolled.
TEST_F(ListRows, ShowWholeRowsAndAListThatFitsNeverScrolls) {
  struct ListCase {
    const char* name;
    int width;
    int height;
    std::vector<std::string> items;
    bool all_show;
  };
  const std::vector<ListCase> cases = {
      {"grades", 180, 50, {ar(u8"موظف مؤقت"), ar(u8"موظف ثابت")}, true},
      {"rest", 180, 50, {ar(u8"راحة يومية"), ar(u8"راحة اسبوعية")}, true},
      {"branches",
       180,
       90,
       {ar(u8"المخازن"), ar(u8"المدخل"), ar(u8"المطبخ"), ar(u8"ادارة الحجز")},
       true},
      {"classes", 230, 60, {ar(u8"مراقبة"), ar(u8"إدارة")}, true},
      {"posts", 180, 90,
       [] {
         std::vector<std::string> posts;
         for (int i = 1; i <= 18; ++i) {
           posts.push_back(ar(u8"فرد اول مراقبة طابق ") + std::to_string(i));
         }
         return posts;
       }(),
       false},
  };
  define_main();
  gui::define_window({.name = "winlist", .title = "l", .width = 700, .height = 500});
  int x = 0;
  for (const ListCase& c : cases) {
    gui::define_list_box("winlist", {.name = c.name,
                                     .x = x,
                                     .y = 10,
                                     .width = c.width,
                                     .height = c.height,
                                     .items = texts(c.items),
                                     .font_name = "Arial",
                                     .font_size = 14});
    x += 130;  // the lists may overlap: each is read on its own
  }
  gui::end_window();
  Scenario s;
  s.check([] { gui::activate("winlist"); }, "open");
  for (const ListCase& c : cases) {
    const int last = static_cast<int>(c.items.size());
    for (int item : {1, last, 1}) {
      s.pick("winlist", c.name, item);
      s.check(
          [c, item] {
            SCOPED_TRACE(std::string(c.name) + " after a click on item " + std::to_string(item));
            QListWidget* list = list_of("winlist", c.name);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->currentRow(), item - 1);
            EXPECT_EQ(list->geometry(), QRect(list->x(), 10, c.width, c.height));
            EXPECT_GE(list->font().pointSize(), 8);
            EXPECT_EQ(half_rows(list), 0);
            if (c.all_show) {
              EXPECT_EQ(whole_rows(list), list->count());
              EXPECT_EQ(list->verticalScrollBar()->value(), 0);
              EXPECT_FALSE(list->verticalScrollBar()->isVisible());
            } else {
              EXPECT_GE(whole_rows(list), 1);
              EXPECT_LT(whole_rows(list), list->count());
            }
          },
          std::string("rows of ") + c.name);
    }
  }
  s.check([] { gui::do_method("winlist", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

using SharedSizes = KitTest;

// Labels of one form in one tabled font show at one size, the largest at which the longest still
// fits (as that label alone on a form is fitted); a font name in other letters is the same font.
// A label in another size and the check boxes keep sizes of their own.
TEST_F(SharedSizes, ControlsOfOneKindAndFontShowAtTheLargestSizeAllFit) {
  const std::string long_caption = ar(u8"اخر مهمة تصنف تبع المراقبة ام الادارة");
  define_main();
  gui::define_window({.name = "alone", .title = "a", .width = 500, .height = 300});
  gui::define_label("alone", {.name = "long",
                              .x = 10,
                              .y = 10,
                              .width = 200,
                              .height = 30,
                              .caption = long_caption,
                              .font_name = "Arial",
                              .font_size = 14});
  gui::end_window();
  const int fitted = gui::test::control_widget("alone", "long")->font().pointSize();
  ASSERT_LT(fitted, 14);

  gui::define_window({.name = "winsizes", .title = "s", .width = 700, .height = 400});
  auto label = [](const char* name, int y, const std::string& caption, const char* font, int size) {
    gui::define_label("winsizes", {.name = name,
                                   .x = 10,
                                   .y = y,
                                   .width = 200,
                                   .height = 30,
                                   .caption = caption,
                                   .font_name = font,
                                   .font_size = size});
  };
  label("short", 10, ar(u8"الاسم"), "Arial", 14);
  label("long", 50, long_caption, "Arial", 14);
  label("lower", 90, ar(u8"الفرع"), "arial", 14);
  label("title", 130, ar(u8"تاريخ"), "Arial", 12);
  gui::define_check_box("winsizes", {.name = "check1",
                                     .x = 300,
                                     .y = 10,
                                     .width = 200,
                                     .height = 30,
                                     .caption = ar(u8"مراقبة طابق 1"),
                                     .font_name = "Arial",
                                     .font_size = 14});
  const int short_alone = gui::test::control_widget("winsizes", "short")->font().pointSize();
  EXPECT_EQ(short_alone, 14);  // fitted on its own until the form is ended
  gui::end_window();

  auto points = [](const char* name) {
    return gui::test::control_widget("winsizes", name)->font().pointSize();
  };
  EXPECT_EQ(points("long"), fitted);
  EXPECT_EQ(points("short"), fitted);
  EXPECT_EQ(points("lower"), fitted);
  EXPECT_EQ(points("title"), 12);
  EXPECT_EQ(points("check1"), 14);
}

using CaptionEdge = KitTest;

// A right-aligned caption ends a few pixels short of its label's right edge, as read from the
// label's picture: black letters on white.
TEST_F(CaptionEdge, ARightAlignedCaptionKeepsOffTheEdge) {
  define_main();
  gui::define_window({.name = "winedge", .title = "e", .width = 300, .height = 200});
  gui::define_label("winedge", {.name = "lbl",
                                .x = 10,
                                .y = 10,
                                .width = 120,
                                .height = 30,
                                .caption = ar(u8"تاريخ اليومية"),
                                .font_name = "Arial",
                                .font_size = 14,
                                .back = {255, 255, 255},
                                .fore = {0, 0, 0}});
  gui::end_window();
  QWidget* label = gui::test::control_widget("winedge", "lbl");
  ASSERT_NE(label, nullptr);
  const QImage picture = label->grab().toImage();
  int rightmost = -1;
  for (int x = 0; x < picture.width(); ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      if (qGray(picture.pixel(x, y)) < 128) rightmost = x;
    }
  }
  ASSERT_GE(rightmost, 0) << "no caption drawn";
  EXPECT_LE(rightmost, picture.width() - 1 - 2);
  EXPECT_GE(rightmost, picture.width() - 1 - 8);  // still at the right edge
}

using MessageBoxLook = KitTest;

// A box with an Arabic title and text reads from the right (its icon right of its text) and is
// wide enough for its whole title beside the window manager's boxes; a Latin box stays left to
// right.
TEST_F(MessageBoxLook, ArabicBoxesReadFromTheRightAndHoldTheirTitle) {
  struct BoxCase {
    std::string title;
    std::string text;
    bool question;
    bool right_to_left;
  };
  const std::vector<BoxCase> cases = {
      {ar(u8"تحذير قبل اجراء عملية الحذف"), ar(u8"هل انت متاكد انك تريد حذف السجل ؟"), true, true},
      {ar(u8"الحمد لله"), ar(u8"تم حفظ البيانات"), false, true},
      {ar(u8"عفوا"), ar(u8"لايوجد نتائج اخرى"), false, true},
      {"Runtime Error", "Error BASE/1003 Variable does not exist: X", false, false},
  };
  define_main();
  Scenario s;
  for (const BoxCase& c : cases) {
    s.check(
        [c] {
          if (c.question) {
            gui::msg_yes_no(c.text, c.title);
          } else {
            gui::msg_box(c.text, c.title);
          }
        },
        "show the box");
    s.answer(
        c.question ? gui::test::Answer::No : gui::test::Answer::Ok, [c](const QMessageBox& box) {
          SCOPED_TRACE(c.title);
          EXPECT_EQ(box.layoutDirection(), c.right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
          QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
          font.setBold(true);
          const QFontMetrics metrics(font);
          // The title and, beside it, room for at least an icon and three boxes.
          EXPECT_GE(box.width(),
                    metrics.horizontalAdvance(box.windowTitle()) + 4 * metrics.height());
          if (c.question) {
            auto* icon = box.findChild<QLabel*>("qt_msgboxex_icon_label");
            auto* text = box.findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(text, nullptr);
            EXPECT_GT(icon->geometry().center().x(), text->geometry().center().x());
          }
        });
  }
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  EXPECT_EQ(s.messages().size(), cases.size());
}

// Every button of a box holds its icon and its caption side by side inside its rectangle, a margin
// clear of its edges, the icon at the caption's right (the captions are Arabic, in an Arabic box
// and in a Latin one alike), and the caption as the system gives it, with no mnemonic
// (button_face_check.h).
TEST_F(MessageBoxLook, ButtonsHoldIconAndCaptionRightToLeftWithoutMnemonic) {
  struct ButtonCase {
    QMessageBox::StandardButton button;
    const char8_t* caption;
  };
  struct BoxCase {
    const char* kind;
    std::string title;
    std::string text;
    std::vector<ButtonCase> buttons;
  };
  const std::vector<BoxCase> cases = {
      {"MSGYESNO",
       ar(u8"تحذير قبل اجراء عملية الحذف"),
       ar(u8"هل انت متاكد انك تريد حذف السجل ؟"),
       {{QMessageBox::Yes, u8"نعم"}, {QMessageBox::No, u8"لا"}}},
      {"MSGBOX", ar(u8"الحمد لله"), ar(u8"تم حفظ البيانات"), {{QMessageBox::Ok, u8"موافق"}}},
      {"MSGSTOP", "Runtime Error", "Error BASE/1003", {{QMessageBox::Ok, u8"موافق"}}},
  };
  define_main();
  Scenario s;
  for (const BoxCase& c : cases) {
    s.check(
        [c] {
          if (std::string_view(c.kind) == "MSGYESNO") {
            gui::msg_yes_no(c.text, c.title);
          } else if (std::string_view(c.kind) == "MSGSTOP") {
            gui::msg_stop(c.text, c.title);
          } else {
            gui::msg_box(c.text, c.title);
          }
        },
        "show the box");
    s.answer(c.buttons.size() > 1 ? gui::test::Answer::No : gui::test::Answer::Ok,
             [c](const QMessageBox& box) {
               SCOPED_TRACE(c.kind);
               EXPECT_EQ(box.buttons().size(), static_cast<qsizetype>(c.buttons.size()));
               for (const ButtonCase& b : c.buttons) expect_button_face(box, b.button, b.caption);
             });
  }
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
  EXPECT_EQ(s.messages().size(), cases.size());
}

// A day list form with a date picker, as the program's "winday" has it.
class CalendarLook : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    define_main();
    gui::define_window(
        {.name = "winday", .title = "d", .x = 300, .y = 10, .width = 420, .height = 300});
    gui::define_date_picker("winday", {.name = "datepicker",
                                       .x = 200,
                                       .y = 50,
                                       .width = 160,
                                       .height = 24,
                                       .value = rt::make_date(2026, 12, 16),
                                       .font_name = "Arial",
                                       .font_size = 14});
    gui::end_window();
  }
};

// The calendar a click on the date picker's button opens reads Arabic from the right (month and
// day names of Qt's Arabic locale), is no wider than its form and lies wholly on the screen, with
// its right edge under the picker's; on a form moved to the screen's left edge it still keeps to
// the screen.
TEST_F(CalendarLook, OpensArabicRightToLeftInsideItsFormsWidthAndTheScreen) {
  const QLocale arabic(QLocale::Arabic);
  auto look = [arabic](const char* where, bool under_picker) {
    return [arabic, where, under_picker] {
      SCOPED_TRACE(where);
      auto* picker = qobject_cast<QDateEdit*>(gui::test::control_widget("winday", "datepicker"));
      ASSERT_NE(picker, nullptr);
      QCalendarWidget* calendar = picker->calendarWidget();
      QWidget* popup = calendar->window();
      ASSERT_TRUE(popup->isVisible());
      EXPECT_EQ(calendar->locale().language(), QLocale::Arabic);
      EXPECT_EQ(calendar->layoutDirection(), Qt::RightToLeft);
      auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
      ASSERT_NE(month, nullptr);
      EXPECT_EQ(month->text(), arabic.standaloneMonthName(12));
      auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
      ASSERT_NE(days, nullptr);
      for (int column = 0; column < days->model()->columnCount(); ++column) {
        const QString name = days->model()->index(0, column).data().toString();
        EXPECT_TRUE(name.isRightToLeft()) << name.toStdString();
      }
      const QRect frame = popup->frameGeometry();
      EXPECT_LE(frame.width(), gui::test::form_widget("winday")->width());
      EXPECT_TRUE(picker->screen()->availableGeometry().contains(frame));
      EXPECT_GT(popup->geometry().top(), picker->mapToGlobal(QPoint(0, 0)).y());  // below it
      if (under_picker) {
        EXPECT_EQ(popup->geometry().right(), picker->mapToGlobal(picker->rect().topRight()).x());
      }
    };
  };
  Scenario s;
  s.check([] { gui::activate("winday"); }, "open")
      .open_calendar("winday", "datepicker")
      .check(look("in the middle", true), "look at the calendar")
      .press_in_calendar("winday", "datepicker", Qt::Key_Escape)
      .check([] {
        QWidget* form = gui::test::form_widget("winday");
        const QRect screen = form->screen()->availableGeometry();
        form->move(screen.left(), screen.top());
      })
      .open_calendar("winday", "datepicker")
      .check(look("at the screen's left edge", false), "look at the calendar")
      .press_in_calendar("winday", "datepicker", Qt::Key_Escape)
      .check([] { gui::do_method("winday", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

// The calendar marks the Arabic weekend, Friday and Saturday, in red: the day names above their
// columns and every date of the month shown in them; the other days are drawn as working days.
TEST_F(CalendarLook, MarksFridayAndSaturdayAsTheWeekend) {
  const QDate shown(2026, 12, 16);
  auto look = [shown] {
    auto* picker = qobject_cast<QDateEdit*>(gui::test::control_widget("winday", "datepicker"));
    ASSERT_NE(picker, nullptr);
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    const QAbstractItemModel* model = days->model();
    // The model's first row holds the day names; the third week below them lies wholly within the
    // month, and its dates tell each column's day of the week.
    constexpr int kNames = 0;
    constexpr int kMidWeek = 3;
    std::vector<Qt::DayOfWeek> columns_seen;
    for (int column = 0; column < model->columnCount(); ++column) {
      bool number = false;
      const int day = model->index(kMidWeek, column).data().toInt(&number);
      if (!number || days->isColumnHidden(column)) continue;
      if (model->index(kNames, column).data().toString().isEmpty()) continue;  // week numbers
      const auto weekday =
          static_cast<Qt::DayOfWeek>(QDate(shown.year(), shown.month(), day).dayOfWeek());
      columns_seen.push_back(weekday);
      const bool weekend = weekday == Qt::Friday || weekday == Qt::Saturday;
      SCOPED_TRACE(QLocale(QLocale::English).dayName(weekday).toStdString());
      const QColor red(Qt::red);
      const QColor name = model->index(kNames, column).data(Qt::ForegroundRole).value<QColor>();
      EXPECT_EQ(name == red, weekend);
      // The dates of the month shown in that column (the months around are greyed).
      const QDate mid_week(shown.year(), shown.month(), day);
      for (int row = kNames + 1; row < model->rowCount(); ++row) {
        const QDate date = mid_week.addDays(7 * (row - kMidWeek));
        if (date.month() != shown.month()) continue;
        ASSERT_EQ(model->index(row, column).data().toInt(), date.day());
        const QColor colour = model->index(row, column).data(Qt::ForegroundRole).value<QColor>();
        EXPECT_EQ(colour == red, weekend) << date.toString(Qt::ISODate).toStdString();
      }
    }
    EXPECT_EQ(columns_seen.size(), 7u);
  };
  Scenario s;
  s.check([] { gui::activate("winday"); }, "open")
      .open_calendar("winday", "datepicker")
      .check(look, "look at the weekend")
      .press_in_calendar("winday", "datepicker", Qt::Key_Escape)
      .check([] { gui::do_method("winday", "Release"); });
  run_main(s);
  EXPECT_TRUE(s.ok()) << s.failures().front();
}

}  // namespace
}  // namespace gui_test
