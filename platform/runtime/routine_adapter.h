// The typed adapter between a C++ function and the registry's form: `routine<fn>` is a routine
// that reads each argument as the parameter type of `fn` asks (missing ones nil, other types read
// leniently as the empty value of the asked type) and turns the result into a Value (void gives
// nil). A function taking the whole argument span gets it as it is.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/runtime/value.h"

namespace rt {

using RoutineFunction = Value (*)(std::span<const Value> args);

namespace detail {

template <typename T>
decltype(auto) read_arg(std::span<const Value> args, size_t i) {
  static const Value nil;
  const Value& v = i < args.size() ? args[i] : nil;
  using P = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<P, Value>) {
    return (v);
  } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
    return (v.text());
  } else if constexpr (std::is_same_v<P, bool>) {
    return v.logical();
  } else if constexpr (std::is_integral_v<P>) {
    // Held to the parameter's range: a number beyond it reads as its end, NaN is refused.
    return whole<P>(v.number());
  } else if constexpr (std::is_floating_point_v<P>) {
    return static_cast<P>(v.number());
  } else {
    static_assert(std::is_same_v<P, Value>, "no reading of a routine argument as this type");
  }
}

template <typename F>
struct Signature;
template <typename R, typename... P>
struct Signature<R (*)(P...)> {
  using Result = R;
  using Params = std::tuple<P...>;
};
template <typename R, typename... P>
struct Signature<R (*)(P...) noexcept> : Signature<R (*)(P...)> {};

// True for a parameter list that is the whole argument span.
template <typename Params>
inline constexpr bool kTakesAllArgs = false;
template <typename P>
inline constexpr bool kTakesAllArgs<std::tuple<P>> =
    std::is_same_v<std::remove_cvref_t<P>, std::span<const Value>>;

template <typename R, typename Call>
Value as_value(Call&& call) {
  if constexpr (std::is_void_v<R>) {
    call();
    return {};
  } else {
    return Value(call());
  }
}

template <auto Fn, typename Params, size_t... I>
Value invoke(std::span<const Value> args, std::index_sequence<I...>) {
  using R = typename Signature<decltype(Fn)>::Result;
  return as_value<R>([&]() -> decltype(auto) {
    return Fn(read_arg<std::tuple_element_t<I, Params>>(args, I)...);
  });
}

}  // namespace detail

template <auto Fn>
Value routine(std::span<const Value> args) {
  using Sig = detail::Signature<decltype(Fn)>;
  using Params = typename Sig::Params;
  if constexpr (detail::kTakesAllArgs<Params>) {
    return detail::as_value<typename Sig::Result>([&]() -> decltype(auto) { return Fn(args); });
  } else {
    return detail::invoke<Fn, Params>(args, std::make_index_sequence<std::tuple_size_v<Params>>{});
  }
}

}  // namespace rt
