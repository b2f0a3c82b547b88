/*
** The period list in memory: the bytes of "records.data" turned into
** records, the sorted insert, the whole-date delete, the record's text, and
** a node that cannot be had. The file side is tested through the page.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "period_records.h"
#include "pf/host/faults.h"

namespace {

// A plain date with defaulted equality, so that whole vectors of dates compare in one expectation.
struct Date {
  int32_t year, month, day;
  bool operator==(const Date&) const = default;
};

// The walk starts at head.next. The head is a fixed node whose record is not part of the list's
// contents.
std::vector<Date> contents(const PeriodList& list) {
  std::vector<Date> out;
  for (const PeriodNode* n = list.head.next; n; n = n->next)
    out.push_back({n->record.year, n->record.month, n->record.day});
  return out;
}

struct ListFixture : ::testing::Test {
  // Starts each test with a zeroed head record and no nodes.
  PeriodList list = {{{0, 0, 0}, nullptr}};
  // Frees the nodes and clears every injected fault, so an alloc:N setting cannot reach the next
  // test.
  ~ListFixture() override {
    releasePeriodList(&list);
    pf::faults::clearAll();
  }
};

using PeriodListTest = ListFixture;

TEST_F(PeriodListTest, BytesAreLittleEndianRecordsAndATrailingPartIsIgnored) {
  // The layout is three little-endian int32 fields per 12-byte record. The second record is
  // INT32_MIN, -1 and INT32_MAX, which tests the sign handling. The last 6 bytes are less than a
  // record.
  const uint8_t bytes[30] = {
      0xD7, 0x07, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, /* 2007-10-05 */
      0x00, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, /* min, -1, max */
      0xD8, 0x07, 0x00, 0x00, 0x01, 0x00};
  ASSERT_TRUE(appendPeriodRecords(&list, bytes, sizeof bytes));
  EXPECT_EQ(contents(list), (std::vector<Date>{{2007, 10, 5}, {INT32_MIN, -1, INT32_MAX}}))
      << "taken in file order, the last 6 bytes ignored";
  uint8_t back[12];
  // Encoding the second record again must give back exactly the 12 bytes it was read from.
  encodePeriodRecord(list.head.next->next->record, back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 12), std::vector<uint8_t>(bytes + 12, bytes + 24));
  // Eleven bytes still return true but add no record.
  ASSERT_TRUE(appendPeriodRecords(&list, bytes, 11));
  EXPECT_EQ(contents(list).size(), 2u) << "fewer than 12 bytes are no record";
}

TEST_F(PeriodListTest, InsertKeepsDateOrderAndSkipsADateAlreadyThere) {
  struct Case {
    std::vector<Date> added, expected;
  };
  // A duplicate add still returns 1 but does not insert a second node. The last case shows that
  // ordering compares the raw numbers, so month 13 and day 40 in year -1 sort before year 0.
  const Case cases[] = {
      {{{2007, 10, 5}, {2007, 9, 28}, {2007, 10, 5}}, {{2007, 9, 28}, {2007, 10, 5}}},
      {{{2007, 2, 1}, {2007, 1, 31}}, {{2007, 1, 31}, {2007, 2, 1}}},
      {{{2008, 1, 1}, {2007, 12, 31}, {2007, 12, 30}}, {{2007, 12, 30}, {2007, 12, 31}, {2008, 1, 1}}},
      /* Whole dates: the same day in another month or year is another date. */
      {{{2007, 1, 5}, {2007, 2, 5}, {2006, 2, 5}}, {{2006, 2, 5}, {2007, 1, 5}, {2007, 2, 5}}},
      {{{0, 0, 0}, {-1, 13, 40}, {INT32_MAX, 1, 1}}, {{-1, 13, 40}, {0, 0, 0}, {INT32_MAX, 1, 1}}},
  };
  for (const Case& c : cases) {
    // Releasing empties the list between cases and leaves it ready for new adds.
    releasePeriodList(&list);
    for (const Date& d : c.added) EXPECT_EQ(addPeriodRecord({d.year, d.month, d.day}, &list), 1);
    EXPECT_EQ(contents(list), c.expected);
    // Because the list is kept sorted, its last record is the greatest date.
    const PeriodRecord* last = lastPeriodRecord(&list);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((Date{last->year, last->month, last->day}), c.expected.back());
  }
}

TEST_F(PeriodListTest, DeleteRemovesOnlyTheSameWholeDate) {
  for (Date d : {Date{2007, 1, 5}, Date{2007, 2, 1}, Date{2007, 2, 5}})
    addPeriodRecord({d.year, d.month, d.day}, &list);
  // Matching needs the year, month and day all equal. 2007-01-05 and 2007-02-05 share a day number
  // but stay.
  deletePeriodRecord({2007, 2, 1}, &list);
  EXPECT_EQ(contents(list), (std::vector<Date>{{2007, 1, 5}, {2007, 2, 5}}));
  deletePeriodRecord({2007, 1, 1}, &list);
  deletePeriodRecord({2008, 1, 5}, &list);
  EXPECT_EQ(contents(list), (std::vector<Date>{{2007, 1, 5}, {2007, 2, 5}})) << "no match, no change";
  deletePeriodRecord({2007, 1, 5}, &list);
  deletePeriodRecord({2007, 2, 5}, &list);
  EXPECT_TRUE(contents(list).empty());
  EXPECT_EQ(lastPeriodRecord(&list), nullptr);
}

TEST_F(PeriodListTest, ANodeThatCannotBeHad) {
  addPeriodRecord({2007, 10, 5}, &list);
  // With alloc:1, the next allocation fails. The add returns -1 and the existing node is
  // untouched.
  ASSERT_TRUE(pf::faults::set("alloc:1", true));
  EXPECT_EQ(addPeriodRecord({2007, 9, 28}, &list), -1);
  EXPECT_EQ(contents(list), (std::vector<Date>{{2007, 10, 5}})) << "the list unchanged";

  ASSERT_TRUE(pf::faults::set("alloc:2", true));
  // The 36 bytes hold three records: {1,1,1}, {2,1,1} and an all-zero one. alloc:2 fails the
  // second allocation, so only {1,1,1} is appended. It lands after 2007-10-05 because appending
  // keeps file order and does not sort.
  const uint8_t bytes[36] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_FALSE(appendPeriodRecords(&list, bytes, sizeof bytes));
  EXPECT_EQ(contents(list), (std::vector<Date>{{2007, 10, 5}, {1, 1, 1}}))
      << "what came before the failure stays, for the loader to release";
}

TEST(PeriodRecordText, AnyThreeNumbersFit) {
  struct Case {
    PeriodRecord record;
    std::u16string text;
  };
  const Case cases[] = {
      {{2007, 10, 5}, u"2007年10月05日"},
      {{2008, 1, 31}, u"2008年01月31日"},
      {{-5, 123, 0}, u"-5年123月00日"},
      {{INT32_MIN, INT32_MIN, INT32_MIN}, u"-2147483648年-2147483648月-2147483648日"},
  };
  for (const Case& c : cases) {
    // RECORD_TEXT_SIZE must fit the widest case, three INT32_MIN values with their signs. Month
    // and day are padded to two digits and the year is not.
    char16_t buffer[RECORD_TEXT_SIZE];
    recordText(c.record, buffer);
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
}

}  // namespace
