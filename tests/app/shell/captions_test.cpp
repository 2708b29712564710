// Every form of the program as the operator opens it, through its menus: every caption of every
// label, check box, button and list item shows whole inside the control's tabled rectangle, read
// with the metrics of the font the control really uses, and Arabic captions stand at the right
// edge; controls of one kind and font show at one size, list boxes show whole rows, and only the
// day forms lack an icon. A picture of each form is saved (into HOTEL_PICTURE_DIR when it is set).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gui/forms.h"
#include "tests/app/scenario_support.h"
#include "tests/app/shell/program_fixture.h"

namespace {

using gui::test::UserText;
using Path = std::vector<UserText>;

const Path kClose = {u8"ملف", u8"إغلاق"};
constexpr int kSmallestPoints = 8;

std::string picture_dir() {
  const char* dir = std::getenv("HOTEL_PICTURE_DIR");
  return dir != nullptr ? dir : ::testing::TempDir();
}

// The rectangle the style gives a check box's or a button's text inside the control.
QRect text_room(const QAbstractButton* button, QStyle::SubElement element) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.rect = button->rect();
  option.text = button->text();
  return button->style()->subElementRect(element, &option, button);
}

void expect_fits(const std::string& where, const QString& text, const QFontMetrics& metrics,
                 int width, int height) {
  if (text.isEmpty()) return;
  EXPECT_LE(metrics.horizontalAdvance(text), width) << where << " \"" << text.toStdString() << "\"";
  EXPECT_LE(metrics.height(), height) << where;
}

// Every captioned control of the form as it is shown now; gives how many there were.
int expect_captions_whole(const std::string& form) {
  const std::vector<gui::test::ControlInfo> controls = gui::test::controls(form);
  EXPECT_FALSE(controls.empty()) << form;
  int checked = 0;
  for (const gui::test::ControlInfo& c : controls) {
    QWidget* widget = gui::test::control_widget(form, c.name);
    if (widget == nullptr) {
      ADD_FAILURE() << form << "." << c.name << " has no widget";
      continue;
    }
    const std::string where = form + "." + c.name;
    const QFont font = widget->font();
    const QFontMetrics metrics(font);
    if (c.kind == "LABEL" || c.kind == "CHECKBOX" || c.kind == "BUTTON" || c.kind == "LISTBOX") {
      ++checked;
      // Positions and sizes as tabled; the font only ever smaller than tabled, never below 8.
      EXPECT_EQ(widget->geometry(), QRect(c.x, c.y, c.width, c.height)) << where;
      EXPECT_GE(font.pointSize(), kSmallestPoints) << where;
      if (c.font_size > 0) {
        EXPECT_LE(font.pointSize(), c.font_size) << where;
      }
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label && c.kind == "LABEL") {
      const QRect room = label->contentsRect();
      expect_fits(where, label->text(), metrics, room.width(), room.height());
      if (label->text().isRightToLeft()) {
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << where;
      }
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      const QRect room = text_room(box, QStyle::SE_CheckBoxContents);
      expect_fits(where, box->text(), metrics, room.width(), room.height());
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      const QRect room = text_room(button, QStyle::SE_PushButtonContents);
      expect_fits(where, button->text(), metrics, room.width(), room.height());
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
      const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
      for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // The item's row as the list shows it (its scroll bar taken off when it has one).
        const int room = list->viewport()->width() - 2 * margin;
        expect_fits(where + " item " + std::to_string(i + 1), item->text(), metrics, room,
                    list->height());
        if (item->text().isRightToLeft()) {
          EXPECT_TRUE(item->textAlignment() & Qt::AlignRight) << where << " item " << i + 1;
        }
      }
    }
  }
  return checked;
}

// Controls of one kind and one tabled font (name without regard to case, and size) on the form
// show at one size.
void expect_one_size_per_kind(const std::string& form) {
  std::map<std::tuple<std::string, std::string, int>, int> sizes;
  for (const gui::test::ControlInfo& c : gui::test::controls(form)) {
    if (c.kind != "LABEL" && c.kind != "CHECKBOX" && c.kind != "BUTTON" && c.kind != "LISTBOX") {
      continue;
    }
    QWidget* widget = gui::test::control_widget(form, c.name);
    if (widget == nullptr) continue;
    const auto group = std::tuple(
        c.kind, QString::fromStdString(c.font_name).toLower().toStdString(), c.font_size);
    auto [it, first] = sizes.try_emplace(group, widget->font().pointSize());
    EXPECT_EQ(widget->font().pointSize(), it->second)
        << form << "." << c.name << " (" << c.kind << " " << c.font_name << " " << c.font_size
        << ")";
  }
}

// Every row a list box shows is whole; a list whose items all show has nothing to scroll.
void expect_whole_list_rows(const std::string& form) {
  for (const gui::test::ControlInfo& c : gui::test::controls(form)) {
    auto* list = qobject_cast<QListWidget*>(gui::test::control_widget(form, c.name));
    if (list == nullptr) continue;
    const QRect shown = list->viewport()->rect();
    int whole = 0;
    for (int i = 0; i < list->count(); ++i) {
      const QRect row = list->visualItemRect(list->item(i));
      if (shown.contains(row)) {
        ++whole;
      } else {
        EXPECT_FALSE(row.intersects(shown)) << form << "." << c.name << " item " << i + 1;
      }
    }
    EXPECT_GE(whole, 1) << form << "." << c.name;
    if (whole == list->count()) {
      EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    }
  }
}

// The day forms have an icon of their own that shows nothing; the others show the program's.
void expect_icon(const std::string& form, bool none) {
  const QIcon icon = gui::test::form_widget(form)->windowIcon();
  ASSERT_FALSE(icon.isNull()) << form;
  const QImage picture = icon.pixmap(QSize(16, 16)).toImage();
  bool drawn = false;
  for (int y = 0; y < picture.height() && !drawn; ++y) {
    for (int x = 0; x < picture.width() && !drawn; ++x) drawn = qAlpha(picture.pixel(x, y)) > 0;
  }
  EXPECT_EQ(drawn, !none) << form;
}

class CaptionsTest : public test::ProgramFixture {};

TEST_F(CaptionsTest, EveryCaptionOfEveryFormShowsWhole) {
  struct Opened {
    std::string form;
    std::vector<Path> open;  // menu paths and clicks (a path of one entry is a button)
    std::vector<std::pair<std::string, Path>> close;
  };
  gui::test::Scenario s;
  std::vector<std::string> seen;
  int captioned = 0;
  auto look = [&s, &seen, &captioned](const std::string& form) {
    s.check(
        [form, &captioned] {
          captioned += expect_captions_whole(form);
          expect_one_size_per_kind(form);
          expect_whole_list_rows(form);
          expect_icon(form, form == "winday" || form == "winset");
        },
        "captions of " + form);
    s.save_picture(form, picture_dir() + "/" + form + ".png");
    seen.push_back(form);
  };
  look("win1");
  s.choose_menu("win1",
                {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"تسجيل بيانات فرد جديد"});
  look("winafrad");
  // The two-item grade list keeps both items in sight after a click on either.
  for (int item : {2, 1, 2}) {
    s.pick("winafrad", "list1", item);
    s.check([] { expect_whole_list_rows("winafrad"); }, "rows after a click");
  }
  s.choose_menu("winafrad", kClose);
  s.choose_menu("win1", {u8"تسجيل البيانات", u8"الافراد العاملين فى الفندق", u8"البحث عن فرد"});
  look("winbrowse");
  s.click("winbrowse", "btn3");
  look("winafradedt");
  s.choose_menu("winafradedt", kClose);
  s.choose_menu("winbrowse", kClose);
  s.choose_menu("win1", {u8"تسجيل البيانات", u8"يومية مهام عمال الفندق"});
  look("winday");
  s.choose_menu("winday", {u8"ملف", u8"فتح اليومية"});
  look("winset");
  s.choose_menu("winset", kClose);
  s.choose_menu("winday", kClose);
  s.choose_menu("win1", {u8"ملف", u8"خروج"});
  EXPECT_EQ(run_program(s), 0);
  test::expect_ended_well(s);
  EXPECT_EQ(seen.size(), 6u);
  // winafrad and winafradedt 29 each, winbrowse 5, winday 1, winset 9.
  EXPECT_EQ(captioned, 73);
}

}  // namespace
