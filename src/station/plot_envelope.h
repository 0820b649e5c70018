// A line of samples kept small enough to draw at once, however long it grows.
//
// Samples are gathered into buckets of equal count; each bucket is drawn as its lowest and its
// highest sample, in the order they came, so every peak stays visible. When the buckets reach
// their limit, neighbours are merged in pairs and each bucket from then on takes twice as many
// samples. The newest sample is always drawn last, so the line ends at the value just read. A
// line therefore draws at most 2 x limit + 1 points, and adding a sample
// costs O(1) (a merge, O(limit), happens once per doubling).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tolle::station {

class PlotEnvelope {
 public:
  using Point = std::pair<double, double>;  // x, y

  explicit PlotEnvelope(size_t limit = 512);

  void Add(double x, double y);
  // The points to draw, in order of x.
  std::vector<Point> Points() const;
  size_t Samples() const { return samples_; }

 private:
  struct Bucket {
    Point low;
    Point high;
    size_t count = 0;
  };
  void Halve();

  size_t limit_;
  size_t perBucket_ = 1;
  size_t samples_ = 0;
  Point last_{};
  std::vector<Bucket> buckets_;
};

}  // namespace tolle::station
