/*
** Resources of LM_ZoneClock, as its resource script would declare them: the
** page (dialog template 101 with its headings, the two city lists and the
** clock text) and the standard soft-key bar.
*/
#include "page_resources.h"
#include "zone_clock_page.h"

namespace {

constexpr uint32_t shown = PFWS_CHILD | PFWS_VISIBLE;
/* Unsorted, so that a list position stays a table index. */
constexpr uint32_t cityList = shown | PFCBS_DROPDOWNLIST | PFWS_VSCROLL | PFWS_TABSTOP;

const PfDialogItem clockItems[] = {
    {PF_CLASS_STATIC, u"世界时钟", -1, shown | PFSS_CENTER, 5, 3, 133, 8},
    {PF_CLASS_STATIC, u"常住城市", -1, shown | PFSS_LEFT, 2, 17, 41, 8},
    {PF_CLASS_COMBOBOX, u"", HOME_CITY_LIST, cityList, 33, 16, 102, 90},
    {PF_CLASS_STATIC, u"访问城市", -1, shown | PFSS_LEFT, 2, 35, 40, 8},
    {PF_CLASS_COMBOBOX, u"", VISITED_CITY_LIST, cityList, 33, 34, 102, 90},
    {PF_CLASS_STATIC, u"时间", CLOCK_TEXT, shown | PFSS_CENTER, 0, 50, 138, 68},
};

const PfDialogTemplate clockPage = pageTemplate(zoneClockIdentity, clockItems, 6);

const PfResource clockResources[] = {
    PAGE_DIALOG_RESOURCE(101, clockPage),
    PAGE_SHELL_RESOURCES(zoneClockIdentity, menuBar105),
};

}  // namespace

PAGE_RESOURCE_TABLE(clockResources);
