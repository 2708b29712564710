#include "app/shell/calldll32.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "platform/win32/text_addresses.h"

namespace hdll {

namespace {

struct Ring {
  std::array<win32::LibraryHandle, kRingSlots> slots{};
  size_t position = 0;
  bool exit_registered = false;
};

Ring& ring() {
  static Ring r;
  return r;
}

// A number as a 32-bit word: signed values and unsigned 32-bit bit patterns are both accepted
// (style masks are often written unsigned); anything wider cannot travel in a word.
int32_t number_word(const rt::Value& v, std::string_view operation) {
  const double n = v.number();
  // Written so that NaN, which compares false with every number, is refused too.
  if (!(n >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
        n <= static_cast<double>(std::numeric_limits<uint32_t>::max()))) {
    rt::fail(rt::kErrArg, 1002, "Argument does not fit in a 32-bit word", std::string(operation));
  }
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(n)));
}

// An argument word of a by-name caller: nil is 0, a logical 1 or 0, a number its value.
int32_t value_word(const rt::Value& v, std::string_view operation) {
  switch (v.type()) {
    case rt::Type::Nil:
      return 0;
    case rt::Type::Logical:
      return v.logical() ? 1 : 0;
    case rt::Type::Number:
      return number_word(v, operation);
    default:
      rt::fail(rt::kErrArg, 1003, "Argument is neither a number nor a text",
               std::string(operation));
  }
}

// Words given by number only: a word that is a live text handle came from STRPTR.
Words words_from_numbers(std::span<const rt::Value> args, std::string_view operation) {
  Words w;
  for (size_t i = 0; i < kMaxWords && i < args.size(); ++i) {
    w.value[i] = value_word(args[i], operation);
    w.text[i] = win32::text_address(w.value[i]) != nullptr;
  }
  return w;
}

size_t word_count(const rt::Value& v, std::string_view operation) {
  const double n = v.number();
  if (!(n >= 0 && n <= static_cast<double>(kMaxWords))) {  // NaN too
    rt::fail(rt::kErrArg, 1004, "Argument count must lie between 0 and 8", std::string(operation));
  }
  return static_cast<size_t>(n);
}

win32::Proc find_function(win32::LibraryHandle library, std::string_view function) {
  if (win32::Proc p = win32::GetProcAddress(library, function)) return p;
  // The decorated names must fit the name buffer with their terminating zero.
  if (function.size() > kMaxDecoratedName) return {};
  std::string name(function);
  if (win32::Proc p = win32::GetProcAddress(library, name + "A")) return p;
  return win32::GetProcAddress(library, "_" + name);
}

}  // namespace

rt::Value CALLDLL32(std::span<const rt::Value> args) {
  if (args.size() > kMaxArgs) return 0;
  const std::string function = rt::arg(args, 0).text();
  const std::string library = rt::arg(args, 1).text();
  const size_t count = args.size() < 2 ? 0 : args.size() - 2;
  // The text handles of this call live until it returns, or until an argument proves bad.
  struct Release {
    std::vector<int32_t> handles;
    ~Release() {
      for (int32_t h : handles) win32::release_text(h);
    }
  } made;
  Words w;
  for (size_t i = 0; i < count; ++i) {
    const rt::Value& a = args[i + 2];
    if (a.is_text()) {
      w.value[i] = STRPTR(a.text());
      w.text[i] = true;
      made.handles.push_back(w.value[i]);
    } else {
      // A number that is a live text handle (STRPTR's result) names its text, as in DYNACALL1.
      w.value[i] = value_word(a, "CALLDLL32");
      w.text[i] = win32::text_address(w.value[i]) != nullptr;
    }
  }
  return DLLCALLENGINE(function, library, count, w);
}

int32_t DLLCALLENGINE(std::string_view function, std::string_view library, size_t count,
                      const Words& words) {
  win32::LibraryHandle lib = win32::GetModuleHandleA(library);
  if (lib == 0) lib = DLLRINGLOAD(library);
  if (lib == 0) return kFunctionNotFound;
  win32::Proc proc = find_function(lib, function);
  if (!proc) return kFunctionNotFound;
  if (count > kMaxWords) count = kMaxWords;
  intptr_t params[kMaxWords] = {};
  for (size_t i = 0; i < count; ++i) {
    const char* address = words.text[i] ? win32::text_address(words.value[i]) : nullptr;
    params[i] = address ? reinterpret_cast<intptr_t>(address) : words.value[i];
  }
  return proc(std::span<const intptr_t>(params, count));
}

win32::LibraryHandle DLLRINGLOAD(std::string_view library) {
  Ring& r = ring();
  if (!r.exit_registered) {
    rt::add_end_work([] { DLLRINGFREE(); });
    r.exit_registered = true;
  }
  r.position = (r.position + 1) % kRingSlots;
  win32::LibraryHandle& slot = r.slots[r.position];
  if (slot != 0) win32::FreeLibrary(slot);
  slot = win32::LoadLibraryA(library);
  return slot;
}

void DLLRINGFREE() {
  Ring& r = ring();
  for (size_t i = kRingSlots; i-- > 0;) {
    if (r.slots[i] != 0) win32::FreeLibrary(r.slots[i]);
    r.slots[i] = 0;  // a freed handle must never be freed twice
  }
}

int32_t STRPTR(std::string_view text) {
  return win32::text_handle(text);
}

win32::LibraryHandle ring_slot(size_t slot) {
  return ring().slots.at(slot);
}
size_t ring_position() {
  return ring().position;
}

void reset_ring() {
  ring() = Ring{};
}

void register_routines() {
  rt::define_routine("CALLDLL32", [](std::span<const rt::Value> args) { return CALLDLL32(args); });
  auto engine = [](std::string_view name) {
    return [name](std::span<const rt::Value> args) -> rt::Value {
      const size_t count = word_count(rt::arg(args, 2), name);
      const Words w =
          words_from_numbers(args.size() > 3 ? args.subspan(3) : args.subspan(0, 0), name);
      return DLLCALLENGINE(rt::arg(args, 0).text(), rt::arg(args, 1).text(), count, w);
    };
  };
  rt::define_routine("DYNACALL1", engine("DYNACALL1"));
  rt::define_routine("DLLCALLENGINE", engine("DLLCALLENGINE"));
  rt::define_routine("DLLRINGLOAD", [](std::span<const rt::Value> args) -> rt::Value {
    const win32::LibraryHandle h = DLLRINGLOAD(rt::arg(args, 0).text());
    if (h == 0) return {};
    return static_cast<double>(h);
  });
  rt::define_routine("DLLRINGFREE", [](std::span<const rt::Value>) -> rt::Value {
    DLLRINGFREE();
    return {};
  });
  rt::define_routine("STRPTR", [](std::span<const rt::Value> args) -> rt::Value {
    return STRPTR(rt::arg(args, 0).text());
  });
}

}  // namespace hdll
