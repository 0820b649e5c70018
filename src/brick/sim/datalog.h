// The brick's datalog: a fixed number of (type, value) records allocated in user memory.
//
// Entry 0 is the size entry: type 0xFF, value = entries in use including itself. Without
// a datalog entry 0 still reads (0xFF, 1) and nothing can be logged. Each entry, the size
// entry included, takes 3 bytes of user memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolle::sim {

struct LogRecord {
  uint8_t type = 0;  // class << 5 | number: 0x00 variable, 0x20 timer, 0x40 sensor, 0x80 watch
  int16_t value = 0;
  friend bool operator==(const LogRecord&, const LogRecord&) = default;
};

class Datalog {
 public:
  static constexpr int kBytesPerEntry = 3;
  static constexpr uint8_t kSizeType = 0xFF;

  // Allocates room for `capacity` records (plus the size entry); 0 removes the log.
  void Create(int capacity);
  // Appends a record; false when there is no log or it is full.
  bool Append(LogRecord record);

  bool Exists() const { return capacity_ > 0; }
  int Capacity() const { return capacity_; }
  // Entries in use including entry 0.
  int Size() const { return static_cast<int>(records_.size()) + 1; }
  // Memory taken by the allocated log (0 without a log).
  int Bytes() const { return capacity_ > 0 ? (capacity_ + 1) * kBytesPerEntry : 0; }
  // Bytes of the entries in use (the "next free" pointer is the log start plus this).
  int UsedBytes() const { return capacity_ > 0 ? Size() * kBytesPerEntry : 0; }
  // Entry i (0 = size entry); i must be below Size().
  LogRecord Entry(int i) const;

 private:
  int capacity_ = 0;
  std::vector<LogRecord> records_;
};

}  // namespace tolle::sim
