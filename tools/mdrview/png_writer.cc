#include "png_writer.h"

#include <ansilove.h>
#include <sys/mman.h>

#include <cstring>
#include <stdexcept>

#include "text_mode_cells.h"

namespace mdrview {
namespace {

// Owns an ansilove context; the library unmaps the input buffer and frees the PNG itself.
class AnsiloveJob {
 public:
  AnsiloveJob() {
    if (ansilove_init(&context_, &options_) != 0) throw std::runtime_error("libansilove: init");
  }
  ~AnsiloveJob() { ansilove_clean(&context_); }
  AnsiloveJob(const AnsiloveJob&) = delete;
  AnsiloveJob& operator=(const AnsiloveJob&) = delete;

  // The library takes its input as a mapping of its own to unmap, as its file loader makes.
  void setInput(const std::vector<uint8_t>& bytes) {
    void* mapping =
        mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::runtime_error("libansilove: out of memory");
    std::memcpy(mapping, bytes.data(), bytes.size());
    context_.buffer = static_cast<uint8_t*>(mapping);
    context_.maplen = bytes.size();
    context_.length = bytes.size();
  }

  std::string renderBinary() {
    if (ansilove_binary(&context_, &options_) != 0) {
      throw std::runtime_error(std::string("libansilove: ") + ansilove_error(&context_));
    }
    return std::string(reinterpret_cast<const char*>(context_.png.buffer),
                       static_cast<size_t>(context_.png.length));
  }

  ansilove_options& options() { return options_; }

 private:
  ansilove_ctx context_{};
  ansilove_options options_{};
};

}  // namespace

std::string renderPng(const Screen& screen, const PngOptions& options) {
  std::vector<uint8_t> cells = toTextModeCells(screen);
  bool brightBackground = options.blink == BlinkStyle::kBrightBackground;
  if (!brightBackground) {
    // Without ice colours the loader would take blink-on-black for dark grey; draw it steady.
    for (size_t i = 1; i < cells.size(); i += 2) cells[i] &= 0x7F;
  }

  AnsiloveJob job;
  job.setInput(cells);
  ansilove_options& settings = job.options();
  settings.font = ANSILOVE_FONT_CP437;
  settings.bits = 8;
  settings.columns = static_cast<int16_t>(screen.width());
  settings.icecolors = brightBackground;
  settings.scale_factor = static_cast<uint8_t>(options.scale > 1 ? options.scale : 0);
  return job.renderBinary();
}

std::vector<std::filesystem::path> pngPaths(const std::string& out, size_t pages) {
  std::string stem = out;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) {
    stem.resize(stem.size() - 4);
  }
  if (pages == 1) return {stem + ".png"};
  std::vector<std::filesystem::path> paths;
  for (size_t page = 1; page <= pages; ++page) {
    paths.emplace_back(stem + "-" + std::to_string(page) + ".png");
  }
  return paths;
}

}  // namespace mdrview
