/*
 * Turns the rating string into a table of ranks, one per letter.
 */
#include "log/outcome_rating.h"

namespace mdr {

OutcomeRating::OutcomeRating(std::string_view rating) {
  ranks_.fill(-1);
  for (size_t position = 0; position < rating.size(); ++position) {
    unsigned index = static_cast<unsigned>(rating[position] - 'A');
    // A repeated letter keeps its first position: "ABA" ranks A 0 and B 1.
    if (index < ranks_.size() && ranks_[index] < 0) ranks_[index] = static_cast<int8_t>(position);
  }
}

}  // namespace mdr
