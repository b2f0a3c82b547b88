/*
** The steps a person took on the open page, kept as a `lumeno run` script
** that replays them: a first comment line with the command (plug-in, date,
** screen, and the clock as it stood when the page opened), then one step
** per action, with `tick` steps for the time that passed while timers were
** running, so that they tick at the same moments between the same actions.
** Time that passes while no timer runs is left out: nothing on the device
** depends on it but a clock read, and a script without it stays short.
**
** Used on the user-interface thread only.
*/
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "user_action.h"

namespace lumeno {

class ReplayRecorder {
 public:
  using Clock = std::chrono::steady_clock;

  struct Opening {
    std::string plugin;
    int32_t year = 0, month = 0, day = 0;
    int32_t screenWidth = 240, screenHeight = 320;
    std::string pluginsFolder; /* empty: the default folder */
  };

  /* A page opens now; starts a new script. */
  void pageOpened(const Opening& opening, Clock::time_point now);
  /* Time has come to `now`; timers are running from here on or not. Marks
  ** never go back. */
  void mark(Clock::time_point now, bool timersRunning);
  /* An action about to be performed at the last mark. It is recorded before
  ** it is performed: an action may run a nested loop (a message box) in
  ** which the next actions come. */
  void record(const UserAction& action);
  /* The action just recorded was refused: it did nothing and leaves no
  ** step. (A refused action runs no nested loop, so nothing came after.) */
  void withdrawLast();

  bool empty() const { return command_.empty(); }
  /* The script up to the last mark (empty before the first page). */
  std::string script() const;

 private:
  std::string command_;
  std::vector<std::string> steps_;
  Clock::time_point lastMark_{};
  bool timersRunning_ = false;
  bool opening_ = false; /* no mark yet since the page opened */
  int64_t pendingMs_ = 0; /* timed time since the last step */
  struct Undo {
    size_t steps = 0;
    int64_t pendingMs = 0;
  } beforeLast_;
};

/* The local time now as --clock takes it: "Y-M-D h:m:s.mmm". */
std::string localClockText();

}  // namespace lumeno
