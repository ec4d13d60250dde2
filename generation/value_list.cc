#include "generation/value_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "generation/run_lists.h"

namespace cmdgen {
namespace detail {
namespace {

// Notes the shape of a list line by line.
class ShapeCounter {
 public:
  // Counts one value; returns false once a line is ragged.
  bool Count(bool row_ends) {
    ++in_row_;
    if (!row_ends) return true;
    ++shape_.rows;
    if (shape_.rows == 1) {
      shape_.columns = in_row_;
    } else if (in_row_ != shape_.columns && shape_.ragged_line == 0) {
      shape_.ragged_line = shape_.rows;
      shape_.ragged_columns = in_row_;
    }
    in_row_ = 0;
    return shape_.ragged_line == 0;
  }

  const ListShape& shape() const { return shape_; }

 private:
  ListShape shape_;
  std::size_t in_row_ = 0;
};

// Whether a value can make or hide a placeholder where it is put: it holds a
// "{", or in a double-byte code page its last character would take the byte
// after the value.
bool MayComplete(std::string_view value, Encoding encoding) {
  if (value.find('{') != std::string_view::npos) return true;
  if (encoding != Encoding::kDoubleByte) return false;
  std::size_t at = 0;
  while (at + 1 < value.size()) at += CharacterLength(value, at, encoding);
  return at + 1 == value.size() && static_cast<unsigned char>(value[at]) >= 0x80;
}

}  // namespace

StoredList StoreList(std::string text, std::size_t first_member, Encoding encoding) {
  StoredList list;
  list.first_member = first_member;
  ShapeCounter counter;
  bool ragged = false;
  // Most lists hold no "{" and, in a double-byte code page, no lead byte:
  // then no value needs a look of its own.
  bool check_values = text.find('{') != std::string::npos;
  if (encoding == Encoding::kDoubleByte) {
    check_values = check_values || std::any_of(text.begin(), text.end(), [](char c) {
                     return static_cast<unsigned char>(c) >= 0x80;
                   });
  }
  std::size_t column = 0;
  ForEachListValue(std::string_view(text), [&](std::string_view value, bool row_ends) {
    // A ragged list keeps counting its lines, to tell them all.
    if (!ragged) {
      const auto begin = static_cast<std::uint32_t>(value.data() - text.data());
      list.bounds.push_back(begin);
      list.bounds.push_back(begin + static_cast<std::uint32_t>(value.size()));
      if (check_values) {
        if (list.may_complete.size() <= column) list.may_complete.resize(column + 1, false);
        if (!list.may_complete[column] && MayComplete(value, encoding)) {
          list.may_complete[column] = true;
        }
      }
      column = row_ends ? 0 : column + 1;
    }
    ragged = !counter.Count(row_ends);
  });
  list.shape = counter.shape();
  if (ragged) {
    list.bounds.clear();
    return list;
  }
  list.may_complete.resize(list.shape.columns, false);
  list.bytes = std::move(text);
  return list;
}

RunLists::RunLists(std::vector<StoredList> lists, std::optional<Overlap>& overlap) {
  for (std::size_t l = 0; l < lists.size(); ++l) {
    const StoredList& list = lists[l];
    const std::size_t end = list.first_member + list.shape.columns;
    if (of_member_.size() < end) of_member_.resize(end);
    for (std::size_t c = 0; c < list.shape.columns; ++c) {
      if (of_member_[list.first_member + c].list >= 0) {
        overlap = Overlap{l, list.first_member + c};
        of_member_.clear();
        return;
      }
      of_member_[list.first_member + c] = {static_cast<std::int32_t>(l), c};
    }
  }
  lists_ = std::move(lists);
}

}  // namespace detail

ListTable SplitList(std::string_view text) {
  ListTable table;
  detail::ShapeCounter counter;
  bool ragged = false;
  detail::ForEachListValue(text, [&](std::string_view value, bool row_ends) {
    if (!ragged) table.values.push_back(value);
    ragged = !counter.Count(row_ends);
  });
  table.shape = counter.shape();
  if (ragged) table.values.clear();
  return table;
}

}  // namespace cmdgen
