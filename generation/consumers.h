// The callables through which the engine hands over what it makes.
#ifndef CMDGEN_GENERATION_CONSUMERS_H_
#define CMDGEN_GENERATION_CONSUMERS_H_

#include <string_view>
#include <type_traits>
#include <utility>

namespace cmdgen {

namespace detail {

/// A non-owning reference to a callable that takes a text view and returns
/// bool (false ends the run) or nothing (the run goes on).
class ViewConsumer {
 public:
  template <typename F,
            typename = std::enable_if_t<!std::is_base_of_v<ViewConsumer, std::remove_cvref_t<F>>>>
  ViewConsumer(F&& f)  // NOLINT(google-explicit-constructor): used like a function parameter
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* object, std::string_view text) -> bool {
          auto& function = *static_cast<std::remove_reference_t<F>*>(object);
          if constexpr (std::is_void_v<
                            std::invoke_result_t<decltype(function), std::string_view>>) {
            function(text);
            return true;
          } else {
            return static_cast<bool>(function(text));
          }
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

/// A non-owning reference to the caller's piece consumer, as BlockConsumer:
/// the view is valid only during the call, and false ends the run.
class PieceConsumer : public detail::ViewConsumer {
 public:
  using ViewConsumer::ViewConsumer;
};

}  // namespace cmdgen

#endif  // CMDGEN_GENERATION_CONSUMERS_H_
