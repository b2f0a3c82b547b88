/*
** The frame that every plug-in library carries, as a small library that
** its page calls: the exports and the module attach handler, the platform
** test, the dialog shell (full-screen page and soft-key bar), the page's
** default procedure (OK, Back and About), the About box, files beside the
** library and the screen factor. The HTML viewer, list filling, layout,
** date keys and crash-safe saves have headers of their own beside this one.
**
** Each plug-in defines, besides its resources:
**   pluginIdentity   its entry of identities.h;
**   attachPlugin     its attach work beyond keeping the module handle
**                    (often nothing);
**   dayDialogProc    the page's dialog procedure for template 101: an
**                    ordinary switch over the messages, which passes what it
**                    leaves to defPageProc.
**
** The frame is compiled once and its objects go into every plug-in, so
** each library has its own copy of the module state below.
*/
#pragma once

#include "identities.h"
#include "pf/platform.h"

#define LUMENO_EXPORT extern "C" __attribute__((visibility("default")))

struct RequestedDate {
  int32_t year, month, day;
};

/* Defined by each plug-in. */
extern const PluginIdentity& pluginIdentity;
void attachPlugin(void);
PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam);

/* Module state of the frame. moduleHandle is set once, at attach;
** requestedDate holds the kept parts of the last showDay's date. */
extern PfModule moduleHandle;
extern RequestedDate requestedDate;
extern PfWnd shellMenuBar; /* the soft-key bar that the last shell set-up created */

/* Full-screen flags of a page: done button, full-screen size, input panel
** down and an empty menu bar on a Pocket PC; only the size elsewhere. */
constexpr uint32_t PAGE_FLAGS_POCKETPC =
    PFSHIDIF_DONEBUTTON | PFSHIDIF_SIZEDLG | PFSHIDIF_SIPDOWN | PFSHIDIF_EMPTYMENU;
constexpr uint32_t PAGE_FLAGS_OTHER = PFSHIDIF_SIZEDLG;
static_assert(PAGE_FLAGS_POCKETPC == 45 && PAGE_FLAGS_OTHER == 4);

/* True when the platform-type query answers "PocketPC" in any letter case.
** Asked anew at every call. */
bool isPocketPC(void);

/* The standard shell of a page: full-screen flags by isPocketPC and the
** plug-in's own soft-key bar. True when the bar was created; nothing else
** depends on that. */
bool initDialogShell(PfWnd dialog);
/* The same with given flags and bar (the safe-period page). */
bool initPageShell(PfWnd dialog, uint32_t fullScreenFlags, uint32_t menuBarId);
/* The two steps of a shell apart, for a dialog that fills its controls
** between them (the safe-period sub-dialogs get their bar last). */
void initFullScreen(PfWnd dialog, uint32_t fullScreenFlags);
bool createSoftKeyBar(PfWnd dialog, uint32_t menuBarId);

/* What a page leaves: OK (1) and the plug-in's Back end the page with
** their id; the plug-in's About command shows the About box and keeps the
** page open (result 0). Every other message gives 0. A page runs its own
** closing steps in its own case and then passes the command on. */
PfResult defPageProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam);

/* The About box in the standard layout: page title and version, build
** stamp, credit line and web address, with the plug-in's title and style. */
void showAboutBox(PfWnd dialog);
void formatStandardAbout(char16_t* buffer, int32_t size);

/* Full path of a file beside the library, in a buffer of `size` units
** (260 where the pages keep paths). When the library's folder and the name
** do not fit, the path is empty: opening it fails, as for a missing file,
** and no other file is ever named. */
void pluginFilePath(const char16_t* fileName, char16_t* buffer, int32_t size);

/* 2 when the shell's task bar is 480 or 640 pixels wide or high, else 1
** (also when there is no task bar). */
int32_t screenFactor(void);

/* Build stamp ("Oct 26 2007 01:58:51"), credit line and web address. */
extern const char16_t buildStamp[];
extern const char16_t creditLine[];
extern const char16_t webAddress[];
