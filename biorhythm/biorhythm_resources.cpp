/*
** Resources of LM_bioRhythm, as its resource script would declare them: the
** page (dialog template 101) with its labels, bars, percentages and the six
** date lists, and the standard soft-key bar.
*/
#include "biorhythm_ids.h"
#include "page_resources.h"

// Every control on the page is a visible child; the bar, percentage and list styles below each add
// to this base.
static const uint32_t kChild = PFWS_CHILD | PFWS_VISIBLE;
static const uint32_t kBar = kChild | PFWS_BORDER;
// The percentage labels align right, so their text keeps its right edge at x 137 (103 + 34), just
// past the bars that end at 104 (20 + 84).
static const uint32_t kPercent = kChild | PFSS_RIGHT;
// The year boxes use PFCBS_DROPDOWN, while the month and day boxes use the kList style with
// PFCBS_DROPDOWNLIST.
static const uint32_t kYearCombo = kChild | PFWS_VSCROLL | PFCBS_DROPDOWN;
static const uint32_t kList = kChild | PFWS_VSCROLL | PFCBS_DROPDOWNLIST;

// Three rows of label, bar and percentage come first, then the heading, then the birthday row at y
// 70 and the today row at y 85, each with year, month and day boxes at x 25, 57 and 89.
static const PfDialogItem bioRhythmItems[] = {
    {PF_CLASS_STATIC, u"智力", -1, kChild, 2, 20, 18, 8},
    {PF_CLASS_PROGRESS, u"Progress1", IDC_INTELLECT_BAR, kBar, 20, 21, 84, 8},
    {PF_CLASS_STATIC, u"-100.00%", IDC_INTELLECT_TEXT, kPercent, 103, 21, 34, 8},
    {PF_CLASS_STATIC, u"体力", -1, kChild, 2, 34, 18, 8},
    {PF_CLASS_PROGRESS, u"Progress1", IDC_PHYSICAL_BAR, kBar, 20, 35, 84, 8},
    {PF_CLASS_STATIC, u"-100.00%", IDC_PHYSICAL_TEXT, kPercent, 103, 35, 34, 8},
    {PF_CLASS_STATIC, u"情绪", -1, kChild, 2, 49, 18, 8},
    {PF_CLASS_PROGRESS, u"Progress1", IDC_EMOTION_BAR, kBar, 20, 49, 84, 8},
    {PF_CLASS_STATIC, u"-100.00%", IDC_EMOTION_TEXT, kPercent, 103, 49, 34, 8},
    {PF_CLASS_STATIC, u"今日人体生理曲线", -1, kChild, 43, 6, 70, 8},
    {PF_CLASS_STATIC, u"生日", -1, kChild, 3, 72, 18, 8},
    {PF_CLASS_COMBOBOX, u"", IDC_BIRTH_YEAR, kYearCombo, 25, 70, 30, 90},
    {PF_CLASS_COMBOBOX, u"", IDC_BIRTH_MONTH, kList, 57, 70, 30, 90},
    {PF_CLASS_COMBOBOX, u"", IDC_BIRTH_DAY, kList, 89, 70, 30, 90},
    {PF_CLASS_COMBOBOX, u"", IDC_DAY_YEAR, kYearCombo, 25, 85, 30, 90},
    {PF_CLASS_COMBOBOX, u"", IDC_DAY_MONTH, kList, 57, 85, 30, 90},
    {PF_CLASS_COMBOBOX, u"", IDC_DAY_DAY, kList, 89, 85, 30, 90},
    {PF_CLASS_STATIC, u"今日", -1, kChild, 3, 87, 18, 8},
};

// The item count is derived from the array, so adding or removing a control needs no count edited
// by hand.
static const PfDialogTemplate bioRhythmPage =
    pageTemplate(bioRhythmIdentity, bioRhythmItems,
                 static_cast<int16_t>(sizeof bioRhythmItems / sizeof bioRhythmItems[0]));

static const PfResource bioRhythmResources[] = {
    PAGE_DIALOG_RESOURCE(101, bioRhythmPage),
    PAGE_SHELL_RESOURCES(bioRhythmIdentity, menuBar105),
};

PAGE_RESOURCE_TABLE(bioRhythmResources);
