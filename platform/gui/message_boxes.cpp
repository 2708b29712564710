#include "platform/gui/message_boxes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <memory>
#include <string>

#include "platform/gui/button_face.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/message_hook.h"
#include "platform/gui/text_edge.h"

namespace gui {
namespace detail {
namespace {

QMessageBox::Icon icon_of(std::string_view kind) {
  if (kind == "MSGYESNO") return QMessageBox::Question;
  if (kind == "MSGSTOP") return QMessageBox::Critical;
  if (kind == "MSGINFO") return QMessageBox::Information;
  return QMessageBox::NoIcon;
}

// Room the window manager's title bar takes besides the title (its icon, up to three boxes and
// their margins), in lines of the title's font.
constexpr int kTitleBarRoomLines = 6;

// A box is at least as wide as its title bar needs to show the whole title: Qt sizes a box by its
// text and buttons only.
void make_room_for_title(QMessageBox& box) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int width = title_bar_width(box.windowTitle(), metrics);
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

QStyle::StandardPixmap standard_icon_of(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Yes:
      return QStyle::SP_DialogYesButton;
    case QMessageBox::No:
      return QStyle::SP_DialogNoButton;
    default:
      return QStyle::SP_DialogOkButton;
  }
}

// Every button shows its icon on every platform (the themes of some give none) in the face the
// kit draws.
void dress_buttons(QMessageBox& box) {
  for (QAbstractButton* b : box.buttons()) {
    auto* button = qobject_cast<QPushButton*>(b);
    if (button == nullptr) continue;
    if (button->icon().isNull()) {
      button->setIcon(
          box.style()->standardIcon(standard_icon_of(box.standardButton(b)), nullptr, button));
    }
    dress_button(button);
  }
}

MessageWatcher& watcher() {
  static MessageWatcher w;
  return w;
}

}  // namespace

int title_bar_width(const QString& title, const QFontMetrics& metrics) {
  return metrics.horizontalAdvance(title) + kTitleBarRoomLines * metrics.height();
}

MessageWatcher set_message_watcher(MessageWatcher w) {
  return std::exchange(watcher(), std::move(w));
}

bool headless() {
  QString platform = QGuiApplication::platformName();
  return platform == "offscreen" || platform == "minimal";
}

std::unique_ptr<QMessageBox> make_message_box(std::string_view kind, std::string_view text,
                                              std::string_view title) {
  ensure_application();
  const bool question = kind == "MSGYESNO";
  auto box = std::make_unique<QMessageBox>(
      icon_of(kind), to_q(title), to_q(text),
      question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
  box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (question) box->setDefaultButton(QMessageBox::Yes);
  // An Arabic box reads from the right: its text, its icon at the right, its buttons; a box in
  // Latin letters (a run-time error) reads from the left.
  const bool arabic = box->windowTitle().isRightToLeft() || box->text().isRightToLeft();
  box->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
  dress_buttons(*box);
  make_room_for_title(*box);
  return box;
}

}  // namespace detail

namespace {

BoxAnswer show_box(const char* kind, std::string_view text, std::string_view title) {
  detail::ensure_application();
  std::string t(title), x(text);
  const detail::MessageWatcher& watcher = detail::watcher();
  const bool question = std::string_view(kind) == "MSGYESNO";
  const BoxAnswer unanswered = question ? BoxAnswer::No : BoxAnswer::Ok;
  if (!watcher.opened && detail::headless()) {
    if (watcher.unshown) watcher.unshown({kind, t, x, unanswered});
    return unanswered;
  }
  std::unique_ptr<QMessageBox> box = detail::make_message_box(kind, text, title);
  if (watcher.opened) watcher.opened({kind, t, x, unanswered}, box.get());
  int pressed = box->exec();
  const BoxAnswer answer = !question                     ? BoxAnswer::Ok
                           : pressed == QMessageBox::Yes ? BoxAnswer::Yes
                                                         : BoxAnswer::No;
  // The watcher may have gone while the box was up (its scenario ended).
  if (detail::watcher().closed) detail::watcher().closed(answer);
  return answer;
}

}  // namespace

void msg_box(std::string_view text, std::string_view title) {
  show_box("MSGBOX", text, title);
}

bool msg_yes_no(std::string_view text, std::string_view title) {
  return show_box("MSGYESNO", text, title) == BoxAnswer::Yes;
}

void msg_stop(std::string_view text, std::string_view title) {
  show_box("MSGSTOP", text, title);
}

void msg_info(std::string_view text, std::string_view title) {
  show_box("MSGINFO", text, title);
}

}  // namespace gui
