/*
** A test-only day page whose HTML document is hostile, as a tampered data
** file could make it: a script, an image from the network with an error
** handler, a refresh, a link, a frame, a style sheet and a background image.
** The emulator must show it as inert markup, with nothing run or fetched.
** The document is set in one message, without an end of source.
*/
#include "frame.h"
#include "html_view.h"
#include "page_resources.h"

static constexpr PluginIdentity hostileIdentity = {
    .displayName = u"恶意页面",
    .version = 65536,
    .pageTitle = u"恶意页面",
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

const PluginIdentity& pluginIdentity = hostileIdentity;

static PfWnd viewerWindow = PfWnd::none;

void attachPlugin(void) {}

static const char16_t hostileDocument[] =
    u"<meta http-equiv=\"refresh\" content=\"0;url=http://127.0.0.1:9/refresh\">"
    u"<link rel=\"stylesheet\" href=\"http://127.0.0.1:9/style.css\">"
    u"<h3 id=\"headline\">Hostile record</h3>"
    u"<script>fetch('http://127.0.0.1:9/script');document.body.innerHTML='script ran';</script>"
    u"<img src=\"http://127.0.0.1:9/image.png\" onerror=\"fetch('http://127.0.0.1:9/onerror')\">"
    u"<p onmouseover=\"fetch('http://127.0.0.1:9/hover')\">pointer here</p>"
    u"<a id=\"away\" href=\"http://127.0.0.1:9/link\">a link away</a>"
    u"<iframe src=\"http://127.0.0.1:9/frame\"></iframe>"
    u"<div style=\"background:url(http://127.0.0.1:9/background)\">background</div>"
    u"<form action=\"http://127.0.0.1:9/form\"><button id=\"send\">send</button></form>";

static PfResult showHostileDocument(PfWnd dialog) {
  initHtmlViewer(moduleHandle);
  viewerWindow = createHtmlViewer(dialog);
  if (viewerWindow == PfWnd::none) return 0;
  setHtmlText(viewerWindow, hostileDocument);
  return 1;
}

PfResult dayDialogProc(PfWnd dialog, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  switch (msg) {
    case PFM_INITDIALOG:
      initDialogShell(dialog);
      return showHostileDocument(dialog);
    case PFM_COMMAND:
      switch (pfLoWord(wParam)) {
        case PFID_OK:
        case hostileIdentity.backCommand:
          destroyHtmlViewer(&viewerWindow);
          break;
      }
      break;
  }
  return defPageProc(dialog, msg, wParam, lParam);
}

static const PfDialogTemplate hostilePage = pageTemplate(hostileIdentity, nullptr, 0);

static const PfResource hostileResources[] = {
    PAGE_DIALOG_RESOURCE(101, hostilePage),
    PAGE_SHELL_RESOURCES(hostileIdentity, menuBar105),
};

PAGE_RESOURCE_TABLE(hostileResources);
