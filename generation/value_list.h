// Lists of values: a text whose lines are the values of a placeholder, one
// per block, and whose tab-separated columns fill the placeholders after it.
#ifndef CMDGEN_GENERATION_VALUE_LIST_H_
#define CMDGEN_GENERATION_VALUE_LIST_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cmdgen {

/// The most bytes that a list may hold, as many as a template.
inline constexpr std::size_t kMaxListBytes = std::size_t{256} << 20;

/// How a list text splits into rows and columns.
struct ListShape {
  /// The lines: the text split at LF, CR LF and a lone CR, after a UTF-8 byte
  /// order mark at its start and one final line break are dropped. An empty
  /// text has none; an empty line is a row with an empty value.
  std::int64_t rows = 0;
  /// The values of the first line, which tabs separate; 1 without a line.
  std::size_t columns = 1;
  /// The first line, from 1, that holds another number of values, and that
  /// number; 0 and 0 when every line holds `columns`.
  std::int64_t ragged_line = 0;
  std::size_t ragged_columns = 0;

  friend bool operator==(const ListShape&, const ListShape&) = default;
};

/// A list text split into its values.
struct ListTable {
  ListShape shape;
  /// The values row by row, each a view into the text: the value of row r
  /// and column c (both from 0) is values[r * columns + c]. Empty when a
  /// line holds another number of values than the first.
  std::vector<std::string_view> values;
};

/// Splits a list text into rows and tab-separated columns, byte by byte: a
/// tab, CR or LF is never part of a character in UTF-8 or in code page 936.
/// SplitList("\xEF\xBB\xBFsw1\t10.0.0.1\r\nsw2\t10.0.0.2\r\n").shape -> {2, 2, 0, 0}
ListTable SplitList(std::string_view text);

}  // namespace cmdgen

#endif  // CMDGEN_GENERATION_VALUE_LIST_H_
