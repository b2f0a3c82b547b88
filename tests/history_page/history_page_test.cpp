/*
** The history-of-today page end to end, through the lumeno host: the day
** list from the shipped index (every day of the cycle checked against the
** index itself), clamps and stepping, the menu's marks, the three forms of
** command 1, the event page in text and HTML form, crafted and damaged
** history files in a device root, and every failure the page reports.
*/
#include <gtest/gtest.h>

#include "history_files.h"
#include "lumeno_run.h"

namespace {

using history_files::DeviceRoot;
using history_files::Entry;
using history_files::IndexFile;
using history_files::Record;
using nlohmann::json;

// Folder that the build supplies, holding the shipped pastDay.idx and pastDay.dat that shipped()
// and shippedData() read.
const std::string kPlugins = LUMENO_PLUGIN_DIR;
// Text of the hidden edit control while an event loads. Once the record is read, its byte count in
// parentheses is appended, as built into `loaded` further down.
const std::string kLoading = "正在加载，请稍等……";
// Shown in place of a body when no record can be read. It stands alone on a day without rows. It
// follows the row when the data file cannot be opened, is short, or an entry's record bounds are
// unusable.
const std::string kHint =
    "\r\n\r\n========================\r\n请下载详细数据pastday.dat\r\n"
    "https://lumeno.example/day-pages/pastday.dat\r\n========================";
// Appended after the row when the page buffer cannot be allocated, in either form (allocations 4
// and 6 further down).
const std::string kBadData =
    "\r\n\r\n========================\r\npastDay.dat数据错误！！！\r\n========================";
const std::string kCredit = "Lumeno 日历日页插件项目";
// February counts 29 days, so the page's cycle of days is 366 long whatever the year.
const int kMonthMax[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Loaded once, on first use, and shared by every test. The expected rows come from reading the
// index by these tests' own rules, not from the page.
const IndexFile& shipped() {
  static const IndexFile index = IndexFile::load(kPlugins + "/pastDay.idx");
  return index;
}
// The whole shipped data file, kept in memory for bodyOf.
const std::string& shippedData() {
  static const std::string data = history_files::readFile(kPlugins + "/pastDay.dat");
  return data;
}

/* The body of a record (after its first line feed), in UTF-8. */
std::string bodyOf(const std::string& data, const Entry& e) {
  // The record's bytes are taken by the entry's offset and length. The body is what follows the
  // first line feed, so the title line is not part of it. A record with no line feed, such as
  // "##19990301 NoBody", has an empty body.
  std::string text = data.substr(static_cast<size_t>(e.recordOffset), static_cast<size_t>(e.recordLength));
  size_t lf = text.find('\n');
  return lf == std::string::npos ? "" : history_files::utf8(text.substr(lf + 1));
}

// The exact document handed to the viewer: heading, a rule, the body in pre, a rule and the credit
// line. Tests compare the whole string, so any change of tags or spacing in the page must be
// matched here.
std::string htmlPage(const std::string& heading, const std::string& pre) {
  return "<center><b><font color=blue>" + heading + "</font></b></center><hr><pre>" + pre +
         "</pre><hr><center><font color=green><b>" + kCredit + "</b></font></center>";
}

// Strip text with the day's row count. For example, strip(3, 2, 0) gives "3月2日 历史上发生的事件(0)". After
// Back from an event page the strip shows the stripWithoutCount form instead.
std::string strip(int month, int day, size_t count) {
  return std::to_string(month) + "月" + std::to_string(day) + "日 历史上发生的事件(" +
         std::to_string(count) + ")";
}
std::string stripWithoutCount(int month, int day) {
  return std::to_string(month) + "月" + std::to_string(day) + "日 历史上发生的事件";
}

// The page is the first dialog of a snapshot.
const json& page(const json& snapshot) { return snapshot["dialogs"][0]; }

// Null when the snapshot holds no DISPLAYCLASS window, which is how tests see that no HTML viewer
// has been made yet.
json viewer(const json& snapshot) {
  for (const json& w : page(snapshot)["windows"])
    if (w["class"] == "DISPLAYCLASS") return w;
  return nullptr;
}
// Items of the list control 1007, in list order.
std::vector<std::string> rows(const json& snapshot) {
  return pageControl(snapshot, 1007)["items"].get<std::vector<std::string>>();
}

// Every run starts the LM_pastday plug-in with the given options.
LumenoRun run(const std::string& options, const std::string& script) {
  return runLumeno("LM_pastday " + options, script);
}

// showDay of each result line, in order. It is 40008 after Back, 1 after the OK forms, and 0 when
// the index failed to load.
std::vector<int> results(const LumenoRun& r) {
  std::vector<int> out;
  for (const json& l : r.ofType("result")) out.push_back(l["showDay"]);
  return out;
}

/* A day of the shipped data with at least `rows` rows. */
std::pair<int, int> shippedDayWithRows(size_t wanted) {
  // Returns the first day in calendar order with enough rows, or {0, 0} when there is none.
  // Callers reject {0, 0} with ASSERT_NE before using the day.
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kMonthMax[m - 1]; ++d)
      if (shipped().rows(m, d).size() >= wanted) return {m, d};
  return {0, 0};
}

TEST(HistoryPage, PageTemplateAndTheHostDatesList) {
  auto [month, day] = shippedDayWithRows(3);
  ASSERT_NE(month, 0);
  for (const char* screen : {"240x320", "480x640"}) {
    SCOPED_TRACE(screen);
    // At 480x640 the strip's 15-pixel height doubles. The list runs from the strip's bottom to the
    // client height h.
    int factor = std::string(screen) == "480x640" ? 2 : 1;
    LumenoRun r = run("--date 1999-" + std::to_string(month) + "-" + std::to_string(day) +
                          " --screen " + screen,
                      "snapshot\nsoftkey left\n");
    ASSERT_EQ(r.status, 0);
    const json s = r.ofType("snapshot").at(0);
    const json& p = page(s);
    EXPECT_EQ(p["title"], "历史上的今天");
    EXPECT_EQ(p["style"], 0x80C80040u);
    EXPECT_EQ(p["font"], json({{"name", "Tahoma"}, {"size", 9}}));
    EXPECT_EQ(p["softKeys"], json::parse(R"([
      {"caption":"返回","command":40008,"hidden":false,"popup":false},
      {"caption":"菜单","command":40009,"hidden":false,"popup":true}])"));
    // Width and height are the third and fourth numbers of the client rectangle. The strip and
    // list rectangles use them as their right and bottom edges.
    int w = p["client"][2], h = p["client"][3];
    const json title = pageControl(s, 1011), edit = pageControl(s, 1005), list = pageControl(s, 1007);
    EXPECT_EQ(title["class"], "STATIC");
    EXPECT_EQ(title["text"], strip(month, day, shipped().rows(month, day).size()));
    EXPECT_EQ(title["rect"], json({0, 0, w, 15 * factor}));
    EXPECT_TRUE(title["visible"]);
    EXPECT_EQ(edit["class"], "EDIT");
    EXPECT_FALSE(edit["visible"]);
    uint32_t editStyle = edit["style"];
    EXPECT_EQ(editStyle & 0x1044u, 0x1044u) << "multi-line, scrolls, takes Enter";
    EXPECT_EQ(editStyle & 0x10000u, 0u) << "no tab stop";
    EXPECT_EQ(list["class"], "LISTBOX");
    uint32_t listStyle = list["style"];
    EXPECT_EQ(listStyle & 0x10101u, 0x10101u) << "tab stop, notify, no integral height";
    EXPECT_EQ(list["rect"], json({0, 15 * factor, w, h}));
    EXPECT_TRUE(list["focused"]);
    EXPECT_EQ(rows(s), shipped().rows(month, day));
    EXPECT_EQ(list["selection"], 0);
    EXPECT_EQ(viewer(s), nullptr) << "the viewer is made by the first HTML event page";
    // Back on the list page ends it with 40008 and leaves no plug-in window or timer.
    EXPECT_EQ(results(r), std::vector<int>{40008});
    EXPECT_TRUE(r.ofType("result").at(0)["windows"].empty());
    EXPECT_TRUE(r.ofType("result").at(0)["timers"].empty());
  }
}

TEST(HistoryPage, RightWalksEveryDayOfTheCycleAsTheIndexLists) {
  // One snapshot at the start and one after each step. 366 steps right from 1 January pass every
  // day and wrap back to 1 January, then two steps left reach 31 and 30 December: 1 + 366 + 2 =
  // 369 snapshots.
  std::string script = "snapshot\n";
  for (int i = 0; i < 366; ++i) script += "key 1007 right\nsnapshot\n";
  script += "key 1007 left\nsnapshot\nkey 1007 left\nsnapshot\nsoftkey left\n";
  LumenoRun r = run("--date 2003-1-1", script);
  ASSERT_EQ(r.status, 0);
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 369u);
  std::vector<std::pair<int, int>> cycle;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kMonthMax[m - 1]; ++d) cycle.emplace_back(m, d);
  // The wrap and the two steps back, matching snapshots 366, 367 and 368.
  cycle.emplace_back(1, 1);
  cycle.emplace_back(12, 31);
  cycle.emplace_back(12, 30);
  size_t nonEmptyDays = 0;
  for (size_t i = 0; i < snapshots.size(); ++i) {
    auto [m, d] = cycle[i];
    SCOPED_TRACE(std::to_string(m) + "/" + std::to_string(d));
    std::vector<std::string> want = shipped().rows(m, d);
    EXPECT_EQ(pageControl(snapshots[i], 1011)["text"], strip(m, d, want.size()));
    EXPECT_EQ(rows(snapshots[i]), want);
    // An empty day leaves the list with no selection (-1). Otherwise the first row is selected.
    EXPECT_EQ(pageControl(snapshots[i], 1007)["selection"], want.empty() ? -1 : 0);
    EXPECT_TRUE(pageControl(snapshots[i], 1007)["focused"]);
    nonEmptyDays += !want.empty();
  }
  // More than 300 of the 366 days must list rows, so the walk cannot pass on empty lists alone.
  EXPECT_GT(nonEmptyDays, 300u) << "the shipped data covers the year";
}

TEST(HistoryPage, ClampsAreStoredAndStepsGoFromThere) {
  struct Case {
    const char* options;
    const char* script;
    std::vector<std::pair<int, int>> shown; /* at each snapshot */
  };
  // The date shown after a clamp is the one stored. 4-31 shows 4-30, and one step back (40030)
  // gives 4-29. 13-0 becomes 12-1 and 0-40 becomes 1-31. Day 31 (40131) in June gives 6-30, and
  // February (40202) from 1-31 gives 2-29. The next day (40031) after 12-31 wraps to 1-1. Today
  // (40032) takes the clock's date, not --date.
  const Case cases[] = {
      {"--date 2007-4-31", "snapshot\nsoftkey right\nmenu 40030\nsnapshot\n", {{4, 30}, {4, 29}}},
      {"--date 2007-6-15", "softkey right\nmenu 40131\nsnapshot\n", {{6, 30}}},
      {"--date 2007-1-31", "softkey right\nmenu 40202\nsnapshot\nkey 1007 right\nsnapshot\n",
       {{2, 29}, {3, 1}}},
      {"--date 2007-2-28", "softkey right\nmenu 40031\nsnapshot\nsoftkey right\nmenu 40031\nsnapshot\n",
       {{2, 29}, {3, 1}}},
      {"--date 2007-3-1", "key 1007 left\nsnapshot\n", {{2, 29}}},
      {"--date 2007-12-31", "softkey right\nmenu 40031\nsnapshot\nsoftkey right\nmenu 40030\nsnapshot\n",
       {{1, 1}, {12, 31}}},
      {"--date 2007-13-0", "snapshot\n", {{12, 1}}},
      {"--date 2007-0-40", "snapshot\n", {{1, 31}}},
      {"--date 2007-10-1 --clock \"2008-02-29 10:00:00\"", "softkey right\nmenu 40032\nsnapshot\n",
       {{2, 29}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Each script ends with Back so the run closes the page normally.
    LumenoRun r = run(c.options, std::string(c.script) + "softkey left\n");
    ASSERT_EQ(r.status, 0);
    auto snapshots = r.ofType("snapshot");
    ASSERT_EQ(snapshots.size(), c.shown.size());
    for (size_t i = 0; i < snapshots.size(); ++i) {
      auto [m, d] = c.shown[i];
      EXPECT_EQ(pageControl(snapshots[i], 1011)["text"], strip(m, d, shipped().rows(m, d).size()));
      EXPECT_EQ(rows(snapshots[i]), shipped().rows(m, d));
    }
  }
}

/* The open menu's items as "text command checked greyed", sub-menus inside. */
std::vector<std::string> menuLines(const json& items, const std::string& indent = "") {
  // Flattens the menu into lines, each sub-menu's items indented two spaces under their parent. A
  // separator becomes "-". The command appears only when present, and checked or greyed only when
  // set.
  std::vector<std::string> out;
  for (const json& i : items) {
    if (i.value("separator", false)) {
      out.push_back(indent + "-");
      continue;
    }
    std::string line = indent + i["text"].get<std::string>();
    if (i.contains("command")) line += " " + std::to_string(i["command"].get<int>());
    if (i["checked"]) line += " checked";
    if (i["greyed"]) line += " greyed";
    out.push_back(line);
    if (i.contains("items"))
      for (const std::string& inner : menuLines(i["items"], indent + "  ")) out.push_back(inner);
  }
  return out;
}

TEST(HistoryPage, MenuInItsOrderGreyedByPositionOnTheEventPage) {
  // Opens the menu on the list, opens it again on an event page, then sends the list's commands
  // straight to the event page. It then goes back and ends: four snapshots in all.
  LumenoRun r = run("--date 2007-10-1",
                    "softkey right\nsnapshot\nescape\nkey 1007 enter\nsoftkey right\nsnapshot\n"
                    "escape\ncommand 40031\ncommand 40030\ncommand 40032\ncommand 40115\n"
                    "command 40203\ncommand 40033\nsnapshot\nsoftkey left\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 4u);
  // Top-level order: next, previous and today; three day-range sub-menus with 40100 + day; the
  // month sub-menu with 40200 + month; a separator; the HTML toggle 40027, checked by default; and
  // About 40011.
  std::vector<std::string> want = {"后一天 40031", "前一天 40030", "转到今天 40032", "01-10日"};
  for (int d = 1; d <= 10; ++d) want.push_back("  " + std::to_string(d) + " " + std::to_string(40100 + d));
  want.push_back("11-20日");
  for (int d = 11; d <= 20; ++d) want.push_back("  " + std::to_string(d) + " " + std::to_string(40100 + d));
  want.push_back("21-31日");
  for (int d = 21; d <= 31; ++d) want.push_back("  " + std::to_string(d) + " " + std::to_string(40100 + d));
  want.push_back("跳到月份");
  for (int m = 1; m <= 12; ++m) want.push_back("  " + std::to_string(m) + " " + std::to_string(40200 + m));
  want.insert(want.end(), {"-", "HTML浏览 40027 checked", "关于 40011"});
  EXPECT_EQ(menuLines(snapshots[0]["menu"]["items"]), want);

  /* On the event page positions 0 to 6 are grey; their items keep their own state. */
  const json& onPage = snapshots[1]["menu"]["items"];
  // Ten top-level items. Position 7 is the separator and is skipped; position 8 is the HTML
  // toggle.
  ASSERT_EQ(onPage.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    if (i == 7) continue;
    EXPECT_EQ(onPage[i]["greyed"], i < 7) << "position " << i;
  }
  EXPECT_EQ(onPage[8]["checked"], true);

  /* Sent directly, the list's commands do nothing on the event page. */
  EXPECT_FALSE(pageControl(snapshots[2], 1007)["visible"]);
  // The event page stays up and the list still holds 1 October's rows, so none of the commands
  // 40031, 40030, 40032, 40115, 40203 or 40033 acted.
  EXPECT_TRUE(viewer(snapshots[2])["visible"]);
  EXPECT_EQ(rows(snapshots[2]), shipped().rows(10, 1));
  // Back returns to the list, whose strip no longer shows a count.
  EXPECT_EQ(pageControl(snapshots[3], 1011)["text"], stripWithoutCount(10, 1));
  EXPECT_EQ(results(r), std::vector<int>{40008});
}

TEST(HistoryPage, CommandOneInItsThreeForms) {
  struct Case {
    const char* script;
    bool listShown; /* at the snapshot */
    std::vector<int> results;
  };
  const Case cases[] = {
      /* Enter (command 1, wParam 1, lParam 0) with the list focused opens the event. */
      {"key 1007 enter\nsnapshot\nsoftkey left\nsoftkey left\n", false, {40008}},
      {"command 1\nsnapshot\nsoftkey left\nsoftkey left\n", false, {40008}},
      /* The same without the list's focus does nothing. */
      {"focus 1011\ncommand 1\nsnapshot\nsoftkey left\n", true, {40008}},
      /* Any other form ends the page with 1: the title-bar OK, an lParam, a code. */
      {"ok\n", true, {1}},
      {"command 1 0 77\n", true, {1}},
      {"command 1 5\n", true, {1}},
      /* On the event page every command 1, and Back, return to the list. */
      {"key 1007 enter\nok\nsnapshot\nok\n", true, {1}},
      {"key 1007 enter\ncommand 1 0 77\nsnapshot\nsoftkey left\n", true, {40008}},
      {"key 1007 enter\ncommand 1 5\nsnapshot\nsoftkey left\n", true, {40008}},
      {"key 1007 enter\ncommand 1\nsnapshot\nsoftkey left\n", true, {40008}},
      {"key 1007 enter\ncommand 40008\nsnapshot\ncommand 40008\n", true, {40008}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    LumenoRun r = run("--date 2007-10-1", c.script);
    ASSERT_EQ(r.status, 0);
    auto snapshots = r.ofType("snapshot");
    if (!snapshots.empty()) {
      // The list and the strip are visible exactly when the list page shows.
      EXPECT_EQ(pageControl(snapshots[0], 1007)["visible"], c.listShown);
      EXPECT_EQ(pageControl(snapshots[0], 1011)["visible"], c.listShown);
    }
    EXPECT_EQ(results(r), c.results);
    // Whatever form ended the page, the last result leaves no plug-in window.
    EXPECT_TRUE(r.ofType("result").back()["windows"].empty());
  }
}

TEST(HistoryPage, TapUpDownAndBackKeepTheRowsAndTheSelection) {
  // Four rows are needed so that three downs and one up land on row 2.
  auto [month, day] = shippedDayWithRows(4);
  ASSERT_NE(month, 0);
  std::vector<Entry> entries;
  std::vector<std::string> want = shipped().rows(month, day, &entries);
  LumenoRun r = run("--date 2001-" + std::to_string(month) + "-" + std::to_string(day),
                    "key 1007 down\nkey 1007 down\nkey 1007 down\nkey 1007 up\nsnapshot\n"
                    "tap 1007 2\nsnapshot\nsoftkey left\nsnapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(pageControl(snapshots[0], 1007)["selection"], 2);
  // Tapping row 2 opens it in HTML form, headed by the row's text.
  EXPECT_EQ(viewer(snapshots[1])["html"], htmlPage(want[2], bodyOf(shippedData(), entries[2])));
  const json list = pageControl(snapshots[2], 1007);
  EXPECT_TRUE(list["visible"]);
  EXPECT_TRUE(list["focused"]);
  // Same window handle: the list is hidden for the event page and shown again, not rebuilt, so its
  // rows and selection survive.
  EXPECT_EQ(list["hwnd"], pageControl(snapshots[0], 1007)["hwnd"]);
  EXPECT_EQ(rows(snapshots[2]), want);
  EXPECT_EQ(list["selection"], 2);
  EXPECT_EQ(pageControl(snapshots[2], 1011)["text"], stripWithoutCount(month, day));
  EXPECT_TRUE(pageControl(snapshots[2], 1011)["visible"]);
  // The viewer is hidden when the list returns, while the list keeps row 2 selected.
  EXPECT_FALSE(viewer(snapshots[2])["visible"]);
  EXPECT_EQ(results(r), std::vector<int>{40008});
}

TEST(HistoryPage, EventPageInBothFormsAndTogglingOnThePage) {
  auto [month, day] = shippedDayWithRows(2);
  ASSERT_NE(month, 0);
  std::vector<Entry> entries;
  std::vector<std::string> want = shipped().rows(month, day, &entries);
  const std::string body = bodyOf(shippedData(), entries[1]);
  // For example, a record of 22 bytes gives kLoading followed by "(22字节)".
  const std::string loaded = kLoading + "(" + std::to_string(entries[1].recordLength) + "字节)";
  // --trace logs every text set on a control. The script opens row 1 in HTML, switches to text on
  // the page, opens the menu, switches back to HTML and leaves.
  LumenoRun r = run("--trace --date 2001-" + std::to_string(month) + "-" + std::to_string(day),
                    "tap 1007 1\nsnapshot\nsoftkey right\nmenu 40027\nsnapshot\nsoftkey right\n"
                    "snapshot\nmenu 40027\nsnapshot\nsoftkey left\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 4u);

  const json html = viewer(snapshots[0]);
  const json& client = page(snapshots[0])["client"];
  EXPECT_EQ(html["html"], htmlPage(want[1], body));
  EXPECT_EQ(html["complete"], true);
  EXPECT_TRUE(html["visible"]);
  EXPECT_TRUE(html["focused"]);
  // The viewer covers the whole client area, as the edit does in text form.
  EXPECT_EQ(html["rect"], client);
  EXPECT_FALSE(pageControl(snapshots[0], 1005)["visible"]);
  EXPECT_EQ(pageControl(snapshots[0], 1005)["text"], loaded) << "the byte count goes to the hidden edit";

  /* Switched to text on the page: the viewer is hidden, the edit shows the event. */
  const json edit = pageControl(snapshots[1], 1005);
  EXPECT_EQ(edit["text"], want[1] + "\r\n" + body);
  EXPECT_TRUE(edit["visible"]);
  EXPECT_TRUE(edit["focused"]);
  EXPECT_EQ(edit["rect"], client);
  EXPECT_FALSE(viewer(snapshots[1])["visible"]);
  EXPECT_FALSE(pageControl(snapshots[1], 1007)["visible"]);
  // Snapshot 2 is the menu after the switch; the HTML item at position 8 is unchecked.
  EXPECT_EQ(snapshots[2]["menu"]["items"][8]["checked"], false);

  /* And back to HTML: the same viewer, the record read again, the document not doubled. */
  const json again = viewer(snapshots[3]);
  EXPECT_EQ(again["hwnd"], html["hwnd"]);
  EXPECT_EQ(again["html"], htmlPage(want[1], body));
  EXPECT_GT(again["revision"].get<int>(), html["revision"].get<int>());
  EXPECT_TRUE(again["visible"]);
  EXPECT_FALSE(pageControl(snapshots[3], 1005)["visible"]);

  /* The edit control's texts while the text form loads. */
  std::vector<std::string> editTexts;
  for (const json& t : r.ofType("trace"))
    if (t["event"] == "text" && t["id"] == 1005) editTexts.push_back(t["text"]);
  // The byte count is set on the first HTML opening. Switching to text sets the loading text, the
  // byte count and then the event itself. Switching back to HTML sets the byte count again.
  EXPECT_EQ(editTexts, (std::vector<std::string>{loaded, kLoading, loaded, want[1] + "\r\n" + body,
                                                 loaded}));
}

TEST(HistoryPage, HtmlViewIsKeptBetweenVisitsAndToggledInTheListOnlyMarked) {
  // Turning HTML off on the list page (40027) makes no viewer. The menu shows the item unchecked,
  // the setting carries into the next visit, and an event there opens straight in the edit
  // control.
  LumenoRun r = run("--date 2007-10-1",
                    "command 40027\nsnapshot\nsoftkey right\nsnapshot\nescape\nsoftkey left\n"
                    "visit 2007-10-2\nsoftkey right\nsnapshot\nescape\nkey 1007 enter\nsnapshot\n"
                    "softkey left\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 4u);
  EXPECT_EQ(viewer(snapshots[0]), nullptr);
  EXPECT_TRUE(pageControl(snapshots[0], 1007)["visible"]);
  EXPECT_EQ(snapshots[1]["menu"]["items"][8]["checked"], false);
  EXPECT_EQ(snapshots[2]["menu"]["items"][8]["checked"], false) << "kept by the next visit";
  EXPECT_EQ(pageControl(snapshots[3], 1011)["visible"], false);
  EXPECT_TRUE(pageControl(snapshots[3], 1005)["visible"]);
  EXPECT_EQ(viewer(snapshots[3]), nullptr);
  std::vector<Entry> entries;
  std::vector<std::string> want = shipped().rows(10, 2, &entries);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(pageControl(snapshots[3], 1005)["text"],
            want[0] + "\r\n" + bodyOf(shippedData(), entries[0]))
      << "the second visit starts on its own date";
  // Each visit ends with its own Back.
  EXPECT_EQ(results(r), (std::vector<int>{40008, 40008}));
}

std::string aboutText(size_t count) {
  // The part of the About text after the build stamp; count is the number of index entries.
  return "记录数：" + std::to_string(count) + "条\r\n" + kCredit + "\r\n\r\nhttps://lumeno.example/day-pages";
}

// The box is a fixed heading line, then a 20-character build stamp checked only by its spaces and
// first colon, then aboutText.
void expectAbout(const json& box, size_t count) {
  EXPECT_EQ(box["title"], "关于");
  EXPECT_EQ(box["style"], 0x40);
  std::string text = box["text"];
  const std::string head = "历史上的今天 V2.4\r\n";
  ASSERT_EQ(text.rfind(head, 0), 0u) << text;
  /* The build stamp: "Oct 26 2007 01:59:01". */
  std::string stamp = text.substr(head.size(), 20);
  EXPECT_EQ(stamp[3], ' ');
  EXPECT_EQ(stamp[6], ' ');
  EXPECT_EQ(stamp[11], ' ');
  EXPECT_EQ(stamp[14], ':');
  EXPECT_EQ(text.substr(head.size() + 20), "\r\n\r\n" + aboutText(count));
}

TEST(HistoryPage, AboutCountsEveryEntryOfTheIndex) {
  // About is opened once from the list and once from an event page; afterwards the event page is
  // still showing.
  LumenoRun shippedRun = run("--date 2007-10-1",
                             "softkey right\nmenu 40011\nanswer ok\nkey 1007 enter\nsoftkey right\n"
                             "menu 40011\nanswer ok\nsnapshot\nsoftkey left\nsoftkey left\n");
  ASSERT_EQ(shippedRun.status, 0);
  auto boxes = shippedRun.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  expectAbout(boxes[0], shipped().entries.size());
  expectAbout(boxes[1], shipped().entries.size());
  EXPECT_FALSE(pageControl(shippedRun.ofType("snapshot").at(0), 1007)["visible"]) << "still on the page";

  DeviceRoot root;
  // The untitled second entry gets no row but still counts: About reports 3.
  root.write({{19000301, "甲", "a\r\n"}, {19010301, "", "b\r\n"}, {19020301, "乙", "c\r\n"}});
  LumenoRun crafted = run("--date 2007-3-1" + root.option(), "command 40011\nanswer ok\nsoftkey left\n");
  ASSERT_EQ(crafted.status, 0);
  expectAbout(crafted.ofType("messageBox").at(0), 3);
}

TEST(HistoryPage, UntitledEntriesHaveNoRowAndDoNotShiftTheEvents) {
  DeviceRoot root;
  // Untitled entries sit between titled ones on 1 March. The 2 March entry must not join the day's
  // list.
  root.write({{19000301, "甲事", "甲的正文\r\n"},
              {19010301, "", "无题一\r\n"},
              {19020301, "乙事", "乙的正文\r\n"},
              {19030301, "", "无题二\r\n"},
              {19040301, "丙事", "丙的正文\r\n"},
              {19050302, "次日", "次日正文\r\n"}});
  // Text form is switched on before the taps so that the edit's text can be read. Row 1 must open
  // 乙 (1902), not the untitled entry at index position 1. Row 2 opens 丙.
  LumenoRun r = run("--date 2007-3-1" + root.option(),
                    "snapshot\ncommand 40027\ntap 1007 1\nsnapshot\nsoftkey left\ntap 1007 2\n"
                    "snapshot\nsoftkey left\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(rows(snapshots[0]), (std::vector<std::string>{"(1900)甲事", "(1902)乙事", "(1904)丙事"}));
  EXPECT_EQ(pageControl(snapshots[0], 1011)["text"], strip(3, 1, 3));
  EXPECT_EQ(pageControl(snapshots[1], 1005)["text"], "(1902)乙事\r\n乙的正文\r\n");
  EXPECT_EQ(pageControl(snapshots[2], 1005)["text"], "(1904)丙事\r\n丙的正文\r\n");
}

/* A data file written byte for byte, with an index over it. */
void writeRaw(const DeviceRoot& root, const std::string& data, const std::vector<Entry>& entries,
              const std::vector<std::string>& titles) {
  // Title offsets are recomputed from the titles written, whatever the entries hold. Keys and
  // record bounds are written as given, so they can point anywhere in the raw data.
  std::string table, area;
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry e = entries[i];
    e.titleOffset = static_cast<uint32_t>(area.size());
    table += history_files::entryBytes(e);
    area += history_files::gbk(titles[i]) + '\0';
  }
  root.put("pastDay.dat", data);
  root.put("pastDay.idx", history_files::le32(static_cast<uint32_t>(entries.size())) + table + area);
}

/* One event of a day in both forms: opened in the HTML form, then switched
** to text on the page. */
struct BothForms {
  std::string html, text;
};
BothForms eventInBothForms(const std::string& options, int row = 0) {
  // Opens the row in the default HTML form and takes a snapshot. It then switches to text on the
  // page (40027), takes another snapshot, and leaves the event and the page.
  LumenoRun r = run(options, "tap 1007 " + std::to_string(row) +
                                 "\nsnapshot\ncommand 40027\nsnapshot\nsoftkey left\nsoftkey left\n");
  auto snapshots = r.ofType("snapshot");
  // On a failed run the failure is recorded and empty strings are returned, so the caller's
  // comparisons fail as well.
  if (r.status != 0 || snapshots.size() != 2) {
    ADD_FAILURE() << "the run failed: " << options;
    return {};
  }
  return {viewer(snapshots[0])["html"], pageControl(snapshots[1], 1005)["text"]};
}

TEST(HistoryPage, LongestTitleKeepsItsWholeRow) {
  DeviceRoot root;
  // 255 bytes, the scan's title limit. wideTitle is 127 two-byte GBK characters plus one byte,
  // also 255 bytes, so neither row may be cut.
  const std::string title(255, 'x');
  std::string wideTitle;
  for (int i = 0; i < 127; ++i) wideTitle += "史";
  wideTitle += "y";
  root.write({{19990301, title, "body\r\n"}, {20000301, wideTitle, "wide\r\n"}});
  LumenoRun r = run("--date 2007-3-1" + root.option(), "snapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  const std::string row = "(1999)" + title;
  EXPECT_EQ(rows(r.ofType("snapshot").at(0)), (std::vector<std::string>{row, "(2000)" + wideTitle}));
  BothForms page = eventInBothForms("--date 2007-3-1" + root.option());
  EXPECT_EQ(page.html, htmlPage(row, "body\r\n"));
  EXPECT_EQ(page.text, row + "\r\nbody\r\n");
}

TEST(HistoryPage, BodiesWithoutALineFeedOrWithMarkup) {
  DeviceRoot noLineFeed, markup;
  // One record on a single line with no line feed; its entry covers the whole file.
  const std::string data = "##19990301 NoBody";
  writeRaw(noLineFeed, data, {{19990301, 0, 0, static_cast<int32_t>(data.size())}}, {"NoBody"});
  markup.write({{19000301, "标记", "a <b>bold</b> & c\r\n"}});

  BothForms rowAlone = eventInBothForms("--date 2007-3-1" + noLineFeed.option());
  // With no body, the HTML page repeats the row as its body, and the text form shows the row
  // without a line end.
  EXPECT_EQ(rowAlone.html, htmlPage("(1999)NoBody", "(1999)NoBody"));
  EXPECT_EQ(rowAlone.text, "(1999)NoBody");
  /* Markup in a body is the document's own; the text form shows it as it is. */
  BothForms marked = eventInBothForms("--date 2007-3-1" + markup.option());
  EXPECT_EQ(marked.html, htmlPage("(1900)标记", "a <b>bold</b> & c\r\n"));
  EXPECT_EQ(marked.text, "(1900)标记\r\na <b>bold</b> & c\r\n");
}

TEST(HistoryPage, EmptyDayOpensAPageHoldingOnlyTheHint) {
  DeviceRoot root;
  // 2 March falls between the two entries, so it has no rows.
  root.write({{19000301, "甲", "a\r\n"}, {19000303, "丙", "c\r\n"}});
  for (const char* open : {"key 1007 enter", "tap 1007 -1", "command 40033"}) {
    SCOPED_TRACE(open);
    // Each way of opening is tried in HTML form, then again after switching to text on the list.
    LumenoRun r = run("--date 2007-3-2" + root.option(),
                      std::string("snapshot\n") + open + "\nsnapshot\nsoftkey left\ncommand 40027\n" +
                          open + "\nsnapshot\nsoftkey left\nsoftkey left\n");
    ASSERT_EQ(r.status, 0);
    auto snapshots = r.ofType("snapshot");
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(pageControl(snapshots[0], 1011)["text"], strip(3, 2, 0));
    EXPECT_TRUE(rows(snapshots[0]).empty());
    EXPECT_EQ(pageControl(snapshots[0], 1007)["selection"], -1);
    EXPECT_EQ(viewer(snapshots[1])["html"], htmlPage("", kHint));
    EXPECT_EQ(pageControl(snapshots[2], 1005)["text"], kHint);
    EXPECT_EQ(results(r), std::vector<int>{40008});
  }
}

TEST(HistoryPage, DataFileMissingOrShortShowsTheRowAndTheHint) {
  DeviceRoot root, shortRoot;
  root.write({{19000301, "甲", "甲的正文\r\n"}, {19010301, "乙", "乙的正文\r\n"}});
  const std::string full = history_files::readFile(root.folder / "pastDay.dat");
  shortRoot.put("pastDay.idx", history_files::readFile(root.folder / "pastDay.idx"));
  // The copy lacks the last byte, so the second record no longer fits in the file while the first
  // still does.
  shortRoot.put("pastDay.dat", full.substr(0, full.size() - 1));
  struct Case {
    std::string options;
    int row;
  };
  // The open fault makes the data file unreadable for either row. The short file fails only for
  // row 1.
  const Case cases[] = {{root.option() + " --fault open:pastDay.dat", 0},
                        {root.option() + " --fault open:pastDay.dat", 1},
                        {shortRoot.option(), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options + " row " + std::to_string(c.row));
    BothForms page = eventInBothForms("--date 2007-3-1" + c.options, c.row);
    std::string row = c.row == 0 ? "(1900)甲" : "(1901)乙";
    EXPECT_EQ(page.html, htmlPage(row, row + kHint)) << "the row appears twice";
    EXPECT_EQ(page.text, row + kHint);
  }
  /* The short file still serves the record that it holds whole. */
  EXPECT_EQ(eventInBothForms("--date 2007-3-1" + shortRoot.option()).text,
            "(1900)甲\r\n甲的正文\r\n");
}

TEST(HistoryPage, DamagedIndexesRefuseOrDegradeButNeverCrash) {
  using history_files::entryBytes;
  using history_files::le32;
  // Each record is 22 bytes: "##19000301 A\r\n" is 14 and "body A\r\n" is 8. b starts at 22, and
  // its title at 2 in "A\0B\0".
  const std::string data = "##19000301 A\r\nbody A\r\n##19010301 B\r\nbody B\r\n";
  const Entry a{19000301, 0, 0, 22}, b{19010301, 2, 22, 22};
  struct Case {
    const char* what;
    std::string index;
    std::vector<std::string> rows; /* empty with refused */
    bool refused;
    std::string secondRowText; /* the text view of the last row, when listed */
  };
  // A refused index ends the page. Otherwise rows whose title cannot be read are dropped, and rows
  // with bad record bounds are kept and open to the hint. In "table beyond the file", a count of 3
  // needs 4 + 48 bytes, but the file holds 4 + 32 + 4.
  const Case cases[] = {
      {"empty file", "", {}, true, ""},
      {"count cut short", std::string("\x02\x00", 2), {}, true, ""},
      {"count 0", le32(0) + "A\0", {}, true, ""},
      {"table beyond the file", le32(3) + entryBytes(a) + entryBytes(b) + std::string("A\0B\0", 4), {}, true, ""},
      {"huge count", le32(0xFFFFFFFFu) + entryBytes(a), {}, true, ""},
      {"sound", le32(2) + entryBytes(a) + entryBytes(b) + std::string("A\0B\0", 4),
       {"(1900)A", "(1901)B"}, false, "(1901)B\r\nbody B\r\n"},
      {"title offset outside the area",
       le32(2) + entryBytes(a) + entryBytes({b.key, 999, b.recordOffset, b.recordLength}) + std::string("A\0B\0", 4),
       {"(1900)A"}, false, "(1900)A\r\nbody A\r\n"},
      {"last title without its zero byte", le32(2) + entryBytes(a) + entryBytes(b) + std::string("A\0B", 3),
       {"(1900)A"}, false, "(1900)A\r\nbody A\r\n"},
      {"record offset negative", le32(2) + entryBytes(a) + entryBytes({b.key, 2, -5, 22}) + std::string("A\0B\0", 4),
       {"(1900)A", "(1901)B"}, false, "(1901)B" + kHint},
      {"record length 0", le32(2) + entryBytes(a) + entryBytes({b.key, 2, 22, 0}) + std::string("A\0B\0", 4),
       {"(1900)A", "(1901)B"}, false, "(1901)B" + kHint},
      {"record beyond the file",
       le32(2) + entryBytes(a) + entryBytes({b.key, 2, 0x7FFFFFF0, 0x7FFFFFFF}) + std::string("A\0B\0", 4),
       {"(1900)A", "(1901)B"}, false, "(1901)B" + kHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceRoot root;
    root.put("pastDay.dat", data);
    root.put("pastDay.idx", c.index);
    // Refused runs only dismiss the error box. Listed runs switch to text and open the last row
    // listed.
    std::string script = c.refused ? "answer ok\n"
                                   : "snapshot\ncommand 40027\ntap 1007 " +
                                         std::to_string(c.rows.size() - 1) +
                                         "\nsnapshot\nsoftkey left\nsoftkey left\n";
    LumenoRun r = run("--date 2007-3-1" + root.option(), script);
    ASSERT_EQ(r.status, 0);
    auto boxes = r.ofType("messageBox");
    if (c.refused) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0]["text"], "pastDay.idx 加载失败！");
      EXPECT_EQ(boxes[0]["title"], "错误");
      EXPECT_EQ(boxes[0]["style"], 0x10);
      // A refused index ends the page with 0 and leaves no window.
      EXPECT_EQ(results(r), std::vector<int>{0});
      EXPECT_TRUE(r.ofType("result").at(0)["windows"].empty());
      continue;
    }
    EXPECT_TRUE(boxes.empty());
    auto snapshots = r.ofType("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(rows(snapshots[0]), c.rows);
    EXPECT_EQ(pageControl(snapshots[1], 1005)["text"], c.secondRowText);
  }
}

TEST(HistoryPage, MissingIndexEndsThePageWithZeroAndTheNextVisitTriesAgain) {
  DeviceRoot root;
  root.write({{19000301, "甲", "a\r\n"}});
  const std::string index = history_files::readFile(root.folder / "pastDay.idx");
  const std::string saved = root.hostFile("saved.idx", index);
  // The index open fails first. With the fault off, the next visit loads the file. Removing the
  // file fails again, and putting a copy back makes the last visit work, so each visit reads the
  // index anew.
  LumenoRun r = run("--date 2007-3-1 --fault open:pastDay.idx" + root.option(),
                    "answer ok\nfault open:pastDay.idx off\nvisit 2007-3-1\nsnapshot\nsoftkey left\n"
                    "rm \\Program Files\\Lumeno\\pastDay.idx\nvisit 2007-3-1\nanswer ok\n"
                    "put " + saved + " \\Program Files\\Lumeno\\pastDay.idx\nvisit 2007-3-1\n"
                    "snapshot\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto boxes = r.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 2u) << "nothing is shown but the failure";
  for (const json& box : boxes) {
    EXPECT_EQ(box["text"], "pastDay.idx 加载失败！");
    EXPECT_EQ(box["title"], "错误");
    EXPECT_EQ(box["style"], 0x10);
  }
  // Failed visits end with 0, working ones with Back's 40008.
  EXPECT_EQ(results(r), (std::vector<int>{0, 40008, 0, 40008}));
  for (const json& s : r.ofType("snapshot")) EXPECT_EQ(rows(s), std::vector<std::string>{"(1900)甲"});
  for (const json& result : r.ofType("result")) EXPECT_TRUE(result["windows"].empty());
}

TEST(HistoryPage, ViewerThatCannotBeMadeLeavesAnEmptyPageAndIsTriedAgain) {
  // The viewer-window fault makes every HTML opening fail with an error box. The script opens an
  // event twice and switches to text after the second failure.
  LumenoRun r = run("--date 2007-10-1 --fault viewer-window",
                    "key 1007 enter\nanswer ok\nsnapshot\nsoftkey left\nsnapshot\nkey 1007 enter\n"
                    "answer ok\nsoftkey right\nmenu 40027\nsnapshot\nsoftkey left\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto boxes = r.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 2u) << "each opening tries again";
  for (const json& box : boxes) {
    EXPECT_EQ(box["text"], "HTML Control Failed");
    EXPECT_EQ(box["title"], "ERROR");
    EXPECT_EQ(box["style"], 0x10);
  }
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(viewer(snapshots[0]), nullptr);
  // After the failure the page shows none of strip, edit or list.
  for (int id : {1011, 1005, 1007}) EXPECT_FALSE(pageControl(snapshots[0], id)["visible"]) << id;
  EXPECT_TRUE(pageControl(snapshots[1], 1007)["visible"]) << "Back returns to the list";
  /* Switched to text, the same event shows in the edit control. */
  std::vector<Entry> entries;
  std::vector<std::string> want = shipped().rows(10, 1, &entries);
  EXPECT_EQ(pageControl(snapshots[2], 1005)["text"], want[0] + "\r\n" + bodyOf(shippedData(), entries[0]));
  EXPECT_EQ(results(r), std::vector<int>{40008});
}

TEST(HistoryPage, ViewerInitialisationFailedAtLoadStartsInTextForm) {
  // The viewer fails to initialise at load, so HTML starts unchecked, events open in the edit, and
  // turning HTML on brings one error box.
  LumenoRun r = run("--date 2007-10-1 --fault viewer-init",
                    "softkey right\nsnapshot\nescape\nkey 1007 enter\nsnapshot\nsoftkey right\n"
                    "menu 40027\nanswer ok\nsoftkey left\nsoftkey left\n");
  ASSERT_EQ(r.status, 0);
  auto snapshots = r.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[0]["menu"]["items"][8]["checked"], false);
  EXPECT_TRUE(pageControl(snapshots[1], 1005)["visible"]);
  EXPECT_EQ(viewer(snapshots[1]), nullptr);
  auto boxes = r.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 1u) << "switched on, the viewer cannot be made";
  EXPECT_EQ(boxes[0]["text"], "HTML Control Failed");
}

TEST(HistoryPage, EveryMemoryFailureIsReported) {
  std::vector<Entry> entries;
  std::vector<std::string> want = shipped().rows(10, 1, &entries);
  const std::string& row = want[0];
  const std::string body = bodyOf(shippedData(), entries[0]);
  /* Allocations: the entry table and the title area of the index, then at
  ** each opening the record's text and the page buffer; there is no
  ** seventh, so alloc:7 shows the event as usual. */
  for (int allocation : {1, 2}) {
    // Allocations 1 and 2 belong to loading the index, so failing either refuses it like a damaged
    // file.
    LumenoRun r = run("--date 2007-10-1 --fault alloc:" + std::to_string(allocation), "answer ok\n");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.ofType("messageBox").at(0)["text"], "pastDay.idx 加载失败！");
    EXPECT_EQ(results(r), std::vector<int>{0});
  }
  struct Case {
    int allocation;
    std::string html, text;
  };
  // Opening in HTML takes allocations 3 (record text) and 4 (page buffer); switching to text takes
  // 5 and 6. Without the record text, the page shows the row as its body (3) or the row alone (5).
  // Without the page buffer, kBadData follows the row (4, 6). The other form stays unaffected in
  // each case.
  const Case cases[] = {{3, htmlPage(row, row), row + "\r\n" + body},
                        {4, htmlPage(row, row + kBadData), row + "\r\n" + body},
                        {5, htmlPage(row, body), row},
                        {6, htmlPage(row, body), row + kBadData},
                        {7, htmlPage(row, body), row + "\r\n" + body}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allocation);
    BothForms page = eventInBothForms("--date 2007-10-1 --fault alloc:" + std::to_string(c.allocation));
    EXPECT_EQ(page.html, c.html);
    EXPECT_EQ(page.text, c.text);
  }
}

TEST(HistoryPage, EndingThePageLeavesNothingBehind) {
  // The first visit opens an event, goes Back, then Back again (40008). The second visit opens an
  // event, returns to the list with OK, then ends with OK (1).
  LumenoRun r = run("--trace --date 2007-10-1",
                    "key 1007 enter\nsoftkey left\nsoftkey left\nvisit 2007-10-2\nkey 1007 enter\nok\n"
                    "ok\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(results(r), (std::vector<int>{40008, 1}));
  for (const json& result : r.ofType("result")) {
    EXPECT_TRUE(result["windows"].empty());
    EXPECT_TRUE(result["timers"].empty());
  }
  std::vector<std::string> destroyed;
  for (const json& t : r.ofType("trace"))
    if (t["event"] == "destroy") destroyed.push_back(t["class"]);
  ASSERT_GE(destroyed.size(), 2u);
  // Two DISPLAYCLASS destroys over two visits: each visit's viewer is destroyed when that visit
  // ends.
  EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), "DISPLAYCLASS"), 2)
      << "one viewer per visit, destroyed at its end";
}

}  // namespace
