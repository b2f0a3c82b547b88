/*
** The period records through the page: 记住, 读取上次记录 and the record
** list dialog against the file "records.data" in a device root of the
** test's own, including saves that fail (the old file stays whole), the
** owner-only mode, and crafted files.
*/
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../history/temp_folder.h"
#include "safe_span_run.h"

namespace {

struct Date {
  int32_t year, month, day;
  bool operator==(const Date&) const = default;
};

// Writes each date as three little-endian 32-bit fields, 12 bytes per record, the layout the page
// reads from "records.data".
std::string recordBytes(const std::vector<Date>& dates) {
  std::string out;
  for (const Date& d : dates)
    for (int32_t v : {d.year, d.month, d.day})
      for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  return out;
}

// Decodes that layout back. The loop needs 12 whole bytes, so a trailing partial record is
// dropped.
std::vector<Date> recordsIn(const std::string& bytes) {
  std::vector<Date> out;
  auto at = [&](size_t i) {
    uint32_t v = 0;
    // The cast through unsigned char keeps a byte of 0x80 or more from sign-extending before the
    // shift.
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
    return static_cast<int32_t>(v);
  };
  for (size_t i = 0; i + 12 <= bytes.size(); i += 12) out.push_back({at(i), at(i + 4), at(i + 8)});
  return out;
}

struct RecordsTest : ::testing::Test {
  // Each test gets its own device root, so its "records.data" starts absent unless store writes
  // one.
  TempFolder root;
  std::filesystem::path records() const { return root.path / "records.data"; }
  void store(const std::vector<Date>& dates) const { root.file("records.data", recordBytes(dates)); }
  std::vector<Date> stored() const { return recordsIn(TempFolder::read(records())); }
  // Passes the fixture's folder as the device root, so the page reads and writes only there.
  LumenoRun run(const std::string& options, const std::string& script) const {
    return runPage("--device-root " + root.path.string() + " " + options, script);
  }
  // Every save is followed by a check that no "records.data.new" remains in the root.
  bool leftTemporary() const { return std::filesystem::exists(root.path / "records.data.new"); }
};

// Control 1038 asks for a confirmation, and the script answers ok. kOpenList opens the record list
// through the left soft key and menu command 40010.
const std::string kRemember = "click 1038\nanswer ok\n";
const std::string kOpenList = "softkey left\nmenu 40010\n";

TEST_F(RecordsTest, RememberKeepsDatesSortedOnceEachInAnOwnerOnlyFile) {
  // 2007-10-05 is remembered twice. The second time still shows the confirmation and stores
  // nothing new.
  LumenoRun r = run("--date 2007-10-26", enterDate(2007, 10, 5) + kRemember + enterDate(2007, 9, 28) +
                                             kRemember + enterDate(2007, 10, 5) + "snapshot\n" +
                                             kRemember + "softkey right\n");
  ASSERT_EQ(r.status, 0);
  // 24 bytes are exactly two 12-byte records.
  EXPECT_EQ(std::filesystem::file_size(records()), 24u);
  EXPECT_EQ(stored(), (std::vector<Date>{{2007, 9, 28}, {2007, 10, 5}}));
  struct stat info;
  ASSERT_EQ(::stat(records().c_str(), &info), 0);
  // Only the permission bits are compared, and they must be 0600.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "health data: readable by its owner only";
  auto boxes = r.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 3u) << "three confirmations, no error for the date already there";
  for (const auto& box : boxes) {
    EXPECT_EQ(box["text"], "确定记录此日?");
    EXPECT_EQ(box["title"], "添加记录");
    EXPECT_EQ(box["buttons"], json({"ok", "cancel"}));
    EXPECT_EQ(box["owner"], dialogOf(r, 0)["hwnd"]);
  }
  EXPECT_FALSE(leftTemporary());
}

TEST_F(RecordsTest, DatesAreComparedWhole) {
  LumenoRun r = run("--date 2007-10-26", enterDate(2007, 2, 1) + kRemember + enterDate(2007, 1, 31) +
                                             kRemember + enterDate(2007, 1, 5) + kRemember +
                                             "softkey right\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(stored(), (std::vector<Date>{{2007, 1, 5}, {2007, 1, 31}, {2007, 2, 1}}));
  /* Delete 2007-02-01 (the list box's last entry); 2007-01-05 stays. */
  LumenoRun d = run("--date 2007-10-26", kOpenList + "snapshot\nselect 1039 2\nclick 1000\nanswer ok\n"
                                                     "snapshot\nsoftkey right\nsoftkey right\n");
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(windowOf(dialogOf(d, 0), 1039)["items"],
            json({"2007年01月05日", "2007年01月31日", "2007年02月01日"}));
  EXPECT_EQ(windowOf(dialogOf(d, 1), 1039)["items"], json({"2007年01月05日", "2007年01月31日"}));
  EXPECT_EQ(stored(), (std::vector<Date>{{2007, 1, 5}, {2007, 1, 31}}));
}

TEST_F(RecordsTest, CancelledOrOutOfMemoryRememberWritesNothing) {
  struct Case {
    const char* options;
    const char* answer;
  };
  // Both a cancelled confirmation and a failing first allocation must leave no file at all.
  for (const Case& c : {Case{"", "cancel"}, Case{"--fault alloc:1", "ok"}}) {
    LumenoRun r = run(std::string("--date 2007-10-26 ") + c.options,
                      std::string("click 1038\nanswer ") + c.answer + "\nsnapshot\nsoftkey right\n");
    ASSERT_EQ(r.status, 0) << c.options;
    EXPECT_EQ(r.ofType("messageBox").size(), 1u) << c.options << ": only the confirmation";
    EXPECT_FALSE(std::filesystem::exists(records())) << c.options;
  }
}

/* Each allocation of an action made to fail in turn, through the memory
** service's alloc:N fault. Loading "records.data" takes one node per record
** (allocations 1 and 2 for this file), 记住 one more for the new date. A
** load that fails does nothing further and says nothing (no "no records"
** either), an insert that fails writes nothing; one past the last
** allocation the action runs as usual. */
TEST_F(RecordsTest, EveryAllocationThatFailsEndsTheActionQuietly) {
  // With two records stored, loading takes allocations 1 and 2 and remembering takes 3 for the new
  // node. Only a fault at 4 leaves everything working.
  const std::vector<Date> file = {{2007, 9, 28}, {2007, 10, 25}};
  const std::string kReadBack = "click 1037\nsnapshot\nsoftkey right\n";
  // A page opened with no action, used as the reference for fields that a failed load must not
  // change.
  const json untouched = dialogOf(run("--date 2008-03-15", "snapshot\nsoftkey right\n"), 0);
  for (int allocation = 1; allocation <= 4; ++allocation) {
    SCOPED_TRACE(allocation);
    const std::string fault = "--fault alloc:" + std::to_string(allocation);
    // The load completes only if neither of its two allocations is the one that fails.
    const bool loads = allocation > 2;

    store(file);
    LumenoRun remember =
        run("--date 2007-10-26 " + fault, enterDate(2007, 8, 1) + kRemember + "softkey right\n");
    ASSERT_EQ(remember.status, 0);
    EXPECT_EQ(remember.ofType("messageBox").size(), 1u) << "only the confirmation";
    const std::vector<Date> added = {{2007, 8, 1}, {2007, 9, 28}, {2007, 10, 25}};
    // The new date reaches the file only when the fault lands past allocation 3.
    EXPECT_EQ(stored(), allocation > 3 ? added : file);
    EXPECT_FALSE(leftTemporary());

    store(file);
    LumenoRun readBack = run("--date 2008-03-15 " + fault, kReadBack);
    ASSERT_EQ(readBack.status, 0);
    // Reading back says nothing even when the load fails: no error box and no "no records" box.
    EXPECT_TRUE(readBack.ofType("messageBox").empty());
    json page = dialogOf(readBack, 0);
    if (loads) {
      EXPECT_EQ(windowOf(page, 1010)["text"], "2007");
      // Selection 9 is October, counting January as 0, and 24 is day 25, the last record
      // 2007-10-25.
      EXPECT_EQ(windowOf(page, 1011)["selection"], 9);
      EXPECT_EQ(windowOf(page, 1012)["selection"], 24);
    } else {
      EXPECT_EQ(windowOf(page, 1010)["text"], windowOf(untouched, 1010)["text"]);
      for (int id : {1011, 1012})
        EXPECT_EQ(windowOf(page, id)["selection"], windowOf(untouched, id)["selection"]) << id;
    }

    LumenoRun list =
        run("--date 2007-10-26 " + fault, kOpenList + "snapshot\nsoftkey right\nsoftkey right\n");
    ASSERT_EQ(list.status, 0);
    EXPECT_TRUE(list.ofType("messageBox").empty());
    // When the load fails, the list dialog opens empty and shows no message box.
    EXPECT_EQ(windowOf(dialogOf(list, 0), 1039)["items"],
              loads ? json({"2007年09月28日", "2007年10月25日"}) : json::array());
    EXPECT_EQ(stored(), file);
  }
  /* Deleting: the list dialog's own load takes allocations 1 and 2, the
  ** delete's load 3 and 4. */
  for (int allocation = 3; allocation <= 5; ++allocation) {
    SCOPED_TRACE(allocation);
    store(file);
    LumenoRun d = run("--date 2007-10-26 --fault alloc:" + std::to_string(allocation),
                      kOpenList + "select 1039 1\nclick 1000\nanswer ok\nsnapshot\nsoftkey right\n"
                                  "softkey right\n");
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.ofType("messageBox").size(), 1u) << "only the confirmation";
    // Only a fault at 5, past the delete's own load at 3 and 4, lets the delete go through.
    const bool deletes = allocation > 4;
    EXPECT_EQ(windowOf(dialogOf(d, 0), 1039)["items"],
              deletes ? json({"2007年09月28日"}) : json({"2007年09月28日", "2007年10月25日"}));
    EXPECT_EQ(stored(), deletes ? std::vector<Date>({{2007, 9, 28}}) : file);
  }
}

/* A save that fails in any way leaves the old file whole and says so: a
** failed write, a failed replace, a temporary file that cannot be created. */
TEST_F(RecordsTest, AFailedRememberKeepsTheOldFile) {
  // The faults are: the first write, the second write, the replace of the old file, and the
  // opening of the temporary file.
  for (const char* fault : {"write:records.data", "write:records.data:2", "replace:records.data",
                            "open:records.data"}) {
    store({{2007, 9, 28}, {2007, 10, 25}});
    const std::string before = TempFolder::read(records());
    LumenoRun r = run(std::string("--date 2007-10-26 --fault ") + fault,
                      enterDate(2007, 8, 1) + kRemember + "snapshot\nanswer ok\nsoftkey right\n");
    ASSERT_EQ(r.status, 0) << fault;
    auto boxes = r.ofType("messageBox");
    ASSERT_EQ(boxes.size(), 2u) << fault;
    EXPECT_EQ(boxes[1]["text"], "写文件失败！") << fault;
    // The error box uses the platform's default title, not a title of the page's own.
    EXPECT_EQ(boxes[1]["title"], "Error") << "the platform's default title";
    EXPECT_EQ(boxes[1]["buttons"], json({"ok"}));
    EXPECT_EQ(boxes[1]["owner"], dialogOf(r, 0)["hwnd"]);
    // The file must be byte-for-byte what it was before the remember.
    EXPECT_EQ(TempFolder::read(records()), before) << fault;
    EXPECT_FALSE(leftTemporary()) << fault;
  }
}

TEST_F(RecordsTest, ReadBackTakesTheLastRecordAndLeavesTheChart) {
  store({{2007, 9, 28}, {2007, 10, 25}});
  // Control 1037 is clicked twice. The day list must still hold 31 items, since it is emptied
  // before each fill.
  LumenoRun r = run("--date 2008-03-15", "click 1037\nclick 1037\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.ofType("messageBox").empty());
  json page = dialogOf(r, 0);
  EXPECT_EQ(windowOf(page, 1010)["text"], "2007");
  EXPECT_EQ(windowOf(page, 1011)["selection"], 9);
  EXPECT_EQ(windowOf(page, 1012)["items"].size(), 31u) << "the day list is emptied before it is filled";
  EXPECT_EQ(windowOf(page, 1012)["selection"], 24);
  EXPECT_EQ(chartTitle(page), "2008-3") << "the chart does not move";

  /* In list order, which for a file not written here is the file's order. */
  store({{2007, 10, 25}, {2008, 2, 29}, {2007, 9, 28}});
  // The file is not sorted, so the last record in list order is 2007-09-28. That gives month index
  // 8, 30 day items and day index 27.
  r = run("--date 2008-03-15", "click 1037\nsnapshot\nsoftkey right\n");
  ASSERT_EQ(r.status, 0);
  page = dialogOf(r, 0);
  EXPECT_EQ(windowOf(page, 1011)["selection"], 8);
  EXPECT_EQ(windowOf(page, 1012)["items"].size(), 30u);
  EXPECT_EQ(windowOf(page, 1012)["selection"], 27);
}

TEST_F(RecordsTest, DeletingTheOnlyRecordLeavesAnEmptyFile) {
  store({{2007, 10, 5}});
  // Deleting the only record, then reading back, must show the no-records box. That box is owned
  // by the page, which is dialog 1 here.
  LumenoRun r = run("--date 2007-10-26", kOpenList + "select 1039 0\nclick 1000\nsnapshot\nanswer ok\n"
                                                     "softkey right\nclick 1037\nsnapshot\nanswer ok\n"
                                                     "softkey right\n");
  ASSERT_EQ(r.status, 0);
  auto boxes = r.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]["text"], "确定删除此日?");
  EXPECT_EQ(boxes[0]["title"], "删除记录");
  EXPECT_EQ(boxes[0]["buttons"], json({"ok", "cancel"}));
  EXPECT_EQ(boxes[0]["owner"], dialogOf(r, 0)["hwnd"]) << "owned by the record list dialog";
  EXPECT_EQ(boxes[1]["text"], "没有历史记录！");
  EXPECT_EQ(boxes[1]["title"], "消息");
  EXPECT_EQ(boxes[1]["buttons"], json({"ok"}));
  EXPECT_EQ(boxes[1]["owner"], dialogOf(r, 1)["hwnd"]);
  ASSERT_TRUE(std::filesystem::exists(records()));
  // The file stays on disk with no records, rather than being removed.
  EXPECT_EQ(std::filesystem::file_size(records()), 0u);
}

TEST_F(RecordsTest, DeleteWithNothingSelectedDoesNothing) {
  store({{2007, 10, 5}});
  // With nothing selected, control 1000 shows no confirmation and changes nothing.
  LumenoRun r = run("--date 2007-10-26", kOpenList + "click 1000\nsnapshot\nsoftkey right\nsoftkey right\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.ofType("messageBox").empty());
  EXPECT_EQ(windowOf(dialogOf(r, 0), 1039)["items"].size(), 1u);
  EXPECT_EQ(stored(), (std::vector<Date>{{2007, 10, 5}}));
}

/* After a failed delete the list shows what the file still holds. */
TEST_F(RecordsTest, AFailedDeleteBringsTheEntryBack) {
  store({{2007, 9, 28}, {2007, 10, 5}});
  const std::string before = TempFolder::read(records());
  // The fault fails the write during the delete. The list dialog reloads and shows both dates
  // again.
  LumenoRun r = run("--date 2007-10-26 --fault write:records.data",
                    kOpenList + "select 1039 1\nclick 1000\nanswer ok\nsnapshot\nanswer ok\nsnapshot\n"
                                "softkey right\nsoftkey right\n");
  ASSERT_EQ(r.status, 0);
  auto boxes = r.ofType("messageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1]["text"], "写文件失败！");
  EXPECT_EQ(boxes[1]["owner"], dialogOf(r, 0)["hwnd"]) << "owned by the record list dialog";
  EXPECT_EQ(windowOf(dialogOf(r, 1), 1039)["items"], json({"2007年09月28日", "2007年10月05日"}));
  EXPECT_EQ(TempFolder::read(records()), before);
  EXPECT_FALSE(leftTemporary());
}

/* A file of 30 bytes holds two records; the next save drops the rest. */
TEST_F(RecordsTest, TrailingBytesAreIgnoredAndDroppedAtTheNextSave) {
  // Two records and six stray bytes make 30 bytes. The 0644 mode checks that the save tightens
  // permissions to 0600.
  root.file("records.data", recordBytes({{2007, 10, 5}, {2007, 11, 2}}) + "\x01\x02\x03\x04\x05\x06");
  std::filesystem::permissions(records(), std::filesystem::perms(0644));
  LumenoRun r = run("--date 2007-10-26", kOpenList + "snapshot\nsoftkey right\n" +
                                             enterDate(2007, 12, 1) + kRemember + "softkey right\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(windowOf(dialogOf(r, 0), 1039)["items"], json({"2007年10月05日", "2007年11月02日"}));
  // After the save the file holds three records, 36 bytes, and the stray bytes are gone.
  EXPECT_EQ(std::filesystem::file_size(records()), 36u);
  EXPECT_EQ(stored(), (std::vector<Date>{{2007, 10, 5}, {2007, 11, 2}, {2007, 12, 1}}));
  EXPECT_EQ(std::filesystem::status(records()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0600))
      << "a file that others could read before is the owner's alone after a save";
}

/* Records a crafted file holds are shown and deleted by their own date,
** whatever numbers they carry. */
TEST_F(RecordsTest, CraftedRecordsAreShownAndDeletedWhole) {
  // The texts pair with the crafted records by index. The list is searched by text, so the test
  // does not depend on the order it is shown in.
  const std::vector<Date> crafted = {{2007, 10, 5}, {INT32_MIN, 123, -7}, {2007, 10, 50}};
  const char* texts[] = {"2007年10月05日", "-2147483648年123月-7日", "2007年10月50日"};
  for (size_t gone = 0; gone < crafted.size(); ++gone) {
    store(crafted);
    LumenoRun shown = run("--date 2007-10-26", kOpenList + "snapshot\nsoftkey right\nsoftkey right\n");
    ASSERT_EQ(shown.status, 0);
    json items = windowOf(dialogOf(shown, 0), 1039)["items"];
    ASSERT_EQ(items.size(), 3u);
    size_t index = 0;
    while (index < items.size() && items[index] != texts[gone]) ++index;
    ASSERT_LT(index, items.size()) << texts[gone];

    LumenoRun d = run("--date 2007-10-26", kOpenList + "select 1039 " + std::to_string(index) +
                                               "\nclick 1000\nanswer ok\nsnapshot\nsoftkey right\n"
                                               "softkey right\n");
    ASSERT_EQ(d.status, 0) << texts[gone];
    std::vector<Date> expected = crafted;
    // Deleting one record keeps the other two in their file order.
    expected.erase(expected.begin() + static_cast<ptrdiff_t>(gone));
    EXPECT_EQ(stored(), expected) << texts[gone];
    EXPECT_EQ(windowOf(dialogOf(d, 0), 1039)["items"].size(), 2u) << texts[gone];
  }
}

}  // namespace
