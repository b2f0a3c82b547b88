/*
** The world clock page end to end: the lumeno host loads LM_ZoneClock with
** a fixed clock and drives the page; the lists, the clock text as it
** ticks, the save file between visits and processes, damaged save files,
** and the About box with the clock running behind it.
*/
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "lumeno_run.h"

namespace fs = std::filesystem;

namespace {

// Device-side name of the save file, handed to `put`; the tests read the same file on the host
// through saveFile().
const char* const kSavePath = "\\Program Files\\Lumeno\\LM_zoneClock.sav";

/* A fresh device root for one test, removed at the end. */
struct DeviceRoot {
  // A per-test directory under the system temp directory; the process id in its name keeps two
  // test processes running at once apart.
  fs::path base;
  explicit DeviceRoot(const std::string& name)
      : base(fs::temp_directory_path() /
             ("lumeno_zone_" + name + "_" + std::to_string(::getpid()))) {
    // Cleared before use so a directory left by an earlier run with the same name and pid cannot
    // bring an old save file into this test.
    fs::remove_all(base);
    fs::create_directories(base / "root");
  }
  // Removes everything under base, including the host files made by hostFile.
  ~DeviceRoot() { fs::remove_all(base); }
  fs::path root() const { return base / "root"; }
  // Host path of the save file under the device root; the tests read what the page saved through
  // this path.
  fs::path saveFile() const { return root() / "Program Files" / "Lumeno" / "LM_zoneClock.sav"; }
  // Starts with a space so it can be appended straight onto a command line.
  std::string option() const { return " --device-root " + root().string(); }
  /* A host file holding `bytes`, for `put`. */
  std::string hostFile(const std::string& name, const std::string& bytes) const {
    // Written beside root, not inside it, so the device only sees these bytes once a `put` step
    // names this path.
    fs::path path = base / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
};

// Gives an empty string when the file does not exist, so a missing file compares unequal to any
// saved pair.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds the save file's layout: home then visited, each as four bytes with the least significant
// first. For example, pairBytes(222, 9) is DE 00 00 00 09 00 00 00. A negative value goes through
// uint32_t, so -1 becomes FF FF FF FF.
std::string pairBytes(int32_t home, int32_t visited) {
  std::string bytes;
  for (int32_t v : {home, visited})
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return bytes;
}

/* The page's control `id` in a snapshot (null when it is missing). */
nlohmann::json control(const nlohmann::json& snapshot, int id) {
  // Only the first dialog's windows are searched; a missing id returns JSON null, so a later .at()
  // throws and the test fails there.
  for (const auto& w : snapshot["dialogs"][0]["windows"])
    if (w["id"] == id) return w;
  return nullptr;
}

std::string clockText(const nlohmann::json& snapshot) {
  // Control 1019 holds the clock text.
  return control(snapshot, 1019).at("text").get<std::string>();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // getline drops each '\n', and the blank line between the two blocks stays as an empty string.
  // The clock text therefore splits into 7 lines: the labels at 1 and 5, and the times at 2 and 6.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::pair<int, int> selection(const nlohmann::json& snapshot) {
  // Control 1007 is the home list and 1008 is the visited list, so the pair reads (home, visited),
  // like the save file.
  return {control(snapshot, 1007).at("selection").get<int>(),
          control(snapshot, 1008).at("selection").get<int>()};
}

TEST(WorldClockPage, FirstVisitShowsBeijingAndSeattle) {
  // The fixed clock and the host's --date disagree on purpose, so the expected text shows which of
  // the two the page uses.
  LumenoRun run = runLumeno("LM_ZoneClock --date 1999-12-31 --clock \"2007-03-01 10:15:30\"",
                            "snapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  auto snapshot = run.ofType("snapshot").at(0);
  const auto& page = snapshot["dialogs"][0];
  EXPECT_EQ(page["title"], "世界时钟");
  EXPECT_EQ(page["softKeys"][0]["caption"], "返回");
  EXPECT_EQ(page["softKeys"][1]["caption"], "关于");
  EXPECT_EQ(clockText(snapshot),
            "常住城市：\n[+8]北京(中国首都)\n2007-03-01(星期四)  10:15:30\n\n"
            "访问城市：\n[-8]西雅图(美国)\n2007-02-28(星期三)  18:15:30")
      << "the host's date plays no part";
  // 222 and 9 are the default pair, since no device root with a save file is given.
  EXPECT_EQ(selection(snapshot), std::make_pair(222, 9));
  EXPECT_EQ(control(snapshot, 1019)["style"].get<uint32_t>() & 3u, 1u) << "centred";
  for (int id : {1007, 1008}) {
    nlohmann::json list = control(snapshot, id);
    // Both lists hold the whole table, so a list position equals a table index.
    ASSERT_EQ(list["items"].size(), 262u) << id;
    EXPECT_EQ(list["items"][0], "[+12]奥克兰(新西兰)");
    EXPECT_EQ(list["items"][62], "[-3:30]纽芬兰");
    EXPECT_EQ(list["items"][67], "[-3:30]纽芬兰(加拿大)");
    EXPECT_EQ(list["items"][6], "[-9]费尔班克斯(美国)");
    EXPECT_EQ(list["items"][59], list["items"][6]) << "listed twice, two entries";
    EXPECT_EQ(list["items"][261], "[+13]惠灵顿(新西兰)");
    EXPECT_EQ(list["style"].get<uint32_t>() & 0x103u, 0x3u) << "an unsorted drop-down list";
  }
  // The page runs exactly one timer while it is open.
  ASSERT_EQ(snapshot["timers"].size(), 1u);
  EXPECT_EQ(snapshot["timers"][0]["id"], 1);
  auto result = run.ofType("result").at(0);
  // The value that Back's result carries; OK's result carries 1 instead, as the save test checks.
  EXPECT_EQ(result["showDay"], 40002);
  EXPECT_TRUE(result["timers"].empty()) << "timer 1 stopped on Back";
}

// Index 260 is the +13 city, five hours ahead of Beijing. Two single ticks take Beijing from
// 18:59:58 to 19:00:00, which is 2008-01-01 00:00:00 for the visited city. `tick 18000` then moves
// on 18000 s, or 5 h, so Beijing reaches midnight too.
TEST(WorldClockPage, TicksOverAMinuteMidnightAndTheYearEnd) {
  /* Home 北京 (+8), visited 阿纳德尔河 (+13): the visited city reaches the
  ** year end at 18:59:59 in Beijing, Beijing itself five hours later. */
  LumenoRun run = runLumeno("LM_ZoneClock --clock \"2007-12-31 18:59:58\"",
                            "select 1008 260\nsnapshot\ntick\nsnapshot\ntick\nsnapshot\n"
                            "tick 18000\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  struct Expected {
    const char* home;
    const char* visited;
  };
  const Expected expected[] = {
      {"2007-12-31(星期一)  18:59:58", "2007-12-31(星期一)  23:59:58"},
      {"2007-12-31(星期一)  18:59:59", "2007-12-31(星期一)  23:59:59"},
      {"2007-12-31(星期一)  19:00:00", "2008-01-01(星期二)  00:00:00"},
      {"2008-01-01(星期二)  00:00:00", "2008-01-01(星期二)  05:00:00"},
  };
  auto snapshots = run.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    auto text = lines(clockText(snapshots[i]));
    // Two labels and two times stay on their lines even across the year end.
    ASSERT_EQ(text.size(), 7u) << i;
    EXPECT_EQ(text[2], expected[i].home) << i;
    EXPECT_EQ(text[5], "[+13]阿纳德尔河(西伯利亚)") << i;
    EXPECT_EQ(text[6], expected[i].visited) << i;
  }
}

// Index 237 is Tokyo (+9), so 10:15:30 in Beijing shows 11:15:30. With Auckland (+12, index 0) at
// home, the same local time puts Tokyo at 07:15:30. Selecting index 0 in the visited list as well
// gives one entry on both sides.
TEST(WorldClockPage, ChangingAListShowsTheNewCityAtOnce) {
  /* No tick between the choices and the snapshots: the clock stands still. */
  LumenoRun run = runLumeno("LM_ZoneClock --clock \"2007-03-01 10:15:30\"",
                            "select 1008 237\nsnapshot\nselect 1007 0 browse\nsnapshot\n"
                            "select 1008 0\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  auto snapshots = run.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 3u);
  auto text = lines(clockText(snapshots[0]));
  EXPECT_EQ(text[5], "[+9]东京(日本)");
  EXPECT_EQ(text[6], "2007-03-01(星期四)  11:15:30");
  text = lines(clockText(snapshots[1]));
  EXPECT_EQ(text[1], "[+12]奥克兰(新西兰)");
  EXPECT_EQ(text[6], "2007-03-01(星期四)  07:15:30") << "Tokyo 3 hours behind Auckland";
  text = lines(clockText(snapshots[2]));
  ASSERT_EQ(text.size(), 7u);
  EXPECT_EQ(text[1], text[5]) << "one entry twice";
  EXPECT_EQ(text[2], text[6]);
}

// The first run saves on Back, then reopens the page in the same process to show that the pair is
// read back. The second run is a new process and only sees what the file holds.
TEST(WorldClockPage, SavedPairComesBackInTheNextVisitAndProcess) {
  DeviceRoot device("save");
  LumenoRun run = runLumeno("LM_ZoneClock --clock \"2007-03-01 10:15:30\"" + device.option(),
                            "select 1008 237\nsoftkey left\nvisit\nsnapshot\nok\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(readBytes(device.saveFile()), pairBytes(222, 237));
  // The save goes through a file with the ".new" suffix, which must be gone once the save
  // succeeds.
  EXPECT_FALSE(fs::exists(device.saveFile().string() + ".new")) << "no temporary left behind";
  EXPECT_EQ(selection(run.ofType("snapshot").at(0)), std::make_pair(222, 237));
  auto results = run.ofType("result");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["showDay"], 40002);
  EXPECT_EQ(results[1]["showDay"], 1);
  EXPECT_TRUE(results[1]["timers"].empty()) << "OK stops the timer like Back";

  // This run has no --clock, because only the selections and the file are checked.
  run = runLumeno("LM_ZoneClock" + device.option(), "snapshot\nselect 1007 100\nok\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(selection(run.ofType("snapshot").at(0)), std::make_pair(222, 237));
  EXPECT_EQ(readBytes(device.saveFile()), pairBytes(100, 237)) << "OK saves like Back";
}

TEST(WorldClockPage, AFailedSaveKeepsTheOldFileAndThePairForTheNextVisit) {
  // One fault fails the write of the temporary file and the other fails its replacing of the save
  // file; both must leave the earlier bytes.
  for (const char* fault : {"write:LM_zoneClock.sav", "replace:LM_zoneClock.sav"}) {
    DeviceRoot device("fault");
    std::string saved = device.hostFile("saved", pairBytes(5, 6));
    // The first Back saves before any fault is on; `put` then overwrites the file with (5, 6). The
    // failing Back follows the choice of (100, 237), and the next visit reads (5, 6) back.
    LumenoRun run = runLumeno(
        "LM_ZoneClock" + device.option(),
        std::string("softkey left\nput ") + saved + " " + kSavePath + "\nfault " + fault +
            " on\nvisit\nselect 1007 100\nselect 1008 237\nsoftkey left\nvisit\nsnapshot\n"
            "softkey left\n");
    ASSERT_EQ(run.status, 0) << fault;
    EXPECT_EQ(readBytes(device.saveFile()), pairBytes(5, 6)) << fault << ": the old file is whole";
    EXPECT_FALSE(fs::exists(device.saveFile().string() + ".new")) << fault;
    EXPECT_EQ(selection(run.ofType("snapshot").at(0)), std::make_pair(5, 6))
        << fault << ": the file that could still be read";
  }
  /* No file at all after the first save failed: the pair of the previous
  ** visit stays. (The fault fails the first write only; the second Back
  ** saves.) */
  DeviceRoot device("nofile");
  // --trace records each file open, so the reads of the missing save file can be counted.
  LumenoRun run = runLumeno("LM_ZoneClock --trace --fault write:LM_zoneClock.sav" + device.option(),
                            "select 1007 100\nselect 1008 237\nsoftkey left\nvisit\nsnapshot\n"
                            "softkey left\n");
  ASSERT_EQ(run.status, 0);
  int reads = 0;
  for (const auto& t : run.ofType("trace"))
    if (t["event"] == "file" && t.value("mode", "") == "rb") {
      EXPECT_EQ(t["ok"], false);
      ++reads;
    }
  EXPECT_EQ(reads, 2) << "both visits found no file";
  // The load finds no file and keeps the pair held in memory from the previous visit.
  EXPECT_EQ(selection(run.ofType("snapshot").at(0)), std::make_pair(100, 237));
  // The second Back is not faulted and writes the pair.
  EXPECT_EQ(readBytes(device.saveFile()), pairBytes(100, 237));
}

// Each case fails to parse: too short (0 or 7 bytes), home below 0, visited one past the last
// index, or both indices far outside the table.
TEST(WorldClockPage, DamagedSaveFilesSelectTableEntries) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"seven bytes", pairBytes(222, 237).substr(0, 7)},
      {"home -1", pairBytes(-1, 237)},
      {"visited 262", pairBytes(100, 262)},
      {"huge", pairBytes(0x7FFFFFFF, static_cast<int32_t>(0x80000000u))},
  };
  for (const Case& c : cases) {
    DeviceRoot device("damaged");
    // ofstream does not create directories, so the device directories are made first.
    fs::create_directories(device.saveFile().parent_path());
    std::ofstream(device.saveFile(), std::ios::binary) << c.bytes;
    // The first Back overwrites the damaged file with a valid pair, so this copy is put back to
    // make the second visit meet the damage again.
    std::string damaged = device.hostFile("damaged", c.bytes);
    /* A fresh load gets the defaults; a later visit keeps its pair. */
    LumenoRun run = runLumeno("LM_ZoneClock --clock \"2007-03-01 10:15:30\"" + device.option(),
                              "snapshot\nselect 1007 100\nselect 1008 237\nsoftkey left\nput " +
                                  damaged + " " + kSavePath + "\nvisit\nsnapshot\nsoftkey left\n");
    ASSERT_EQ(run.status, 0) << c.what;
    auto snapshots = run.ofType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u) << c.what;
    // A new process starts from the default pair, and the damaged file falls back to it.
    EXPECT_EQ(selection(snapshots[0]), std::make_pair(222, 9)) << c.what;
    EXPECT_EQ(lines(clockText(snapshots[0])).at(1), "[+8]北京(中国首都)") << c.what;
    // On a later visit the fallback is the pair chosen before, not the defaults.
    EXPECT_EQ(selection(snapshots[1]), std::make_pair(100, 237)) << c.what;
    EXPECT_EQ(readBytes(device.saveFile()), pairBytes(100, 237)) << c.what << ": saved anew";
  }
}

// The right softkey opens About, and `tick 2` runs while the box is open, so the clock reaches
// 10:15:32. `answer ok` closes the box.
TEST(WorldClockPage, AboutKeepsTheClockRunningAndSavesNothing) {
  DeviceRoot device("about");
  LumenoRun run = runLumeno("LM_ZoneClock --clock \"2007-03-01 10:15:30\" --trace" + device.option(),
                            "softkey right\ntick 2\nsnapshot\nanswer ok\nsoftkey right\n"
                            "answer ok\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  auto boxes = run.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["title"], "关于");
  EXPECT_EQ(boxes[0]["style"], 0);
  // rfind with position 0 only matches at the start, so this checks a prefix.
  EXPECT_EQ(boxes[0]["text"].get<std::string>().rfind("世界时钟 V1.0\r\n", 0), 0u);

  auto snapshots = run.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_FALSE(snapshots[0]["messageBox"].is_null()) << "taken with the About box open";
  ASSERT_EQ(snapshots[0]["timers"].size(), 1u);
  EXPECT_EQ(lines(clockText(snapshots[0])).at(2), "2007-03-01(星期四)  10:15:32")
      << "ticked behind the About box";
  // The timer is still running after the second About box.
  EXPECT_EQ(snapshots[1]["timers"].size(), 1u);

  /* The only write is Back's save, after the About boxes. */
  size_t secondSnapshot = 0, firstWrite = 0;
  for (size_t i = 0; i < run.lines.size(); ++i) {
    const auto& l = run.lines[i];
    if (l.value("type", "") == "snapshot") secondSnapshot = i;
    // `!firstWrite` keeps the first match, because no write open can come first in the output.
    if (l.value("type", "") == "trace" && l["event"] == "file" && l.value("mode", "") != "rb" &&
        l.value("op", "") == "open" && !firstWrite)
      firstWrite = i;
  }
  // A write after the last snapshot means that neither About box saved.
  EXPECT_GT(firstWrite, secondSnapshot);
  // Nothing was selected, so Back saves the defaults.
  EXPECT_EQ(readBytes(device.saveFile()), pairBytes(222, 9));
}

}  // namespace
