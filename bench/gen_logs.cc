// gen_logs: writes large, realistic board system logs for timing mdr.
//
//   gen_logs OUTDIR NODES MIB LASTDATE [crlf|lf]
//
// NODES is 1 (OUTDIR/system.log) or up to 16 (OUTDIR/node1.log ...); MIB is the
// size of all logs together; LASTDATE (YYYY-MM-DD) is the day of the last calls.
// The logs run from 1 January eight years before LASTDATE's year up to and
// including LASTDATE, in time order per node, with 20 to 60 calls per node on
// LASTDATE itself. The seed is fixed, so the same arguments always give
// byte-identical files.
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Fixed on purpose: a rerun must reproduce the data set byte for byte.
constexpr uint64_t kSeed = 0x4c616e7465726e21;
constexpr int kYearsCovered = 8;
constexpr int kMinutesPerDay = 1440;
// Large enough that the disk sees few big writes, small enough to stay cheap.
constexpr size_t kBufferBytes = size_t{4} << 20;
// No line the generator writes comes near this, so one check per line suffices.
constexpr size_t kMaxLineBytes = 512;

// splitmix64: tiny, fast and good enough to pick log lines.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n) without division.
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }
  bool percent(uint32_t p) { return below(100) < p; }
  // Skewed towards low indices: a few regulars make most of the calls.
  uint32_t skewed(uint32_t n) {
    uint64_t u = next() >> 48;
    return static_cast<uint32_t>((u * u * n) >> 32);
  }
  template <typename T, size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[below(static_cast<uint32_t>(N))];
  }

 private:
  uint64_t state_;
};

struct Date {
  int year;
  int month;  // 1..12
  int day;    // 1..31
};

// Days since 1970-01-01 in the proleptic Gregorian calendar.
int64_t daysFromCivil(Date d) {
  int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yearOfEra = y - era * 400;
  int64_t dayOfYear = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

Date civilFromDays(int64_t z) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t mp = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

bool parseDate(std::string_view text, Date& out) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto number = [&](size_t at, size_t length, int& value) {
    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, value);
    return error == std::errc() && end == text.data() + at + length;
  };
  if (!number(0, 4, out.year) || !number(5, 2, out.month) || !number(8, 2, out.day)) return false;
  if (out.month < 1 || out.month > 12 || out.day < 1) return false;
  // A day that does not exist comes back as another date.
  Date check = civilFromDays(daysFromCivil(out));
  return check.year == out.year && check.month == out.month && check.day == out.day;
}

// The names callers gave; every pairing of these invented given and family
// names, 24 x 15 = 360 callers.
constexpr std::array<std::string_view, 24> kGivenNames = {
    "Ambrel", "Bastey", "Corvina", "Dellamy", "Eskeld", "Fenwyn",  "Garrow",  "Hesper",
    "Ilvane", "Jorvik", "Kestra",  "Lorcan",  "Maelis", "Nerith",  "Osweld",  "Perrick",
    "Quilla", "Rovan",  "Sabeth",  "Tamsell", "Ulrin",  "Vessaly", "Wendric", "Yorrin"};
constexpr std::array<std::string_view, 15> kFamilyNames = {
    "Quillfeather", "Marrowby",  "Thistlewick", "Brambleton", "Cinderhall",
    "Duskwater",    "Emberlow",  "Gallowmere",  "Hollowtree", "Inkwether",
    "Juniperly",    "Kettlesby", "Larkmoor",    "Mossgrave",  "Nettleford"};
constexpr uint32_t kCallerCount = kGivenNames.size() * kFamilyNames.size();

constexpr std::array<std::string_view, 40> kAliases = {
    "Nightjar",    "Copperwire", "Lantern",  "Static",     "Moth",       "Dialtone",  "Graywolf",
    "Sparrowhawk", "Byteworm",   "Carrier",  "Flux",       "Mirelight",  "Ashcan",    "Tinkerer",
    "Foghorn",     "Pixelrot",   "Quasar",   "Rustbucket", "Sidewinder", "Thornback", "Umbra",
    "Vortex",      "Wayfarer",   "Xylem",    "Yardbird",   "Zenith",     "Hexfire",   "Ironweed",
    "Jackdaw",     "Kilobaud",   "Lodestar", "Nullmodem",  "Overdrive",  "Parity",    "Redshift",
    "Stopbit",     "Tumbleweed", "Underdog", "Voltaic",    "Whirligig"};

constexpr std::array<std::string_view, 12> kRates = {"300",   "1200",  "2400",  "4800",
                                                     "9600",  "14400", "16800", "19200",
                                                     "28800", "33600", "38400", "57600"};
constexpr std::array<std::string_view, 9> kLevels = {"10", "20", "20", "30", "30",
                                                     "30", "50", "80", "100"};
constexpr std::array<std::string_view, 24> kNumbers = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24"};

constexpr std::array<std::string_view, 4> kProtocols = {"Z", "Z", "X", "Y"};
constexpr std::array<std::string_view, 8> kFileAreas = {
    "C:\\FILES\\GAMES\\", "C:\\FILES\\UTILS\\",   "C:\\FILES\\TEXT\\",  "C:\\FILES\\GRAPHICS\\",
    "C:\\FILES\\COMMS\\", "D:\\ARCHIVE\\MUSIC\\", "D:\\ARCHIVE\\DEV\\", "D:\\ARCHIVE\\NEWS\\"};
constexpr std::array<std::string_view, 20> kFileBases = {
    "STARFALL", "QEDIT21",  "MODEMFAQ", "NODELIST", "ORCHARD",  "FONTPAK", "BRASSKEY",
    "LANTERN",  "ZIPTOOLS", "DISKCAT",  "ASTROMAP", "PIXELART", "TERMCFG", "BBSLIST",
    "GUITAR",   "RECIPES",  "CHESS3",   "MAZEGEN",  "SNDPLAY",  "WXTRACK"};
constexpr std::array<std::string_view, 6> kFileExtensions = {".ZIP", ".ARJ", ".LZH",
                                                             ".TXT", ".EXE", ".GIF"};
constexpr std::string_view kMailPacketDirectory = "C:\\QWK\\";
constexpr std::string_view kMailPacketBase = "LANTERN";

constexpr std::array<std::string_view, 5> kDoorGames = {
    "Lunar Trader", "Dungeon of Brass", "Orchard Wars", "Starlane Freight", "Word Mill"};
constexpr std::array<std::string_view, 6> kNoise = {
    "Bulletin 3 viewed",      "Time remaining: 42 minutes", "Protocol set to Zmodem",
    "Last caller list shown", "Terminal set to ANSI",       "New files scan finished"};
constexpr std::array<std::string_view, 3> kIdleLines = {"Waiting for caller", "Modem initialised",
                                                        "Nightly event finished"};

constexpr std::string_view kSysopName = "Oriel Vantreth";

// How a call ends; the weights say how often, out of 1000 calls.
struct Closing {
  std::string_view text;
  uint32_t weight;
};
constexpr std::array<Closing, 9> kClosings = {{
    {"User offline (Logged off)", 560},
    {"User offline (Carrier lost)", 180},
    {"User offline (Calls per day exceeded)", 20},
    {"User offline (Inactivity timeout)", 60},
    {"User offline (Time limit reached)", 90},
    {"User offline (Fatal error)", 10},
    {"User offline", 20},
    {"SysOp hung-up", 40},
    {"Access Denied", 20},
}};

std::string_view pickClosing(Random& random) {
  uint32_t roll = random.below(1000);
  for (const Closing& closing : kClosings) {
    if (roll < closing.weight) return closing.text;
    roll -= closing.weight;
  }
  return kClosings[0].text;
}

// Buffers one node's log and hands it to the file in large writes.
class LogWriter {
 public:
  LogWriter(FILE* file, bool crlf, int64_t firstDay, int64_t lastDay)
      : file_(file), crlf_(crlf), buffer_(kBufferBytes) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int64_t day = firstDay; day <= lastDay + 1; ++day) {
      Date d = civilFromDays(day);
      std::array<char, 9> text{};
      text[0] = static_cast<char>('0' + d.day / 10);
      text[1] = static_cast<char>('0' + d.day % 10);
      text[2] = '-';
      std::memcpy(text.data() + 3, kMonths[d.month - 1].data(), 3);
      // Two-digit years, as the board writes them.
      text[6] = '-';
      text[7] = static_cast<char>('0' + d.year % 100 / 10);
      text[8] = static_cast<char>('0' + d.year % 10);
      dates_.push_back(text);
    }
    for (int minute = 0; minute < kMinutesPerDay; ++minute) {
      std::array<char, 5> text{};
      text[0] = static_cast<char>('0' + minute / 60 / 10);
      text[1] = static_cast<char>('0' + minute / 60 % 10);
      text[2] = ':';
      text[3] = static_cast<char>('0' + minute % 60 / 10);
      text[4] = static_cast<char>('0' + minute % 10);
      times_[minute] = text;
    }
  }

  // Starts a line stamped with `minute` (minutes since the first day began):
  // "DD-Mon-YY HH:MM  ", so that the line's own text starts at offset 17.
  void begin(int64_t minute) {
    if (buffer_.size() - used_ < kMaxLineBytes) flush();
    char* out = buffer_.data() + used_;
    int64_t day =
        std::min<int64_t>(minute / kMinutesPerDay, static_cast<int64_t>(dates_.size()) - 1);
    std::memcpy(out, dates_[day].data(), 9);
    out[9] = ' ';
    std::memcpy(out + 10, times_[minute % kMinutesPerDay].data(), 5);
    out[15] = ' ';
    out[16] = ' ';
    used_ += 17;
  }
  void put(std::string_view text) {
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void end() {
    if (crlf_) buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
  }
  void line(int64_t minute, std::string_view text) {
    begin(minute);
    put(text);
    end();
  }

  uint64_t written() const { return flushed_ + used_; }
  bool failed() const { return failed_; }

  void flush() {
    if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_) != used_) failed_ = true;
    flushed_ += used_;
    used_ = 0;
  }

 private:
  FILE* file_;
  bool crlf_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  uint64_t flushed_ = 0;
  bool failed_ = false;
  std::vector<std::array<char, 9>> dates_;
  std::array<std::array<char, 5>, kMinutesPerDay> times_{};
};

// Writes one call whose header is stamped `start`, lasting at most `maxMinutes`
// (a node takes one call at a time, so a call must end before the next begins).
class CallWriter {
 public:
  CallWriter(LogWriter& log, Random& random) : log_(log), random_(random) {}

  // Returns the minute of the logoff.
  int64_t write(int64_t start, int64_t maxMinutes) {
    bool local = random_.percent(3);
    uint32_t caller = random_.skewed(kCallerCount);
    std::string name;
    if (local) {
      name = kSysopName;
    } else {
      name.append(kGivenNames[caller % kGivenNames.size()]);
      name.push_back(' ');
      name.append(kFamilyNames[caller / kGivenNames.size()]);
    }
    // A caller mostly dials in with the same modem.
    std::string_view rate =
        random_.percent(85) ? kRates[caller % kRates.size()] : random_.pick(kRates);
    uint32_t bodyLines = 6 + random_.below(7);
    int64_t duration = std::min<int64_t>(1 + random_.below(45), std::max<int64_t>(maxMinutes, 1));

    // Every body line gets a time between logon and logoff.
    uint32_t lineNumber = 0;
    auto stamp = [&] { return start + duration * lineNumber++ / bodyLines; };
    auto header = [&](int64_t minute) {
      log_.begin(minute);
      log_.put(name);
      if (local) {
        log_.put(" online from local console");
      } else {
        log_.put(" online at ");
        log_.put(rate);
        log_.put(" baud");
      }
      log_.end();
    };

    header(start);
    // The lines that must come first, then activities, then the closing line.
    uint32_t kind = random_.below(100);
    bool newUser = !local && kind < 5;
    bool badPassword = !local && kind >= 5 && kind < 11;
    if (newUser) {
      // The questionnaire comes after the level line, so the call shows as a new user.
      log_.line(stamp(), "Name not in user file");
      log_.line(stamp(), "level = 10");
      log_.line(stamp(), "Newuser questionnaire answered");
    } else {
      log_.begin(stamp());
      log_.put("level = ");
      log_.put(local ? "255" : kLevels[caller % kLevels.size()]);
      log_.end();
    }
    if (!local && !newUser && caller % 3 != 0) {
      log_.begin(stamp());
      log_.put("Alias : ");
      log_.put(kAliases[caller % kAliases.size()]);
      log_.end();
    }
    std::string_view closing = pickClosing(random_);
    if (badPassword) {
      uint32_t attempts = 1 + random_.below(3);
      for (uint32_t i = 0; i < attempts; ++i) log_.line(stamp(), "Invalid password entered");
      if (attempts == 3) closing = "Access Denied";
    }
    bool reEnters = random_.percent(4);
    uint32_t reEntryAt = lineNumber + 1 + random_.below(3);
    while (lineNumber + 1 < bodyLines) {
      if (reEnters && lineNumber == reEntryAt) {
        log_.line(stamp(), "Re-Entering the board");
        header(start + duration * lineNumber / bodyLines);
        reEnters = false;
        continue;
      }
      activity(stamp());
    }
    // Now and then the board went down mid-call and the next header follows.
    if (random_.below(1000) < 3) return start + duration;
    log_.line(start + duration, closing);
    return start + duration;
  }

 private:
  void activity(int64_t minute) {
    uint32_t roll = random_.below(100);
    log_.begin(minute);
    if (roll < 16) {
      log_.put("Message entered on board ");
      log_.put(random_.pick(kNumbers));
    } else if (roll < 32) {
      log_.put("Message read in area ");
      log_.put(random_.pick(kNumbers));
    } else if (roll < 48) {
      transfer("Download-", " ", 7);
    } else if (roll < 54) {
      transfer("Upload-", "   ", 10);
    } else if (roll < 62) {
      log_.put("Door game opened: ");
      log_.put(random_.pick(kDoorGames));
    } else if (roll < 72) {
      log_.put("File list viewed in area ");
      log_.put(random_.pick(kNumbers));
    } else if (roll < 76) {
      log_.put("Chat with node ");
      log_.put(kNumbers[random_.below(16)]);
    } else if (roll < 79) {
      log_.put("Sysop paged");
    } else {
      log_.put(random_.pick(kNoise));
    }
    log_.end();
  }

  // One transfer line; `packetPercent` of them move a mail packet.
  void transfer(std::string_view verb, std::string_view gap, uint32_t packetPercent) {
    log_.put(verb);
    log_.put(random_.pick(kProtocols));
    log_.put(gap);
    if (random_.percent(packetPercent)) {
      log_.put(kMailPacketDirectory);
      log_.put(kMailPacketBase);
      log_.put(verb[0] == 'D' ? ".QWK" : ".REP");
      return;
    }
    log_.put(verb[0] == 'D' ? random_.pick(kFileAreas) : "C:\\UPLOADS\\");
    log_.put(random_.pick(kFileBases));
    log_.put(random_.pick(kFileExtensions));
  }

  LogWriter& log_;
  Random& random_;
};

// Writes one node's log of about `budget` bytes.
bool writeNode(const std::filesystem::path& path, uint64_t budget, int64_t firstDay,
               int64_t lastDay, bool crlf, uint64_t seed) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "gen_logs: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  LogWriter log(file, crlf, firstDay, lastDay);
  Random random(seed);
  CallWriter calls(log, random);

  // Leave room for the last day's calls (about 420 bytes each); the earlier
  // days fill the rest of the budget, evenly over the years.
  uint32_t todayCalls = 20 + random.below(41);
  uint64_t todayEstimate = uint64_t{todayCalls} * 420;
  uint64_t history = budget > todayEstimate ? budget - todayEstimate : 0;
  uint64_t historyMinutes = static_cast<uint64_t>(lastDay - firstDay) * kMinutesPerDay;
  // The mean time between calls; calls last no longer, so the clock never runs ahead.
  int64_t gap = history == 0 ? 45 : static_cast<int64_t>(historyMinutes * 420 / history);
  int64_t maxMinutes = std::clamp<int64_t>(gap, 1, 45);

  int64_t lastLogoff = 0;
  while (log.written() < history) {
    // The clock advances with the bytes written, so the calls fill the years evenly.
    int64_t start = static_cast<int64_t>(log.written() * historyMinutes / history);
    start = std::max(start, lastLogoff);
    // Every earlier call must be over before the last day begins.
    if (start + maxMinutes >= static_cast<int64_t>(historyMinutes)) break;
    if (random.percent(3)) log.line(start, random.pick(kIdleLines));
    lastLogoff = calls.write(start, maxMinutes);
  }
  // The last day: one call in each equal slot of the day, ending within it.
  int64_t lastDayStart = (lastDay - firstDay) * kMinutesPerDay;
  int64_t slot = (kMinutesPerDay - 1) / todayCalls;
  for (uint32_t i = 0; i < todayCalls; ++i) {
    int64_t offset = random.below(static_cast<uint32_t>(slot / 2));
    calls.write(lastDayStart + i * slot + offset, slot - offset - 1);
  }
  log.flush();
  bool ok = !log.failed();
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "gen_logs: cannot write %s\n", path.c_str());
  return ok;
}

int usage() {
  std::fprintf(stderr,
               "usage: gen_logs OUTDIR NODES MIB LASTDATE [crlf|lf]\n"
               "  NODES 1 writes system.log, 2 to 16 write node1.log ...\n"
               "  MIB is the size of all logs together; LASTDATE is YYYY-MM-DD\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) return usage();
  std::filesystem::path directory = argv[1];
  int nodes = 0;
  uint64_t mebibytes = 0;
  std::string_view nodesText = argv[2];
  std::string_view sizeText = argv[3];
  if (std::from_chars(nodesText.data(), nodesText.data() + nodesText.size(), nodes).ptr !=
          nodesText.data() + nodesText.size() ||
      nodes < 1 || nodes > 16) {
    return usage();
  }
  if (std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), mebibytes).ptr !=
          sizeText.data() + sizeText.size() ||
      mebibytes < 1 || mebibytes > (uint64_t{1} << 20)) {
    return usage();
  }
  Date last{};
  if (!parseDate(argv[4], last)) return usage();
  // Two-digit years read back as 1951 to 2050, so the whole span must lie there.
  if (last.year - kYearsCovered < 1951 || last.year > 2050) {
    std::fprintf(stderr, "gen_logs: LASTDATE must lie between %d and 2050\n", 1951 + kYearsCovered);
    return 2;
  }
  bool crlf = true;
  if (argc == 6) {
    std::string_view ending = argv[5];
    if (ending == "lf") {
      crlf = false;
    } else if (ending != "crlf") {
      return usage();
    }
  }

  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    std::fprintf(stderr, "gen_logs: cannot create %s: %s\n", directory.c_str(),
                 error.message().c_str());
    return 1;
  }
  int64_t lastDay = daysFromCivil(last);
  int64_t firstDay = daysFromCivil({last.year - kYearsCovered, 1, 1});
  uint64_t total = mebibytes << 20;
  // Each node draws its own seed from the fixed one, so no two nodes share a sequence.
  Random seeds(kSeed);
  for (int node = 1; node <= nodes; ++node) {
    std::string name = nodes == 1 ? "system.log" : "node" + std::to_string(node) + ".log";
    // The first nodes take the remainder, so the sizes add up to the total.
    uint64_t budget = total / nodes + (static_cast<uint64_t>(node) <= total % nodes ? 1 : 0);
    if (!writeNode(directory / name, budget, firstDay, lastDay, crlf, seeds.next())) return 1;
  }
  return 0;
}
