#include "platform/gui/reset_for_tests.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/gui/font_registry.h"
#include "platform/gui/kit_registry.h"

namespace gui {

void reset_for_tests() {
  detail::ensure_application();
  detail::close_all_forms();
  detail::end_all_loops();
  detail::take_exception();
  detail::erase_all_fonts();
  detail::reset_kit_state();
  detail::reset_status_bar_definition();
  detail::reset_menu_definition();
  // The windows of the closed forms go now, not in a later test's loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace gui
