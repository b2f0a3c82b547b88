/*
** The biorhythm page end to end: the lumeno host loads LM_bioRhythm, opens
** the page and drives its lists; the percentages and bars, the lists, the
** recomputation rules, the save file's rules and the About box are checked
** from the host's JSON output and the device root's files.
*/
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "lumeno_run.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Years are long long so the scripts can print any year the host accepts.
struct Date {
  long long year;
  int month, day;
};

/* A fresh device root per test; the save file lives beside the plug-ins. */
class BiorhythmPage : public ::testing::Test {
 protected:
  // The root is named after the process and the test, so concurrent runs never share a save file;
  // removing it first discards whatever an interrupted run left.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("lumeno_bio_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // The plug-in directory under the root, where the page reads and writes its save file.
    fs::create_directories(root_ / "Program Files" / "Lumeno");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path savePath() const { return root_ / "Program Files" / "Lumeno" / "LM_BioRhythm.sav"; }

  void writeSave(const Bytes& bytes) const { writeFile(savePath(), bytes); }
  static void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Returns no bytes when the file is absent, since the stream then yields nothing.
  Bytes readSave() const {
    std::ifstream in(savePath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Every run loads the biorhythm plug-in on this test's root, with options such as --date after
  // it.
  LumenoRun run(const std::string& options, const std::string& script) const {
    return runLumeno("LM_bioRhythm --device-root " + root_.string() + " " + options, script);
  }

  fs::path root_;
};

// Builds the expected save file in the record layout: each value as four little-endian bytes,
// negatives through their unsigned two's-complement form.
Bytes record(int32_t year, int32_t month, int32_t day) {
  Bytes out;
  for (int32_t v : {year, month, day})
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
  return out;
}

// Looks only in the first dialog. An absent id records a failure and returns a null object, so the
// caller can keep indexing without stopping the test.
const nlohmann::json& control(const nlohmann::json& snapshot, int id) {
  for (const auto& w : snapshot["dialogs"][0]["windows"])
    if (w["id"] == id) return w;
  static const nlohmann::json none;
  ADD_FAILURE() << "no control " << id;
  return none;
}

/* The birthday as the page shows it: the year field and the list positions. */
void expectBirthdayShown(const nlohmann::json& snapshot, const std::string& year, int month,
                         int day) {
  // The lists hold months and days from 1, so each selection index is one less; the year shows as
  // editable text.
  EXPECT_EQ(control(snapshot, 1010)["text"], year);
  EXPECT_EQ(control(snapshot, 1011)["selection"], month - 1);
  EXPECT_EQ(control(snapshot, 1012)["selection"], day - 1);
}

struct Shown {
  std::vector<std::string> texts;
  std::vector<int> bars;
};

// Cycle order matches biorhythmValue's indexes: percentages from 1016..1018, bar positions from
// 1007..1009.
Shown cycles(const nlohmann::json& snapshot) {
  Shown s;
  for (int id : {1016, 1017, 1018}) s.texts.push_back(control(snapshot, id)["text"]);
  for (int id : {1007, 1008, 1009}) s.bars.push_back(control(snapshot, id)["position"]);
  return s;
}

/* Types the years and chooses months and days as a person would, then
** repaints (a selection that does not change sends no notification). */
std::string chooseDates(Date birthday, Date shown) {
  // Years go in as typed text, months and days as 0-based list selections. The paint makes the
  // page read the typed years, the snapshot records the result, and the left soft key closes the
  // page.
  return "type 1010 " + std::to_string(birthday.year) + "\nselect 1011 " +
         std::to_string(birthday.month - 1) + "\nselect 1012 " + std::to_string(birthday.day - 1) +
         "\ntype 1013 " + std::to_string(shown.year) + "\nselect 1014 " +
         std::to_string(shown.month - 1) + "\nselect 1015 " + std::to_string(shown.day - 1) +
         "\npaint\nsnapshot\nsoftkey left\n";
}

std::vector<std::string> numbers(long long first, long long last, const std::string& unit) {
  std::vector<std::string> out;
  for (long long n = first; n <= last; ++n) out.push_back(std::to_string(n) + unit);
  return out;
}

// The host's date sets the shown day and places the year lists: birth years are the 100 years
// before 2007, and shown years run from 50 before to 49 after.
TEST_F(BiorhythmPage, OpeningFor26October2007) {
  LumenoRun r = run("--date 2007-10-26", "snapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  const nlohmann::json snapshot = r.ofType("snapshot").at(0);
  const nlohmann::json& page = snapshot["dialogs"][0];
  EXPECT_EQ(page["title"], "人体生理曲线");
  EXPECT_EQ(page["style"], 0x80C80040u);
  EXPECT_EQ(page["font"]["name"], "Tahoma");
  EXPECT_EQ(page["softKeys"][0]["caption"], "返回");
  EXPECT_EQ(page["softKeys"][1]["caption"], "关于");

  /* The default birthday 1980-11-30, 9826 days before. */
  Shown s = cycles(snapshot);
  // 9826 days from 1980-11-30.
  EXPECT_EQ(s.texts, (std::vector<std::string>{"-99.88%", "97.90%", "-43.38%"}));
  EXPECT_EQ(s.bars, (std::vector<int>{0, 98, 28}));

  std::vector<std::string> labels;
  for (const auto& w : page["windows"])
    if (w["class"] == "STATIC" && w["id"] == -1) labels.push_back(w["text"]);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"智力", "体力", "情绪", "今日人体生理曲线", "生日", "今日"}));
  for (int id : {1016, 1017, 1018})
    EXPECT_EQ(control(snapshot, id)["style"].get<uint32_t>() & 3, 2u);
  for (int id : {1007, 1008, 1009})
    EXPECT_EQ(control(snapshot, id)["range"], nlohmann::json({0, 100}));

  const nlohmann::json& birthYears = control(snapshot, 1010);
  EXPECT_EQ(birthYears["items"], nlohmann::json(numbers(1907, 2006, "")));
  // The year is set as edit text, so no entry is selected even though 1980 is in the list.
  EXPECT_EQ(birthYears["selection"], -1);
  EXPECT_EQ(birthYears["text"], "1980");
  EXPECT_EQ(birthYears["editable"], true);
  const nlohmann::json& shownYears = control(snapshot, 1013);
  EXPECT_EQ(shownYears["items"], nlohmann::json(numbers(1957, 2056, "")));
  EXPECT_EQ(shownYears["selection"], -1);
  EXPECT_EQ(shownYears["text"], "2007");
  EXPECT_EQ(shownYears["editable"], true);
  for (int id : {1011, 1014})
    EXPECT_EQ(control(snapshot, id)["items"], nlohmann::json(numbers(1, 12, "月")));
  for (int id : {1012, 1015})
    EXPECT_EQ(control(snapshot, id)["items"], nlohmann::json(numbers(1, 31, "日")));
  // Zero-based: 10 is November and 29 the 30th; 9 and 25 give 26 October.
  EXPECT_EQ(control(snapshot, 1011)["selection"], 10);
  EXPECT_EQ(control(snapshot, 1012)["selection"], 29);
  EXPECT_EQ(control(snapshot, 1014)["selection"], 9);
  EXPECT_EQ(control(snapshot, 1015)["selection"], 25);
  // Closing with the left soft key returns 40002; closing with ok returns 1.
  EXPECT_EQ(r.ofType("result").at(0)["showDay"], 40002);
}

TEST_F(BiorhythmPage, CyclesForBirthdayAndShownDay) {
  struct Case {
    Date birthday, shown;
    std::vector<std::string> texts;
    std::vector<int> bars;
  };
  const Date b = {1980, 11, 30};
  const Case cases[] = {
      {b, {2007, 10, 26}, {"-99.88%", "97.90%", "-43.38%"}, {0, 98, 28}},
      {b, {1980, 11, 30}, {"0.00%", "0.00%", "0.00%"}, {50, 50, 50}},
      {b, {1980, 12, 1}, {"18.92%", "26.97%", "22.25%"}, {59, 63, 61}},
      {b, {1980, 11, 29}, {"-100.00%", "-100.00%", "-100.00%"}, {0, 0, 0}},
      {b, {1980, 12, 23}, {"-94.50%", "0.00%", "-90.09%"}, {3, 50, 5}},
      {b, {1980, 12, 28}, {"-81.45%", "97.90%", "0.00%"}, {9, 98, 50}},
      {b, {1981, 1, 2}, {"0.00%", "39.84%", "90.09%"}, {50, 69, 95}},
      /* 14455 days: pi to ten decimals keeps the emotion cycle below 100 %. */
      {b, {2020, 6, 28}, {"18.92%", "13.61%", "99.99%"}, {59, 56, 99}},
      /* Across 29 February: 2 days in 2008, 1 in 2007. */
      {{2008, 2, 28}, {2008, 3, 1}, {"37.16%", "51.95%", "43.38%"}, {68, 75, 71}},
      {{2007, 2, 28}, {2007, 3, 1}, {"18.92%", "26.97%", "22.25%"}, {59, 63, 61}},
      /* 31 February counts as the month's last day, birthday and shown day alike. */
      {{2007, 2, 31}, {2007, 3, 1}, {"18.92%", "26.97%", "22.25%"}, {59, 63, 61}},
      {{2008, 2, 28}, {2008, 2, 31}, {"18.92%", "26.97%", "22.25%"}, {59, 63, 61}},
      /* Before 1600 the Julian leap years count; every day has its own number. */
      {{1500, 12, 31}, {1501, 1, 1}, {"18.92%", "26.97%", "22.25%"}, {59, 63, 61}},
      {{1500, 2, 28}, {1500, 3, 1}, {"37.16%", "51.95%", "43.38%"}, {68, 75, 71}},
      {{1500, 1, 1}, {1600, 1, 1}, {"-90.96%", "26.97%", "22.25%"}, {5, 63, 61}},
      /* Far years: day counts beyond 32 bits. */
      {b, {3000000, 1, 1}, {"-18.85%", "-26.88%", "97.51%"}, {41, 37, 98}},
      {b, {9999999, 12, 31}, {"-99.87%", "-97.84%", "90.21%"}, {0, 1, 95}},
      {b, {2147483647, 12, 31}, {"-38.01%", "88.17%", "85.24%"}, {31, 94, 92}},
  };
  // Each case is a new run on the same root; the typed and selected fields replace whatever the
  // previous case saved.
  for (const Case& c : cases) {
    LumenoRun r = run("--date 2007-10-26", chooseDates(c.birthday, c.shown));
    ASSERT_EQ(r.status, 0);
    Shown s = cycles(r.ofType("snapshot").at(0));
    EXPECT_EQ(s.texts, c.texts) << "case " << (&c - cases);
    EXPECT_EQ(s.bars, c.bars) << "case " << (&c - cases);
  }
  /* The lists keep showing what was chosen: 31日 stays. */
  LumenoRun r = run("--date 2007-10-26", chooseDates({2007, 2, 31}, {2007, 3, 1}));
  // The day list keeps index 30, the 31st, while the computation and the save use the clamped 28
  // February.
  EXPECT_EQ(control(r.ofType("snapshot").at(0), 1012)["selection"], 30);
  EXPECT_EQ(readSave(), record(2007, 2, 28)) << "saved as clamped";
}

// Typing 2008 alone changes nothing until the paint. After 2007 is typed again, a browse selection
// of day index 26 recomputes and reads the typed year as well.
TEST_F(BiorhythmPage, TypingWaitsForThePaintOrASelection) {
  LumenoRun r = run("--date 2007-10-26",
                    "type 1013 2008\nsnapshot\npaint\nsnapshot\n"
                    "type 1013 2007\nselect 1015 26 browse\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(cycles(snapshots[0]).texts, (std::vector<std::string>{"-99.88%", "97.90%", "-43.38%"}))
      << "typing alone does not recompute";
  EXPECT_EQ(cycles(snapshots[1]).texts, (std::vector<std::string>{"-81.45%", "73.08%", "0.00%"}))
      << "2008-10-26 after the paint";
  EXPECT_EQ(cycles(snapshots[2]).texts, (std::vector<std::string>{"-97.18%", "99.76%", "-22.25%"}))
      << "2007-10-27: a selection change alone recomputes";
  EXPECT_EQ(cycles(snapshots[2]).bars, (std::vector<int>{1, 99, 39}));
}

// Up to 15 characters are read. Leading spaces and a plus sign are accepted and reading stops at
// the first non-digit. Text without digits or with a minus gives year 0, and values past INT32_MAX
// give INT32_MAX.
TEST_F(BiorhythmPage, YearFieldTakesItsFirstFifteenCharacters) {
  struct Case {
    std::string typed;
    std::vector<std::string> texts;
  };
  // A shown day before the birthday reads -100.00% in every cycle, as year 0 and year 30 both do
  // here.
  const std::vector<std::string> before = {"-100.00%", "-100.00%", "-100.00%"};
  const std::string cut = std::string(13, ' ') + "30000001"; /* the first 15: year 30 */
  const Case cases[] = {
      {"  +3000000年", {"18.99%", "-26.88%", "-62.28%"}},
      {"abc", before},                                  /* year 0 */
      {"-5", before},                                   /* year 0 */
      {"2147483648", {"-38.01%", "25.70%", "-94.02%"}}, /* the largest 32-bit year */
      {"99999999999999999999", {"-38.01%", "25.70%", "-94.02%"}},
      {cut, before},
  };
  // Only the shown year is typed; the birthday stays the default 1980-11-30, and the shown month
  // and day stay 26 October.
  for (const Case& c : cases) {
    LumenoRun r =
        run("--date 2007-10-26", "type 1013 " + c.typed + "\npaint\nsnapshot\nsoftkey left\n");
    ASSERT_EQ(r.status, 0) << c.typed;
    EXPECT_EQ(cycles(r.ofType("snapshot").at(0)).texts, c.texts) << c.typed;
  }
  /* Year 30 is read as such: shown on the birthday 30-10-26 itself, zeros. */
  LumenoRun r = run("--date 2007-10-26", "type 1010 30\nselect 1011 9\nselect 1012 25\ntype 1013 " +
                                             cut + "\npaint\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(cycles(r.ofType("snapshot").at(0)).texts,
            (std::vector<std::string>{"0.00%", "0.00%", "0.00%"}));
}

// At the top of the range the shown-year list stops at INT32_MAX, with 51 entries, while the birth
// years still fill 100. At the bottom no birth year exists, and only the host year and the 49
// after it remain.
TEST_F(BiorhythmPage, HostDatesAtTheEdgesOfTheRange) {
  LumenoRun r = run("--date 2147483647-10-26", "snapshot\nok\n");
  ASSERT_EQ(r.status, 0);
  nlohmann::json s = r.ofType("snapshot").at(0);
  EXPECT_EQ(control(s, 1013)["items"], nlohmann::json(numbers(2147483597, 2147483647, "")));
  EXPECT_EQ(control(s, 1010)["items"], nlohmann::json(numbers(2147483547, 2147483646, "")));
  EXPECT_EQ(cycles(s).texts, (std::vector<std::string>{"-38.01%", "25.70%", "-94.02%"}));

  // Month 13 and day 0 select nothing in the lists, and the shown date falls before the birthday,
  // hence -100.00%.
  r = run("--date -2147483648-13-0", "snapshot\nok\n");
  ASSERT_EQ(r.status, 0);
  s = r.ofType("snapshot").at(0);
  EXPECT_TRUE(control(s, 1010)["items"].empty());
  EXPECT_EQ(control(s, 1013)["items"], nlohmann::json(numbers(-2147483648LL, -2147483599LL, "")));
  EXPECT_EQ(control(s, 1014)["selection"], -1);
  EXPECT_EQ(control(s, 1015)["selection"], -1);
  EXPECT_EQ(cycles(s).texts, (std::vector<std::string>{"-100.00%", "-100.00%", "-100.00%"}));

  /* Month 13 and day 0 select nothing and count as January 1st. */
  r = run("--date 2007-13-0", "snapshot\nok\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(cycles(r.ofType("snapshot").at(0)).texts,
            (std::vector<std::string>{"-98.98%", "99.76%", "97.49%"}));
}

// Even an untouched default birthday is written on the first close, by either key. The file must
// be readable by its owner only, and no temporary .new file may remain.
TEST_F(BiorhythmPage, FirstCloseWritesEvenTheDefaultForItsOwnerOnly) {
  for (const char* close : {"softkey left", "ok"}) {
    fs::remove(savePath());
    LumenoRun r = run("--date 2007-10-26", std::string(close) + "\n");
    ASSERT_EQ(r.status, 0) << close;
    EXPECT_EQ(r.ofType("result").at(0)["showDay"], std::string(close) == "ok" ? 1 : 40002);
    EXPECT_EQ(readSave(), record(1980, 11, 30)) << close;
    struct stat st {};
    ASSERT_EQ(::stat(savePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a birthday is personal";
    EXPECT_FALSE(fs::exists(savePath().string() + ".new"));
  }
}

// A birthday loaded from the file and left as it was causes no write, even after the About box;
// the four trailing bytes prove the file was not rewritten.
TEST_F(BiorhythmPage, UnchangedBirthdayLeavesTheFileUntouched) {
  Bytes longer = record(1990, 5, 15);
  longer.insert(longer.end(), {0xAA, 0xBB, 0xCC, 0xDD}); /* a rewrite would drop these */
  writeSave(longer);
  LumenoRun r = run("--date 2007-10-26", "snapshot\nsoftkey right\nanswer ok\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  nlohmann::json s = r.ofType("snapshot").at(0);
  expectBirthdayShown(s, "1990", 5, 15);
  EXPECT_EQ(cycles(s).texts, (std::vector<std::string>{"69.00%", "51.95%", "-62.34%"}));
  EXPECT_EQ(readSave(), longer);
}

// Selecting index 6 makes the month July; closing with ok returns 1 and rewrites the record.
TEST_F(BiorhythmPage, ChangedBirthdayIsRewritten) {
  writeSave(record(1990, 5, 15));
  LumenoRun r = run("--date 2007-10-26", "select 1011 6\nok\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.ofType("result").at(0)["showDay"], 1);
  EXPECT_EQ(readSave(), record(1990, 7, 15));

  /* A year typed counts once a recomputation has read it. */
  r = run("--date 2007-10-26", "type 1010 1975\nsoftkey left\n");
  // Without a paint or a selection the typed 1975 is never read, so the birthday counts as
  // unchanged and nothing is written.
  EXPECT_EQ(readSave(), record(1990, 7, 15)) << "not read before the close";
  r = run("--date 2007-10-26", "type 1010 1975\npaint\nsoftkey left\n");
  EXPECT_EQ(readSave(), record(1975, 7, 15));
}

// 1980 is a leap year, so the 30th is shown and computed as the 29th.
TEST_F(BiorhythmPage, ClampedDateInTheFile) {
  writeSave(record(1980, 2, 30));
  LumenoRun r = run("--date 2007-10-26", "snapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  nlohmann::json s = r.ofType("snapshot").at(0);
  expectBirthdayShown(s, "1980", 2, 29);
  EXPECT_EQ(cycles(s).texts, (std::vector<std::string>{"54.06%", "88.78%", "-100.00%"}));
  EXPECT_EQ(cycles(s).bars, (std::vector<int>{77, 94, 0}));
  EXPECT_EQ(readSave(), record(1980, 2, 30)) << "the clamped date is the loaded one: not rewritten";
}

// Eight bytes cannot be parsed, so the defaults are shown and nothing of the file's year or month
// is taken.
TEST_F(BiorhythmPage, ShortFileIsNeverHalfRead) {
  Bytes shortFile = record(1990, 5, 15);
  shortFile.resize(8);
  writeSave(shortFile);
  LumenoRun r = run("--date 2007-10-26", "snapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  nlohmann::json s = r.ofType("snapshot").at(0);
  expectBirthdayShown(s, "1980", 11, 30);
  EXPECT_EQ(readSave(), record(1980, 11, 30)) << "nothing was loaded, so the close writes";

  /* Within one run the earlier visit's birthday stays in force. */
  fs::path hostFile = root_ / "short.sav";
  writeFile(hostFile, shortFile);
  // The first close saves 1990-05-15, and put then replaces the save with the short file. The next
  // visit cannot parse it and keeps the birthday from the earlier visit instead of the default.
  r = run("--date 2007-10-26", "type 1010 1990\nselect 1011 4\nselect 1012 14\nsoftkey left\nput " +
                                   hostFile.string() +
                                   " \\Program Files\\Lumeno\\LM_BioRhythm.sav\n"
                                   "visit 2007-10-26\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  expectBirthdayShown(r.ofType("snapshot").at(0), "1990", 5, 15);
}

// Each fault makes either the write of the new file or its replacement of LM_BioRhythm.sav fail.
// The failure shows no message box, the close still returns 40002, and the old record stays with
// no .new file beside it.
TEST_F(BiorhythmPage, FailedSaveIsSilentAndKeepsTheOldFile) {
  for (const char* fault : {"write:LM_BioRhythm.sav", "replace:LM_BioRhythm.sav"}) {
    writeSave(record(1990, 5, 15));
    // After the failed close, a visit in the same run reads the old file again, so month index 4
    // (May) comes back instead of the chosen July.
    LumenoRun r = run(std::string("--date 2007-10-26 --fault ") + fault,
                      "select 1011 6\nsoftkey left\nvisit 2007-10-26\nsnapshot\nsoftkey left\n");
    ASSERT_EQ(r.status, 0) << fault;
    EXPECT_TRUE(r.ofType("messageBox").empty()) << fault;
    EXPECT_EQ(r.ofType("result").at(0)["showDay"], 40002);
    EXPECT_EQ(readSave(), record(1990, 5, 15)) << fault;
    EXPECT_FALSE(fs::exists(savePath().string() + ".new")) << fault;
    /* The next visit reads the old file again. */
    EXPECT_EQ(control(r.ofType("snapshot").at(0), 1011)["selection"], 4) << fault;
  }
  /* Without a file, a failed save keeps the birthday for the next visit. */
  fs::remove(savePath());
  // With no file to reread, the failed save leaves the chosen July in memory. The second close,
  // after the fault is spent, writes 1980-07-30.
  LumenoRun r = run("--date 2007-10-26 --fault write:LM_BioRhythm.sav",
                    "select 1011 6\nsoftkey left\nvisit 2007-10-26\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(control(r.ofType("snapshot").at(0), 1011)["selection"], 6);
  EXPECT_EQ(readSave(), record(1980, 7, 30)) << "the fault hit the first save only";
}

// Opening the About box twice must neither write nor replace the file; the trace may show a save
// only after the last box has closed.
TEST_F(BiorhythmPage, AboutBoxSavesNothing) {
  LumenoRun r = run("--date 2007-10-26 --trace",
                    "softkey right\nanswer ok\nsoftkey right\nanswer ok\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto boxes = r.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["title"], "关于");
  EXPECT_EQ(boxes[0]["style"], 0);
  EXPECT_EQ(boxes[0]["text"].get<std::string>().rfind("人体生理曲线 V1.2\r\n", 0), 0u);
  EXPECT_EQ(r.ofType("snapshot").size(), 1u) << "the page stays open";
  /* The only save of the run comes with the close, after both boxes: no
  ** file is opened for writing, nor replaced, before. */
  size_t lastBox = 0, firstSave = 0;
  int replaced = 0;
  // Index 0 stands for no save seen. A file event counts as saving when it replaces, or opens in
  // any mode other than rb.
  for (size_t i = 0; i < r.lines.size(); ++i) {
    const auto& l = r.lines[i];
    if (l["type"] == "messageBox") lastBox = i;
    if (l["type"] != "trace" || l["event"] != "file") continue;
    bool saving = l.value("op", "") == "replace" ||
                  (l.value("op", "") == "open" && l.value("mode", "") != "rb");
    if (saving && !firstSave) firstSave = i;
    if (l.value("op", "") == "replace") ++replaced;
  }
  // The single replace is the close's save of the default birthday.
  EXPECT_GT(firstSave, lastBox);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(readSave(), record(1980, 11, 30));
}

}  // namespace
