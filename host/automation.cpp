/*
** The automation script runner. Steps are read one at a time: while a page
** is open, when its message loop is idle; after the page has closed, between
** visits. Output is JSON lines (see docs/automation.md).
*/
#include "automation.h"

#include "action_step.h"
#include "options.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "pf/files.h"
#include "pf/host/device.h"
#include "pf/host/faults.h"
#include "pf/host/device_state.h"
#include "pf/host/trace.h"
#include "pf/types.h"

namespace lumeno {

using nlohmann::json;

// Compact one-line JSON; invalid UTF-8 is replaced instead of throwing, and each line is flushed
// so a reader sees it as soon as it is printed.
void printJson(const json& j) {
  std::string line = j.dump(-1, ' ', false, json::error_handler_t::replace);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

namespace {

bool fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

/* Copies a host file onto the device, replacing what the path held. */
bool putDeviceFile(const std::string& hostFile, const std::string& devicePath,
                   std::string* error) {
  // The host file is read whole, in binary mode, with no line-end translation.
  std::ifstream in(hostFile, std::ios::binary);
  if (!in) return fail(error, "cannot read host file \"" + hostFile + "\"");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PfFile* out = pfFileOpenW(pf::trace::utf16(devicePath).c_str(), u"wb");
  if (!out) return fail(error, "cannot write device file \"" + devicePath + "\"");
  // An empty host file skips the write, so the device file ends up empty. The close is checked
  // even after a failed write, and either failure gives the same message.
  bool written = bytes.empty() || pfFileWrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  bool closed = pfFileClose(out) == 0;
  if (!written || !closed) return fail(error, "writing device file \"" + devicePath + "\" failed");
  return true;
}

}  // namespace

ScriptRunner::ScriptRunner(std::istream& in, LoadedPlugin& plugin, const RunOptions& options)
    : in_(in), plugin_(plugin), options_(options) {}

// Clears the abandon state first, runs the page through showDay, then prints what the host reports
// as left over together with the showDay result as one result line.
int32_t ScriptRunner::visit(int32_t year, int32_t month, int32_t day) {
  pf::host::clearAbandon();
  int32_t result = plugin_.exports.showDay(year, month, day);
  json last = pf::host::leftovers();
  last["type"] = "result";
  last["showDay"] = result;
  printJson(last);
  return result;
}

// Registers itself as the input source so the host asks onIdle for steps while a page runs.
// Between visits this loop reads steps with pageOpen false and runs the host until idle. Exit
// status is 2 after a failed step, 1 when the script ends with a page open, and 0 otherwise.
int ScriptRunner::run() {
  pf::host::setInputSource(this);
  visit(options_.year, options_.month, options_.day);
  while (!failed_ && !leftOpen_) {
    if (nextStep(false) == StepResult::EndOfScript) break;
    pf::host::runUntilIdle();
  }
  pf::host::setInputSource(nullptr);
  if (failed_) return 2;
  if (leftOpen_) return 1;
  return 0;
}

pf::host::IdleResult ScriptRunner::onIdle(std::optional<std::chrono::steady_clock::time_point>) {
  // Once the run has failed or left a page open, every later idle asks the host to abandon.
  if (failed_ || leftOpen_) return pf::host::IdleResult::Abandon;
  switch (nextStep(true)) {
    case StepResult::Done:
      return pf::host::IdleResult::Handled;
    case StepResult::Failed:
      return pf::host::IdleResult::Abandon;
    // The script ran out while a page was still open: a final snapshot is printed and the run will
    // exit with status 1.
    case StepResult::EndOfScript: {
      json last = pf::host::snapshot();
      last["type"] = "snapshot";
      last["final"] = true;
      printJson(last);
      std::fprintf(stderr, "lumeno: the script ended with the page still open\n");
      leftOpen_ = true;
      return pf::host::IdleResult::Abandon;
    }
  }
  return pf::host::IdleResult::Abandon;
}

// Reads lines until one holds a step. lineNumber_ counts every line read, blank and comment lines
// included, so messages name the script's own line.
ScriptRunner::StepResult ScriptRunner::nextStep(bool pageOpen) {
  std::string line;
  while (std::getline(in_, line)) {
    ++lineNumber_;
    // Drops the carriage return of a CRLF line end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    /* Any run of white space is a blank line: a stray carriage return,
    ** vertical tab or form feed holds no step. */
    auto first = line.find_first_not_of(" \t\r\n\v\f");
    // A line whose first non-blank character is # is a comment.
    if (first == std::string::npos || line[first] == '#') continue;
    std::string error;
    if (runStep(line.substr(first), pageOpen, &error)) return StepResult::Done;
    // A failing step is reported twice, as a JSON error line on stdout and a readable line on
    // stderr; failed_ then stops both the idle path and the loop in run.
    printJson({{"type", "error"}, {"line", lineNumber_}, {"step", line}, {"message", error}});
    std::fprintf(stderr, "lumeno: script line %d (%s): %s\n", lineNumber_, line.c_str(),
                 error.c_str());
    failed_ = true;
    return StepResult::Failed;
  }
  return StepResult::EndOfScript;
}

bool ScriptRunner::runStep(const std::string& line, bool pageOpen, std::string* error) {
  UserAction action;
  // User actions are tried first; only an unknown word falls through to the runner's own steps
  // below.
  switch (parseActionStep(line, &action, error)) {
    case StepKind::Malformed:
      return false;
    case StepKind::Action:
      // Actions that need a page are refused between visits.
      if (needsOpenPage(action) && !pageOpen) return fail(error, "no page is open");
      return perform(action, error);
    case StepKind::NotAnAction:
      break;
  }
  std::vector<std::string> w = stepWords(line);
  const std::string& step = w[0];
  size_t args = w.size() - 1;
  // Every step below except snapshot is refused while a page is open.
  auto needClosed = [&] {
    if (pageOpen) return fail(error, "\"" + step + "\" needs the page to be closed");
    return true;
  };
  auto arity = [&](size_t low, size_t high) { return stepArity(w, low, high, error); };

  if (step == "snapshot") {
    if (!arity(0, 0)) return false;
    json s = pf::host::snapshot();
    s["type"] = "snapshot";
    printJson(s);
    return true;
  }
  if (step == "visit") {
    if (!arity(0, 1) || !needClosed()) return false;
    // With no argument the visit uses the date from the run options.
    int32_t y = options_.year, m = options_.month, d = options_.day;
    std::string why;
    // When parseDate leaves why empty, a generic message names the expected Y-M-D form.
    if (args == 1 && !parseDate(w[1], &y, &m, &d, &why))
      return fail(error, why.empty() ? "bad date \"" + w[1] + "\" (Y-M-D)" : "visit: " + why);
    visit(y, m, d);
    // Steps run during the visit can set failed_, and the visit step then counts as failed.
    return !failed_;
  }
  if (step == "version") {
    if (!arity(0, 0) || !needClosed()) return false;
    int32_t v = plugin_.exports.getVersion();
    printJson({{"type", "version"}, {"value", v}, {"text", versionText(v)}});
    return true;
  }
  if (step == "name") {
    if (!arity(0, 0) || !needClosed()) return false;
    const char16_t* name = plugin_.exports.getName();
    char address[32];
    // Prints the pointer returned by getName, null included, next to its text.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(name));
    printJson({{"type", "name"},
               {"value", name ? pf::trace::utf8(name) : ""},
               {"address", address}});
    return true;
  }
  if (step == "fault") {
    if (!arity(2, 2) || !needClosed()) return false;
    if (w[2] != "on" && w[2] != "off") return fail(error, "fault takes NAME on|off");
    return pf::faults::set(w[1], w[2] == "on", error);
  }
  if (step == "rm") {
    // The path is everything after rm, trimmed, so it may contain spaces.
    std::string path = stepTrimmedRest(line, 1);
    if (path.empty()) return fail(error, "rm takes a device path");
    if (!needClosed()) return false;
    if (!pfFileDelete(pf::trace::utf16(path).c_str()))
      return fail(error, "cannot delete device file \"" + path + "\"");
    return true;
  }
  if (step == "put") {
    // HOSTFILE is a single word; the device path is the trimmed rest after it and may contain
    // spaces.
    std::string path = stepTrimmedRest(line, 2);
    if (args < 2 || path.empty()) return fail(error, "put takes HOSTFILE DEVICEPATH");
    if (!needClosed()) return false;
    return putDeviceFile(w[1], path, error);
  }
  return fail(error, "unknown step \"" + step + "\"");
}

}  // namespace lumeno
