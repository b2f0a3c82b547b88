/*
** The replay script that the emulator keeps of a page: its command line,
** the steps in the order they were taken, the ticks for the time that
** passed while timers ran (and none for the time without them), and an
** action that was refused leaving no step.
*/
#include <gtest/gtest.h>

#include <regex>

#include "serve/replay_recorder.h"

namespace lumeno {
namespace {

using namespace std::chrono_literals;

TEST(ReplayRecorder, ScriptOfAPageWithItsCommandAndTimedTicks) {
  ReplayRecorder r;
  EXPECT_EQ(r.script(), "");
  auto t0 = ReplayRecorder::Clock::now();
  r.pageOpened({"LM_ZoneClock", 2007, 10, 26, 480, 640, "/tmp/my plug-ins/it's"}, t0);
  r.mark(t0 + 300ms, true); /* the page set a timer while it opened */
  r.record(act::Select{1008, 5, false});
  r.mark(t0 + 1300ms, false); /* ... and stopped it a second later */
  r.mark(t0 + 9000ms, false); /* time without timers is left out */
  r.record(act::SoftKey{1});
  r.record(act::Answer{true});
  r.mark(t0 + 9500ms, true);
  r.mark(t0 + 9200ms, true); /* marks never go back */
  r.mark(t0 + 9750ms, true);
  std::string script = r.script();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(script, m, std::regex("^# lumeno run LM_ZoneClock --date 2007-10-26 "
                                                      "--clock '\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}' "
                                                      "--screen 480x640 --plugins "
                                                      "'/tmp/my plug-ins/it'\\\\''s' --script FILE\n")))
      << script;
  EXPECT_EQ(m.suffix().str(),
            "tick 0.3\nselect 1008 5\ntick 1\nsoftkey right\nanswer ok\ntick 0.25\n");
}

TEST(ReplayRecorder, ARefusedActionLeavesNoStepAndItsTimeStays) {
  ReplayRecorder r;
  auto t0 = ReplayRecorder::Clock::now();
  r.pageOpened({"LM_almanac", 2007, 10, 26, 240, 320, ""}, t0);
  r.mark(t0 + 40ms, false); /* an opening without timers leaves no tick */
  r.record(act::SoftKey{1});
  r.mark(t0 + 500ms, true);
  r.mark(t0 + 700ms, true);
  r.record(act::SoftKey{0}); /* refused: behind the About box */
  r.withdrawLast();
  r.record(act::Answer{true});
  std::string script = r.script();
  EXPECT_EQ(script.substr(script.find('\n') + 1), "softkey right\ntick 0.2\nanswer ok\n");
  EXPECT_EQ(script.find("--plugins"), std::string::npos) << "the default folder is not named";
  /* A new page starts a new script. */
  r.pageOpened({"LM_almanac", 2006, 1, 2, 240, 320, ""}, t0 + 1s);
  script = r.script();
  EXPECT_NE(script.find("--date 2006-01-02 "), std::string::npos);
  EXPECT_EQ(script.substr(script.find('\n') + 1), "");
}

}  // namespace
}  // namespace lumeno
