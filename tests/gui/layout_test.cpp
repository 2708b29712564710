// The right-to-left switch through the extended window style, the menu and the status bar with
// its clock, and pictures of forms saved as PNG.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "platform/gui/text_edge.h"
#include "tests/gui/kit_fixture.h"
#include "tests/support/temp_folder.h"

namespace gui_test {
namespace {

using gui::test::MenuEntryKind;
using gui::test::Scenario;

// Both bits together mark a form as switched, and the tests compare against this mask. Setting the
// layout bit alone lets the controls take the mirrored layout, as the test without the no-inherit
// bit shows.
constexpr std::uint32_t kBoth = gui::kExStyleLayoutRtl | gui::kExStyleNoInheritLayout;
// Set on its own before the switch, so the test can show that set_ex_style hands back the old
// style and that ORing keeps it: the style reads back as kBoth | kOtherBit.
constexpr std::uint32_t kOtherBit = 0x8;  // any bit a form had before keeps

class LayoutTest : public KitTest {
 protected:
  // Reads the current extended style and ORs both bits in, so bits already set survive. Callers
  // pass names like "Win1" whose case differs from the definition, which relies on form lookup
  // ignoring case.
  static void rtl_switch(const std::string& form) {
    gui::Handle h = gui::form_handle(form);
    gui::set_ex_style(h, gui::ex_style(h) | kBoth);
  }
  // The main window as the application makes it: switched before its controls.
  static void define_main_window() {
    // The order below is what the first test depends on. The switch comes after Center but before
    // the picture, the status bar and the menu, so each of those is created while the form already
    // carries both bits.
    gui::define_window({.name = "win1",
                        .title = ar(u8"برنامج مهام عمال الفندق"),
                        .x = 10,
                        .y = 10,
                        .width = 300,
                        .height = 500,
                        .no_minimize = true,
                        .no_maximize = true,
                        .no_size = true,
                        .back = {64, 128, 128},
                        .kind = gui::WindowKind::Main,
                        .icon = "ZELDICON"});
    gui::do_method("win1", "Center");
    rtl_switch("Win1");
    // Turns on owner-drawn menus, a global setting that menu_style_owner_drawn reports. Every test
    // that calls this function ends with new_menu_style(false), so later tests start with the
    // plain style.
    gui::new_menu_style(true);
    gui::define_picture(
        "win1", {.name = "image1", .width = 300, .height = 500, .file = "Image\\mainback.jpg"});
    // The begin/end pair brackets the status items. set_status_clock adds the item found as
    // "TimerBar", driven by a QTimer named "StatusTimer" that fires every 1000 ms, as
    // StatusBarItemAndClock checks.
    gui::begin_message_bar("win1");
    gui::define_item_message({.name = "STATUSITEM", .caption = ar(u8"جاهز")});
    gui::set_status_clock();
    gui::end_message_bar();
    // Each define_menu_popup opens one nesting level and each end_menu_popup closes it. Popups on
    // the bar are level 1, their entries level 2, and the nested popup's entries level 3.
    gui::define_main_menu("win1");
    gui::define_menu_popup(ar(u8"ملف"));
    // The exit item's action releases win1 through the same do_method call the scenarios use.
    gui::define_menu_item(ar(u8"خروج"), [] { gui::do_method("win1", "Release"); });
    gui::end_menu_popup();
    // This popup holds a nested popup (two items, two separators), then one item and a trailing
    // separator. That gives it 3 actions and the nested one 4, the counts the popup test expects.
    gui::define_menu_popup(ar(u8"تسجيل البيانات"));
    gui::define_menu_popup(ar(u8"الافراد العاملين فى الفندق"));
    gui::define_menu_item(ar(u8"تسجيل بيانات فرد جديد"), [] {});
    gui::define_separator();
    gui::define_menu_item(ar(u8"البحث عن فرد"), [] {});
    gui::define_separator();
    gui::end_menu_popup();
    gui::define_menu_item(ar(u8"يومية مهام عمال الفندق"), [] {});
    gui::define_separator();
    gui::end_menu_popup();
    gui::end_menu();
    gui::end_window();
  }
  // The main window defined and shown, laid out as the user sees it.
  static QWidget* show_main_window() {
    define_main_window();
    QWidget* window = gui::test::form_widget("win1");
    // Showing the window and processing pending events lets layout and show events run before
    // callers read widget geometries.
    window->show();
    QCoreApplication::processEvents();
    return window;
  }
};

TEST_F(LayoutTest, TheSwitchBeforeTheControlsMarksEveryControl) {
  define_main_window();
  gui::Handle h = gui::form_handle("win1");
  // Masked so that any other style bits do not affect the check.
  EXPECT_EQ(gui::ex_style(h) & kBoth, kBoth);
  // The picture was created after rtl_switch, so it records exactly both bits as its style at
  // creation.
  EXPECT_EQ(gui::test::control_info("win1", "image1").style_at_creation, kBoth);
  gui::test::FormInfo info = gui::test::form_info("win1");
  EXPECT_TRUE(info.right_to_left);
  EXPECT_EQ(gui::test::form_widget("win1")->findChild<QMenuBar*>()->layoutDirection(),
            Qt::RightToLeft);
  // The children (the status bar too) do not inherit the mirroring; positions are kept as given.
  EXPECT_EQ(gui::test::form_widget("win1")->findChild<QStatusBar*>()->layoutDirection(),
            Qt::LeftToRight);
  // Because of the no-inherit bit, the picture stays left-to-right and keeps its given rectangle
  // 0,0,300,500.
  EXPECT_FALSE(gui::test::control_info("win1", "image1").right_to_left);
  EXPECT_EQ(gui::test::control_widget("win1", "image1")->geometry(), QRect(0, 0, 300, 500));
}

TEST_F(LayoutTest, TheSwitchAfterTheControlsLeavesTheirCreationStyleClear) {
  define_main();
  gui::define_window({.name = "winafrad", .title = "f", .width = 740, .height = 530});
  gui::define_label(
      "winafrad",
      {.name = "lblname", .x = 645, .y = 220, .width = 40, .height = 30, .caption = ar(u8"الفرع")});
  gui::end_window();
  gui::Handle h = gui::form_handle("winafrad");
  // Starts the form from a known style holding only kOtherBit, so the return value of the next
  // call is predictable.
  gui::set_ex_style(h, kOtherBit);
  // set_ex_style returns the style it replaced, here kOtherBit, while the form now holds kOtherBit
  // | kBoth.
  EXPECT_EQ(gui::set_ex_style(h, gui::ex_style(h) | kBoth), kOtherBit);  // the previous style
  EXPECT_EQ(gui::ex_style(h), kBoth | kOtherBit);
  // The label existed before the switch, so its creation style is 0 even though the form is now
  // right-to-left.
  EXPECT_EQ(gui::test::control_info("winafrad", "lblname").style_at_creation, 0u);
  EXPECT_TRUE(gui::test::form_info("winafrad").right_to_left);
  EXPECT_FALSE(gui::test::control_info("winafrad", "lblname").right_to_left);
  // Without inheriting the layout, the label keeps the x of 645 it was given.
  EXPECT_EQ(gui::test::control_widget("winafrad", "lblname")->x(), 645);
  EXPECT_FALSE(gui::test::form_info("win1").right_to_left);  // other forms keep their layout
}

// Only the layout bit is set here, so the controls inherit the right-to-left layout.
TEST_F(LayoutTest, WithoutTheNoInheritBitTheControlsTakeTheLayout) {
  define_main();
  define_child("winx");
  gui::set_ex_style(gui::form_handle("winx"), gui::kExStyleLayoutRtl);
  EXPECT_TRUE(gui::test::control_info("winx", "text1").right_to_left);
  EXPECT_EQ(gui::test::control_widget("winx", "text1")->x(), 5);
}

TEST_F(LayoutTest, UnknownHandlesChangeNothing) {
  define_main();
  // An unknown form name yields handle 0. Handle 0 then reads as style 0, and setting a style on
  // it returns 0 as the previous style.
  EXPECT_EQ(gui::form_handle("nowin"), 0);
  EXPECT_EQ(gui::ex_style(0), 0u);
  EXPECT_EQ(gui::set_ex_style(0, kBoth), 0u);
  // The call on handle 0 left win1 untouched: its style is still 0.
  EXPECT_EQ(gui::ex_style(gui::form_handle("win1")), 0u);
}

TEST_F(LayoutTest, MenuEntriesInDefinitionOrderWithTheirLevels) {
  define_main_window();
  // Entries come flattened in definition order, each with its nesting level, caption and kind;
  // separators have an empty caption.
  std::vector<gui::test::MenuEntry> menu = gui::test::menu_entries("win1");
  std::vector<std::tuple<int, MenuEntryKind, std::string>> expected = {
      {1, MenuEntryKind::Popup, ar(u8"ملف")},
      {2, MenuEntryKind::Item, ar(u8"خروج")},
      {1, MenuEntryKind::Popup, ar(u8"تسجيل البيانات")},
      {2, MenuEntryKind::Popup, ar(u8"الافراد العاملين فى الفندق")},
      {3, MenuEntryKind::Item, ar(u8"تسجيل بيانات فرد جديد")},
      {3, MenuEntryKind::Separator, ""},
      {3, MenuEntryKind::Item, ar(u8"البحث عن فرد")},
      {3, MenuEntryKind::Separator, ""},
      {2, MenuEntryKind::Item, ar(u8"يومية مهام عمال الفندق")},
      {2, MenuEntryKind::Separator, ""}};
  // ASSERT rather than EXPECT, so the loop below never indexes past either vector.
  ASSERT_EQ(menu.size(), expected.size());
  for (size_t i = 0; i < menu.size(); ++i) {
    // Streaming i names the failing entry's position in the failure message.
    EXPECT_EQ(menu[i].level, std::get<0>(expected[i])) << i;
    EXPECT_EQ(menu[i].kind, std::get<1>(expected[i])) << i;
    EXPECT_EQ(menu[i].caption, std::get<2>(expected[i])) << i;
  }
  EXPECT_TRUE(gui::menu_style_owner_drawn());
  gui::new_menu_style(false);
}

// The window as shown: "جاهز" at the left edge, the clock's 70 pixels at the right.
TEST_F(LayoutTest, StatusBarOfTheSwitchedMainWindowIsNotMirrored) {
  QWidget* window = show_main_window();
  auto* bar = window->findChild<QStatusBar*>();
  ASSERT_NE(bar, nullptr);
  auto* ready = bar->findChild<QLabel*>("STATUSITEM");
  auto* clock = bar->findChild<QLabel*>("TimerBar");
  ASSERT_TRUE(ready && clock);
  const QRect r = ready->geometry();
  const QRect c = clock->geometry();
  // The item starts within 10 pixels of the bar's left edge, so the bar is not mirrored.
  EXPECT_LT(r.left(), 10) << r.left();
  // Its text at the left edge of the item too, though Arabic reads from the right.
  EXPECT_EQ(ready->alignment() & (Qt::AlignAbsolute | Qt::AlignHorizontal_Mask),
            Qt::AlignAbsolute | Qt::AlignLeft);
  // The item ends before the clock begins, so the two do not overlap.
  EXPECT_LT(r.right(), c.left());
  EXPECT_EQ(c.width(), 70);
  // The clock's right edge lies within 10 pixels of the bar's right edge.
  EXPECT_GT(c.right(), bar->width() - 10) << c.right() << " of " << bar->width();
  gui::new_menu_style(false);
}

// The dark pixels of one row of a picture: their leftmost and rightmost column, -1 for none.
std::pair<int, int> ink_columns(const QImage& image, const QRect& row) {
  // Columns are scanned from left to right. Within each column, the scan stops at the first pixel
  // whose red, green and blue are all below 110, so a column counts once. left is set at the first
  // dark column and right moves on to every later one; for example, dark pixels only in columns 5
  // and 40 give {5, 40}.
  int left = -1, right = -1;
  for (int x = row.left(); x <= row.right(); ++x) {
    for (int y = row.top(); y <= row.bottom(); ++y) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 110 && c.green() < 110 && c.blue() < 110) {
        if (left < 0) left = x;
        right = x;
        break;
      }
    }
  }
  return {left, right};
}

// A left button press (and release, with `release`) at a point of a widget, as the mouse gives
// them. A menu bar opens its popup at the press.
void press(QWidget* widget, QPoint at, bool release) {
  // A QMouseEvent carries both the local and the global position, so the point is mapped to screen
  // coordinates.
  const QPoint global = widget->mapToGlobal(at);
  // The press reports LeftButton as both the button and the held buttons. The release below
  // reports NoButton as held, since nothing stays down afterwards.
  QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  // sendEvent delivers the event at once, in this call.
  QCoreApplication::sendEvent(widget, &down);
  if (release) {
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &up);
  }
  // A submenu opens a moment after the press on its item.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Returns the first action whose text, converted by from_q, equals the caption, or nullptr when
// none does; callers assert on the result.
QAction* action_of(QMenu* menu, const std::string& caption) {
  for (QAction* a : menu->actions()) {
    if (gui::detail::from_q(a->text()) == caption) return a;
  }
  return nullptr;
}

// The popups as the user opens them from the menu bar: every separator the definition has is
// there (the trailing ones too), and the items run from the right like the bar: texts end at the
// right edge, the submenu arrow stands at the left.
TEST_F(LayoutTest, PopupMenusShowEverySeparatorAndRunRightToLeft) {
  QWidget* window = show_main_window();
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* data_action = nullptr;
  // Scans every action on the bar; if captions repeated, the last match would win.
  for (QAction* a : bar->actions()) {
    if (gui::detail::from_q(a->text()) == ar(u8"تسجيل البيانات")) data_action = a;
  }
  ASSERT_TRUE(data_action && data_action->menu());
  QMenu* data = data_action->menu();
  // A press without a release: on a menu bar, the press alone opens the popup.
  press(bar, bar->actionGeometry(data_action).center(), false);
  ASSERT_TRUE(data->isVisible());
  QAction* workers_action = action_of(data, ar(u8"الافراد العاملين فى الفندق"));
  ASSERT_TRUE(workers_action && workers_action->menu());
  QMenu* workers = workers_action->menu();
  // Inside the open popup, a full click on the nested popup's entry opens its submenu.
  press(data, data->actionGeometry(workers_action).center(), true);
  ASSERT_TRUE(workers->isVisible());

  for (QMenu* menu : {data, workers}) {
    ASSERT_FALSE(menu->actions().isEmpty());
    // The definition ends each of these popups with a separator, and it must still be there as the
    // last action.
    EXPECT_TRUE(menu->actions().back()->isSeparator());
    for (QAction* a : menu->actions()) {
      EXPECT_TRUE(a->isVisible());
      // Separators too must take up height. Streaming isSeparator shows which kind of action
      // failed.
      EXPECT_GT(menu->actionGeometry(a).height(), 0) << a->isSeparator();
    }
    EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft);
  }
  // The outer popup has the nested popup, one item and a separator (3 actions); the nested one has
  // item, separator, item, separator (4 actions).
  EXPECT_EQ(data->actions().size(), 3);
  EXPECT_EQ(workers->actions().size(), 4);

  // The popup is rendered to an image. When HOTEL_KEEP_PICTURES names a folder, the image is saved
  // there as well.
  const QImage picture = data->grab().toImage();
  if (const char* keep = std::getenv("HOTEL_KEEP_PICTURES")) {
    picture.save(QString::fromStdString(std::string(keep) + "/gui_data_menu.png"));
  }
  QAction* day_action = action_of(data, ar(u8"يومية مهام عمال الفندق"));
  ASSERT_NE(day_action, nullptr);
  // Both rows come from the popup's own coordinates, which match the grabbed image pixel for
  // pixel.
  const QRect popup_row = data->actionGeometry(workers_action);
  const QRect item_row = data->actionGeometry(day_action);
  const auto [popup_left, popup_right] = ink_columns(picture, popup_row);
  const auto [item_left, item_right] = ink_columns(picture, item_row);
  ASSERT_GE(popup_left, 0);
  ASSERT_GE(item_left, 0);
  // Both texts end at the same distance from the right edge, the shorter one starts further in.
  EXPECT_LE(std::abs(popup_right - item_right), 2) << popup_right << " " << item_right;
  // The text ends within 40 pixels of the popup's right edge.
  EXPECT_GT(popup_right, picture.width() - 40) << popup_right << " of " << picture.width();
  EXPECT_GT(item_left, popup_left + 20) << item_left << " " << popup_left;
  // The arrow of the submenu: ink near the left edge in the popup's row only.
  EXPECT_LT(popup_left, 20) << popup_left;
  EXPECT_GT(item_left, 20) << item_left;
  // Closes both popups so none stays open after the test.
  workers->hide();
  data->hide();
  gui::new_menu_style(false);
}

TEST_F(LayoutTest, StatusBarItemAndClock) {
  define_main_window();
  // The item was defined as "STATUSITEM" and is read here in lower case, so this lookup ignores
  // case.
  EXPECT_EQ(gui::status_item_text("win1", "statusitem"), ar(u8"جاهز"));
  // Accepts a 24-hour HH:MM:SS time with hours from 00 to 23.
  QRegularExpression clock("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$");
  EXPECT_TRUE(
      clock.match(QString::fromStdString(gui::status_item_text("win1", "TimerBar"))).hasMatch());
  auto* timer = gui::test::form_widget("win1")->findChild<QTimer*>("StatusTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 1000);
  EXPECT_TRUE(timer->isActive());
  gui::test::FormInfo info = gui::test::form_info("win1");
  EXPECT_EQ(info.title, ar(u8"برنامج مهام عمال الفندق"));
  EXPECT_EQ(info.width, 300);
  EXPECT_EQ(info.height, 500);
  EXPECT_EQ(info.back, (gui::Colour{64, 128, 128}));
  // no_sysmenu was never set, so it stays false.
  EXPECT_TRUE(info.no_minimize && info.no_maximize && info.no_size && !info.no_sysmenu);
  EXPECT_EQ(info.icon, "ZELDICON");
  gui::new_menu_style(false);
}

TEST_F(LayoutTest, SavesAPictureOfAFormAsPng) {
  define_main_window();
  // win1 was defined with owner-drawn menus. Turning that off here means the winafrad menu is
  // defined under the plain style, and the global style is already clear for later tests.
  gui::new_menu_style(false);
  gui::define_window({.name = "winafrad",
                      .title = ar(u8"تسجيل بيانات الافراد"),
                      .width = 420,
                      .height = 200,
                      .back = {255, 255, 255}});
  gui::define_main_menu("winafrad");
  gui::define_menu_popup(ar(u8"ملف"));
  gui::define_menu_item(ar(u8"حفظ"), [] {});
  gui::define_menu_item(ar(u8"إغلاق"), [] {});
  gui::end_menu_popup();
  gui::end_menu();
  gui::define_label("winafrad", {.name = "lblvacation",
                                 .x = 320,
                                 .y = 12,
                                 .width = 80,
                                 .height = 30,
                                 .caption = ar(u8"الاسم"),
                                 .font_name = "Arial",
                                 .font_size = 14,
                                 .back = {232, 244, 253}});
  gui::define_text_box("winafrad", {.name = "textname",
                                    .x = 10,
                                    .y = 8,
                                    .width = 300,
                                    .height = 30,
                                    .font_name = "Arial",
                                    .font_size = 14,
                                    .align = gui::Align::Right});
  gui::define_check_box("winafrad", {.name = "check14",
                                     .x = 10,
                                     .y = 60,
                                     .width = 300,
                                     .height = 30,
                                     .caption = ar(u8"تذكرة بتمام حضور هذا الفرد وهو"),
                                     .font_name = "Arial",
                                     .font_size = 14,
                                     .back = {236, 233, 216}});
  gui::define_list_box("winafrad", {.name = "list1",
                                    .x = 320,
                                    .y = 60,
                                    .width = 90,
                                    .height = 60,
                                    .items = rt::make_list({ar(u8"موظف مؤقت"), ar(u8"موظف ثابت")}),
                                    .value = 2,
                                    .font_name = "arial",
                                    .font_size = 12});
  gui::end_window();
  // As in the switch-after test, the switch comes after the controls.
  rtl_switch("Winafrad");
  std::string dir = ::testing::TempDir();
  std::string main_png = dir + "/gui_win1.png";
  std::string form_png = dir + "/gui_winafrad.png";
  Scenario s;
  // The steps run in this order once run_main starts the event loop: open the form, type into the
  // text box, save both pictures, release the form.
  s.check([] { gui::activate("winafrad"); }, "open")
      .type("winafrad", "textname", u8"محمد أحمد")
      .save_picture("win1", main_png)
      .save_picture("winafrad", form_png)
      .check([] { gui::do_method("winafrad", "Release"); });
  run_main(s);
  // gtest evaluates the streamed message only on failure, so front() is read only when ok() is
  // false.
  EXPECT_TRUE(s.ok()) << s.failures().front();
  QImage main_image(QString::fromStdString(main_png));
  ASSERT_FALSE(main_image.isNull());
  // Each picture has exactly the width and height its form was given.
  EXPECT_EQ(main_image.size(), QSize(300, 500));
  QImage form_image(QString::fromStdString(form_png));
  ASSERT_FALSE(form_image.isNull());
  EXPECT_EQ(form_image.size(), QSize(420, 200));
  // The label's background colour is in the picture: the controls were drawn, not just the frame.
  int label_pixels = 0;
  // Counts pixels of exactly the label's background colour.
  for (int y = 0; y < form_image.height(); ++y) {
    for (int x = 0; x < form_image.width(); ++x) {
      if (form_image.pixelColor(x, y) == QColor(232, 244, 253)) ++label_pixels;
    }
  }
  // The label covers 80 by 30, or 2400 pixels. Requiring more than 800 leaves room for its text
  // over part of that area.
  EXPECT_GT(label_pixels, 80 * 10);
  keep_picture(form_png);
  keep_picture(main_png);
}

TEST_F(LayoutTest, PositionsAreKeptAsGivenAndCenterCentresOnTheScreen) {
  define_main();
  gui::define_window(
      {.name = "winpos", .title = "p", .x = 120, .y = 40, .width = 200, .height = 100});
  gui::end_window();
  EXPECT_EQ(gui::test::form_info("win1").x, 10);
  EXPECT_EQ(gui::test::form_info("win1").y, 10);
  EXPECT_EQ(gui::test::form_info("winpos").x, 120);
  EXPECT_EQ(gui::test::form_info("winpos").y, 40);

  // The method name and the form name are both given in a case that differs from their
  // definitions.
  gui::do_method("WinPos", "center");  // form and method names without regard to case
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const gui::test::FormInfo f = gui::test::form_info("winpos");
  // Within a pixel of the middle: an odd difference cannot be halved exactly.
  EXPECT_LE(std::abs(f.x - (screen.x() + (screen.width() - 200) / 2)), 1) << f.x;
  EXPECT_LE(std::abs(f.y - (screen.y() + (screen.height() - 100) / 2)), 1) << f.y;
  EXPECT_EQ(f.width, 200);
  EXPECT_EQ(f.height, 100);
  // Centring winpos left win1 at its given x of 10.
  EXPECT_EQ(gui::test::form_info("win1").x, 10);  // only the form named moves
}

TEST_F(LayoutTest, PicturesAndIconsComeFromTheirFilesRelativeToTheCurrentFolder) {
  const test::TempFolder dir("gui_picture");
  std::filesystem::create_directories(dir / "Image");
  QImage red(20, 10, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  // The file is a 20 by 10 red PNG, so the picture control can be checked for keeping the file's
  // own size.
  ASSERT_TRUE(red.save(QString::fromStdString((dir / "Image" / "back.png").string())));
  std::filesystem::path before = std::filesystem::current_path();
  // The relative "Image\\back.png" paths are resolved while the temporary folder is the current
  // one.
  std::filesystem::current_path(dir.path());
  define_main();
  // The icon is named without an extension, yet the form still gets a window icon from the file.
  gui::define_window(
      {.name = "winp", .title = "p", .width = 100, .height = 100, .icon = "Image\\back"});
  gui::define_picture("winp",
                      {.name = "image1", .width = 80, .height = 60, .file = "Image\\back.png"});
  gui::define_picture(
      "winp",
      {.name = "image2", .width = 80, .height = 60, .file = "Image\\back.png", .stretch = true});
  gui::end_window();
  // The working directory is restored before any ASSERT can return early, so later tests do not
  // run inside the temporary folder.
  std::filesystem::current_path(before);
  auto* plain = qobject_cast<QLabel*>(gui::test::control_widget("winp", "image1"));
  auto* stretched = qobject_cast<QLabel*>(gui::test::control_widget("winp", "image2"));
  ASSERT_NE(plain, nullptr);
  // The pixmap keeps the file's 20 by 10 size although the control is 80 by 60.
  EXPECT_EQ(plain->pixmap().size(), QSize(20, 10));
  EXPECT_FALSE(plain->hasScaledContents());  // drawn at its own size, not stretched
  EXPECT_TRUE(stretched->hasScaledContents());
  EXPECT_FALSE(gui::test::form_widget("winp")->windowIcon().isNull());  // the icon by its name
  // win1 was defined without an icon, so its window icon is null.
  EXPECT_TRUE(gui::test::form_widget("win1")->windowIcon().isNull());
}

}  // namespace
}  // namespace gui_test
