/*
 * Writes a finished report to the console in a fixed order: findings, the calls if they were
 * listed, then the summary. It computes no results of its own, and leaves out summary lines whose
 * figures are not set. Each part relies on the report being consistent, since several optional
 * values are read on the strength of another one being set.
 */
#include "check/text_report.h"

#include <string>

namespace mdr {

namespace {

// A count of 1 gives "1 page", while 0 and 2 give "0 pages" and "2 pages".
std::string plural(uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The path, as the user gave it, and the place in it.
void printPlace(Console& console, const std::string& path, uint64_t line) {
  console.printUserText(path);
  std::string place(1, ':');
  place += std::to_string(line);
  place += ": ";
  console.print(place);
}

}  // namespace

void writeTextReport(const CheckReport& report, Console& console) {
  for (const Finding& finding : report.findings) {
    // A finding without a path is put under the program's name; one with a path but no line gets
    // the path alone.
    if (!finding.path) {
      console.print("mdrcheck: ");
    } else if (finding.line) {
      printPlace(console, *finding.path, *finding.line);
    } else {
      console.printUserText(*finding.path);
      console.print(": ");
    }
    console.print(std::string(severityName(finding.severity)) + ": " + finding.message + " [" +
                  std::string(codeName(finding.code)) + "]\n");
  }

  if (report.callsListed && !report.calls.empty()) {
    console.print("\nThe calls, in the order mdr takes them:\n");
    for (const CallReport& call : report.calls) {
      console.print("  ");
      // Nodes count from 1 and the logs from 0, so the logs must stand in node order without gaps:
      // node 3 is logs[2].
      printPlace(console, report.logs[call.node - 1].path, call.line);
      CallVerdict verdict = call.verdict;
      console.print(dateString(call.date) + " " + timeString(call.hour, call.minute) + ", node " +
                    std::to_string(call.node) + ", \"" + call.name + "\": " +
                    (verdict == CallVerdict::kShown
                         ? std::string("shown")
                         : "left out (" + std::string(verdictName(verdict)) + ")") +
                    "\n");
    }
  }

  console.print("\n");
  if (!report.configPath.empty()) {
    console.printPathLine("Configuration: ", report.configPath);
  }
  for (const LogReport& log : report.logs) {
    console.print("Node " + std::to_string(log.node) + ": ");
    console.printUserText(log.path);
    // A log that did not open must carry a reason, as it is read here without a test.
    console.print(log.opened ? ", opened\n" : ", not opened (" + *log.reason + ")\n");
  }
  // callsRead stands for all three counts: the other two must be set whenever it is.
  if (report.callsRead) {
    console.print("Calls: " + plural(*report.callsRead, "call read", "calls read") + ", " +
                  std::to_string(*report.callsQualifying) + " passing the tests, " +
                  std::to_string(*report.callsShown) + " shown on the bulletin of " +
                  dateString(report.day) + "\n");
  }
  if (report.tableWidth && report.pages) {
    std::string bulletin = "Bulletin: " + std::to_string(*report.tableWidth) + " characters wide";
    // With 0 pages rowsOnPage is not read; otherwise it must be set. A negative value is raised to
    // 0 before the cast, as -1 would turn into a huge unsigned count.
    if (*report.pages == 0)
      bulletin += ", not written (no log opens)";
    else
      bulletin += ", " + plural(*report.pages, "page", "pages") + " of up to " +
                  plural(static_cast<uint64_t>(std::max(*report.rowsOnPage, 0)), "call", "calls");
    console.print(bulletin + "\n");
  }
  console.print(plural(report.errors, "error", "errors") + ", " +
                plural(report.warnings, "warning", "warnings") + ", " +
                plural(report.notes, "note", "notes") + "\n");
}

}  // namespace mdr
