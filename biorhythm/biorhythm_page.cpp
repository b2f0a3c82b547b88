/*
** The biorhythm plug-in's page: a birthday and a shown day chosen in three
** combo boxes each, and the three cycles for them as percentages and bars,
** recomputed at every paint. The birthday is module state, kept in
** "LM_BioRhythm.sav" beside the library and written when the page closes,
** only when it differs from what was last read from the file.
*/
#include <climits>

#include "biorhythm_calc.h"
#include "biorhythm_ids.h"
#include "birthday_record.h"
#include "date_keys.h"
#include "frame.h"
#include "page_controls.h"
#include "save_file.h"

const PluginIdentity& pluginIdentity = bioRhythmIdentity;

enum : int32_t { PATH_SIZE = 260 };

/* Built once, at attach; empty when the library's folder and the name do
** not fit (the file then counts as missing and saves fail silently). */
static char16_t saveFilePath[PATH_SIZE];

/* The birthday read at the last recomputation (or from the file). */
static BirthdayRecord birthdayRecord = {1980, 11, 30};

/* dateKey of the birthday as last read from the save file; 0 while no file
** was read, which no checked date has, so the first close then writes. */
static int64_t loadedBirthdayKey = 0;

void attachPlugin(void) { pluginFilePath(u"LM_BioRhythm.sav", saveFilePath, PATH_SIZE); }

static int64_t birthdayKey(const BirthdayRecord* r) { return dateKey(r->year, r->month, r->day); }

/* A missing file or one shorter than a record leaves the birthday and the
** loaded key as they are. */
static void loadBirthday(void) {
  PfFile* file = pfFileOpenW(saveFilePath, u"rb");
  if (!file) return;
  unsigned char bytes[BIRTHDAY_RECORD_SIZE];
  size_t got = pfFileRead(bytes, 1, BIRTHDAY_RECORD_SIZE, file);
  BirthdayRecord loaded;
  if (parseBirthdayRecord(bytes, got, &loaded)) {
    birthdayRecord = loaded;
    loadedBirthdayKey = birthdayKey(&loaded);
  }
  pfFileClose(file);
}

/* Writes the birthday unless it is the one last read. The new file replaces
** the old one only when complete; a failure is silent and leaves the old
** file whole. The loaded key stays: the next visit reads the file again. */
static void saveBirthday(void) {
  if (birthdayKey(&birthdayRecord) == loadedBirthdayKey) return;
  /* A birthday is personal: the file is for its owner only. */
  PfFile* file = beginSave(saveFilePath, true);
  if (!file) return;
  checkDate(&birthdayRecord.year, &birthdayRecord.month, &birthdayRecord.day);
  unsigned char bytes[BIRTHDAY_RECORD_SIZE];
  encodeBirthdayRecord(&birthdayRecord, bytes);
  endSave(file, saveFilePath, pfFileWrite(bytes, BIRTHDAY_RECORD_SIZE, 1, file) == 1);
}

/* The decimal value of a year field's first 15 characters: leading blanks
** and a sign, digits up to the first other character, 0 without a digit;
** a year beyond the 32-bit range is taken as the nearest 32-bit year. */
static int32_t readYearField(PfWnd dialog, int32_t id) {
  char16_t text[16];
  pfGetDlgItemText(dialog, id, text, 16);
  return pfStrToInt(text);
}

/* Selected position + 1: 0 when nothing is selected (checkDate makes it 1). */
static int32_t readListNumber(PfWnd dialog, int32_t id) {
  return static_cast<int32_t>(pfSendDlgItemMessage(dialog, id, PFCB_GETCURSEL, 0, 0)) + 1;
}

/* Reads both dates from the lists, clamps them (the birthday stays clamped
** in the module; the lists keep what they show) and shows the cycles. */
static void refreshBiorhythm(PfWnd dialog) {
  BioDate shown = {readYearField(dialog, IDC_DAY_YEAR), readListNumber(dialog, IDC_DAY_MONTH),
                   readListNumber(dialog, IDC_DAY_DAY)};
  birthdayRecord = {readYearField(dialog, IDC_BIRTH_YEAR), readListNumber(dialog, IDC_BIRTH_MONTH),
                    readListNumber(dialog, IDC_BIRTH_DAY)};
  checkDate(&shown.year, &shown.month, &shown.day);
  checkDate(&birthdayRecord.year, &birthdayRecord.month, &birthdayRecord.day);
  for (int32_t cycle = 0; cycle < CYCLE_COUNT; ++cycle) {
    int32_t value = biorhythmValue(&shown, &birthdayRecord, cycle);
    char16_t text[16];
    pfFormat(text, 16, u"%.2f%%", value * 0.01);
    pfSetDlgItemText(dialog, cycleTextIds[cycle], text);
    pfSendDlgItemMessage(dialog, cycleBarIds[cycle], PFPBM_SETPOS,
                         static_cast<PfWParam>(biorhythmBarPosition(value)), 0);
  }
}

/* Adds the years first ... last to a year combo, as far as they are 32-bit
** numbers (the host may pass any year). */
static void fillYears(PfWnd dialog, int32_t id, int64_t first, int64_t last) {
  if (first < INT32_MIN) first = INT32_MIN;
  if (last > INT32_MAX) last = INT32_MAX;
  if (first > last) return;
  fillComboNumbers(dialog, id, u"%d", static_cast<int32_t>(first), static_cast<int32_t>(last));
}

static void setYearField(PfWnd dialog, int32_t id, int32_t year) {
  char16_t text[16];
  pfFormat(text, 16, u"%d", year);
  pfSetDlgItemText(dialog, id, text);
}

/* Selects the entry for a number counted from 1; none when it has no entry. */
static void selectNumber(PfWnd dialog, int32_t id, int32_t number) {
  int64_t position = static_cast<int64_t>(number) - 1;
  pfSendDlgItemMessage(dialog, id, PFCB_SETCURSEL,
                       position >= 0 ? static_cast<PfWParam>(position) : static_cast<PfWParam>(-1),
                       0);
}

static void initBiorhythmPage(PfWnd dialog) {
  initDialogShell(dialog);
  loadBirthday();
  int64_t year = requestedDate.year;
  fillYears(dialog, IDC_BIRTH_YEAR, year - 100, year - 1);
  fillYears(dialog, IDC_DAY_YEAR, year - 50, year + 49);
  setYearField(dialog, IDC_DAY_YEAR, requestedDate.year);
  setYearField(dialog, IDC_BIRTH_YEAR, birthdayRecord.year);
  fillComboNumbers(dialog, IDC_DAY_MONTH, u"%d月", 1, 12);
  fillComboNumbers(dialog, IDC_BIRTH_MONTH, u"%d月", 1, 12);
  selectNumber(dialog, IDC_DAY_MONTH, requestedDate.month);
  selectNumber(dialog, IDC_BIRTH_MONTH, birthdayRecord.month);
  /* 31 days whatever the month: checkDate clamps the computation. */
  fillComboNumbers(dialog, IDC_DAY_DAY, u"%d日", 1, 31);
  fillComboNumbers(dialog, IDC_BIRTH_DAY, u"%d日", 1, 31);
  selectNumber(dialog, IDC_DAY_DAY, requestedDate.day);
  selectNumber(dialog, IDC_BIRTH_DAY, birthdayRecord.day);
}

PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      initBiorhythmPage(dialog);
      return 1;
    case PFM_PAINT:
      /* The values follow the lists at every paint; the painting itself is
      ** the default's. */
      refreshBiorhythm(dialog);
      break;
    case PFM_COMMAND:
      switch (pfLoWord(wParam)) {
        case PFID_OK:
        case bioRhythmIdentity.backCommand:
          saveBirthday();
          break;
        case bioRhythmIdentity.aboutCommand:
          break;
        default:
          /* A list's selection changed: recompute through a paint. Typing
          ** into a year field waits for the next paint or selection. */
          if (pfHiWord(wParam) == PFCBN_SELCHANGE) pfSendMessage(dialog, PFM_PAINT, 0, 0);
          break;
      }
      break;
  }
  return defPageProc(dialog, msg, wParam, lParam);
}
