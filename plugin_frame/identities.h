/*
** The identities of the seven plug-ins, kept in one place: display name,
** version, page template (title, style, size, font), soft-key bar with its
** two keys, Back and About, the About box's title and style, the parts of
** the host's date that the page keeps, and the platform-type buffer. Each
** plug-in takes its entry from here for its exports, its resources and its
** page; tests/plugin_frame checks the values.
**
** The soft-key bars as their resources hold them (16-bit words): the menu
** resource id, the number of buttons, then per button the image (0xFFFE:
** caption only), command, state (4 enabled, 8 hidden), style (0x10 plain,
** 0x18 opens a pop-up), caption string id, 0, and the pop-up's index in the
** menu (0xFFFF: none). The first button is the left soft key.
*/
#pragma once

#include <cstdint>

#include "pf/shell.h"
#include "pf/types.h"

enum : uint32_t { KEEP_YEAR = 1, KEEP_MONTH = 2, KEEP_DAY = 4 };

/* Page template styles: pop-up, caption, system menu, dialog font; the
** safe-period page has no system menu. */
constexpr uint32_t PAGE_STYLE = PFWS_POPUP | PFWS_CAPTION | PFWS_SYSMENU | PFDS_SETFONT;
constexpr uint32_t PAGE_STYLE_NO_SYSMENU = PFWS_POPUP | PFWS_CAPTION | PFDS_SETFONT;
static_assert(PAGE_STYLE == 0x80C80040u && PAGE_STYLE_NO_SYSMENU == 0x80C00040u);

struct PageTemplateIdentity {
  uint32_t style;
  int16_t width, height; /* dialog units */
  const char16_t* fontName;
  int16_t fontSize;
};

struct SoftKeyIdentity {
  const char16_t* caption;
  uint16_t stringId; /* the caption's string-table entry */
  uint16_t command;  /* sent when pressed; never sent by a pop-up key */
  bool opensPopup;
};

struct PluginIdentity {
  const char16_t* displayName; /* getName */
  int32_t version;             /* getVersion: major << 16 | minor */
  const char16_t* pageTitle;   /* title of template 101, first words of the About text */
  PageTemplateIdentity page;
  uint16_t menuBarId; /* soft-key bar resource */
  SoftKeyIdentity leftKey, rightKey;
  uint16_t backCommand;  /* closes the page */
  uint16_t aboutCommand; /* shows the About box (a pop-up item on two pages) */
  const char16_t* aboutTitle;
  uint32_t aboutStyle;          /* message-box style of the About box */
  uint32_t datePartsKept;       /* KEEP_YEAR | KEEP_MONTH | KEEP_DAY */
  uint32_t platformTypeBuffer;  /* units of the platform-type query buffer */
};

constexpr PageTemplateIdentity tahomaPage(int16_t width, int16_t height) {
  return {PAGE_STYLE, width, height, u"Tahoma", 9};
}

/* Bar 105: Back 40002 and About 40003, captions 40000 and 40001. */
constexpr SoftKeyIdentity standardBackKey = {u"返回", 40000, 40002, false};
constexpr SoftKeyIdentity standardAboutKey = {u"关于", 40001, 40003, false};

constexpr PluginIdentity almanacIdentity = {
    .displayName = u"黄道吉日",
    .version = 65539,
    .pageTitle = u"黄道吉日",
    .page = tahomaPage(139, 137),
    .menuBarId = 105,
    .leftKey = standardBackKey,
    .rightKey = standardAboutKey,
    .backCommand = 40002,
    .aboutCommand = 40003,
    .aboutTitle = u"關於",
    .aboutStyle = 0,
    .datePartsKept = KEEP_YEAR | KEEP_MONTH | KEEP_DAY,
    .platformTypeBuffer = 64,
};

constexpr PluginIdentity tradAlmanacIdentity = {
    .displayName = u"臺灣皇曆",
    .version = 65539,
    .pageTitle = u"台灣皇曆",
    .page = tahomaPage(139, 137),
    .menuBarId = 105,
    .leftKey = standardBackKey,
    .rightKey = standardAboutKey,
    .backCommand = 40002,
    .aboutCommand = 40003,
    .aboutTitle = u"關於",
    .aboutStyle = 0,
    .datePartsKept = KEEP_YEAR | KEEP_MONTH | KEEP_DAY,
    .platformTypeBuffer = 512,
};

constexpr PluginIdentity pastDayIdentity = {
    .displayName = u"历史上的今天",
    .version = 131076,
    .pageTitle = u"历史上的今天",
    .page = tahomaPage(139, 137),
    .menuBarId = 109,
    .leftKey = {u"返回", 40001, 40008, false},
    .rightKey = {u"菜单", 40002, 40009, true},
    .backCommand = 40008,
    .aboutCommand = 40011,
    .aboutTitle = u"关于",
    .aboutStyle = PFMB_ICONINFORMATION,
    .datePartsKept = KEEP_MONTH | KEEP_DAY,
    .platformTypeBuffer = 64,
};

constexpr PluginIdentity safeSpanIdentity = {
    .displayName = u"安全期测算",
    .version = 65542,
    .pageTitle = u"安全期测算",
    .page = {PAGE_STYLE_NO_SYSMENU, 148, 159, u"System", 10},
    .menuBarId = 108,
    .leftKey = {u"菜单", 110, 40008, true},
    .rightKey = {u"返回", 109, 40008, false},
    .backCommand = 40008,
    .aboutCommand = 40012,
    .aboutTitle = u"关于",
    .aboutStyle = 0,
    .datePartsKept = KEEP_YEAR | KEEP_MONTH | KEEP_DAY,
    .platformTypeBuffer = 64,
};

constexpr PluginIdentity bioRhythmIdentity = {
    .displayName = u"生理曲线",
    .version = 65538,
    .pageTitle = u"人体生理曲线",
    .page = tahomaPage(139, 137),
    .menuBarId = 105,
    .leftKey = standardBackKey,
    .rightKey = standardAboutKey,
    .backCommand = 40002,
    .aboutCommand = 40003,
    .aboutTitle = u"关于",
    .aboutStyle = 0,
    .datePartsKept = KEEP_YEAR | KEEP_MONTH | KEEP_DAY,
    .platformTypeBuffer = 64,
};

constexpr PluginIdentity zoneClockIdentity = {
    .displayName = u"世界时钟",
    .version = 65536,
    .pageTitle = u"世界时钟",
    .page = tahomaPage(139, 123),
    .menuBarId = 105,
    .leftKey = standardBackKey,
    .rightKey = standardAboutKey,
    .backCommand = 40002,
    .aboutCommand = 40003,
    .aboutTitle = u"关于",
    .aboutStyle = 0,
    .datePartsKept = 0,
    .platformTypeBuffer = 64,
};

constexpr PluginIdentity natalNotesIdentity = {
    .displayName = u"生日密码",
    .version = 65539,
    .pageTitle = u"生日密码",
    .page = tahomaPage(139, 137),
    .menuBarId = 105,
    .leftKey = standardBackKey,
    .rightKey = standardAboutKey,
    .backCommand = 40002,
    .aboutCommand = 40003,
    .aboutTitle = u"关于",
    .aboutStyle = 0,
    .datePartsKept = KEEP_MONTH | KEEP_DAY,
    .platformTypeBuffer = 64,
};

/* The soft-key bars. 105 names no menu resource; none of its buttons opens
** a pop-up. 111 is the bar of the safe-period page's two sub-dialogs, its
** left key hidden. */
constexpr uint16_t menuBar105[16] = {105,    2,     0xFFFE, 40002, 4,      0x10,  40000, 0,
                                     0xFFFF, 0xFFFE, 40003, 4,     0x10,   40001, 0,     0xFFFF};
constexpr uint16_t menuBar109[16] = {109,    2,     0xFFFE, 40008, 4,      0x10,  40001, 0,
                                     0xFFFF, 0xFFFE, 40009, 4,     0x18,   40002, 0,     0};
constexpr uint16_t menuBar108[16] = {108, 2,      0xFFFE, 40008, 4,   0x18, 110, 0,
                                     0,   0xFFFE, 40008,  4,     0x10, 109,  0,   0xFFFF};
constexpr uint16_t menuBar111[16] = {111,    2,     0xFFFE, 40008, 8,      0x10, 109, 0,
                                     0xFFFF, 0xFFFE, 40013, 4,     0x10,   109,  0,   0xFFFF};

/* The safe-period library says it draws for high-resolution screens itself:
** a resource of type "CEUX" named "HI_RES_AWARE" holding the 16-bit 1. */
#define HI_RES_AWARE_TYPE u"CEUX"
#define HI_RES_AWARE_NAME u"HI_RES_AWARE"
constexpr uint16_t hiResAwareValue[1] = {1};
