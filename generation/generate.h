// The generation procedure behind the Generate command.
#ifndef CMDGEN_GENERATION_GENERATE_H_
#define CMDGEN_GENERATION_GENERATE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "generation/text.h"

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

/// Makes one block per step and hands each to `consume` as soon as it is
/// built. The steps run from the first start number, truncated, up to the end
/// number, truncated, both kept in 32 bits; placeholder "{k}" receives the
/// number of start member k plus the step offset. With no start member there
/// is no step. A run never makes more than 2147483648 steps. A consumer that
/// returns false ends the run at once; one that throws ends it too, and the
/// exception passes to the caller.
/// GenerateCommands("vlan {1}", "5.7", "7.9", f) -> f("vlan 5.7"), f("vlan 6.7"), f("vlan 7.7")
void GenerateCommands(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, BlockConsumer consume,
                      Encoding encoding = Encoding::kUtf8);

/// The number of blocks that GenerateCommands makes for these inputs, without
/// making them.
/// CountSteps("1124,1", "1146") -> 23
std::int64_t CountSteps(std::string_view start_list, std::string_view end_number,
                        Encoding encoding = Encoding::kUtf8);

/// The same run as GenerateCommands, handed over in pieces for a writer: each
/// block is followed by `line_end`, and each piece holds whole blocks, at most
/// `piece_size` bytes, except that a block longer than that comes alone.
/// Unless numbers can complete placeholders ("{{1}}"), each block is built in
/// the piece itself and never copied a second time. The pieces, put together,
/// are the blocks of GenerateCommands each followed by `line_end`. A consumer
/// that returns false ends the run at once.
/// GeneratePieces("{1}", "8", "11", "\n", f, kUtf8, 4) -> f("8\n9\n"), f("10\n"), f("11\n")
void GeneratePieces(std::string_view template_text, std::string_view start_list,
                    std::string_view end_number, std::string_view line_end, PieceConsumer consume,
                    Encoding encoding = Encoding::kUtf8, std::size_t piece_size = 64 * 1024);

/// The size of a run of GenerateCommands, measured without making it.
struct RunMeasure {
  /// The number of blocks.
  std::int64_t blocks;
  /// The bytes of all blocks together, line ends that a caller adds left out.
  std::uint64_t bytes;
  /// The line breaks inside all blocks, each "\r\n", lone "\r" and lone "\n"
  /// counting one; a line end that the caller adds after each block is not
  /// counted.
  std::uint64_t line_breaks;
  /// True when bytes is exact; false when it is an upper bound that the run
  /// never exceeds. The blocks and the line breaks are always exact.
  bool exact;
};

/// Measures the run that GenerateCommands would make for these inputs
/// without making it: whole and decimal start values are counted decade by
/// decade, with no loop over the steps. The blocks and line breaks are always
/// exact; the bytes are exact for whole start values, for decimal fractions
/// that keep their digits through the run and for small runs, and elsewhere an
/// upper bound that the run never exceeds.
/// MeasureRun("vlan {1}\r\nquit", "8", "11") -> {4, 50, 4, true}
RunMeasure MeasureRun(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, Encoding encoding = Encoding::kUtf8);

namespace detail {

/// The generation procedure step by step, searching and replacing in a fresh
/// copy of the template at each step: the reference for tests.
/// GenerateCommandsLiteral("{{1}}", "1", "1", f) -> f("{1}")
void GenerateCommandsLiteral(std::string_view template_text, std::string_view start_list,
                             std::string_view end_number, BlockConsumer consume,
                             Encoding encoding = Encoding::kUtf8);

/// The procedure in rounds, one linear pass per placeholder number that
/// occurs, in increasing order: the result of the literal procedure in time
/// linear in the block. GenerateCommands takes it where the order of
/// replacements matters; tests compare it with the literal procedure.
/// GenerateCommandsOrdered("{{1}}", "2,7", "3", f) -> f("7"), f("{3}")
void GenerateCommandsOrdered(std::string_view template_text, std::string_view start_list,
                             std::string_view end_number, BlockConsumer consume,
                             Encoding encoding = Encoding::kUtf8);

}  // namespace detail

}  // namespace cmdgen

#endif  // CMDGEN_GENERATION_GENERATE_H_
