/*
** Reading user actions from script steps (see action_step.h).
*/
#include "action_step.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>

#include "pf/host/trace.h"

namespace lumeno {

namespace {

// Blanks for stepRest and stepTrimmedRest; a newline is not among them because a step line arrives
// without its line end.
constexpr const char* kBlanks = " \t\v\f\r";
// Upper bound of a tick: 366 days in milliseconds, 31,622,400,000.
constexpr int64_t kLongestTickMs = 366LL * 86400 * 1000;

// Stores the message and returns false, so callers can write return fail(...) or, with the comma
// operator, record the message and return another value.
bool fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

/* Seconds with up to three decimals ("2", "0.25") as milliseconds. */
bool parseSeconds(const std::string& word, int64_t* ms) {
  // With no dot, substr(0, npos) is the whole word and the fraction stays empty.
  auto dot = word.find('.');
  std::string whole = word.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : word.substr(dot + 1);
  long long seconds = 0, part = 0;
  // Whole seconds are capped at 31,622,400, so seconds * 1000 cannot overflow.
  if (!parseStepInt(whole, 0, kLongestTickMs / 1000, &seconds)) return false;
  if (dot != std::string::npos) {
    // A dot must be followed by one to three digits, so "2." and "0.2500" are refused.
    if (fraction.empty() || fraction.size() > 3 || !parseStepInt(fraction, 0, 999, &part))
      return false;
    while (fraction.size() < 3) fraction += '0', part *= 10;
  }
  *ms = seconds * 1000 + part;
  // Zero is refused: "0" and "0.000" give 0 ms and fail. "0.25" pads its fraction to 250 and gives
  // 250 ms; "2" gives 2000.
  return *ms > 0 && *ms <= kLongestTickMs;
}

}  // namespace

// operator>> splits at any white space and yields no empty words, so a blank line gives an empty
// vector.
std::vector<std::string> stepWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Each pass skips the blanks before a word, then the word itself, leaving pos on the blank after
// word number count. For "type 1005  hi" with count 2 the result is " hi", keeping the second
// blank.
std::string stepRest(const std::string& line, int count) {
  size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    pos = line.find_first_not_of(kBlanks, pos);
    pos = line.find_first_of(kBlanks, pos);
    // With fewer than count words, or nothing after the last of them, the rest is empty.
    if (pos == std::string::npos) return "";
  }
  return line.substr(pos + 1);
}

std::string stepTrimmedRest(const std::string& line, int count) {
  std::string rest = stepRest(line, count);
  size_t first = rest.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  size_t last = rest.find_last_not_of(kBlanks);
  return rest.substr(first, last - first + 1);
}

// Requires words to be non-empty, since words[0] names the step and size() - 1 would wrap. A
// failing call stores a message such as: "select" takes 2 to 3 argument(s).
bool stepArity(const std::vector<std::string>& words, size_t low, size_t high, std::string* error) {
  size_t args = words.size() - 1;
  if (args >= low && args <= high) return true;
  return fail(error, "\"" + words[0] + "\" takes " +
                         (low == high ? std::to_string(low)
                                      : std::to_string(low) + " to " + std::to_string(high)) +
                         " argument(s)");
}

bool parseStepInt(const std::string& word, long long low, long long high, long long* out) {
  const char* first = word.data();
  const char* last = first + word.size();
  // from_chars accepts a leading minus but not a plus, so one plus is skipped here. "+-5" keeps
  // its plus and fails, and a lone "+" fails as well.
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  long long v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  // The whole word must be consumed, so "12x" and "" fail, as does a value outside [low, high];
  // *out is written only on success.
  if (ec != std::errc() || end != last || first == last || v < low || v > high) return false;
  *out = v;
  return true;
}

StepKind parseActionStep(const std::string& line, UserAction* action, std::string* error) {
  std::vector<std::string> w = stepWords(line);
  if (w.empty()) return StepKind::NotAnAction;
  const std::string& step = w[0];
  size_t args = w.size() - 1;
  long long a = 0, b = 0, c = 0;
  // The lambdas share w and error; intArg names the argument in its message, for example: bad
  // index "x".
  auto arity = [&](size_t low, size_t high) { return stepArity(w, low, high, error); };
  auto intArg = [&](size_t i, long long low, long long high, long long* out, const char* what) {
    if (parseStepInt(w[i], low, high, out)) return true;
    return fail(error, std::string("bad ") + what + " \"" + w[i] + "\"");
  };
  auto id = [&](long long v) { return static_cast<int32_t>(v); };
  auto done = [&](UserAction made) {
    *action = std::move(made);
    return StepKind::Action;
  };
  const StepKind bad = StepKind::Malformed;

  if (step == "tick") {
    if (!arity(0, 1)) return bad;
    int64_t ms = 1000;
    // The comma operator records the message and then returns Malformed.
    if (args == 1 && !parseSeconds(w[1], &ms))
      return fail(error, "bad number of seconds \"" + w[1] + "\""), bad;
    // With no argument a tick lasts one second.
    return done(act::Tick{ms});
  }
  if (step == "paint") return arity(0, 0) ? done(act::Paint{}) : bad;
  if (step == "softkey") {
    if (!arity(1, 1)) return bad;
    if (w[1] != "left" && w[1] != "right") return fail(error, "softkey takes left or right"), bad;
    // The left soft key is 0, the right one 1.
    return done(act::SoftKey{w[1] == "left" ? 0 : 1});
  }
  if (step == "menu") {
    if (!arity(1, 1) || !intArg(1, 0, 0xFFFF, &a, "command")) return bad;
    return done(act::Menu{static_cast<uint32_t>(a)});
  }
  if (step == "escape") return arity(0, 0) ? done(act::Escape{}) : bad;
  if (step == "ok") return arity(0, 0) ? done(act::TitleOk{}) : bad;
  if (step == "click" || step == "focus") {
    // -1 is accepted as a control id, as in the other steps that take one.
    if (!arity(1, 1) || !intArg(1, -1, 0xFFFF, &a, "control id")) return bad;
    if (step == "click") return done(act::Click{id(a)});
    return done(act::Focus{id(a)});
  }
  if (step == "select") {
    if (!arity(2, 3) || !intArg(1, -1, 0xFFFF, &a, "control id") ||
        !intArg(2, 0, 1 << 20, &b, "index"))
      return bad;
    // An optional third word may only be browse, and its presence sets the Select's last flag.
    if (args == 3 && w[3] != "browse") return fail(error, "select takes ID INDEX [browse]"), bad;
    return done(act::Select{id(a), id(b), args == 3});
  }
  if (step == "type") {
    if (args < 1) return fail(error, "type takes a control id and the text"), bad;
    if (!intArg(1, -1, 0xFFFF, &a, "control id")) return bad;
    // The text is the raw rest after the id, with any blanks beyond the single separator kept, so
    // leading spaces can be typed; a line with only the id gives empty text.
    return done(act::Type{id(a), pf::trace::utf16(stepRest(line, 2))});
  }
  if (step == "typejson") {
    if (args < 2) return fail(error, "typejson takes a control id and a JSON string"), bad;
    if (!intArg(1, -1, 0xFFFF, &a, "control id")) return bad;
    // Parsed without exceptions: invalid JSON gives a discarded value, which is not a string and
    // so gets the message below. JSON escapes let the text hold characters a plain line cannot.
    nlohmann::json text = nlohmann::json::parse(stepTrimmedRest(line, 2), nullptr, false);
    if (!text.is_string()) return fail(error, "typejson takes a JSON string"), bad;
    return done(act::Type{id(a), pf::trace::utf16(text.get<std::string>())});
  }
  if (step == "key") {
    if (!arity(2, 2) || !intArg(1, -1, 0xFFFF, &a, "control id")) return bad;
    std::optional<uint32_t> key = keyByName(w[2]);
    if (!key) return fail(error, std::string("key takes ") + kKeyChoices), bad;
    return done(act::Key{id(a), *key});
  }
  if (step == "tap") {
    if (!arity(2, 2) || !intArg(1, -1, 0xFFFF, &a, "control id") ||
        !intArg(2, -1, 1 << 20, &b, "row"))
      return bad;
    return done(act::Tap{id(a), id(b)});
  }
  if (step == "command") {
    if (!arity(1, 3) || !intArg(1, 0, 0xFFFF, &a, "command id")) return bad;
    if (args >= 2 && !intArg(2, 0, 0xFFFF, &b, "notification code")) return bad;
    if (args >= 3 && !intArg(3, INT32_MIN, INT32_MAX, &c, "lParam")) return bad;
    // An omitted notification code or lParam stays 0.
    return done(act::Command{id(a), static_cast<uint16_t>(b), id(c)});
  }
  if (step == "answer") {
    if (!arity(1, 1)) return bad;
    if (w[1] != "ok" && w[1] != "cancel") return fail(error, "answer takes ok or cancel"), bad;
    return done(act::Answer{w[1] == "ok"});
  }
  // An unknown first word is not an error here; the runner tries its own steps next.
  return StepKind::NotAnAction;
}

}  // namespace lumeno
