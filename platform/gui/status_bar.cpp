/*
 * Builds a form's status bar between begin_message_bar and end_message_bar. Begin creates the
 * QStatusBar on the form being defined and records that form's handle in a function-local static.
 * define_item_message and set_status_clock look the form up by that handle and stop with kit_error
 * when none is recorded. Items with a width become fixed-width permanent widgets; the others
 * stretch with factor 1. Each item's name and label go into the form's status_items, which
 * status_item_text searches.
 */
#include "platform/gui/status_bar.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "platform/gui/font_registry.h"
#include "platform/gui/kit_registry.h"
#include "platform/gui/kit_state.h"
#include "platform/gui/reset_for_tests.h"
#include "platform/gui/text_edge.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"

namespace gui {
namespace {

// Handle of the form whose bar is being defined; 0 while none is.
Handle& bar_form() {
  static Handle handle = 0;
  return handle;
}

detail::Form& status_form() {
  detail::Form* form = detail::form_by_handle(bar_form());
  if (form == nullptr) kit_error("StatusBar: no status bar is being defined.");
  return *form;
}

QLabel* add_item(detail::Form& form, const std::string& name, const std::string& caption,
                 int width) {
  auto* label = new QLabel(detail::to_q(caption));
  label->setObjectName(QString::fromStdString(name));
  if (width > 0) {
    label->setFixedWidth(width);
    form.status->addPermanentWidget(label);
  } else {
    // At the bar's left edge whatever way its text reads: the bar is not mirrored.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    form.status->addWidget(label, 1);
  }
  form.status_items.emplace_back(name, label);
  return label;
}

}  // namespace

void begin_message_bar(std::string_view form_name, const StatusBarDef& def) {
  detail::Form& form = detail::defining_form(form_name);
  auto* bar = new QStatusBar(form.window);
  bar->setObjectName(QString::fromStdString(def.name));
  bar->setSizeGripEnabled(false);
  bar->setFont(detail::kit_font(def.font_name, def.font_size, false));
  form.window->setStatusBar(bar);
  detail::apply_control_layout(form, bar);  // a child window: not mirrored with the form
  form.status = bar;
  bar_form() = form.handle;
}

void define_item_message(const StatusItemDef& def) {
  add_item(status_form(), def.name, def.caption, def.width);
}

void set_status_clock(int width) {
  detail::Form& form = status_form();
  // The clock shows the time at once rather than staying blank until the timer's first tick.
  QLabel* clock = add_item(form, kClockItemName, rt::time_text(), width);
  clock->setAlignment(Qt::AlignCenter);
  auto* timer = new QTimer(form.window);
  timer->setObjectName(kClockTimerName);
  timer->setInterval(kClockIntervalMs);
  QObject::connect(timer, &QTimer::timeout, clock,
                   [clock] { clock->setText(QString::fromStdString(rt::time_text())); });
  timer->start();
  form.clock_timer = timer;
}

void end_message_bar() {
  // Called only for its check: ending when no bar was begun fails through kit_error.
  status_form();
  bar_form() = 0;
}

void detail::reset_status_bar_definition() {
  bar_form() = 0;
}

std::string status_item_text(std::string_view form_name, std::string_view item) {
  detail::Form* form = detail::find_form(form_name);
  if (form == nullptr) return {};
  for (auto& [name, label] : form->status_items) {
    // Both names are upper-cased, so "timerbar" finds the clock item TimerBar.
    if (rt::upper(name) == rt::upper(item)) return detail::from_q(label->text());
  }
  return {};
}

}  // namespace gui
