// The callables through which the engine hands over what it makes.
#ifndef CMDGEN_GENERATION_CONSUMERS_H_
#define CMDGEN_GENERATION_CONSUMERS_H_

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace cmdgen {

namespace detail {

// Calls a consumer that returns bool or nothing; true when it wants more.
template <typename F, typename Argument>
bool CallConsumer(F& function, const Argument& argument) {
  if constexpr (std::is_void_v<std::invoke_result_t<F&, const Argument&>>) {
    function(argument);
    return true;
  } else {
    return static_cast<bool>(function(argument));
  }
}

/// A non-owning reference to a callable that takes a text view and returns
/// bool (false ends the run) or nothing (the run goes on).
class ViewConsumer {
 public:
  template <typename F,
            typename = std::enable_if_t<!std::is_base_of_v<ViewConsumer, std::remove_cvref_t<F>>>>
  ViewConsumer(F&& f)  // NOLINT(google-explicit-constructor): used like a function parameter
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* object, std::string_view text) -> bool {
          return CallConsumer(*static_cast<std::remove_reference_t<F>*>(object), text);
        }) {}

  /// Passes the text on; false means that the consumer wants no more.
  bool operator()(std::string_view text) const { return call_(object_, text); }

 private:
  void* object_;
  bool (*call_)(void*, std::string_view);
};

}  // namespace detail

/// A non-owning reference to the caller's block consumer. It is called with
/// each finished block; the view is valid only during the call. A consumer
/// that returns false ends the run; one that returns nothing lets it go on.
class BlockConsumer : public detail::ViewConsumer {
 public:
  using ViewConsumer::ViewConsumer;
};

/// A piece of a run: whole blocks, each followed by its line end, and how
/// many they are, so that a writer knows how far the run has come.
struct Piece {
  /// The bytes, valid only during the consumer's call.
  std::string_view text;
  /// The number of blocks in `text`.
  std::int64_t blocks = 0;
};

/// A non-owning reference to the caller's piece consumer. It takes a Piece,
/// or only the piece's text; it returns bool (false ends the run) or nothing
/// (the run goes on), as BlockConsumer does.
class PieceConsumer {
 public:
  template <typename F,
            typename = std::enable_if_t<!std::is_same_v<PieceConsumer, std::remove_cvref_t<F>>>>
  PieceConsumer(F&& f)  // NOLINT(google-explicit-constructor): used like a function parameter
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* object, Piece piece) -> bool {
          auto& function = *static_cast<std::remove_reference_t<F>*>(object);
          if constexpr (std::is_invocable_v<decltype(function), Piece>) {
            return detail::CallConsumer(function, piece);
          } else {
            return detail::CallConsumer(function, piece.text);
          }
        }) {}

  /// Passes the piece on; false means that the consumer wants no more.
  bool operator()(Piece piece) const { return call_(object_, piece); }

 private:
  void* object_;
  bool (*call_)(void*, Piece);
};

}  // namespace cmdgen

#endif  // CMDGEN_GENERATION_CONSUMERS_H_
