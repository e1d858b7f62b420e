#include "run/resume_points.h"

namespace mdr {

void ResumePoints::keep(uint32_t number, MergeCheckpoint checkpoint) {
  points_.push_back({number, std::move(checkpoint)});
  if (points_.size() <= kMaxKept) return;
  // Keep every other point and take half as many from now on.
  std::vector<Point> thinned;
  for (size_t i = 0; i < points_.size(); i += 2) thinned.push_back(std::move(points_[i]));
  points_ = std::move(thinned);
  stride_ *= 2;
}

const ResumePoints::Point* ResumePoints::atOrBefore(uint32_t number) const {
  const Point* best = nullptr;
  for (const Point& point : points_)
    if (point.number <= number) best = &point;
  return best;
}

}  // namespace mdr
