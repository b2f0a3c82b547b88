/*
** The safe-period page end to end: opening, the chart's geometry and
** colours on several screens, 开始计算 with accepted and rejected input, the
** arrows, the date lists, the module state across visits, the pop-up with
** About, and the two sub-dialogs' identities.
*/
#include <gtest/gtest.h>

#include <utility>

#include "safe_span_run.h"

namespace {

const std::string kOpen2007 = "--date 2007-10-26";

/* UTF-16 units of a UTF-8 text: one per sequence, two for a 4-byte one. */
size_t utf16Length(const std::string& text) {
  // Counts every byte that is not a continuation byte (10xxxxxx) as one unit, plus one more for a
  // 4-byte lead (0xF0 and up), which becomes a surrogate pair. A 3-byte character counts 1 and a
  // 4-byte one counts 2.
  size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;
    if (c >= 0xF0) ++units;
  }
  return units;
}

TEST(SafeSpanPage, OpeningFor26October2007) {
  LumenoRun run = runPage(kOpen2007, "snapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  json page = dialogOf(run, 0);
  EXPECT_EQ(page["title"], "安全期测算");
  EXPECT_EQ(page["style"], 0x80C00040u);
  EXPECT_EQ(page["font"], json({{"name", "System"}, {"size", 10}}));
  EXPECT_EQ(page["fullScreenFlags"], 45);
  EXPECT_EQ(page["softKeys"][0], json({{"caption", "菜单"}, {"command", 40008}, {"hidden", false},
                                       {"popup", true}}));
  EXPECT_EQ(page["softKeys"][1], json({{"caption", "返回"}, {"command", 40008}, {"hidden", false},
                                       {"popup", false}}));

  json years = windowOf(page, 1010);
  // The year list runs from ten years before the opening year to eleven after: 1997 to 2018 for
  // 2007, 22 entries.
  ASSERT_EQ(years["items"].size(), 22u);
  EXPECT_EQ(years["items"][0], "1997");
  EXPECT_EQ(years["items"][21], "2018");
  EXPECT_EQ(years["text"], "2007");
  EXPECT_EQ(years["selection"], -1) << "the field shows the year, no entry is chosen";
  EXPECT_EQ(years["editable"], true);
  json months = windowOf(page, 1011);
  ASSERT_EQ(months["items"].size(), 12u);
  EXPECT_EQ(months["items"][0], "1月");
  // Month index 9 is October and day index 25 is the 26th, the opening date.
  EXPECT_EQ(months["selection"], 9);
  json daysList = windowOf(page, 1012);
  ASSERT_EQ(daysList["items"].size(), 31u);
  EXPECT_EQ(daysList["items"][30], "31日");
  EXPECT_EQ(daysList["selection"], 25);
  EXPECT_EQ(windowOf(page, 1022)["text"], "28");
  EXPECT_EQ(windowOf(page, 1036)["text"], "28");
  EXPECT_FALSE(enabled(page, 1034));
  // Both arrows, 1034 and 1035, stay disabled until an input is accepted.
  EXPECT_FALSE(enabled(page, 1035));

  EXPECT_EQ(chartTitle(page), "2007-10");
  EXPECT_EQ(dayClasses(page), days('G', 31)) << "no computation yet: every day gray";
  // Closing through the right soft key returns its command, 40008.
  EXPECT_EQ(run.ofType("result").at(0)["showDay"], 40008);
}

TEST(SafeSpanPage, FullScreenWithDoneButtonWhateverThePlatform) {
  // The default platform, a SmartPhone, and no platform type at all. Every dialog must be full
  // screen with the OK button in each case.
  for (const char* options : {"", "--platform SmartPhone", "--no-platform-type"}) {
    LumenoRun run = runPage(kOpen2007 + " " + options,
                            "snapshot\nsoftkey left\nmenu 40010\nsnapshot\nsoftkey right\n"
                            "softkey left\nmenu 40015\nsnapshot\nok\nok\n");
    ASSERT_EQ(run.status, 0) << options;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(dialogOf(run, i)["fullScreenFlags"], 45) << options << " snapshot " << i;
      EXPECT_EQ(dialogOf(run, i)["okButton"], true) << options << " snapshot " << i;
    }
    EXPECT_EQ(run.ofType("result").at(0)["showDay"], 1) << "the title-bar OK closes with 1";
  }
}

/* The 240 x 320 chart in pixels: the frame at 25 with 125 square, the
** strip 15 high, swatches 30 x 12 every 18 from 65 at 160, cells 17 wide
** with a margin of 3. */
TEST(SafeSpanChart, GeometryOnA240By320PocketPC) {
  LumenoRun run = runPage(kOpen2007, "snapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  json page = dialogOf(run, 0);
  const json& paint = page["paint"];
  // Five rectangles (frame, strip, three swatches), the title text, seven weekday headers and one
  // cell per day of October.
  ASSERT_EQ(paint.size(), 5u + 1u + 7u + 31u);
  EXPECT_EQ(paint[0], json({{"op", "rectangle"}, {"rect", {25, 25, 150, 150}}, {"outline", "#000000"},
                            {"fill", "#ffffff"}}));
  EXPECT_EQ(paint[1], json({{"op", "fill"}, {"rect", {25, 25, 150, 40}}, {"fill", "#808080"}}));
  EXPECT_EQ(paint[2]["rect"], json({160, 65, 190, 77}));
  EXPECT_EQ(paint[2]["fill"], "#c209e6");
  EXPECT_EQ(paint[3]["rect"], json({160, 83, 190, 95}));
  EXPECT_EQ(paint[3]["fill"], "#22c222");
  EXPECT_EQ(paint[4]["rect"], json({160, 101, 190, 113}));
  EXPECT_EQ(paint[4]["fill"], "#ff3030");
  EXPECT_EQ(paint[5], json({{"op", "text"}, {"rect", {25, 25, 150, 40}}, {"text", "2007-10"},
                            {"color", "#ffffff"}, {"transparent", true}, {"format", 0x25}}));
  const char* weekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
  for (int c = 0; c < 7; ++c) {
    const json& op = paint[6 + static_cast<size_t>(c)];
    EXPECT_EQ(op["text"], weekdays[c]);
    EXPECT_EQ(op["color"], "#6464ff");
    // Header column c starts at 28 + 17c and is 17 wide, so Sunday spans 28 to 45.
    EXPECT_EQ(op["rect"], json({28 + 17 * c, 32, 45 + 17 * c, 69})) << "row 2, column " << c + 1;
  }
  auto dayCells = dayOps(page);
  EXPECT_EQ(dayCells[0]["text"], "1");
  EXPECT_EQ(dayCells[0]["rect"], json({45, 39, 62, 91})) << "1 October, a Monday: row 3, column 2";
  EXPECT_EQ(dayCells[30]["text"], "31");
  EXPECT_EQ(dayCells[30]["rect"], json({79, 67, 96, 179})) << "31 October: row 7, column 4";
  /* Text centres of rows 3 to 7 lie 40, 54.5 ... 98 below the top edge:
  ** rows step 14.5 pixels, not a cell's height. */
  const std::pair<int, double> centres[] = {{1, 40}, {7, 54.5}, {14, 69}, {21, 83.5}, {28, 98}};
  for (auto [day, centre] : centres) {
    const json& r = dayCells[static_cast<size_t>(day - 1)]["rect"];
    // Day 1's rectangle runs from 39 to 91. Its centre is 65, and 65 - 25 = 40. Day 31's runs from
    // 67 to 179, giving 123 - 25 = 98.
    EXPECT_DOUBLE_EQ((r[1].get<int>() + r[3].get<int>()) / 2.0 - 25, centre) << "day " << day;
  }
}

/* The same chart on other screens: twice every coordinate on the high
** resolution ones, in either orientation, and the 240 x 320 one on a
** 320 x 240 landscape screen (units 1 and 1 there too, from the landscape
** divisors 166 and 138). */
TEST(SafeSpanChart, ScalesWithTheScreen) {
  // Each screen gets its own run of the page, opened on 2007-10-26.
  auto chartOn = [](const std::string& screen) {
    LumenoRun run = runPage(kOpen2007 + " --screen " + screen, "snapshot\nsoftkey right\n");
    EXPECT_EQ(run.status, 0) << screen;
    return dialogOf(run, 0);
  };
  json base = chartOn("240x320");
  // Multiplies every rectangle coordinate of each paint op by the factor, leaving text and colours
  // as they are.
  auto scaled = [](json paint, int factor) {
    for (auto& op : paint)
      for (auto& v : op["rect"]) v = v.get<int>() * factor;
    return paint;
  };
  struct Case {
    const char* screen;
    int factor;
    std::vector<int> client;
  };
  // The client height is the screen height minus the bars. For example, 640 - 104 = 536 on the
  // tall high-resolution screen.
  const Case cases[] = {{"480x640", 2, {0, 0, 480, 536}},
                        {"640x480", 2, {0, 0, 640, 376}},
                        {"320x240", 1, {0, 0, 320, 188}}};
  for (const Case& c : cases) {
    json page = chartOn(c.screen);
    EXPECT_EQ(page["client"], json(c.client)) << c.screen;
    EXPECT_EQ(page["paint"], scaled(base["paint"], c.factor)) << c.screen;
  }
}

TEST(SafeSpanChart, LayoutOfAScreenThatIsNotAPocketPC) {
  LumenoRun run = runPage(kOpen2007 + " --platform SmartPhone", "snapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  json page = dialogOf(run, 0);
  const json& paint = page["paint"];
  ASSERT_EQ(paint.size(), 44u);
  // On this layout the frame starts at 5 and the swatches at x 140 from y 20, instead of 25, 160
  // and 65.
  EXPECT_EQ(paint[0]["rect"], json({5, 5, 130, 130}));
  EXPECT_EQ(paint[1]["rect"], json({5, 5, 130, 20}));
  EXPECT_EQ(paint[2]["rect"], json({140, 20, 170, 32}));
  EXPECT_EQ(paint[3]["rect"], json({140, 38, 170, 50}));
  EXPECT_EQ(paint[4]["rect"], json({140, 56, 170, 68}));
  EXPECT_EQ(paint[6]["rect"], json({8, 12, 25, 49})) << "Sunday's header cell";
  EXPECT_EQ(dayOps(page)[0]["rect"], json({25, 19, 42, 71}));
}

TEST(SafeSpanChart, RowsGrowAfterEachSaturday) {
  struct Case {
    const char* date;
    int count;
    int firstRow, firstColumn, lastRow, lastColumn;
  };
  // 2008-03-01 is a Saturday in column 7, so day 2 opens row 4 and day 31 falls on row 8. February
  // 2015 starts on a Sunday and fills exactly four rows.
  const Case cases[] = {{"2008-3-1", 31, 3, 7, 8, 2}, {"2015-2-1", 28, 3, 1, 6, 7},
                        {"2007-10-26", 31, 3, 2, 7, 4}};
  for (const Case& c : cases) {
    LumenoRun run = runPage(std::string("--date ") + c.date, "snapshot\nsoftkey right\n");
    ASSERT_EQ(run.status, 0);
    auto cells = dayOps(dialogOf(run, 0));
    ASSERT_EQ(cells.size(), static_cast<size_t>(c.count)) << c.date;
    auto rowColumn = [](const json& op) {
      const json& r = op["rect"];
      // This inverts the 240 x 320 layout. Day 1 of October 2007 has top 39 and left 45: (39 - 25)
      // / 7 + 1 = 3 and (45 - 28) / 17 + 1 = 2, so row 3, column 2.
      return std::pair{(r[1].get<int>() - 25) / 7 + 1, (r[0].get<int>() - 28) / 17 + 1};
    };
    EXPECT_EQ(rowColumn(cells.front()), std::pair(c.firstRow, c.firstColumn)) << c.date;
    EXPECT_EQ(rowColumn(cells.back()), std::pair(c.lastRow, c.lastColumn)) << c.date;
  }
}

/* Start 2007-10-05, cycles 28 / 28. */
const std::string kOctober2007Classes =
    days('S', 4) + days('M', 5) + days('S', 4) + days('D', 10) + days('S', 8);
// November 1 is day 28 of the cycle, so Safe. November 2 opens the second cycle, and November 30,
// day 57, starts the third.
const std::string kNovember2007Classes =
    days('S', 1) + days('M', 5) + days('S', 4) + days('D', 10) + days('S', 9) + days('M', 1);

TEST(SafeSpanCompute, AcceptedInputColoursTheMonthAndTheArrowsAlternate) {
  // Day index 4 is the 5th. Control 1000 computes, then the arrows 1034 and 1035 step forward and
  // back one month.
  LumenoRun run = runPage(kOpen2007,
                          "select 1012 4\nclick 1000\nsnapshot\nclick 1034\nsnapshot\n"
                          "click 1035\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_TRUE(run.ofType("messageBox").empty());
  json accepted = dialogOf(run, 0), next = dialogOf(run, 1), back = dialogOf(run, 2);
  EXPECT_EQ(chartTitle(accepted), "2007-10");
  EXPECT_EQ(dayClasses(accepted), kOctober2007Classes);
  // After computing only the forward arrow is enabled. Each step enables the opposite arrow and
  // disables the one just used.
  EXPECT_TRUE(enabled(accepted, 1034));
  EXPECT_FALSE(enabled(accepted, 1035));
  EXPECT_EQ(chartTitle(next), "2007-11");
  EXPECT_EQ(dayClasses(next), kNovember2007Classes);
  EXPECT_FALSE(enabled(next, 1034));
  EXPECT_TRUE(enabled(next, 1035));
  EXPECT_EQ(chartTitle(back), "2007-10");
  EXPECT_EQ(dayClasses(back), kOctober2007Classes);
  EXPECT_TRUE(enabled(back, 1034));
  EXPECT_FALSE(enabled(back, 1035));
}

TEST(SafeSpanCompute, ArrowsCrossTheYear) {
  // Computing from the opening date, then stepping forward from December, gives January of the
  // next year.
  LumenoRun run = runPage("--date 2007-12-01",
                          "click 1000\nclick 1034\nsnapshot\nclick 1035\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(chartTitle(dialogOf(run, 0)), "2008-1");
  EXPECT_EQ(chartTitle(dialogOf(run, 1)), "2007-12");
}

TEST(SafeSpanCompute, RejectedInputsShowTheBoxAndDisableBothArrows) {
  struct Case {
    const char* shortest;
    const char* longest;
  };
  // These cover: shortest above 30, longest above 39, shortest above longest, zero, empty,
  // non-numeric and negative.
  const Case cases[] = {{"35", "40"}, {"31", "35"}, {"20", "40"}, {"30", "29"},
                        {"0", "28"},  {"", "28"},   {"28", "abc"}, {"-3", "28"}};
  for (const Case& c : cases) {
    std::string label = std::string(c.shortest) + "/" + c.longest;
    /* An accepted input first and ">", so that "<" is enabled and the chart
    ** shows November before the rejection. */
    LumenoRun run = runPage(kOpen2007, std::string("click 1000\nclick 1034\ntype 1022 ") +
                                           c.shortest + "\ntype 1036 " + c.longest +
                                           "\nclick 1000\nsnapshot\nanswer ok\nsnapshot\nsoftkey right\n");
    ASSERT_EQ(run.status, 0) << label;
    auto boxes = run.ofType("messageBox");
    ASSERT_EQ(boxes.size(), 1u) << label;
    EXPECT_EQ(boxes[0]["text"], "Invalid cycle value.");
    EXPECT_EQ(boxes[0]["title"], "Error") << "the platform's default title";
    EXPECT_EQ(boxes[0]["buttons"], json({"ok"}));
    json page = dialogOf(run, 1);
    EXPECT_EQ(boxes[0]["owner"], page["hwnd"]) << label;
    EXPECT_FALSE(enabled(page, 1034)) << label;
    EXPECT_FALSE(enabled(page, 1035)) << label;
    // The rejection redraws the chart for the month entered, here October, not the November shown
    // before.
    EXPECT_EQ(chartTitle(page), "2007-10") << "the chart shows the entered month: " << label;
  }
}

/* A rejected input never reaches the classification (cycles 0 / 0 would
** never end it): the chart keeps the last accepted cycle. */
TEST(SafeSpanCompute, AfterARejectionTheChartKeepsTheLastAcceptedCycle) {
  // First an accepted 28/28 from the 5th. The later 0/0 is rejected, so the colours stay those of
  // the 28/28 computation.
  LumenoRun run = runPage(kOpen2007,
                          "select 1012 4\nclick 1000\ntype 1022 0\ntype 1036 0\nclick 1000\n"
                          "answer ok\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  json page = dialogOf(run, 0);
  EXPECT_EQ(chartTitle(page), "2007-10");
  EXPECT_EQ(dayClasses(page), kOctober2007Classes);
}

TEST(SafeSpanCompute, A29FebruaryThatTheYearNoLongerHasIsRejected) {
  // Day index 28 is February 29 of 2008. Typing 2007 keeps that day, which 2007 lacks, so the
  // compute clamps it and rejects. The chart then moves to 2007-2, all gray.
  LumenoRun run = runPage("--date 2008-02-10",
                          "select 1012 28\ntype 1010 2007\nsnapshot\nclick 1000\nanswer ok\n"
                          "snapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(chartTitle(dialogOf(run, 0)), "2008-2") << "typing a year does not move the chart";
  ASSERT_EQ(run.ofType("messageBox").size(), 1u);
  EXPECT_EQ(run.ofType("messageBox")[0]["text"], "Invalid cycle value.");
  EXPECT_EQ(chartTitle(dialogOf(run, 1)), "2007-2");
  EXPECT_EQ(dayClasses(dialogOf(run, 1)), days('G', 28));
}

TEST(SafeSpanCompute, AnAcceptedCycleColoursLaterVisitsAtOnce) {
  // After closing, a visit on 2007-11-20 shows November already coloured by the accepted cycle,
  // with day index 19 chosen and both arrows disabled.
  LumenoRun run = runPage(kOpen2007,
                          "select 1012 4\nclick 1000\nsoftkey right\nvisit 2007-11-20\nsnapshot\n"
                          "softkey right\n");
  ASSERT_EQ(run.status, 0);
  json page = dialogOf(run, 0);
  EXPECT_EQ(chartTitle(page), "2007-11");
  EXPECT_EQ(dayClasses(page), kNovember2007Classes);
  EXPECT_FALSE(enabled(page, 1034));
  EXPECT_FALSE(enabled(page, 1035));
  EXPECT_EQ(windowOf(page, 1012)["selection"], 19);
}

/* The largest year: the lists end there, the classification does not hang
** or overflow, and ">" stops rather than wrap round to the smallest year. */
TEST(SafeSpanCompute, TheLastYearThat32BitsHold) {
  // The last day that a 32-bit year holds. The year list is cut at that year, so it holds only the
  // ten years before it and the year itself.
  LumenoRun run = runPage("--date 2147483647-12-31",
                          "snapshot\nclick 1000\nsnapshot\nclick 1034\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  json opened = dialogOf(run, 0);
  json years = windowOf(opened, 1010);
  ASSERT_EQ(years["items"].size(), 11u);
  EXPECT_EQ(years["items"][0], "2147483637");
  EXPECT_EQ(years["items"][10], "2147483647");
  json computed = dialogOf(run, 1);
  EXPECT_EQ(chartTitle(computed), "2147483647-12");
  /* Day d of the month is 31 - d days before the start date. */
  EXPECT_EQ(dayClasses(computed),
            days('S', 2) + days('M', 5) + days('S', 4) + days('D', 10) + days('S', 9) + "M");
  json stepped = dialogOf(run, 2);
  EXPECT_EQ(chartTitle(stepped), "2147483647-12");
  EXPECT_TRUE(enabled(stepped, 1034));
  // Forward stops at December of the last year: the title stays and only the back arrow is
  // enabled.
  EXPECT_FALSE(enabled(stepped, 1035));

  /* Two thousand million years between the start and the month shown. */
  LumenoRun far = runPage(kOpen2007, "type 1010 2147483647\nselect 1012 4\nclick 1000\nsnapshot\n"
                                     "select 1010 10\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(far.status, 0);
  EXPECT_EQ(chartTitle(dialogOf(far, 0)), "2147483647-10");
  EXPECT_EQ(dayClasses(dialogOf(far, 0)), kOctober2007Classes) << "5 October is the start";
  json shown = dialogOf(far, 1);
  EXPECT_EQ(chartTitle(shown), "2007-10");
  /* Backward cycles of 28 days: 1 October 2007 lies at offset 2 of its
  ** cycle (worked out apart, from day numbers). */
  EXPECT_EQ(dayClasses(shown),
            days('M', 3) + days('S', 4) + days('D', 10) + days('S', 9) + days('M', 5));
}

TEST(SafeSpanLists, YearAndMonthChosenInTheListsMoveTheChart) {
  // At opening, year index 11 is 2008 and index 10 is 2007. Choosing month 0 moves the chart to
  // January. Typing 1999 and command 1010 9 then leave it there.
  LumenoRun run = runPage("--date 2007-02-10",
                          "select 1010 11\nsnapshot\nselect 1010 10\nsnapshot\n"
                          "select 1011 0 browse\nsnapshot\ntype 1010 1999\nsnapshot\n"
                          "command 1010 9\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  struct Expected {
    const char* title;
    size_t dayCount;
  };
  const Expected expected[] = {
      {"2008-2", 29}, {"2007-2", 28}, {"2007-1", 31}, {"2007-1", 31}, {"2007-1", 31}};
  for (size_t i = 0; i < 5; ++i) {
    json page = dialogOf(run, i);
    EXPECT_EQ(chartTitle(page), expected[i].title) << i;
    EXPECT_EQ(windowOf(page, 1012)["items"].size(), expected[i].dayCount) << i;
    EXPECT_EQ(dayOps(page).size(), expected[i].dayCount) << i;
  }
  // Choosing a new year restarts the day list at its first entry.
  EXPECT_EQ(windowOf(dialogOf(run, 0), 1012)["selection"], 0) << "the day list restarts at 1";
  EXPECT_EQ(windowOf(dialogOf(run, 3), 1010)["text"], "1999");
}

TEST(SafeSpanMenu, PopupAndAbout) {
  LumenoRun run = runPage(kOpen2007, "softkey left\nsnapshot\nmenu 40012\nsnapshot\nanswer ok\n"
                                     "softkey left\nmenu 40012\nanswer ok\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  // The first snapshot is taken while the pop-up is open, so it carries the menu's three items.
  json menu = run.ofType("snapshot").at(0)["menu"]["items"];
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0]["text"], "查看月经记录");
  EXPECT_EQ(menu[0]["command"], 40010);
  EXPECT_EQ(menu[1]["text"], "安全期说明");
  EXPECT_EQ(menu[1]["command"], 40015);
  EXPECT_EQ(menu[2]["text"], "关于");
  EXPECT_EQ(menu[2]["command"], 40012);
  auto boxes = run.ofType("messageBox");
  // The page stays open after each About, so the second one can be raised from it.
  ASSERT_EQ(boxes.size(), 2u) << "About twice, the page stays open";
  EXPECT_EQ(boxes[0]["title"], "关于");
  EXPECT_EQ(boxes[0]["style"], 0);
  EXPECT_EQ(boxes[0]["owner"], dialogOf(run, 1)["hwnd"]);
  // The About text must begin with the name and version line, checked as a prefix.
  EXPECT_EQ(boxes[0]["text"].get<std::string>().rfind("安全期测算 V1.6\r\n", 0), 0u);
  EXPECT_EQ(run.ofType("result").at(0)["showDay"], 40008);
}

TEST(SafeSpanSubDialogs, Explanation) {
  LumenoRun run = runPage(kOpen2007, "softkey left\nmenu 40015\nsnapshot\nsoftkey right\nsnapshot\n"
                                     "softkey right\n");
  ASSERT_EQ(run.status, 0);
  json dialog = dialogOf(run, 0);
  EXPECT_EQ(dialog["title"], "说明");
  EXPECT_EQ(dialog["font"], json({{"name", "Microsoft Sans Serif"}, {"size", 10}}));
  EXPECT_EQ(dialog["softKeys"][0]["hidden"], true);
  EXPECT_EQ(dialog["softKeys"][1], json({{"caption", "返回"}, {"command", 40013}, {"hidden", false},
                                         {"popup", false}}));
  json field = windowOf(dialog, 1036);
  EXPECT_FALSE(field["focused"].get<bool>()) << "no default focus";
  // 0x800 and 0x4 are the read-only and multi-line edit styles, and both must be set.
  EXPECT_EQ(field["style"].get<uint32_t>() & 0x804u, 0x804u) << "multi-line and read-only";
  std::string text = field["text"];
  EXPECT_EQ(text.rfind("安全期测算的计算公式使用以下方式：", 0), 0u);
  for (const char* phrase : {"减去18天", "减去11天", "八次", "第10天到第17天", "第（最长周期减9）天",
                             "不是可靠的避孕方法", "不能代替医生的意见"})
    EXPECT_NE(text.find(phrase), std::string::npos) << phrase;
  EXPECT_EQ(text.find('\t'), std::string::npos) << "no tab runs for layout";
  // The length is counted in UTF-16 units, the way the edit control holds text, and must lie
  // between 500 and 700.
  EXPECT_GT(utf16Length(text), 500u);
  EXPECT_LT(utf16Length(text), 700u);
  // After 返回, only the page remains open.
  EXPECT_EQ(run.ofType("snapshot").at(1)["dialogs"].size(), 1u) << "返回 went back to the page";
  EXPECT_EQ(dialogOf(run, 1)["title"], "安全期测算");
}

TEST(SafeSpanSubDialogs, RecordListIdentity) {
  LumenoRun run = runPage(kOpen2007, "softkey left\nmenu 40010\nsnapshot\nok\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(run.status, 0);
  json dialog = dialogOf(run, 0);
  EXPECT_EQ(dialog["title"], "月经记录");
  EXPECT_EQ(dialog["font"], json({{"name", "Microsoft Sans Serif"}, {"size", 10}}));
  EXPECT_EQ(dialog["softKeys"][0]["hidden"], true);
  EXPECT_EQ(dialog["softKeys"][1]["command"], 40013);
  EXPECT_EQ(windowOf(dialog, 1000)["text"], "删除");
  EXPECT_TRUE(windowOf(dialog, 1039)["items"].empty());
  EXPECT_EQ(run.ofType("snapshot").at(1)["dialogs"].size(), 1u) << "OK went back to the page";
  EXPECT_EQ(run.ofType("result").at(0)["showDay"], 40008);
}

/* Each sub-dialog fills its control first and makes its soft-key bar last:
** the trace after the sub-dialog's creation shows the explanation's text
** (or the reading of "records.data") before the bar. */
TEST(SafeSpanSubDialogs, ControlsAreFilledBeforeTheSoftKeyBar) {
  struct Case {
    const char* command;
    const char* event; /* the step that must come before the bar */
  };
  for (const Case& c : {Case{"40015", "text"}, Case{"40010", "file"}}) {
    LumenoRun run = runPage(kOpen2007 + " --trace",
                            std::string("softkey left\nmenu ") + c.command + "\nsoftkey right\nsoftkey right\n");
    ASSERT_EQ(run.status, 0) << c.command;
    int dialogs = 0;
    // filled and bar hold the trace positions of the first fill event and the first soft-key bar
    // creation. -1 means not seen.
    long filled = -1, bar = -1, at = 0;
    for (const auto& t : run.ofType("trace")) {
      ++at;
      std::string event = t.value("event", "");
      std::string cls = t.value("class", "");
      // The first PfDialog created is the page and the second is the sub-dialog. Only events after
      // the second creation are examined.
      if (event == "create" && cls == "PfDialog") ++dialogs;
      if (dialogs != 2) continue;
      // For the explanation the fill is text set on control 1036. For the record list it is the
      // reading of "records.data".
      if (filled < 0 && event == c.event &&
          (event == "file" ? t.value("name", "") == "records.data" : t.value("id", 0) == 1036))
        filled = at;
      if (bar < 0 && event == "create" && cls == "PfMenuBar") bar = at;
    }
    ASSERT_EQ(dialogs, 2) << c.command;
    ASSERT_GT(filled, 0) << c.command;
    ASSERT_GT(bar, 0) << c.command;
    // The fill must come before the bar in the trace.
    EXPECT_LT(filled, bar) << c.command;
  }
}

}  // namespace
