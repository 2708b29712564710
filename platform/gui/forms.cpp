/*
 * Builds and runs the kit's forms on top of the registry. define_window creates the registry entry
 * and its FormWindow with a client widget, and end_window closes that definition and evens out the
 * fitted font sizes. activate shows the forms, runs their on-init actions and spins a nested loop
 * until all of them are gone. An exception kept from an action is rethrown from activate once its
 * Activation has left the running list. The remaining functions look forms up by name or handle
 * and read or replace their extended style.
 */
#include "platform/gui/forms.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <map>
#include <tuple>

#include "platform/gui/caption_fit.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/message_hook.h"
#include "platform/gui/text_edge.h"
#include "platform/gui/window_manager.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"

namespace gui {
namespace {

// Side in pixels of the transparent icon a no_icon form gets.
constexpr int kBlankIconSize = 16;

// CustomizeWindowHint drops Qt's default decorations, so each button shows only when its hint is
// added; with no_sysmenu the minimise and maximise buttons are left off whatever their own fields
// say.
Qt::WindowFlags window_flags(const WindowDef& def) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!def.no_sysmenu) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!def.no_minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (!def.no_maximize) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (def.topmost) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// An icon resource by name: a Qt resource ":/icons/NAME.png" or ".xpm", else a picture file of
// that name (with or without ".png" / ".ico"); the kit's default icon when there is none.
QIcon find_icon(const std::string& name) {
  // Candidates are tried in order and the first existing path wins, so a Qt resource beats a file
  // of the same name.
  QString base = QString::fromStdString(rt::host_path(name));
  const QString candidates[] = {":/icons/" + base + ".png", ":/icons/" + base + ".xpm", base,
                                base + ".png", base + ".ico"};
  for (const QString& path : candidates) {
    if (QFile::exists(path)) return QIcon(path);
  }
  return {};
}

// Centres the whole frame, title bar included, on the screen's available area, falling back to the
// primary screen; with no screen at all the position is left alone. Example: area 1920x1040 at the
// origin and a 400x300 frame give a move to (760, 370).
void center(detail::Form& form) {
  QScreen* screen = form.window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect area = screen->availableGeometry();
  QSize size = form.window->frameGeometry().size();
  form.window->move(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
}

// Controls of one kind on one form that share a tabled font show at one size: the smallest any
// of them was fitted to, which is the largest at which every one of them fits.
void share_fitted_sizes(detail::Form& form) {
  using detail::ControlKind;
  // A control whose widget is already gone takes no part.
  auto fitted = [](const detail::Control& c) {
    return c.widget && (c.kind == ControlKind::Label || c.kind == ControlKind::CheckBox ||
                        c.kind == ControlKind::Button || c.kind == ControlKind::ListBox);
  };
  // The font name is uppercased so "Arial" and "ARIAL" land in one group.
  auto group = [](const detail::Control& c) {
    return std::tuple(c.kind, rt::upper(c.font_name), c.font_size);
  };
  // First pass: the smallest fitted size per group. Labels tabled at Arial 12 that were fitted to
  // 12, 10 and 11 give 10 for the group.
  std::map<std::tuple<ControlKind, std::string, int>, int> smallest;
  for (const auto& c : form.controls) {
    if (!fitted(*c)) continue;
    const int points = c->widget->font().pointSize();
    auto [it, first] = smallest.try_emplace(group(*c), points);
    if (!first) it->second = std::min(it->second, points);
  }
  for (const auto& c : form.controls) {
    if (!fitted(*c)) continue;
    QFont font = c->widget->font();
    // at() finds every key here, because the first pass inserted one for each control this same
    // predicate accepts.
    const int points = smallest.at(group(*c));
    if (font.pointSize() == points) continue;
    font.setPointSize(points);
    c->widget->setFont(font);
    // A list box is re-settled for its new font size.
    if (auto* list = dynamic_cast<detail::WholeRowsList*>(c->widget.data())) list->settle_rows();
  }
}

}  // namespace

void define_window(const WindowDef& def) {
  detail::ensure_application();
  // A duplicate name is fatal before anything is created.
  if (detail::find_form(def.name) != nullptr) {
    kit_error("Window: " + def.name + " already defined.");
  }
  QWidget* owner = nullptr;
  // A child's owner must already exist; its window becomes the Qt parent, and a main window has
  // none.
  if (def.kind == WindowKind::Child) {
    detail::Form* parent = detail::find_form(def.parent);
    if (parent == nullptr) kit_error("Window: " + def.parent + " is not defined.");
    owner = parent->window;
  }
  // add_form also makes this form the current definition.
  detail::Form& form = detail::add_form(def);
  auto* window = new detail::FormWindow(&form, owner);
  window->setWindowFlags(window_flags(def));
  window->setWindowTitle(detail::to_q(def.title));
  window->setObjectName(QString::fromStdString(def.name));
  auto* client = new QWidget(window);
  client->setObjectName("client");
  if (def.back.is_set()) {
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(def.back.r, def.back.g, def.back.b));
    client->setPalette(palette);
    client->setAutoFillBackground(true);
  }
  window->setCentralWidget(client);
  window->move(def.x, def.y);
  window->resize(def.width, def.height);
  if (def.no_size) window->setFixedSize(def.width, def.height);
  if (def.no_icon) {
    // An icon of its own that shows nothing: without one the window takes its owner's icon, or
    // Qt's stock one, and a window manager draws a stock icon for a window that names none.
    QPixmap blank(kBlankIconSize, kBlankIconSize);
    blank.fill(Qt::transparent);
    window->setWindowIcon(QIcon(blank));
  } else if (!def.icon.empty()) {
    window->setWindowIcon(find_icon(def.icon));
  }
  window->setLayoutDirection(Qt::LeftToRight);  // a form starts left to right, never inherited
  // form.window is set only once the window is fully set up.
  form.window = window;
  form.client = client;
  if (!detail::headless()) detail::ask_window_manager(window, def);
}

void end_window() {
  detail::Form* form = detail::current_definition();
  // Acts on the last define_window; once defining is false, on-change actions may fire.
  if (form == nullptr) kit_error("Window: no window is being defined.");
  form->defining = false;
  share_fitted_sizes(*form);
}

namespace {

void activate_forms(const std::vector<detail::Form*>& forms) {
  // A pending exception is rethrown before anything is shown.
  if (detail::exception_pending()) std::rethrow_exception(detail::take_exception());
  detail::Activation activation;
  for (detail::Form* f : forms) {
    f->defining = false;
    activation.forms.push_back(f->handle);
  }
  detail::activations().push_back(&activation);
  // Forms are reached by handle, so one closed while another is shown or initialised is skipped.
  for (Handle h : activation.forms) {
    if (detail::Form* f = detail::form_by_handle(h)) {
      f->window->show();
      if (!detail::headless()) {  // a screenless platform has no stacking to change
        f->window->raise();
        f->window->activateWindow();
      }
    }
  }
  for (Handle h : activation.forms) {
    if (detail::Form* f = detail::form_by_handle(h)) {
      detail::run_handler(h, f->def.on_init);
    }
  }
  // The loop is entered only when nothing was thrown and a form remains; close_form quits it once
  // all its forms are gone.
  if (!detail::exception_pending() && !activation.all_gone()) activation.loop.exec();
  auto& running = detail::activations();
  // The Activation lives on this stack frame, so it leaves the running list before any return or
  // rethrow.
  running.erase(std::remove(running.begin(), running.end(), &activation), running.end());
  if (detail::exception_pending()) std::rethrow_exception(detail::take_exception());
}

}  // namespace

void activate(std::initializer_list<std::string_view> forms) {
  detail::ensure_application();
  std::vector<detail::Form*> found;
  // Every name is resolved first, so an unknown one is fatal before any form is shown.
  for (std::string_view name : forms) found.push_back(&detail::form_or_die(name));
  activate_forms(found);
}

void activate(const std::vector<std::string>& forms) {
  detail::ensure_application();
  std::vector<detail::Form*> found;
  for (const std::string& name : forms) found.push_back(&detail::form_or_die(name));
  activate_forms(found);
}

bool form_exists(std::string_view form) {
  return detail::find_form(form) != nullptr;
}

Handle form_handle(std::string_view form) {
  detail::Form* f = detail::find_form(form);
  return f == nullptr ? 0 : f->handle;
}

std::vector<std::string> form_names() {
  std::vector<std::string> names;
  for (detail::Form* f : detail::all_forms()) names.push_back(f->name);
  return names;
}

std::uint32_t ex_style(Handle handle) {
  detail::Form* f = detail::form_by_handle(handle);
  return f == nullptr ? 0 : f->ex_style;
}

std::uint32_t set_ex_style(Handle handle, std::uint32_t style) {
  detail::Form* f = detail::form_by_handle(handle);
  if (f == nullptr) return 0;
  std::uint32_t previous = f->ex_style;
  f->ex_style = style;
  // The new style's layout direction is applied at once to the form, its controls, status bar and
  // menus.
  detail::apply_layout(*f);
  return previous;
}

void process_messages() {
  detail::ensure_application();
  // Handles the pending events once without waiting, queued form releases included.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace detail {
void center_form(Form& form) {
  center(form);
}
}  // namespace detail

}  // namespace gui
