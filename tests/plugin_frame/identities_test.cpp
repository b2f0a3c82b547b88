/*
** The identities of the seven plug-ins against the table they come from:
** names, versions, page templates, soft keys, About, kept date parts, and
** the soft-key bar resources word by word.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "identities.h"

namespace {

// One row of expected values for each plug-in, in the same order as the identity's fields.
struct Expected {
  const PluginIdentity* identity;
  const char16_t* name;
  int32_t version;
  const char16_t* title;
  uint32_t style;
  int16_t width, height;
  const char16_t* font;
  int16_t fontSize;
  uint16_t bar;
  const char16_t* left;
  uint16_t leftString, leftCommand;
  bool leftPopup;
  const char16_t* right;
  uint16_t rightString, rightCommand;
  bool rightPopup;
  uint16_t back, about;
  const char16_t* aboutTitle;
  uint32_t aboutStyle;
  uint32_t kept;
  uint32_t platformBuffer;
};

// All three date parts kept.
constexpr uint32_t kAll = KEEP_YEAR | KEEP_MONTH | KEEP_DAY;

// Rows differ mainly in bar id, popup keys, page size and font, kept date parts, and the 512-unit
// platform buffer of the second almanac.
const Expected kTable[] = {
    {&almanacIdentity, u"黄道吉日", 65539, u"黄道吉日", 0x80C80040, 139, 137, u"Tahoma", 9, 105,
     u"返回", 40000, 40002, false, u"关于", 40001, 40003, false, 40002, 40003, u"關於", 0, kAll,
     64},
    {&tradAlmanacIdentity, u"臺灣皇曆", 65539, u"台灣皇曆", 0x80C80040, 139, 137, u"Tahoma", 9,
     105, u"返回", 40000, 40002, false, u"关于", 40001, 40003, false, 40002, 40003, u"關於", 0,
     kAll, 512},
    {&pastDayIdentity, u"历史上的今天", 131076, u"历史上的今天", 0x80C80040, 139, 137, u"Tahoma",
     9, 109, u"返回", 40001, 40008, false, u"菜单", 40002, 40009, true, 40008, 40011, u"关于",
     0x40, KEEP_MONTH | KEEP_DAY, 64},
    {&safeSpanIdentity, u"安全期测算", 65542, u"安全期测算", 0x80C00040, 148, 159, u"System", 10,
     108, u"菜单", 110, 40008, true, u"返回", 109, 40008, false, 40008, 40012, u"关于", 0, kAll,
     64},
    {&bioRhythmIdentity, u"生理曲线", 65538, u"人体生理曲线", 0x80C80040, 139, 137, u"Tahoma", 9,
     105, u"返回", 40000, 40002, false, u"关于", 40001, 40003, false, 40002, 40003, u"关于", 0,
     kAll, 64},
    {&zoneClockIdentity, u"世界时钟", 65536, u"世界时钟", 0x80C80040, 139, 123, u"Tahoma", 9, 105,
     u"返回", 40000, 40002, false, u"关于", 40001, 40003, false, 40002, 40003, u"关于", 0, 0, 64},
    {&natalNotesIdentity, u"生日密码", 65539, u"生日密码", 0x80C80040, 139, 137, u"Tahoma", 9, 105,
     u"返回", 40000, 40002, false, u"关于", 40001, 40003, false, 40002, 40003, u"关于", 0,
     KEEP_MONTH | KEEP_DAY, 64},
};

// A null caption becomes "(null)", so comparisons never read through a null pointer and failures
// print readably.
std::u16string s(const char16_t* text) { return text ? text : u"(null)"; }

TEST(Identities, EveryPluginMatchesTheTable) {
  for (const Expected& e : kTable) {
    const PluginIdentity& id = *e.identity;
    // The row index labels every failure in the loop.
    SCOPED_TRACE("plug-in " + std::to_string(&e - kTable));
    EXPECT_EQ(s(id.displayName), s(e.name));
    EXPECT_EQ(id.version, e.version);
    EXPECT_EQ(s(id.pageTitle), s(e.title));
    EXPECT_EQ(id.page.style, e.style);
    EXPECT_EQ(id.page.width, e.width);
    EXPECT_EQ(id.page.height, e.height);
    EXPECT_EQ(s(id.page.fontName), s(e.font));
    EXPECT_EQ(id.page.fontSize, e.fontSize);
    EXPECT_EQ(id.menuBarId, e.bar);
    EXPECT_EQ(s(id.leftKey.caption), s(e.left));
    EXPECT_EQ(id.leftKey.stringId, e.leftString);
    EXPECT_EQ(id.leftKey.command, e.leftCommand);
    EXPECT_EQ(id.leftKey.opensPopup, e.leftPopup);
    EXPECT_EQ(s(id.rightKey.caption), s(e.right));
    EXPECT_EQ(id.rightKey.stringId, e.rightString);
    EXPECT_EQ(id.rightKey.command, e.rightCommand);
    EXPECT_EQ(id.rightKey.opensPopup, e.rightPopup);
    EXPECT_EQ(id.backCommand, e.back);
    EXPECT_EQ(id.aboutCommand, e.about);
    EXPECT_EQ(s(id.aboutTitle), s(e.aboutTitle));
    EXPECT_EQ(id.aboutStyle, e.aboutStyle);
    EXPECT_EQ(id.datePartsKept, e.kept);
    EXPECT_EQ(id.platformTypeBuffer, e.platformBuffer);
  }
}

TEST(Identities, SoftKeyBarsWordByWord) {
  struct Bar {
    const uint16_t* words;
    std::vector<uint16_t> expected;
  };
  const Bar bars[] = {
      {menuBar105, {105, 2, 0xFFFE, 40002, 4, 0x10, 40000, 0, 0xFFFF, 0xFFFE, 40003, 4, 0x10,
                    40001, 0, 0xFFFF}},
      {menuBar109, {109, 2, 0xFFFE, 40008, 4, 0x10, 40001, 0, 0xFFFF, 0xFFFE, 40009, 4, 0x18,
                    40002, 0, 0}},
      {menuBar108, {108, 2, 0xFFFE, 40008, 4, 0x18, 110, 0, 0, 0xFFFE, 40008, 4, 0x10, 109, 0,
                    0xFFFF}},
      {menuBar111, {111, 2, 0xFFFE, 40008, 8, 0x10, 109, 0, 0xFFFF, 0xFFFE, 40013, 4, 0x10, 109,
                    0, 0xFFFF}},
  };
  // The 16 words are 2 header words plus 2 buttons × 7.
  for (const Bar& b : bars)
    EXPECT_EQ(std::vector<uint16_t>(b.words, b.words + 16), b.expected) << b.expected[0];
}

/* The bar's own buttons must say what the identity says of the keys, so
** that a page built from its identity shows the captions it sends. */
TEST(Identities, BarsAgreeWithTheirIdentities) {
  struct Pair {
    const PluginIdentity* identity;
    const uint16_t* bar;
  };
  const Pair pairs[] = {{&almanacIdentity, menuBar105},  {&tradAlmanacIdentity, menuBar105},
                        {&pastDayIdentity, menuBar109},  {&safeSpanIdentity, menuBar108},
                        {&bioRhythmIdentity, menuBar105}, {&zoneClockIdentity, menuBar105},
                        {&natalNotesIdentity, menuBar105}};
  for (const Pair& p : pairs) {
    const PluginIdentity& id = *p.identity;
    EXPECT_EQ(p.bar[0], id.menuBarId);
    const SoftKeyIdentity* keys[] = {&id.leftKey, &id.rightKey};
    for (int k = 0; k < 2; ++k) {
      // Button k starts at word 2 + 7k, so the first button covers words 2–8 and the second words
      // 9–15.
      const uint16_t* button = p.bar + 2 + 7 * k;
      EXPECT_EQ(button[1], keys[k]->command) << id.menuBarId << " key " << k;
      // A key that opens a popup carries 0x18 in word 3 and 0 in word 6. Any other key carries
      // 0x10 and 0xFFFF.
      EXPECT_EQ(button[3], keys[k]->opensPopup ? 0x18 : 0x10) << id.menuBarId << " key " << k;
      EXPECT_EQ(button[4], keys[k]->stringId) << id.menuBarId << " key " << k;
      EXPECT_EQ(button[6], keys[k]->opensPopup ? 0 : 0xFFFF) << id.menuBarId << " key " << k;
    }
  }
}

}  // namespace
