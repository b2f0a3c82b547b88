/*
** The birthday-notes page end to end: the lumeno host loads LM_natalNotes,
** calls showDay and drives the month and day lists and the 显示 button; the
** lists, the caption, the note, the layout and the texts set on the way
** (--trace) are checked against the compiled table.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumeno_run.h"
#include "pf/host/trace.h"
#include "natal_note.h"

namespace {

constexpr int kCaption = 1000, kText = 1014, kMonths = 1012, kDays = 1013, kShow = 1008;
const std::string kInvitation = "点击“显示”为您揭示生日密码";
const std::string kWaiting = "正在加载，请稍等……";
const std::string kLoadError = "数据加载错误，请联系作者: ";

using pf::trace::utf8;

std::string title(int index) { return utf8(natalNoteTable[index].title); }
std::string note(int index) { return utf8(natalNoteTable[index].text); }

/* The page's control `id` in a snapshot. */
nlohmann::json control(const nlohmann::json& snapshot, int id) {
  for (const auto& w : snapshot["dialogs"][0]["windows"])
    if (w["id"] == id) return w;
  ADD_FAILURE() << "no control " << id;
  return nlohmann::json::object();
}

/* The texts that controls of the page were given, in order (--trace). */
std::vector<std::string> textsOf(const LumenoRun& run, int id) {
  std::vector<std::string> texts;
  for (const auto& t : run.ofType("trace"))
    if (t["event"] == "text" && t.value("id", 0) == id) texts.push_back(t["text"]);
  return texts;
}

/* Index of a day in the table: its day of the year in a leap year, less 1. */
int indexOf(int month, int day) {
  static const int kDaysBefore[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
  return kDaysBefore[month - 1] + day - 1;
}

TEST(NatalNotesPage, OpensOnTheHostsDayAndShowsItsNoteOnlyOnShow) {
  LumenoRun run = runLumeno("LM_natalNotes --date 2008-2-29",
                            "snapshot\nclick 1008\nsnapshot\nsoftkey right\nanswer ok\nok\n");
  ASSERT_EQ(run.status, 0);
  auto snapshots = run.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 2u);
  const auto& opened = snapshots[0];
  EXPECT_EQ(opened["dialogs"][0]["title"], "生日密码");
  EXPECT_EQ(opened["dialogs"][0]["softKeys"][0]["caption"], "返回");
  EXPECT_EQ(opened["dialogs"][0]["softKeys"][1]["caption"], "关于");
  EXPECT_EQ(control(opened, kCaption)["text"], kInvitation);
  EXPECT_EQ(control(opened, kText)["text"], "") << "no note before 显示";
  EXPECT_EQ(control(opened, kShow)["text"], "显示");
  nlohmann::json months = nlohmann::json::array(), days = nlohmann::json::array();
  for (int m = 1; m <= 12; ++m) months.push_back(std::to_string(m) + "月");
  for (int d = 1; d <= 31; ++d) days.push_back(std::to_string(d));
  EXPECT_EQ(control(opened, kMonths)["items"], months);
  EXPECT_EQ(control(opened, kDays)["items"], days) << "31 days whatever the month";
  EXPECT_EQ(control(opened, kMonths)["selection"], 1);
  EXPECT_EQ(control(opened, kDays)["selection"], 28);

  const auto& shown = snapshots[1];
  EXPECT_EQ(control(shown, kCaption)["text"], title(59));
  EXPECT_EQ(control(shown, kText)["text"], note(59));
  EXPECT_EQ(title(59).rfind("2月29日", 0), 0u);

  auto boxes = run.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["title"], "关于");
  EXPECT_EQ(boxes[0]["style"], 0);
  EXPECT_EQ(boxes[0]["text"].get<std::string>().rfind("生日密码 V1.3\r\n", 0), 0u);
  EXPECT_EQ(run.ofType("result").at(0)["showDay"], 1);
}

TEST(NatalNotesPage, ListChoicesReduceTheDayAtOnceAndShowSelectsWhatIsInForce) {
  struct Case {
    const char* date;
    const char* choices;    /* select steps before the first snapshot */
    int dayListBefore;      /* the day list's selection before 显示 */
    int month, day;         /* the entry shown by 显示 */
  };
  const Case cases[] = {
      /* 31 chosen, then April: the day list still shows 31 until 显示. */
      {"2007-1-15", "select 1013 30\nselect 1012 3\n", 30, 4, 30},
      {"2007-1-31", "select 1012 3\n", 30, 4, 30},
      /* February, then 30 or 31: 29. */
      {"2007-1-1", "select 1012 1\nselect 1013 29\n", 29, 2, 29},
      {"2007-1-1", "select 1012 1\nselect 1013 30\n", 30, 2, 29},
      {"2007-3-31", "select 1012 1\n", 30, 2, 29},
      /* Only the confirmation counts: browsing the list changes nothing. */
      {"2007-3-3", "select 1012 5 browse\nselect 1013 9 browse\n", 9, 3, 3},
      {"2007-12-31", "", 30, 12, 31},
  };
  for (const Case& c : cases) {
    LumenoRun run = runLumeno(std::string("LM_natalNotes --date ") + c.date,
                              std::string(c.choices) + "snapshot\nclick 1008\nsnapshot\nsoftkey left\n");
    ASSERT_EQ(run.status, 0) << c.date << " " << c.choices;
    auto snapshots = run.ofType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(control(snapshots[0], kDays)["selection"], c.dayListBefore) << c.date << " " << c.choices;
    EXPECT_EQ(control(snapshots[1], kMonths)["selection"], c.month - 1) << c.date << " " << c.choices;
    EXPECT_EQ(control(snapshots[1], kDays)["selection"], c.day - 1) << c.date << " " << c.choices;
    const int index = indexOf(c.month, c.day);
    EXPECT_EQ(control(snapshots[1], kCaption)["text"], title(index)) << c.date << " " << c.choices;
    EXPECT_EQ(control(snapshots[1], kText)["text"], note(index)) << c.date << " " << c.choices;
    EXPECT_EQ(run.ofType("result").at(0)["showDay"], 40002);
  }
}

TEST(NatalNotesPage, TheYearPlaysNoPart) {
  for (const char* year : {"1", "1900", "2007", "2008", "-5", "2147483647"}) {
    LumenoRun run = runLumeno(std::string("LM_natalNotes --date ") + year + "-1-1",
                              "click 1008\nsnapshot\nsoftkey left\n");
    ASSERT_EQ(run.status, 0) << year;
    const auto shown = run.ofType("snapshot").at(0);
    EXPECT_EQ(control(shown, kCaption)["text"], title(0)) << year;
    EXPECT_EQ(control(shown, kText)["text"], note(0)) << year;
  }
}

TEST(NatalNotesPage, EveryShowWaitsThenShowsTheNoteAndReplacesEdits) {
  LumenoRun run = runLumeno("LM_natalNotes --date 2007-10-26 --trace",
                            "click 1008\ntype 1014 改过的文字\nclick 1008\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  const int oct26 = indexOf(10, 26);
  EXPECT_EQ(textsOf(run, kText),
            (std::vector<std::string>{kWaiting, note(oct26), "改过的文字", kWaiting, note(oct26)}));
  EXPECT_EQ(textsOf(run, kCaption), std::vector<std::string>{title(oct26)})
      << "the caption is set once: the second show sets the same title";
  EXPECT_EQ(control(run.ofType("snapshot").at(0), kText)["text"], note(oct26));
}

TEST(NatalNotesPage, HostDayThatIsNoDayOfTheTableShowsTheLoadMessage) {
  LumenoRun run = runLumeno("LM_natalNotes --date 2007-4-31",
                            "snapshot\nclick 1008\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  auto snapshots = run.ofType("snapshot");
  EXPECT_EQ(control(snapshots[0], kMonths)["selection"], 3);
  EXPECT_EQ(control(snapshots[0], kDays)["selection"], 30) << "opens on 4月 and 31 as given";
  const std::string text = control(snapshots[1], kText)["text"];
  EXPECT_EQ(text.rfind(kLoadError, 0), 0u);
  EXPECT_NE(text.find('@', kLoadError.size()), std::string::npos) << "an address follows";
  EXPECT_EQ(control(snapshots[1], kCaption)["text"], kInvitation) << "the caption stays";
}

/* Host months and days that no list entry shows: nothing indexes outside
** the month lengths or the table, the lists show no selection, and 显示
** shows the data-load message until the person chooses. A confirmation
** while a list has no selection changes nothing. */
TEST(NatalNotesPage, HostValuesOutsideTheListsNeverIndexOutsideAndWaitForAChoice) {
  struct Case {
    const char* date;
    int monthList, dayList; /* selections at opening */
    const char* choose;     /* steps that choose a real day */
    int month, day;         /* the day then shown */
  };
  const Case cases[] = {
      {"2007-13-31", -1, 30, "select 1012 1\n", 2, 29},
      {"2007-0-5", -1, 4, "select 1012 0\n", 1, 5},
      {"2007--100000-5", -1, 4, "select 1012 6\n", 7, 5},
      {"2007-2147483647-31", -1, 30, "select 1012 3\n", 4, 30},
      {"2007--2147483648-1", -1, 0, "select 1012 11\n", 12, 1},
      /* 42949673 * 100 + 97 is 101 in 32-bit arithmetic: no 1 January. */
      {"2007-42949673-97", -1, -1, "select 1012 0\nselect 1013 0\n", 1, 1},
      {"2007-3-0", 2, -1, "select 1013 6\n", 3, 7},
      {"2007-3-40", 2, -1, "select 1012 2\n", 3, 31},
      {"2007-3--2147483648", 2, -1, "select 1013 0\n", 3, 1},
  };
  for (const Case& c : cases) {
    /* 显示, confirmations: of the month list only while it has no
    ** selection, of the day list always (nothing selected, or the host's day
    ** confirmed while the month is out of range); 显示 again, then the
    ** person's choice. */
    std::string confirm = c.monthList < 0 ? "command 1012 9\n" : "";
    confirm += "command 1013 9\n";
    LumenoRun run = runLumeno(std::string("LM_natalNotes --date ") + c.date,
                              "snapshot\nclick 1008\n" + confirm + "click 1008\nsnapshot\n" +
                                  c.choose + "click 1008\nsnapshot\nsoftkey left\n");
    ASSERT_EQ(run.status, 0) << c.date;
    auto snapshots = run.ofType("snapshot");
    ASSERT_EQ(snapshots.size(), 3u) << c.date;
    EXPECT_EQ(control(snapshots[0], kMonths)["selection"], c.monthList) << c.date;
    EXPECT_EQ(control(snapshots[0], kDays)["selection"], c.dayList) << c.date;
    const std::string waiting = control(snapshots[1], kText)["text"];
    EXPECT_EQ(waiting.rfind(kLoadError, 0), 0u) << c.date;
    EXPECT_EQ(control(snapshots[1], kCaption)["text"], kInvitation) << c.date;
    EXPECT_EQ(control(snapshots[1], kMonths)["selection"], c.monthList) << c.date;
    EXPECT_EQ(control(snapshots[1], kDays)["selection"], c.dayList) << c.date;
    const int index = indexOf(c.month, c.day);
    EXPECT_EQ(control(snapshots[2], kCaption)["text"], title(index)) << c.date;
    EXPECT_EQ(control(snapshots[2], kText)["text"], note(index)) << c.date;
    EXPECT_EQ(control(snapshots[2], kMonths)["selection"], c.month - 1) << c.date;
    EXPECT_EQ(control(snapshots[2], kDays)["selection"], c.day - 1) << c.date;
  }
}

/* Expected place of each control, [left, top, right, bottom] in the page's
** client area of width w and height h, at factor f. */
std::vector<std::pair<int, nlohmann::json>> layout(int w, int h, int f) {
  auto rect = [](int x, int y, int width, int height) {
    return nlohmann::json({x, y, x + width, y + height});
  };
  const int row = h - 24 * f + 1;
  return {{kCaption, rect(0, 0, w, 18 * f)},
          {kText, rect(0, 18 * f, w, h - 42 * f)},
          {kMonths, rect(10 * f * f, row, 50 * f, h)},
          {kDays, rect(10 * f * (f + 6), row, 50 * f, h)},
          {kShow, rect(10 * f * (f + 13), row, 40 * f, 20 * f)}};
}

TEST(NatalNotesPage, LayoutScalesWithTheScreenFromTheFirstVisitOn) {
  struct Case {
    const char* screen;
    int factor;
  };
  const Case cases[] = {{"240x320", 1}, {"320x240", 1}, {"480x640", 2}, {"640x480", 2}};
  for (const Case& c : cases) {
    LumenoRun run = runLumeno(std::string("LM_natalNotes --date 2007-5-5 --screen ") + c.screen,
                              "snapshot\nsoftkey left\nvisit 2007-5-6\nsnapshot\nsoftkey left\n");
    ASSERT_EQ(run.status, 0) << c.screen;
    for (const auto& snapshot : run.ofType("snapshot")) {
      const auto client = snapshot["dialogs"][0]["client"];
      const int w = client[2].get<int>() - client[0].get<int>();
      const int h = client[3].get<int>() - client[1].get<int>();
      for (const auto& [id, rect] : layout(w, h, c.factor))
        EXPECT_EQ(control(snapshot, id)["rect"], rect) << c.screen << " control " << id;
    }
  }
  /* The figures on the usual page of 240 x 268. */
  LumenoRun usual = runLumeno("LM_natalNotes --date 2007-5-5", "snapshot\nsoftkey left\n");
  const auto page = usual.ofType("snapshot").at(0);
  EXPECT_EQ(page["dialogs"][0]["client"], nlohmann::json({0, 0, 240, 268}));
  EXPECT_EQ(control(page, kCaption)["rect"], nlohmann::json({0, 0, 240, 18}));
  EXPECT_EQ(control(page, kShow)["rect"], nlohmann::json({140, 245, 180, 265}));
}

/* Every entry of the table through the lists, in calendar order: the
** caption gets its title, the text box the waiting message and its note. */
TEST(NatalNotesPage, EveryEntryIsReachableThroughTheLists) {
  static const int kLengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string script;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kLengths[m - 1]; ++d)
      script += "select 1012 " + std::to_string(m - 1) + "\nselect 1013 " + std::to_string(d - 1) +
                "\nclick 1008\n";
  script += "softkey left\n";
  LumenoRun run = runLumeno("LM_natalNotes --date 2007-6-15 --trace", script);
  ASSERT_EQ(run.status, 0);
  std::vector<std::string> titles, texts;
  for (int i = 0; i < natalNoteCount; ++i) {
    titles.push_back(title(i));
    texts.push_back(kWaiting);
    texts.push_back(note(i));
  }
  const std::vector<std::string> shownTitles = textsOf(run, kCaption);
  const std::vector<std::string> shownTexts = textsOf(run, kText);
  ASSERT_EQ(shownTitles.size(), titles.size());
  ASSERT_EQ(shownTexts.size(), texts.size());
  for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(shownTitles[i], titles[i]) << "entry " << i;
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(shownTexts[i], texts[i]) << "text " << i;
}

}  // namespace
