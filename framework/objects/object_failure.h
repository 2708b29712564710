// A failure of the object model (object, class, parent class, method or attribute not found):
// its lines go to the console output and the program ends at once through a quit request, so
// no later step of any running routine runs; the end work closes the tables and the exit code is 0.
#pragma once

#include <initializer_list>
#include <string_view>

namespace qz {

[[noreturn]] void object_model_failure(std::initializer_list<std::string_view> lines);

}  // namespace qz
