/*
 * Keeps a bounded summary of an ever-growing line of samples. Add fills buckets of perBucket_
 * samples, keeping each bucket's lowest and highest point. When a new bucket is needed but the
 * count is at the limit, Add first calls Halve, which merges neighbours in pairs and doubles
 * perBucket_. Points reads the buckets back as drawable points.
 */
#include "station/plot_envelope.h"

#include <algorithm>

namespace tolle::station {

// Raising the limit to at least 2 ensures Halve always reduces the bucket count.
PlotEnvelope::PlotEnvelope(size_t limit) : limit_(std::max<size_t>(limit, 2)) {}

void PlotEnvelope::Add(double x, double y) {
  ++samples_;
  last_ = {x, y};
  if (buckets_.empty() || buckets_.back().count == perBucket_) {
    if (buckets_.size() == limit_) Halve();
    // This is checked again because Halve can leave a last bucket that is not full. With limit 3,
    // three buckets of 1 merge into counts 2 and 1 at 2 per bucket, so the new sample joins that
    // last bucket.
    if (buckets_.empty() || buckets_.back().count == perBucket_) {
      buckets_.push_back({{x, y}, {x, y}, 1});
      return;
    }
  }
  Bucket& last = buckets_.back();
  // Strict comparisons keep the earliest of several equal extremes.
  if (y < last.low.second) last.low = {x, y};
  if (y > last.high.second) last.high = {x, y};
  ++last.count;
}

void PlotEnvelope::Halve() {
  std::vector<Bucket> merged;
  merged.reserve(limit_ / 2 + 1);
  for (size_t i = 0; i < buckets_.size(); i += 2) {
    Bucket bucket = buckets_[i];
    // With an odd bucket count, the last bucket carries over unmerged.
    if (i + 1 < buckets_.size()) {
      const Bucket& next = buckets_[i + 1];
      if (next.low.second < bucket.low.second) bucket.low = next.low;
      if (next.high.second > bucket.high.second) bucket.high = next.high;
      bucket.count += next.count;
    }
    merged.push_back(bucket);
  }
  buckets_ = std::move(merged);
  perBucket_ *= 2;
}

std::vector<PlotEnvelope::Point> PlotEnvelope::Points() const {
  std::vector<Point> points;
  points.reserve(2 * buckets_.size());
  for (const Bucket& bucket : buckets_) {
    // A bucket gives one point when it holds a single sample or its low and high coincide;
    // otherwise it gives both, in order of x.
    if (bucket.low == bucket.high) {
      points.push_back(bucket.low);
    } else if (bucket.low.first <= bucket.high.first) {
      points.push_back(bucket.low);
      points.push_back(bucket.high);
    } else {
      points.push_back(bucket.high);
      points.push_back(bucket.low);
    }
  }
  if (!points.empty() && points.back() != last_) points.push_back(last_);
  return points;
}

}  // namespace tolle::station
