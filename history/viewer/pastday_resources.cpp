/*
** Resources of LM_pastday, as its resource script would declare them: the
** page (dialog template 101 with the title strip, the event text and the
** day list, the text and the list on the same spot), the soft-key bar 109
** and menu 109, whose one pop-up the right soft key opens.
*/
#include "page_resources.h"
#include "pastday_page.h"

// Title strip across the top, then the event text and the day list in the same 138 by 108 area
// below it. The three entries match the count 3 given to pageTemplate, and their ids come from
// pastday_page.h.
static const PfDialogItem pastDayItems[] = {
    {PF_CLASS_STATIC, u"标题", ID_TITLE_STRIP, PFWS_CHILD | PFWS_VISIBLE | PFSS_CENTER, 0, 1, 138,
     8},
    {PF_CLASS_EDIT, u"", ID_EVENT_TEXT,
     PFWS_CHILD | PFWS_VISIBLE | PFWS_VSCROLL | PFES_MULTILINE | PFES_AUTOVSCROLL |
         PFES_WANTRETURN,
     0, 10, 138, 108},
    {PF_CLASS_LISTBOX, u"", ID_DAY_LIST,
     PFWS_CHILD | PFWS_VISIBLE | PFWS_BORDER | PFWS_VSCROLL | PFWS_TABSTOP | PFLBS_NOTIFY |
         PFLBS_NOINTEGRALHEIGHT,
     0, 10, 138, 108},
};
// The item count must equal the length of pastDayItems, since the template reads that many
// entries.
static const PfDialogTemplate pastDayPage = pageTemplate(pastDayIdentity, pastDayItems, 3);

// Pastes u"" before a string literal so the label becomes a UTF-16 literal; only literals work,
// not variables.
#define MENU_ITEM(text, command) {u"" text, (command), 0, nullptr}

// Each day's command is CMD_FIRST_DAY plus the day minus one, so day 15 sends 40115, inside the
// 40101..40131 range the page header reserves.
static const PfMenuItemTemplate firstTenDays[] = {
    MENU_ITEM("1", 40101), MENU_ITEM("2", 40102), MENU_ITEM("3", 40103), MENU_ITEM("4", 40104),
    MENU_ITEM("5", 40105), MENU_ITEM("6", 40106), MENU_ITEM("7", 40107), MENU_ITEM("8", 40108),
    MENU_ITEM("9", 40109), MENU_ITEM("10", 40110),
};
static const PfMenuItemTemplate middleTenDays[] = {
    MENU_ITEM("11", 40111), MENU_ITEM("12", 40112), MENU_ITEM("13", 40113),
    MENU_ITEM("14", 40114), MENU_ITEM("15", 40115), MENU_ITEM("16", 40116),
    MENU_ITEM("17", 40117), MENU_ITEM("18", 40118), MENU_ITEM("19", 40119),
    MENU_ITEM("20", 40120),
};
static const PfMenuItemTemplate lastDays[] = {
    MENU_ITEM("21", 40121), MENU_ITEM("22", 40122), MENU_ITEM("23", 40123),
    MENU_ITEM("24", 40124), MENU_ITEM("25", 40125), MENU_ITEM("26", 40126),
    MENU_ITEM("27", 40127), MENU_ITEM("28", 40128), MENU_ITEM("29", 40129),
    MENU_ITEM("30", 40130), MENU_ITEM("31", 40131),
};
// Month n sends 40200 + n, so month 12 sends 40212, which is CMD_LAST_MONTH.
static const PfMenuItemTemplate months[] = {
    MENU_ITEM("1", 40201),  MENU_ITEM("2", 40202),  MENU_ITEM("3", 40203),
    MENU_ITEM("4", 40204),  MENU_ITEM("5", 40205),  MENU_ITEM("6", 40206),
    MENU_ITEM("7", 40207),  MENU_ITEM("8", 40208),  MENU_ITEM("9", 40209),
    MENU_ITEM("10", 40210), MENU_ITEM("11", 40211), MENU_ITEM("12", 40212),
};
// Each count matches its array: 10, 10, 11 and 12 entries. The last day group has 11 so that day
// 31 can be chosen.
static const PfMenuTemplate firstTenDaysMenu = {10, firstTenDays};
static const PfMenuTemplate middleTenDaysMenu = {10, middleTenDays};
static const PfMenuTemplate lastDaysMenu = {11, lastDays};
static const PfMenuTemplate monthsMenu = {12, months};

/* Positions 0 to 6 are the ones greyed on the event page. */
static const PfMenuItemTemplate pageMenuItems[] = {
    {u"后一天", CMD_NEXT_DAY, 0, nullptr},
    {u"前一天", CMD_PREVIOUS_DAY, 0, nullptr},
    {u"转到今天", CMD_TODAY, 0, nullptr},
    {u"01-10日", 0, PFMT_POPUP, &firstTenDaysMenu},
    {u"11-20日", 0, PFMT_POPUP, &middleTenDaysMenu},
    {u"21-31日", 0, PFMT_POPUP, &lastDaysMenu},
    {u"跳到月份", 0, PFMT_POPUP, &monthsMenu},
    {u"", 0, PFMT_SEPARATOR, nullptr},
    {u"HTML浏览", CMD_HTML_VIEW, PFMT_CHECKED, nullptr},
    {u"关于", pastDayIdentity.aboutCommand, 0, nullptr},
};
// Ten entries, the separator included; the HTML view item begins checked.
static const PfMenuTemplate pageMenuTemplate = {10, pageMenuItems};
static const PfMenuItemTemplate menu109Items[] = {{u"菜单", 0, PFMT_POPUP, &pageMenuTemplate}};
static const PfMenuTemplate menu109 = {1, menu109Items};

// Menu 109 is registered for Simplified Chinese with its size in bytes; the shell resources bring
// the soft-key bar 109 whose right key opens it.
static const PfResource pastDayResources[] = {
    PAGE_DIALOG_RESOURCE(101, pastDayPage),
    PAGE_SHELL_RESOURCES(pastDayIdentity, menuBar109),
    {PFRT_MENU, nullptr, 109, nullptr, PF_LANG_ZH_CN, &menu109, sizeof menu109},
};

PAGE_RESOURCE_TABLE(pastDayResources);
