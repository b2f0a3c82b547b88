/*
** The replay script of a person's steps (see replay_recorder.h).
*/
#include "serve/replay_recorder.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace lumeno {

namespace {

/* A word for a shell command line, quoted only when it has to be. */
std::string shellWord(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) &&
        std::string_view("-_./:=+,").find(c) == std::string_view::npos)
      plain = false;
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string localClockText() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(ms));
  return text;
}

void ReplayRecorder::pageOpened(const Opening& o, Clock::time_point now) {
  char date[48], screen[32];
  std::snprintf(date, sizeof date, "%d-%02d-%02d", o.year, o.month, o.day);
  std::snprintf(screen, sizeof screen, "%dx%d", o.screenWidth, o.screenHeight);
  command_ = "lumeno run " + shellWord(o.plugin) + " --date " + date + " --clock " +
             shellWord(localClockText()) + " --screen " + screen;
  if (!o.pluginsFolder.empty()) command_ += " --plugins " + shellWord(o.pluginsFolder);
  steps_.clear();
  pendingMs_ = 0;
  lastMark_ = now;
  timersRunning_ = false;
  opening_ = true;
}

void ReplayRecorder::mark(Clock::time_point now, bool timersRunning) {
  if (now < lastMark_) now = lastMark_;
  /* A page sets its timers while it opens: the opening's time counts when
  ** the page came out of it with timers running, and like any time without
  ** timers it is left out when it did not (a slow opening of a page without
  ** timers must not leave a tick that a fast one does not). */
  if (timersRunning_ || (opening_ && timersRunning))
    pendingMs_ += std::chrono::duration_cast<std::chrono::milliseconds>(now - lastMark_).count();
  lastMark_ = now;
  timersRunning_ = timersRunning;
  opening_ = false;
}

void ReplayRecorder::record(const UserAction& action) {
  if (empty()) return;
  beforeLast_ = {steps_.size(), pendingMs_};
  if (pendingMs_ > 0) steps_.push_back(stepText(act::Tick{pendingMs_}));
  pendingMs_ = 0;
  steps_.push_back(stepText(action));
}

void ReplayRecorder::withdrawLast() {
  if (beforeLast_.steps > steps_.size()) return;
  steps_.resize(beforeLast_.steps);
  pendingMs_ = beforeLast_.pendingMs;
}

std::string ReplayRecorder::script() const {
  if (empty()) return "";
  std::string text = "# " + command_ + " --script FILE\n";
  for (const std::string& step : steps_) text += step + "\n";
  if (pendingMs_ > 0) text += stepText(act::Tick{pendingMs_}) + "\n";
  return text;
}

}  // namespace lumeno
