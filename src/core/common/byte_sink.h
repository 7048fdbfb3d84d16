// Where a file's bytes go while it is being written, a piece at a time: a file, standard
// output or a string. Writers never hold a whole file, so its size is not bounded by memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cw {

// A sink that cannot write remembers it and takes the rest quietly; whoever made it asks once
// at the end, so writers need no error path.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

class StringSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// Gathers a writer's small pieces and hands them to the sink in blocks of about 64 KiB.
class SinkWriter {
 public:
  explicit SinkWriter(ByteSink& sink) : sink_(sink) { buffer_.reserve(kBlock + 256); }
  SinkWriter(const SinkWriter&) = delete;
  SinkWriter& operator=(const SinkWriter&) = delete;
  ~SinkWriter() { flush(); }

  SinkWriter& operator<<(std::string_view piece) {
    buffer_.append(piece);
    if (buffer_.size() >= kBlock) flush();
    return *this;
  }
  SinkWriter& operator<<(char ch) {
    buffer_ += ch;
    if (buffer_.size() >= kBlock) flush();
    return *this;
  }
  void flush() {
    if (buffer_.empty()) return;
    sink_.write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  ByteSink& sink_;
  std::string buffer_;
};

}  // namespace cw
