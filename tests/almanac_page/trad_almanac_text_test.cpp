/*
** The traditional-script page text on its own: the lookup by date (keys
** that never wrap) and the page written into buffers of every size, cut but
** never written past.
*/
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "page_formats.h"
#include "trad_almanac_day.h"
#include "trad_almanac_text.h"

namespace {

TEST(FindTradAlmanacDay, DatesInsideOutsideAndWrapping) {
  struct Case {
    int32_t year, month, day;
    int32_t index;
  };
  const Case cases[] = {
      {2005, 1, 1, 0},         {2007, 12, 31, 1092},     {2006, 12, 30, 728},
      {2007, 1, 1, 729},       {2007, 12, 6, 1068},      {2007, 12, 8, 1069},
      {2006, 12, 31, -1},      {2007, 12, 7, -1},        {2004, 12, 31, -1},
      {2008, 1, 1, -1},        {2007, 13, 1, -1},        {2007, 10, 0, -1},
      {2005, 2, 29, -1},
      {268437461, 1, 1, -1},   /* 20050101 in wrapping 32-bit arithmetic */
      {INT32_MIN, INT32_MIN, INT32_MIN, -1},
      {INT32_MAX, INT32_MAX, INT32_MAX, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(findTradAlmanacDay(c.year, c.month, c.day), c.index)
        << c.year << "-" << c.month << "-" << c.day;
}

/* Every size from nothing to the whole page: the buffer holds a terminated
** prefix of the whole page, the units past it are untouched, and only a
** buffer that holds the whole page reports it complete. */
TEST(WriteTradAlmanacPage, CutsToTheBufferAndNeverWritesPastIt) {
  std::vector<char16_t> whole(tradPageBuffer);
  ASSERT_TRUE(writeTradAlmanacPage(whole.data(), whole.size(), 2005, 1, 1, u"致謝"));
  const std::u16string full = whole.data();
  ASSERT_GT(full.size(), 14u * 60u);
  const std::u16string footer = u"<hr><center><b>臺灣皇曆 致謝</b></center>";
  EXPECT_EQ(full.substr(full.size() - footer.size()), footer);

  constexpr char16_t kGuard = 0xBEEF;
  for (size_t size = 0; size <= full.size() + 2; ++size) {
    std::vector<char16_t> buffer(size + 8, kGuard);
    const bool complete = writeTradAlmanacPage(buffer.data(), size, 2005, 1, 1, u"致謝");
    EXPECT_EQ(complete, size > full.size()) << size;
    for (size_t i = size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuard) << size;
    if (size == 0) continue;
    const std::u16string written(buffer.data());
    ASSERT_LT(written.size(), size);
    EXPECT_EQ(written, full.substr(0, size - 1)) << size;
  }
}

TEST(WriteTradAlmanacPage, LongCreditIsCutAtThePageEnd) {
  std::vector<char16_t> page(tradPageBuffer + 8, u'x');
  const std::u16string credit(tradPageBuffer * 2, u'字');
  EXPECT_FALSE(writeTradAlmanacPage(page.data(), tradPageBuffer, 2005, 1, 1, credit.c_str()));
  EXPECT_EQ(page[tradPageBuffer - 1], 0);
  EXPECT_EQ(page[tradPageBuffer], u'x');
}

}  // namespace
