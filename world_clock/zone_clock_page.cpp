/*
** The world clock plug-in's page: two drop-down lists of the city table
** (home and visited city) and below them the date, weekday and time of
** both, renewed at every paint, every second by timer 1, and at once after
** either list changes. The chosen pair lives as long as the library and is
** kept from visit to visit in "LM_zoneClock.sav" beside the library. The
** date that the host passes plays no part: the page shows the current time.
*/
#include "city_selection.h"
#include "frame.h"
#include "save_file.h"
#include "zone_clock_page.h"
#include "zone_time.h"

const PluginIdentity& pluginIdentity = zoneClockIdentity;

enum : uint32_t { CLOCK_TIMER = 1, CLOCK_PERIOD_MS = 1000 };

/* Read from the save file at every page start (kept when it cannot be
** read), set from the lists at every refresh, written when the page
** closes. Always a pair of table indices. */
static CitySelection citySelection = {defaultHomeCity, defaultVisitedCity};
static char16_t saveFilePath[260];

void attachPlugin(void) { pluginFilePath(u"LM_zoneClock.sav", saveFilePath, 260); }

static void loadCitySelection(void) {
  PfFile* file = pfFileOpenW(saveFilePath, u"rb");
  if (!file) return;
  unsigned char bytes[citySelectionBytes];
  size_t length = pfFileRead(bytes, 1, sizeof bytes, file);
  pfFileClose(file);
  citySelection = parseCitySelection(bytes, length, citySelection);
}

/* Through a temporary file: a failed save leaves the previous file whole.
** Nothing is reported. */
static void saveCitySelection(void) {
  unsigned char bytes[citySelectionBytes];
  encodeCitySelection(citySelection, bytes);
  PfFile* file = beginSave(saveFilePath, false);
  if (file) endSave(file, saveFilePath, pfFileWrite(bytes, sizeof bytes, 1, file) == 1);
}

/* Every label in table order, to the home list and then to the visited
** list, so that a list position is a table index. */
static void fillCityLists(PfWnd dialog) {
  char16_t label[cityLabelSize];
  for (int32_t index = 0; index < zoneCityCount; ++index) {
    formatCityLabel(index, label, cityLabelSize);
    pfSendDlgItemMessage(dialog, HOME_CITY_LIST, PFCB_ADDSTRING, 0, reinterpret_cast<PfLParam>(label));
    pfSendDlgItemMessage(dialog, VISITED_CITY_LIST, PFCB_ADDSTRING, 0,
                         reinterpret_cast<PfLParam>(label));
  }
}

/* The list's selection, or `current` when the list has none. */
static int32_t listedCity(PfWnd dialog, int32_t id, int32_t current) {
  PfResult index = pfSendDlgItemMessage(dialog, id, PFCB_GETCURSEL, 0, 0);
  return isCityIndex(index) ? static_cast<int32_t>(index) : current;
}

static void updateClockText(PfWnd dialog) {
  citySelection.home = listedCity(dialog, HOME_CITY_LIST, citySelection.home);
  citySelection.visited = listedCity(dialog, VISITED_CITY_LIST, citySelection.visited);
  ClockTime local;
  pfGetLocalTime(&local);
  ClockTime visited = convertCityTime(local, citySelection.home, citySelection.visited);
  char16_t homeLabel[clockTextSize], visitedLabel[clockTextSize], text[clockTextSize];
  pfGetDlgItemText(dialog, HOME_CITY_LIST, homeLabel, clockTextSize);
  pfGetDlgItemText(dialog, VISITED_CITY_LIST, visitedLabel, clockTextSize);
  formatClockText(homeLabel, local, visitedLabel, visited, text, clockTextSize);
  pfSetDlgItemText(dialog, CLOCK_TEXT, text);
}

PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      initDialogShell(dialog);
      loadCitySelection();
      fillCityLists(dialog);
      pfSendDlgItemMessage(dialog, HOME_CITY_LIST, PFCB_SETCURSEL,
                           static_cast<PfWParam>(citySelection.home), 0);
      pfSendDlgItemMessage(dialog, VISITED_CITY_LIST, PFCB_SETCURSEL,
                           static_cast<PfWParam>(citySelection.visited), 0);
      pfSetTimer(dialog, CLOCK_TIMER, CLOCK_PERIOD_MS);
      return 1;
    case PFM_PAINT:
    case PFM_TIMER:
      updateClockText(dialog);
      break; /* the dialog still paints itself */
    case PFM_COMMAND:
      switch (pfLoWord(wParam)) {
        case PFID_OK:
        case zoneClockIdentity.backCommand:
          pfKillTimer(dialog, CLOCK_TIMER);
          saveCitySelection();
          break;
        case zoneClockIdentity.aboutCommand:
          break; /* the About box; the clock runs on behind it */
        default:
          /* A list's selection changed: show the new pair now rather than
          ** at the next tick. */
          if (pfHiWord(wParam) == PFCBN_SELCHANGE) pfSendMessage(dialog, PFM_PAINT, 0, 0);
          break;
      }
      break;
  }
  return defPageProc(dialog, msg, wParam, lParam);
}
