// The lists of one run, held once by its plan: each list's text as read,
// and where its values lie, found by row and column.
#ifndef CMDGEN_GENERATION_RUN_LISTS_H_
#define CMDGEN_GENERATION_RUN_LISTS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/text.h"
#include "generation/value_list.h"

namespace cmdgen::detail {

// Calls `on_value(value, row_ends)` for each value of a list text in order,
// `row_ends` true for the last value of its line. The rules are SplitList's.
template <typename OnValue>
void ForEachListValue(std::string_view text, OnValue&& on_value) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (text.empty()) return;
  // One final line break ends the last line instead of beginning another.
  if (text.ends_with("\r\n")) {
    text.remove_suffix(2);
  } else if (text.ends_with('\n') || text.ends_with('\r')) {
    text.remove_suffix(1);
  }
  const char* const data = text.data();
  const std::size_t size = text.size();
  // One walk over the bytes: values are short, so a call per value to find
  // its end would cost more than the look at each byte.
  std::size_t begin = 0;
  for (std::size_t at = 0; at < size; ++at) {
    const char c = data[at];
    if (static_cast<unsigned char>(c) > '\r') continue;
    if (c == '\t') {
      on_value(text.substr(begin, at - begin), false);
      begin = at + 1;
    } else if (c == '\n' || c == '\r') {
      on_value(text.substr(begin, at - begin), true);
      if (c == '\r' && at + 1 < size && data[at + 1] == '\n') ++at;
      begin = at + 1;
    }
  }
  on_value(text.substr(begin), true);
}

// One list of a run: its text, and where each value lies in it, row by row.
struct StoredList {
  std::size_t first_member = 0;  // the placeholder of column 0, from 0
  ListShape shape;
  std::string bytes;
  // Value i lies at [bounds[2i], bounds[2i + 1]); the bytes hold at most
  // kMaxListBytes, so the offsets fit 32 bits.
  std::vector<std::uint32_t> bounds;
  // Per column: some value holds a "{", or in a double-byte code page ends
  // in a lead byte that would take the byte after it into its character;
  // such a value can make or hide a placeholder where it is put.
  std::vector<bool> may_complete;
};

// Stores the list `text` (its bytes taken over) for the placeholders from
// `first_member` (from 0) on. A ragged list keeps no values, only its shape.
StoredList StoreList(std::string text, std::size_t first_member, Encoding encoding);

// Where each placeholder's values come from: a column of a stored list, or
// counting from its start member.
class RunLists {
 public:
  RunLists() = default;
  // Where a list fills a placeholder that an earlier list fills.
  struct Overlap {
    std::size_t list;
    std::size_t member;
  };

  // Takes the lists over; where two overlap, the first overlap is returned
  // and the lists are not taken.
  RunLists(std::vector<StoredList> lists, std::optional<Overlap>& overlap);

  bool empty() const { return lists_.empty(); }
  const std::vector<StoredList>& lists() const { return lists_; }

  // One past the last placeholder (from 0) that a list fills.
  std::size_t end() const { return of_member_.size(); }

  bool Listed(std::size_t member) const {
    return member < of_member_.size() && of_member_[member].list >= 0;
  }

  // The list that fills `member`, and its index; Listed(member) must hold.
  const StoredList& ListOf(std::size_t member) const { return lists_[IndexOf(member)]; }
  std::size_t IndexOf(std::size_t member) const {
    return static_cast<std::size_t>(of_member_[member].list);
  }

  // Where the values of `member` lie: the value of row r at
  // [bounds[r * stride], bounds[r * stride + 1]) of bytes.
  struct Column {
    const char* bytes = nullptr;
    const std::uint32_t* bounds = nullptr;
    std::size_t stride = 0;

    std::string_view Value(std::int64_t row) const {
      const std::uint32_t* at = bounds + static_cast<std::size_t>(row) * stride;
      return {bytes + at[0], at[1] - at[0]};
    }
  };

  // The column that fills `member`; Listed(member) must hold.
  Column ColumnOf(std::size_t member) const {
    const Source source = of_member_[member];
    const StoredList& list = lists_[static_cast<std::size_t>(source.list)];
    return {list.bytes.data(), list.bounds.data() + 2 * source.column, 2 * list.shape.columns};
  }

  // The value of `member` in row `row`; Listed(member) must hold.
  std::string_view Value(std::size_t member, std::int64_t row) const {
    return ColumnOf(member).Value(row);
  }

  bool MayComplete(std::size_t member) const {
    return Listed(member) && ListOf(member).may_complete[of_member_[member].column];
  }

 private:
  struct Source {
    std::int32_t list = -1;
    std::size_t column = 0;
  };
  std::vector<StoredList> lists_;
  std::vector<Source> of_member_;
};

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_RUN_LISTS_H_
