/*
 * Holds the records in a vector never longer than the capacity; entry 0 is made from the record
 * count instead of being stored.
 */
#include "brick/sim/datalog.h"

namespace tolle::sim {

void Datalog::Create(int capacity) {
  capacity_ = capacity > 0 ? capacity : 0;
  records_.clear();
  records_.reserve(static_cast<size_t>(capacity_));
}

bool Datalog::Append(LogRecord record) {
  if (static_cast<int>(records_.size()) >= capacity_) return false;
  records_.push_back(record);
  return true;
}

LogRecord Datalog::Entry(int i) const {
  // With three records stored, entry 0 reads (0xFF, 4).
  if (i == 0) return {kSizeType, static_cast<int16_t>(Size())};
  return records_[static_cast<size_t>(i - 1)];
}

}  // namespace tolle::sim
