/*
** The dialog shell of every page: the platform test, the full-screen
** initialisation with the soft-key bar, the page's default procedure and
** the About box.
*/
#include <cstring>

#include "frame.h"

// Each createSoftKeyBar overwrites this, setting it to none when the bar could not be made.
PfWnd shellMenuBar = PfWnd::none;

bool isPocketPC(void) {
  char16_t type[512];
  // The query's size comes from the plug-in's identity, clamped to the 512 units of the local
  // buffer.
  uint32_t size = pluginIdentity.platformTypeBuffer;
  if (size > 512) size = 512;
  type[0] = 0;
  // Any answer other than 1 from the query counts as not a Pocket PC.
  if (pfSystemParametersInfo(PFSPI_GETPLATFORMTYPE, size, type, 0) != 1) return false;
  return pfStrCmpI(type, u"PocketPC") == 0;
}

void initFullScreen(PfWnd dialog, uint32_t fullScreenFlags) {
  PfFullScreenInit init;
  init.mask = PFSHIDIM_FLAGS;
  init.dialog = dialog;
  init.flags = fullScreenFlags;
  pfShellInitDialog(&init);
}

bool createSoftKeyBar(PfWnd dialog, uint32_t menuBarId) {
  PfMenuBarCreate bar;
  // The structure is zeroed so every field not set below is 0, and its size is filled in for the
  // shell.
  std::memset(&bar, 0, sizeof bar);
  bar.size = sizeof bar;
  bar.parent = dialog;
  bar.resourceId = menuBarId;
  bar.module = moduleHandle;
  pfShellCreateMenuBar(&bar);
  shellMenuBar = bar.menuBar;
  return bar.menuBar != PfWnd::none;
}

bool initPageShell(PfWnd dialog, uint32_t fullScreenFlags, uint32_t menuBarId) {
  initFullScreen(dialog, fullScreenFlags);
  return createSoftKeyBar(dialog, menuBarId);
}

bool initDialogShell(PfWnd dialog) {
  return initPageShell(dialog, isPocketPC() ? PAGE_FLAGS_POCKETPC : PAGE_FLAGS_OTHER,
                       pluginIdentity.menuBarId);
}

void formatStandardAbout(char16_t* buffer, int32_t size) {
  int32_t version = pluginIdentity.version;
  // The version splits into major and minor halves: 65539 prints as V1.3.
  pfFormat(buffer, static_cast<size_t>(size), u"%s V%d.%d\r\n%s\r\n\r\n%s\r\n%s",
           pluginIdentity.pageTitle, version >> 16, version & 0xFFFF, buildStamp, creditLine,
           webAddress);
}

void showAboutBox(PfWnd dialog) {
  char16_t text[512];
  formatStandardAbout(text, 512);
  pfMessageBox(dialog, text, pluginIdentity.aboutTitle, pluginIdentity.aboutStyle);
}

PfResult defPageProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam) {
  if (msg != PFM_COMMAND) return 0;
  uint16_t id = pfLoWord(wParam);
  // OK and Back both end the dialog, and the command's id becomes the page's result.
  if (id == PFID_OK || id == pluginIdentity.backCommand) {
    pfEndDialog(dialog, id);
    return 1;
  }
  // About answers 0 for this message as well, so the page stays open after the box closes.
  if (id == pluginIdentity.aboutCommand) showAboutBox(dialog);
  return 0;
}
