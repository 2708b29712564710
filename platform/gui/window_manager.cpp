/*
 * Builds the Motif window manager hint from a form's definition and writes it as a property on the
 * form's X11 window. motif_hints starts from move, border and title, then adds resize, close,
 * minimize and maximize as the definition's flags allow. ask_window_manager interns the hint's
 * atom over the X11 connection Qt uses and replaces the property with those five words.
 */
#include "platform/gui/window_manager.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <string_view>

namespace gui::detail {

MotifHints motif_hints(const WindowDef& def) {
  MotifHints h;
  h.flags = kMotifFunctions | kMotifDecorations;
  h.functions = kMotifFuncMove;
  h.decorations = kMotifDecorBorder | kMotifDecorTitle;
  if (!def.no_size) {
    h.functions |= kMotifFuncResize;
    h.decorations |= kMotifDecorResize;
  }
  if (!def.no_sysmenu) {
    // The close box and the boxes beside it belong to the system menu.
    h.functions |= kMotifFuncClose;
    h.decorations |= kMotifDecorMenu;
    if (!def.no_minimize) {
      h.functions |= kMotifFuncMinimize;
      h.decorations |= kMotifDecorMinimize;
    }
    // Maximizing resizes the window, so a fixed-size form gets no maximize box even when
    // maximizing is allowed.
    if (!def.no_maximize && !def.no_size) {
      h.functions |= kMotifFuncMaximize;
      h.decorations |= kMotifDecorMaximize;
    }
  }
  return h;
}

namespace {

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, name.size(), name.data()), nullptr);
  // A failed intern gives no reply; XCB_ATOM_NONE then makes the caller skip the property.
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t found = reply->atom;
  std::free(reply);
  return found;
}

}  // namespace

void ask_window_manager(QWidget* window, const WindowDef& def) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
  if (const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS"); motif != XCB_ATOM_NONE) {
    const MotifHints hints = motif_hints(def);
    // Format 32 with 5 elements matches the struct's five 32-bit words.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, &hints);
  }
  xcb_flush(connection);
}

}  // namespace gui::detail
