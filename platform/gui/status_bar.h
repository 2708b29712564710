// The status bar of a form: items in order from the reading edge, the first one taking the width
// the others leave, and an optional clock item "TimerBar" that the timer "StatusTimer" rewrites
// every second with the local time as hh:mm:ss (24-hour clock).
#pragma once

#include <string>
#include <string_view>

namespace gui {

inline constexpr const char* kStatusBarName = "StatusBar";
inline constexpr const char* kClockItemName = "TimerBar";
inline constexpr const char* kClockTimerName = "StatusTimer";
inline constexpr int kClockIntervalMs = 1000;
inline constexpr int kClockDefaultWidth = 70;

struct StatusBarDef {
  std::string name = kStatusBarName;
  bool keyboard = false;  // keyboard indicators
  std::string font_name;  // the kit's default font when empty
  int font_size = 0;
};

struct StatusItemDef {
  std::string name;     // "STATUSITEM"
  std::string caption;  // Windows-1256
  int width = 0;        // 0: the width the other items leave
};

void begin_message_bar(std::string_view form, const StatusBarDef& def = {});
void define_item_message(const StatusItemDef& def);
// Adds the clock item "TimerBar" of `width` pixels, rewritten by the timer "StatusTimer".
void set_status_clock(int width = kClockDefaultWidth);
void end_message_bar();

// The text an item of a form's status bar shows now (Windows-1256); empty for an unknown item.
std::string status_item_text(std::string_view form, std::string_view item);

}  // namespace gui
