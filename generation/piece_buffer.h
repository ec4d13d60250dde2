// The buffer in which a run's pieces are built, and the chunked copy of one
// block behind another.
#ifndef CMDGEN_GENERATION_PIECE_BUFFER_H_
#define CMDGEN_GENERATION_PIECE_BUFFER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "generation/consumers.h"

namespace cmdgen::detail {

// Copies are made in chunks of this size, which may read and write up to
// kSlack bytes past the end; buffers keep that much room behind their last
// byte.
inline constexpr std::size_t kChunk = 16;
inline constexpr std::size_t kSlack = 4 * kChunk;

// Copies `size` bytes from `from` to `to`, where `to` lies at or behind the
// end of the source (the next block behind the previous one). Each chunk is
// loaded whole before it is stored, so a source that runs into the target
// still gives the target the source's first `size` bytes.
inline void CopyForward(char* to, const char* from, std::size_t size) {
  for (std::size_t at = 0; at < size; at += kChunk) {
    char chunk[kChunk];
    std::memcpy(chunk, from + at, kChunk);
    std::memcpy(to + at, chunk, kChunk);
  }
}

// The pieces in one buffer. A block is appended with Reserve, which hands the
// piece over first when the block would not fit.
class PieceBuffer {
 public:
  PieceBuffer(std::size_t piece_size, PieceConsumer consume)
      : piece_size_(std::max<std::size_t>(piece_size, 1)), consume_(consume) {}

  // Makes room for `need` bytes at the end. Returns false when the consumer
  // ended the run. `keep` bytes at `keep_from` (the previous block) move to
  // the front when the piece is handed over, so that they can be patched.
  bool Reserve(std::size_t need, std::size_t& keep_from, std::size_t keep) {
    if (used_ > 0 && used_ + need > piece_size_) {
      if (!Hand()) return false;
      if (keep > 0 && keep_from > 0) std::memmove(buffer_.data(), buffer_.data() + keep_from, keep);
      keep_from = 0;
      used_ = 0;
    }
    if (buffer_.size() < used_ + need + kSlack) {
      buffer_.resize(std::max(used_ + need, std::min(piece_size_, std::size_t{1} << 26)) + kSlack);
    }
    return true;
  }

  // How many blocks of `size` bytes still fit behind the end, in the piece
  // and in the buffer.
  std::int64_t RoomFor(std::size_t size) const {
    const std::size_t limit = std::min(piece_size_, buffer_.size() - kSlack);
    return used_ >= limit ? 0 : static_cast<std::int64_t>((limit - used_) / size);
  }

  char* data() { return buffer_.data(); }
  char* end() { return buffer_.data() + used_; }
  std::size_t used() const { return used_; }
  // Takes `blocks` whole blocks, `bytes` bytes together, behind the end into
  // the piece.
  void Commit(std::size_t bytes, std::int64_t blocks) {
    used_ += bytes;
    blocks_ += blocks;
  }

  // Appends a whole text and the line end after it; false when the consumer
  // ended the run.
  bool Append(std::string_view text, std::string_view line_end) {
    std::size_t unused = 0;
    if (!Reserve(text.size() + line_end.size(), unused, 0)) return false;
    std::memcpy(end(), text.data(), text.size());
    std::memcpy(end() + text.size(), line_end.data(), line_end.size());
    Commit(text.size() + line_end.size(), 1);
    return true;
  }

  bool Flush() {
    if (used_ == 0) return true;
    const bool more = Hand();
    used_ = 0;
    return more;
  }

 private:
  bool Hand() {
    const Piece piece{std::string_view(buffer_.data(), used_), blocks_};
    blocks_ = 0;
    return consume_(piece);
  }

  std::size_t piece_size_;
  PieceConsumer consume_;
  std::int64_t blocks_ = 0;
  std::string buffer_;
  std::size_t used_ = 0;
};

}  // namespace cmdgen::detail

#endif  // CMDGEN_GENERATION_PIECE_BUFFER_H_
