// The small value types shared by every part of the GUI kit: colours, alignment, actions and the
// window handles the kit hands out. Texts that cross the kit's boundary are Windows-1256 bytes
// (std::string); the kit converts them to and from UTF-8 only where they meet Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/value.h"

namespace gui {

// An RGB colour; a component below 0 (the default) leaves the kit's own colour.
struct Colour {
  int r = -1;
  int g = -1;
  int b = -1;
  bool is_set() const { return r >= 0 && g >= 0 && b >= 0; }
  friend bool operator==(const Colour&, const Colour&) = default;
};

// Horizontal alignment of a caption, a text or a grid column (the column justification codes of
// the system: 0 left, 1 right, 2 centre).
enum class Align { Left = 0, Right = 1, Center = 2 };

// The answer of a message box: the button pressed; a plain box gives Ok.
enum class BoxAnswer { Ok, Yes, No };

// A message box as the kit was asked to show it, with the answer it gave.
struct MessageRecord {
  std::string kind;   // "MSGBOX", "MSGYESNO", "MSGSTOP", "MSGINFO"
  std::string title;  // Windows-1256, as the program passed it
  std::string text;
  BoxAnswer answer = BoxAnswer::Ok;
};

// An event action: menu items, buttons, on-change, on-init and on-release. Whatever an action
// throws is caught by the kit, ends every running activation and is thrown again from activate().
using Action = std::function<void()>;

// An action that evaluates a run-time code block (nil gives no action).
Action block_action(const rt::Value& block);
// An action that evaluates a call text such as "SYS_EXIT()" with rt::eval.
Action eval_action(std::string call_text);

// A form's window handle as the kit hands it out: never 0, never reused within the process, and
// small enough to travel as a 32-bit word of a by-name library call.
using Handle = std::int32_t;

// The extended window style bits the kit honours.
inline constexpr std::uint32_t kExStyleLayoutRtl = 4194304;        // lay the form out right to left
inline constexpr std::uint32_t kExStyleNoInheritLayout = 1048576;  // children keep their own layout
// The index of the extended window style for GetWindowLong / SetWindowLong.
inline constexpr int kExStyleIndex = -20;

}  // namespace gui
