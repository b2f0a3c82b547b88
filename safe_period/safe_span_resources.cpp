/*
** Resources of LM_safeSpan, as its resource script would declare them: the
** page (template 101), the record list (110) and the explanation (112), the
** soft-key bars 108 and 111 with their captions, the pop-up menu 108 of the
** left soft key, and the "HI_RES_AWARE" marker that tells the shell the
** library scales its own drawing on high-resolution screens.
*/
#include "page_resources.h"
#include "safe_span_page.h"

// Every control of the three templates is a visible child window; the button, label, drop-down and
// field styles below all start from this.
static constexpr uint32_t kChild = PFWS_CHILD | PFWS_VISIBLE;
static constexpr uint32_t kButton = kChild | PFWS_TABSTOP | PFBS_PUSHBUTTON;
static constexpr uint32_t kLabel = kChild | PFSS_LEFT;
// The style shared by the three date lists; each item adds its own list style. Day and month use
// PFCBS_DROPDOWNLIST, so only their entries can be chosen, while the year uses PFCBS_DROPDOWN,
// whose edit field yearFieldValue reads as text, so any year can be typed.
static constexpr uint32_t kDropDown = kChild | PFWS_TABSTOP | PFWS_VSCROLL;
// The two cycle fields. They hold whatever is typed, and computeCycle reads them with
// pfGetDlgItemInt as unsigned numbers.
static constexpr uint32_t kCycleField = kChild | PFWS_TABSTOP | PFWS_BORDER | PFES_AUTOHSCROLL;

/* In the template's order, which is also the tab order. */
static const PfDialogItem pageItems[] = {
    {PF_CLASS_COMBOBOX, u"", IDC_DAY, kDropDown | PFCBS_DROPDOWNLIST, 73, 103, 30, 90},
    {PF_CLASS_COMBOBOX, u"", IDC_MONTH, kDropDown | PFCBS_DROPDOWNLIST, 38, 103, 30, 90},
    {PF_CLASS_COMBOBOX, u"", IDC_YEAR, kDropDown | PFCBS_DROPDOWN, 4, 103, 30, 90},
    {PF_CLASS_STATIC, u"上次月经时间", -1, kLabel, 2, 91, 48, 8},
    {PF_CLASS_STATIC, u"最短周期", -1, kLabel, 3, 122, 33, 8},
    {PF_CLASS_EDIT, u"", IDC_SHORTEST, kCycleField, 36, 120, 18, 12},
    {PF_CLASS_STATIC, u"天", -1, kLabel, 59, 122, 10, 8},
    {PF_CLASS_BUTTON, u"开始计算", IDC_COMPUTE, kButton, 81, 137, 50, 14},
    {PF_CLASS_BUTTON, u">", IDC_NEXT_MONTH, kButton | PFWS_DISABLED, 113, 74, 14, 11},
    {PF_CLASS_BUTTON, u"<", IDC_PREVIOUS_MONTH, kButton | PFWS_DISABLED, 93, 74, 14, 11},
    {PF_CLASS_STATIC, u"月经期", -1, kLabel, 110, 37, 25, 8},
    {PF_CLASS_STATIC, u"安全期", -1, kLabel, 110, 47, 25, 8},
    {PF_CLASS_STATIC, u"危险期", -1, kLabel, 110, 56, 25, 8},
    {PF_CLASS_EDIT, u"", IDC_LONGEST, kCycleField, 105, 119, 15, 14},
    {PF_CLASS_STATIC, u"最长周期", -1, kLabel, 71, 122, 33, 8},
    {PF_CLASS_STATIC, u"天", -1, kLabel, 123, 122, 10, 8},
    {PF_CLASS_BUTTON, u"记住", IDC_REMEMBER, kButton, 109, 102, 21, 14},
    {PF_CLASS_BUTTON, u"读取上次记录", IDC_READ_LAST, kButton, 53, 89, 50, 12},
};
// The 18 must equal the number of pageItems entries, which it does now; a control added to or
// removed from the array needs the count changed with it. The ">" and "<" items start disabled,
// and only computeCycle and the arrow handlers enable them.
static const PfDialogTemplate safeSpanPage = pageTemplate(safeSpanIdentity, pageItems, 18);

// PFLBS_SORT makes the list box order its entries by their text, not by the file's date order. A
// selected position therefore says nothing about a record's place in the list, which is why
// deleteSelectedRecord matches the entry's text with findShownRecord.
static const PfDialogItem recordListItems[] = {
    {PF_CLASS_LISTBOX, u"", IDC_RECORD_LIST,
     kChild | PFWS_TABSTOP | PFWS_VSCROLL | PFWS_BORDER | PFLBS_NOTIFY | PFLBS_SORT |
         PFLBS_NOINTEGRALHEIGHT,
     7, 21, 96, 84},
    {PF_CLASS_BUTTON, u"删除", IDC_DELETE_RECORD, kButton, 7, 110, 97, 15},
    {PF_CLASS_STATIC, u"月经记录", -1, kChild | PFSS_CENTER, 35, 9, 35, 9},
};
// The 3 here is the length of recordListItems. The template carries no PFWS_POPUP, unlike the
// explanation template below.
static const PfDialogTemplate recordListDialog = {
    PFWS_CAPTION | PFWS_SYSMENU | PFDS_SETFONT, u"月经记录", 0, 0, 130, 150,
    u"Microsoft Sans Serif", 10, 3, recordListItems};

// The explanation is one read-only multiline edit, so the text scrolls vertically but cannot be
// changed.
static const PfDialogItem explanationItems[] = {
    {PF_CLASS_EDIT, u"", IDC_EXPLANATION_TEXT,
     kChild | PFWS_TABSTOP | PFWS_BORDER | PFWS_VSCROLL | PFES_MULTILINE | PFES_READONLY |
         PFES_AUTOVSCROLL | PFES_WANTRETURN,
     7, 7, 120, 153},
};
static const PfDialogTemplate explanationDialog = {
    PFWS_POPUP | PFWS_CAPTION | PFWS_SYSMENU | PFDS_SETFONT, u"说明", 0, 0, 134, 167,
    u"Microsoft Sans Serif", 10, 1, explanationItems};

/* Menu 108: the pop-up of the left soft key. */
static const PfMenuItemTemplate popupItems[] = {
    {u"查看月经记录", IDM_RECORD_LIST, 0, nullptr},
    {u"安全期说明", IDM_EXPLANATION, 0, nullptr},
    {u"关于", IDM_ABOUT, 0, nullptr},
};
// The counts 3 and 1 in the two menu templates equal the lengths of popupItems and menuItems.
static const PfMenuTemplate popupMenu = {3, popupItems};
// The left soft key's only item, 菜单, opens popupMenu. Its three commands go to runPageCommand as
// IDM_RECORD_LIST, IDM_EXPLANATION and IDM_ABOUT.
static const PfMenuItemTemplate menuItems[] = {{u"菜单", 0, PFMT_POPUP, &popupMenu}};
static const PfMenuTemplate safeSpanMenu = {1, menuItems};

// runSubDialog looks up templates 110 and 112 in the library's module as PFRT_DIALOG, so these ids
// must stay equal to IDD_RECORD_LIST and IDD_EXPLANATION. Bar 111 is the one recordListDialogProc
// passes to createSoftKeyBar.
static const PfResource safeSpanResources[] = {
    PAGE_DIALOG_RESOURCE(101, safeSpanPage),
    PAGE_DIALOG_RESOURCE(IDD_RECORD_LIST, recordListDialog),
    PAGE_DIALOG_RESOURCE(IDD_EXPLANATION, explanationDialog),
    PAGE_SHELL_RESOURCES(safeSpanIdentity, menuBar108),
    {PFRT_RCDATA, nullptr, SUB_DIALOG_MENU_BAR, nullptr, PF_LANG_ZH_CN, menuBar111,
     sizeof(menuBar111)},
    {PFRT_MENU, nullptr, safeSpanIdentity.menuBarId, nullptr, PF_LANG_ZH_CN, &safeSpanMenu,
     sizeof(safeSpanMenu)},
    {0, HI_RES_AWARE_TYPE, 0, HI_RES_AWARE_NAME, PF_LANG_ZH_CN, hiResAwareValue,
     sizeof(hiResAwareValue)},
};

PAGE_RESOURCE_TABLE(safeSpanResources);
