/*
** Fuzzes the reading of automation script steps (action_step.h): any bytes,
** cut into lines at '\n' as the script runner reads them, each line read as
** a step that may be a user action.
**
** What must hold, whatever the bytes:
**  - the words of a line are never empty and hold no blank;
**  - a step taken as a user action names it with its first word, and every
**    number in it is the decimal value of its word (an optional sign, then
**    digits only, in the step's range): never wrapped, rounded or partly
**    read;
**  - a taken action's own step (stepText) reads back as the same action,
**    which is what makes a person's steps in the browser replayable;
**  - a malformed step always says why.
*/
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "action_step.h"
#include "user_action.h"

namespace {

[[noreturn]] void wrong(const char* what, const std::string& line) {
  std::fprintf(stderr, "script step: %s in \"%s\"\n", what, line.c_str());
  std::abort();
}

/* The value of a decimal word: an optional '+' or '-', then at least one
** digit and nothing else; nullopt otherwise or past the range. */
std::optional<long long> modelNumber(const std::string& word, long long low, long long high) {
  size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i == word.size()) return std::nullopt;
  unsigned __int128 magnitude = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return std::nullopt;
    magnitude = magnitude * 10 + static_cast<unsigned>(word[i] - '0');
    if (magnitude > (static_cast<unsigned __int128>(1) << 64)) return std::nullopt;
  }
  __int128 value = negative ? -static_cast<__int128>(magnitude) : static_cast<__int128>(magnitude);
  if (value < low || value > high) return std::nullopt;
  return static_cast<long long>(value);
}

/* The action's numbers against its words, step by step. */
void checkNumbers(const std::string& line, const std::vector<std::string>& w,
                  const lumeno::UserAction& action) {
  using namespace lumeno;
  auto is = [&](size_t i, long long low, long long high, long long got) {
    if (i >= w.size()) wrong("a number without its word", line);
    std::optional<long long> model = modelNumber(w[i], low, high);
    if (!model || *model != got) wrong("a number that is not its word's value", line);
  };
  const long long kIdLow = -1, kIdHigh = 0xFFFF;
  if (auto* a = std::get_if<act::Menu>(&action)) is(1, 0, 0xFFFF, a->command);
  if (auto* a = std::get_if<act::Click>(&action)) is(1, kIdLow, kIdHigh, a->id);
  if (auto* a = std::get_if<act::Focus>(&action)) is(1, kIdLow, kIdHigh, a->id);
  if (auto* a = std::get_if<act::Type>(&action)) is(1, kIdLow, kIdHigh, a->id);
  if (auto* a = std::get_if<act::Key>(&action)) is(1, kIdLow, kIdHigh, a->id);
  if (auto* a = std::get_if<act::Select>(&action)) {
    is(1, kIdLow, kIdHigh, a->id);
    is(2, 0, 1 << 20, a->index);
    if (a->browse != (w.size() == 4)) wrong("browse without its word", line);
  }
  if (auto* a = std::get_if<act::Tap>(&action)) {
    is(1, kIdLow, kIdHigh, a->id);
    is(2, -1, 1 << 20, a->row);
  }
  if (auto* a = std::get_if<act::Command>(&action)) {
    is(1, 0, 0xFFFF, a->id);
    if (w.size() > 2) is(2, 0, 0xFFFF, a->code);
    else if (a->code != 0) wrong("a notification code without its word", line);
    if (w.size() > 3) is(3, INT32_MIN, INT32_MAX, a->lParam);
    else if (a->lParam != 0) wrong("an lParam without its word", line);
  }
  if (auto* a = std::get_if<act::Tick>(&action))
    if (a->milliseconds <= 0 || a->milliseconds > 366LL * 86400 * 1000)
      wrong("a tick out of its range", line);
}

void checkLine(const std::string& line) {
  using namespace lumeno;
  std::vector<std::string> words = stepWords(line);
  for (const std::string& word : words)
    if (word.empty() || word.find_first_of(" \t\v\f\r\n") != std::string::npos)
      wrong("an empty word or a word with a blank", line);

  UserAction action;
  std::string error;
  StepKind kind = parseActionStep(line, &action, &error);
  if (kind == StepKind::Malformed) {
    if (error.empty()) wrong("a malformed step without a reason", line);
    return;
  }
  if (kind != StepKind::Action) return;
  if (words.empty()) wrong("an action from a line without words", line);
  std::string step = stepText(action);
  /* Typed text that does not fit on a line comes back as typejson. */
  std::string named = step.substr(0, step.find(' '));
  bool typed = (named == "type" || named == "typejson") &&
               (words[0] == "type" || words[0] == "typejson");
  if (named != words[0] && !typed) wrong("the action is not the one named", line);
  checkNumbers(line, words, action);

  UserAction replayed;
  std::string again;
  if (parseActionStep(step, &replayed, &again) != StepKind::Action || !(replayed == action))
    wrong("the action's own step replays another action", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    checkLine(bytes.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
