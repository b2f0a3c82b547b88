/*
** The traditional-script almanac page end to end: the lumeno host loads
** LM_tradAlmanac and calls showDay; every document is compared with the
** page made here from the table source (data/almanac/trad_almanac_days.tsv),
** and the viewer messages, failures and closing are checked from the
** host's JSON output.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frame.h"
#include "lumeno_run.h"
#include "pf/host/trace.h"

namespace {

// One record of the table source. The key packs the date as year*10000 + month*100 + day, so
// 2007-10-26 is 20071026. record(), dateText() and expectedPage() all rely on that packing.
struct SourceDay {
  int key;
  std::string suitable, avoid;
};

/* The table source: one line per record, key TAB suitable TAB avoid. */
const std::vector<SourceDay>& sourceDays() {
  // The table is read on the first call and kept in a function-local static, so every test shares
  // one copy. Empty lines and lines starting with '#' are skipped. If the file cannot be opened,
  // the first getline fails and the vector is empty, which the size assertion in
  // SourceHasTheWholeTable then reports.
  static const std::vector<SourceDay> days = [] {
    std::vector<SourceDay> out;
    std::ifstream in(TRAD_ALMANAC_TSV);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      SourceDay d;
      std::string key;
      std::getline(fields, key, '\t');
      std::getline(fields, d.suitable, '\t');
      std::getline(fields, d.avoid, '\t');
      // std::stoi throws on a key field without leading digits, so a malformed line aborts the
      // test binary rather than being skipped. Missing suitable or avoid fields are left as empty
      // strings.
      d.key = std::stoi(key);
      out.push_back(d);
    }
    return out;
  }();
  return days;
}

using pf::trace::utf8;

// These are compared byte for byte with the documents the host reports. They must match the page
// text exactly, including the space before the exclamation mark.
const std::string kHeader = "<center><b><font color=blue>臺灣皇曆 V1.3</font></b></center><hr>";
const std::string kNoData = "沒有相應資料 ！";

// The credit comes from the host's creditLine, converted to UTF-8, so expected pages follow
// whatever credit the host passes to the page.
std::string footer() { return "<hr><center><b>臺灣皇曆 " + utf8(creditLine) + "</b></center>"; }

// Unpacks the key: 20050228 / 10000 = 2005, 20050228 % 10000 / 100 = 2 and 20050228 % 100 = 28.
// std::to_string prints no leading zeros, so the heading reads 西元2005年2月28日.
std::string record(const SourceDay& d) {
  return "<p>西元" + std::to_string(d.key / 10000) + "年" + std::to_string(d.key % 10000 / 100) +
         "月" + std::to_string(d.key % 100) + "日<br><font color=green>宜：" + d.suitable +
         "</font><br><font color=red>忌：" + d.avoid + "</font></p>";
}

/* The page for a date key: fourteen source records from its own on, or the
** no-data line. */
std::string expectedPage(long long key) {
  // The key is found by an exact linear search, so a date the table lacks (a gap, a date outside
  // it, or an impossible date) yields the no-data page. Otherwise the page takes up to fourteen
  // consecutive records and stops early at the table's end: from 20071225 only seven remain.
  const auto& days = sourceDays();
  std::string page = kHeader;
  size_t at = 0;
  while (at < days.size() && days[at].key != key) ++at;
  if (at == days.size()) return page + kNoData + footer();
  for (size_t n = 0; n < 14 && at + n < days.size(); ++n) page += record(days[at + n]);
  return page + footer();
}

/* The dates that a document lists, as keys. */
std::vector<int> listedKeys(const std::string& document) {
  std::vector<int> keys;
  // Each heading's three captures are repacked like the source keys, e.g. 2007, 1, 13 gives
  // (2007*100+1)*100+13 = 20070113. The regex is compiled once.
  static const std::regex date("西元(\\d+)年(\\d+)月(\\d+)日");
  for (std::sregex_iterator it(document.begin(), document.end(), date), end; it != end; ++it)
    keys.push_back((std::stoi((*it)[1]) * 100 + std::stoi((*it)[2])) * 100 + std::stoi((*it)[3]));
  return keys;
}

// Unpacks a key into the unpadded year-month-day form that the visit step takes, e.g. 20050115
// becomes "2005-1-15".
std::string dateText(int key) {
  return std::to_string(key / 10000) + "-" + std::to_string(key % 10000 / 100) + "-" +
         std::to_string(key % 100);
}

TEST(TradAlmanacPage, SourceHasTheWholeTable) {
  // Three years have 1095 days. Less the two dates the table lacks (2006-12-31 and 2007-12-07,
  // checked as absent below), that leaves 1093.
  ASSERT_EQ(sourceDays().size(), 1093u);
  EXPECT_EQ(sourceDays().front().key, 20050101);
  EXPECT_EQ(sourceDays().back().key, 20071231);
}

TEST(TradAlmanacPage, FourteenTableRecordsFromTheDateOn) {
  struct Case {
    const char* date;
    size_t count;
    int first, last;
  };
  // Each case gives the --date argument, how many dates the page must list, and the first and last
  // keys. A page counts table entries: from 2006-12-30, fourteen calendar days would end on
  // 2007-01-12, but skipping the missing 2006-12-31 pushes the end to 2007-01-13. Likewise
  // 2007-12-01 ends on 12-15, not 12-14.
  const Case cases[] = {
      {"2005-01-01", 14, 20050101, 20050114},
      {"2007-12-25", 7, 20071225, 20071231},
      {"2007-12-31", 1, 20071231, 20071231},
      /* Across the missing 2006-12-31 and 2007-12-07: entries, not days. */
      {"2006-12-30", 14, 20061230, 20070113},
      {"2006-12-25", 14, 20061225, 20070108},
      {"2007-12-01", 14, 20071201, 20071215},
      {"2005-02-28", 14, 20050228, 20050313},
  };
  for (const Case& c : cases) {
    // The script snapshots the page and then closes it with the title-bar OK. That is why showDay
    // returns 1 here, where closing with the left softkey gives 40002.
    LumenoRun run = runLumeno(std::string("LM_tradAlmanac --date ") + c.date, "snapshot\nok\n");
    ASSERT_EQ(run.status, 0) << c.date;
    const std::string document = run.firstDocument();
    const std::vector<int> keys = listedKeys(document);
    ASSERT_EQ(keys.size(), c.count) << c.date;
    EXPECT_EQ(keys.front(), c.first) << c.date;
    EXPECT_EQ(keys.back(), c.last) << c.date;
    for (int missing : {20061231, 20071207})
      EXPECT_EQ(std::count(keys.begin(), keys.end(), missing), 0) << c.date;
    // Comparing the whole document also checks record order, colours, header and footer, not just
    // the listed dates.
    EXPECT_EQ(document, expectedPage(c.first)) << c.date;
    EXPECT_EQ(run.ofType("result").at(0)["showDay"], 1) << "title-bar OK closes with 1";
  }
}

TEST(TradAlmanacPage, DatesWithoutARecordShowTheNoDataLineWithHeaderAndFooter) {
  /* 268437461-1-1 is 2005-01-01 in wrapping 32-bit keys. */
  for (const char* date : {"2006-12-31", "2007-12-07", "2004-12-31", "2008-01-01", "2007-13-01",
                           "2007-10-0", "2005-02-29", "268437461-1-1", "2005-42949673-101", "-2147483648-1-1",
                           "2147483647-2147483647-2147483647"}) {
    // Every one of these dates must still open a page and exit with status 0; only the page
    // content differs from a found date.
    LumenoRun run = runLumeno(std::string("LM_tradAlmanac --date ") + date, "snapshot\nsoftkey left\n");
    ASSERT_EQ(run.status, 0) << date;
    EXPECT_EQ(run.firstDocument(), kHeader + kNoData + footer()) << date;
  }
}

/* Pages starting at every fourteenth record, in one run of visits, list
** each record of the source exactly once. */
TEST(TradAlmanacPage, EveryRecordIsReachable) {
  // One run visits a page for every fourteenth record. 1093 records give (1093+13)/14 = 79 pages,
  // and the last page starts at index 78*14 = 1092 and holds only the final record.
  const auto& days = sourceDays();
  std::string script;
  for (size_t start = 0; start < days.size(); start += 14) {
    // Record 0 is opened by --date on the command line, so it needs no visit step. Each page is
    // snapshotted and closed with the left softkey before the next visit.
    if (start > 0) script += "visit " + dateText(days[start].key) + "\n";
    script += "snapshot\nsoftkey left\n";
  }
  LumenoRun run = runLumeno("LM_tradAlmanac --date 2005-1-1", script);
  ASSERT_EQ(run.status, 0);
  auto snapshots = run.ofType("snapshot");
  ASSERT_EQ(snapshots.size(), (days.size() + 13) / 14);
  std::vector<int> listed;
  for (size_t page = 0; page < snapshots.size(); ++page) {
    std::string document;
    // The document is the html of the DISPLAYCLASS window in the snapshot's first dialog. If no
    // such window exists, it stays empty and the comparison fails.
    for (const auto& w : snapshots[page]["dialogs"][0]["windows"])
      if (w["class"] == "DISPLAYCLASS") document = w["html"];
    EXPECT_EQ(document, expectedPage(days[page * 14].key)) << "page " << page;
    for (int key : listedKeys(document)) listed.push_back(key);
  }
  // The concatenated keys must equal the source in order, so consecutive pages neither overlap nor
  // leave a record out.
  ASSERT_EQ(listed.size(), days.size());
  for (size_t i = 0; i < days.size(); ++i) EXPECT_EQ(listed[i], days[i].key) << i;
}

// With --trace, the host reports each viewer message and each window destruction.
TEST(TradAlmanacPage, OneSetTextMessageAndTheViewerGoesBeforeThePageEnds) {
  LumenoRun run = runLumeno("LM_tradAlmanac --date 2007-10-26 --trace", "snapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  std::vector<nlohmann::json> viewerMessages;
  std::vector<std::string> destroyed;
  for (const auto& t : run.ofType("trace")) {
    if (t["event"] == "viewer") viewerMessages.push_back(t);
    if (t["event"] == "destroy") destroyed.push_back(t["class"]);
  }
  ASSERT_EQ(viewerMessages.size(), 1u) << "no clearing, no appends, no end of source";
  // The single message must be number 12 and carry the whole page text at once.
  EXPECT_EQ(viewerMessages[0]["msg"], 12);
  EXPECT_EQ(viewerMessages[0]["text"], expectedPage(20071026));
  ASSERT_FALSE(destroyed.empty());
  // The display window must be the first window destroyed, before the page closes.
  EXPECT_EQ(destroyed.front(), "DISPLAYCLASS");
  const auto page = run.ofType("snapshot").at(0)["dialogs"][0];
  EXPECT_EQ(page["title"], "台灣皇曆");
  EXPECT_EQ(page["fullScreenFlags"], 45);
  EXPECT_EQ(page["softKeys"][0]["caption"], "返回");
  EXPECT_EQ(page["softKeys"][1]["caption"], "关于");
  EXPECT_EQ(page["windows"][0]["rect"], nlohmann::json({0, 0, 240, 268})) << "covers the client area";
  const auto result = run.ofType("result").at(0);
  // Closing with the left softkey gives 40002, and no windows remain afterwards.
  EXPECT_EQ(result["showDay"], 40002);
  EXPECT_TRUE(result["windows"].empty());
}

// The right softkey opens the About box twice, each answered ok, and the left softkey closes the
// page. The name and version steps then query the plug-in. The rfind(..., 0) check asserts only
// that the box text starts with the version line.
TEST(TradAlmanacPage, IdentityAndAboutBox) {
  LumenoRun run = runLumeno("LM_tradAlmanac --date 2007-10-26",
                            "softkey right\nanswer ok\nsoftkey right\nanswer ok\nsoftkey left\n"
                            "name\nversion\n");
  ASSERT_EQ(run.status, 0);
  auto boxes = run.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["title"], "關於");
  EXPECT_EQ(boxes[0]["style"], 0);
  EXPECT_EQ(boxes[0]["text"].get<std::string>().rfind("台灣皇曆 V1.3\r\n", 0), 0u);
  EXPECT_EQ(run.ofType("name").at(0)["value"], "臺灣皇曆");
  EXPECT_EQ(run.ofType("version").at(0)["value"], 65539);
  EXPECT_EQ(run.ofType("result").at(0)["showDay"], 40002);
}

// Each fault makes the viewer fail, so an error box appears first and is answered ok. The page
// still shows with no windows, the About box still opens, and both ways of closing return their
// usual results.
TEST(TradAlmanacPage, ViewerFailuresLeaveAnEmptyPageThatStillWorks) {
  struct Case {
    const char* fault;
    const char* close;
    int result;
  };
  const Case cases[] = {{"viewer-window", "softkey left", 40002},
                        {"viewer-window", "ok", 1},
                        {"viewer-init", "softkey left", 40002},
                        {"viewer-init", "ok", 1}};
  for (const Case& c : cases) {
    LumenoRun run = runLumeno(std::string("LM_tradAlmanac --date 2007-10-26 --fault ") + c.fault,
                              std::string("answer ok\nsnapshot\nsoftkey right\nanswer ok\n") +
                                  c.close + "\n");
    ASSERT_EQ(run.status, 0) << c.fault;
    auto boxes = run.ofType("messageBox");
    ASSERT_EQ(boxes.size(), 2u) << c.fault;
    EXPECT_EQ(boxes[0]["text"], "HTML創建失敗！");
    EXPECT_EQ(boxes[0]["title"], "錯誤");
    EXPECT_EQ(boxes[0]["style"], 0);
    EXPECT_EQ(boxes[1]["title"], "關於");
    EXPECT_TRUE(run.ofType("snapshot").at(0)["dialogs"][0]["windows"].empty()) << c.fault;
    EXPECT_EQ(run.ofType("result").at(0)["showDay"], c.result) << c.fault << " " << c.close;
  }
}

// The failed page is closed, the fault is switched off, and a visit opens a new page. It must
// produce only the first error box and a full document, so the viewer's failure does not carry
// over to the next page.
TEST(TradAlmanacPage, ViewerIsInitialisedAgainOnTheNextPage) {
  LumenoRun run = runLumeno("LM_tradAlmanac --date 2007-10-26 --fault viewer-init",
                            "answer ok\nsoftkey left\nfault viewer-init off\nvisit 2005-1-1\n"
                            "snapshot\nsoftkey left\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.ofType("messageBox").size(), 1u);
  EXPECT_EQ(run.firstDocument(), expectedPage(20050101));
}

}  // namespace
