#include "output/background_writer.h"

#include <exception>
#include <system_error>
#include <utility>

namespace mdr {

BackgroundWriter::Lane& BackgroundWriter::laneOf(BulletinFile& file) {
  for (auto& lane : lanes_)
    if (lane->file == &file) return *lane;
  Lane& lane = *lanes_.emplace_back(std::make_unique<Lane>(file));
  try {
    lane.thread = std::thread([&lane] { work(lane); });
  } catch (const std::system_error&) {
    // No thread to be had: this file is written at once.
  }
  return lane;
}

void BackgroundWriter::write(BulletinFile& file, ByteBuffer& bytes) {
  Lane* lane = threaded_ ? &laneOf(file) : nullptr;
  if (lane == nullptr || !lane->thread.joinable()) {
    file.write(bytes.view().data(), bytes.size());
    bytes.clear();
    return;
  }
  Job job{std::move(bytes)};
  if (!lane->jobs.push(job)) return;  // cancelled: nothing more is written
  // The caller fills a spare buffer next, or a new one.
  if (Job spare; lane->jobs.takeSpare(spare)) bytes = std::move(spare.bytes);
}

void BackgroundWriter::drain() {
  for (auto& lane : lanes_)
    if (lane->thread.joinable()) lane->jobs.drain();
}

void BackgroundWriter::cancel() {
  for (auto& lane : lanes_) lane->jobs.stop();
  for (auto& lane : lanes_)
    if (lane->thread.joinable()) lane->thread.join();
}

void BackgroundWriter::work(Lane& lane) {
  Job job;
  while (lane.jobs.pop(job)) {
    try {
      lane.file->write(job.bytes.view().data(), job.bytes.size());
    } catch (...) {
      // A failed bulletin takes no more bytes.
      lane.jobs.stop(std::current_exception());
      return;
    }
    job.bytes.clear();
    lane.jobs.giveBack(std::move(job));
  }
}

}  // namespace mdr
