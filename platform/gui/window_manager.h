// What a form asks of the window manager on X11 for its title bar: the Motif hints, which name
// the boxes (decorations) and the actions (functions) the form allows, as its definition gives
// them. Qt writes a hint of its own for a title bar without buttons that still allows sizing; a
// fixed form allows no sizing, so the kit writes the hint itself. Nothing is done on a platform
// other than X11.
#pragma once

#include <cstdint>

#include "platform/gui/forms.h"

class QWidget;

namespace gui::detail {

// The five words of the Motif window manager hint (flags, functions, decorations, input mode,
// status), in the bits of that hint.
struct MotifHints {
  std::uint32_t flags = 0;
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
  std::int32_t input_mode = 0;
  std::uint32_t status = 0;
};
inline constexpr std::uint32_t kMotifFunctions = 1, kMotifDecorations = 2;
inline constexpr std::uint32_t kMotifFuncResize = 2, kMotifFuncMove = 4, kMotifFuncMinimize = 8,
                               kMotifFuncMaximize = 16, kMotifFuncClose = 32;
inline constexpr std::uint32_t kMotifDecorBorder = 2, kMotifDecorResize = 4, kMotifDecorTitle = 8,
                               kMotifDecorMenu = 16, kMotifDecorMinimize = 32,
                               kMotifDecorMaximize = 64;

MotifHints motif_hints(const WindowDef& def);
// Writes the form's hints on its native window (made now when it is not yet), before it is
// first shown, so that the window manager reads them when it maps the window.
void ask_window_manager(QWidget* window, const WindowDef& def);

}  // namespace gui::detail
