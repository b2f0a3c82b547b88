/*
** The automation interface of `lumeno run` itself: what a script line may
** hold, the steps that place and remove device files between visits, the
** combo box browse and the focus step, and the refused dates.
*/
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lumeno_run.h"

namespace fs = std::filesystem;

namespace {

/* The test pages live in their own plug-ins folder. */
const std::string kControls = std::string("LM_controls_test --plugins ") + TEST_PLUGIN_DIR;

// Each script opens with a line of only white space (CR, VT, FF, blanks or tabs), which is skipped
// as blank, and CRLF endings are accepted. The only action left is the left softkey, so each run
// yields one result of 40002.
TEST(Automation, LinesOfWhiteSpaceAreBlank) {
  const char* scripts[] = {"\r\r\nsoftkey left\n", "\v\nsoftkey left\n", "\f\nsoftkey left\n",
                           " \t\r\nsoftkey left\r\n", "softkey left\r\n\r\n"};
  for (const char* script : scripts) {
    LumenoRun run = runLumeno("LM_almanac --date 2007-10-26", script);
    EXPECT_EQ(run.status, 0) << "script " << (&script - scripts);
    ASSERT_EQ(run.ofType("result").size(), 1u);
    EXPECT_EQ(run.ofType("result")[0]["showDay"], 40002);
  }
}

// The binary runs through popen with stderr merged into stdout, and WEXITSTATUS extracts the exit
// code from pclose. Every help form, with or without a plug-in or other options, must exit 0 and
// print usage starting with "usage: lumeno" and naming the run command.
TEST(Automation, EveryCommandAnswersHelpWithTheUsage) {
  const char* commands[] = {"--help", "-h", "run --help", "run LM_almanac --help", "list --help",
                            "serve --help", "serve --port 0 -h"};
  for (const char* command : commands) {
    std::string line = std::string(LUMENO_BIN) + " " + command + " 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 0) << command;
    EXPECT_EQ(out.rfind("usage: lumeno", 0), 0u) << command << ": " << out;
    EXPECT_NE(out.find("lumeno run PLUGIN"), std::string::npos) << command;
  }
}

// 4294969301 does not fit in 32 bits, so the run exits with status 2 before any page opens.
TEST(Automation, DatesOutsideThe32BitRangeAreRefused) {
  LumenoRun run = runLumeno("LM_almanac --date 4294969301-1-1", "softkey left\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.ofType("result").empty()) << "no page opened";

  // -2147483648 and 2147483647 are exactly the 32-bit limits, so they are accepted even though the
  // day is 0.
  run = runLumeno("LM_almanac --date -2147483648-2147483647-0", "snapshot\nsoftkey left\n");
  EXPECT_EQ(run.status, 0) << "the extremes of the range pass unchecked";

  // An overflowing date in a later visit step also ends the run with status 2, and the single
  // error message mentions 32-bit.
  run = runLumeno("LM_almanac --date 2007-10-26",
                  "softkey left\nvisit 2007-99999999999-1\n");
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.ofType("error").size(), 1u);
  EXPECT_NE(run.ofType("error")[0]["message"].get<std::string>().find("32-bit"),
            std::string::npos);
}

TEST(Automation, PutAndRmTakeDevicePathsWithSpaces) {
  // The folder name includes the process id, so concurrent test processes do not share files.
  fs::path base = fs::temp_directory_path() / ("lumeno_auto_" + std::to_string(::getpid()));
  fs::create_directories(base / "root");
  std::ofstream(base / "note.txt") << "hello";
  std::string script =
      "softkey left\n"
      "put " + (base / "note.txt").string() + " \\Program Files\\Lumeno\\my note.txt\n"
      "rm   \\Program Files\\Lumeno\\my note.txt  \n"
      "rm \\Program Files\\Lumeno\\my note.txt\n";
  LumenoRun run = runLumeno("LM_almanac --date 2007-10-26 --device-root " +
                                (base / "root").string(),
                            script);
  EXPECT_EQ(run.status, 2) << "the second rm finds nothing";
  ASSERT_EQ(run.ofType("error").size(), 1u);
  EXPECT_EQ(run.ofType("error")[0]["line"], 4);
  EXPECT_FALSE(fs::exists(base / "root" / "Program Files" / "Lumeno" / "my note.txt"));

  // A fresh run that only puts the file checks that the copy lands under the device root with its
  // content intact.
  run = runLumeno("LM_almanac --date 2007-10-26 --device-root " + (base / "root").string(),
                  "softkey left\nput " + (base / "note.txt").string() +
                      " \\Program Files\\Lumeno\\my note.txt\n");
  EXPECT_EQ(run.status, 0);
  std::ifstream in(base / "root" / "Program Files" / "Lumeno" / "my note.txt");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "hello");
  fs::remove_all(base);
}

// The browse select changes the combo selection without confirming it, and the focus step moves
// focus to 1004. Both are checked through the snapshot and the echo in 1007.
TEST(Automation, BrowseSelectsWithoutConfirmingAndFocusMovesTheFocus) {
  /* The controls page echoes its state into 1007 at every notification. */
  LumenoRun run = runLumeno(kControls + " --date 2007-10-26",
                            "select 1002 2 browse\nfocus 1004\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  auto snapshot = run.ofType("snapshot").at(0);
  for (const auto& w : snapshot["dialogs"][0]["windows"]) {
    if (w["id"] == 1002) {
      EXPECT_EQ(w["selection"], 2);
    } else if (w["id"] == 1004) {
      EXPECT_EQ(w["focused"], true);
    } else if (w["id"] == 1007) {
      EXPECT_EQ(w["text"], "list=-1 month=2 year=2007 edit=");
    }
  }
  EXPECT_EQ(snapshot["dialogs"][0]["font"]["name"], "Tahoma");
  EXPECT_EQ(snapshot["dialogs"][0]["style"], 0x80C80040u);
  EXPECT_TRUE(snapshot["timers"].is_array());

  // "confirm" is not a select flag, so this script is malformed and the run exits 2.
  run = runLumeno(kControls + " --date 2007-10-26", "select 1002 2 confirm\n");
  EXPECT_EQ(run.status, 2);
}

/* The clock moves by milliseconds: a half-second timer ticks exactly when
** the ticks reach its due time, and --clock may start between seconds. */
TEST(Automation, TicksOfPartsOfASecondDeliverTimersWhenDue) {
  // Returns control 1008's text, or "no 1008" so a missing control fails the comparison visibly.
  auto ticksShown = [](const nlohmann::json& snapshot) {
    for (const auto& w : snapshot["dialogs"][0]["windows"])
      if (w["id"] == 1008) return w["text"].get<std::string>();
    return std::string("no 1008");
  };
  // The clock starts at .250, and click 1005 starts the half-second timer. After 0.499 s it has
  // not fired; 0.001 s more reaches exactly 500 ms, giving ticks=1. One more second adds two ticks
  // for 3, and after the second click five seconds add none.
  LumenoRun run = runLumeno(kControls + " --date 2007-10-26 --clock \"2007-10-26 10:00:00.250\"",
                            "click 1005\ntick 0.499\nsnapshot\ntick 0.001\nsnapshot\n"
                            "tick 1\nsnapshot\nclick 1005\ntick 5\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  auto snapshots = run.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(ticksShown(snapshots[0]), "ticks=0");
  EXPECT_EQ(ticksShown(snapshots[1]), "ticks=1");
  EXPECT_EQ(ticksShown(snapshots[2]), "ticks=3");
  EXPECT_EQ(ticksShown(snapshots[3]), "ticks=3") << "the second press stopped the timer";

  // Refused clock forms: four decimal places, a trailing point, and a time without seconds, each
  // ending the run with status 2.
  for (const char* clock : {"2007-10-26 10:00:00.1234", "2007-10-26 10:00:00.", "2007-10-26 10:00"}) {
    run = runLumeno(kControls + " --clock \"" + clock + "\"", "softkey left\n");
    EXPECT_EQ(run.status, 2) << clock;
  }
}

}  // namespace
