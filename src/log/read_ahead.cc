/*
 * Sets up the chunked reading with a function that reads one call at a boundary and then moves the
 * boundary past it.
 */
#include "log/read_ahead.h"

namespace mdr {

ReadAhead::ReadAhead(FileSystem& files, const CallReader& reader, const std::vector<NodeLog>& logs,
                     unsigned threads, uint64_t chunkBytes, ChunkOrder order)
    : reader_(&reader),
      before_(recordsBefore(logs)),
      reading_(
          files, chunkedLogs(logs),
          [this](size_t log, LineReader& from, CallBoundary& at, LoggedCall& call) {
            // The log's own record goes in first and the carried fields over it, so a chunk can
            // start without the call before it.
            call.record = before_[log];
            at.carried.restore(call.record);
            if (!call.readNext(*reader_, from)) return false;
            at = call.after();
            return true;
          },
          threads, chunkBytes, kMaxCallsAChunk, order) {}

}  // namespace mdr
