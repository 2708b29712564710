// The trace screen that every define operation of the framework shows while QZ_VISIBLE is true:
// colour, cleared screen, title, two empty lines, one line per field. With QZ_VISIBLE false it
// touches nothing at all.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace qz {

inline constexpr std::string_view kTraceColor = "BG+/RB";

struct TraceField {
  std::string_view label;  // padded so that the colons of one screen line up
  rt::Value value;         // a number shows right-aligned in 10 characters
};

// Shows the screen when QZ_VISIBLE is true; an empty title prints no title line. The wait for a
// key press reads nothing: the program has no console.
void show_trace_screen(std::string_view title, std::initializer_list<TraceField> fields);

// The same screen made of whole lines, for a screen that is not a title and fields: colour,
// cleared screen, then the lines as given.
void show_trace_lines(std::span<const std::string> lines);

// A field's value as the screen shows it.
std::string trace_value_text(const rt::Value& v);

}  // namespace qz
