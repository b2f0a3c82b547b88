/*
** The dialog manager: modal dialogs from in-memory templates, their
** controls laid out in dialog units, the initial focus, and the deferred
** end of a dialog (the dialog ends when its procedure returns, so code after
** the end call still runs).
*/
#include "pf/dialog.h"

#include <algorithm>

#include "core/dialog_state.h"
#include "core/loop.h"
#include "core/modal.h"
#include "core/wm.h"
#include "pf/host/device.h"
#include "pf/paint.h"
#include "pf/window.h"

namespace pf::wm {

namespace {

/* Base sizes of the fonts that templates name, chosen so that every page
** template fits the 240x268 page of the portrait screen. */
struct FontUnits {
  const char16_t* name;
  DialogUnits units;
};
// Per-mille pixels per dialog unit for each named font. A missing or unknown font name falls back
// to the first entry.
const FontUnits kFontUnits[] = {
    {u"Tahoma", {1725, 1950}},
    {u"System", {1620, 1680}},
    {u"Microsoft Sans Serif", {1750, 1600}},
};

/* The dialog's own state goes with its destroy message, after the dialog
** procedure has seen it; the soft-key bar belongs to the dialog and goes
** with it. */
void releaseDialog(Window* w) {
  // The record is looked up again by handle after the soft-key bar is destroyed, and the state is
  // freed only if the window is still known.
  DialogState* d = w->dialog;
  if (!d) return;
  if (pfIsWindow(d->menuBar)) pfDestroyWindow(d->menuBar);
  if (Window* still = find(w->handle)) {
    delete still->dialog;
    still->dialog = nullptr;
  }
}

// On destroy the dialog procedure sees the message first, then the state is freed and 0 is
// returned. Without state, default processing. The PFM_INITDIALOG result goes back unchanged,
// because it decides the initial focus. Any other zero result gets default processing unless the
// procedure destroyed the window.
PfResult dialogWndProc(PfWnd wnd, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  Window* w = find(wnd);
  DialogState* d = w ? w->dialog : nullptr;
  if (msg == PFM_DESTROY && w) {
    if (d && d->proc) d->proc(wnd, msg, wParam, lParam);
    if (Window* still = find(wnd)) releaseDialog(still);
    return 0;
  }
  if (!d || !d->proc) return pfDefWindowProc(wnd, msg, wParam, lParam);
  PfResult handled = d->proc(wnd, msg, wParam, lParam);
  if (msg == PFM_INITDIALOG) return handled;
  if (handled) return handled;
  if (!find(wnd)) return 0;
  return pfDefWindowProc(wnd, msg, wParam, lParam);
}

// Multiplies before dividing and truncates before the screen scale. For 10 units at 1725 per
// mille: 17250 / 1000 = 17, so 34 pixels at scale 2.
int32_t scaled(int32_t dlu, int32_t perMille) {
  return dlu * perMille / 1000 * pf::host::screenScale();
}

PfWnd firstTabStop(PfWnd dialog) {
  Window* d = find(dialog);
  if (!d) return PfWnd::none;
  // Children are in template order, so this picks the first template item that is visible, enabled
  // and has the tab-stop style.
  for (PfWnd c : d->children) {
    Window* w = find(c);
    if (w && (w->style & PFWS_TABSTOP) && w->visible && w->enabled) return c;
  }
  return PfWnd::none;
}

}  // namespace

DialogUnits dialogUnitsFor(const PfDialogTemplate* tpl) {
  if (tpl && tpl->fontName)
    for (const FontUnits& f : kFontUnits)
      if (sameName(f.name, tpl->fontName)) return f.units;
  return kFontUnits[0].units;
}

std::vector<PfWnd> openDialogs() {
  std::vector<PfWnd> out;
  for (PfWnd h : topLevelWindows())
    if (Window* w = find(h); w && w->dialog) out.push_back(h);
  return out;
}

DialogState* dialogState(PfWnd wnd) {
  Window* w = find(wnd);
  return w ? w->dialog : nullptr;
}

void registerDialogClass() {
  ClassInfo info;
  info.name = u"PfDialog";
  info.proc = dialogWndProc;
  registerSystemClass(std::move(info));
}

}  // namespace pf::wm

using namespace pf::wm;

// Width and height are scaled on their own and added to the scaled origin. With Tahoma at scale 1,
// x 10 and width 20 give left 17 and right 17 + 34 = 51.
PfRect pfDialogUnitsToPixels(const PfDialogTemplate* tpl, int16_t x, int16_t y, int16_t width,
                             int16_t height) {
  DialogUnits u = dialogUnitsFor(tpl);
  int32_t left = scaled(x, u.xPerMille), top = scaled(y, u.yPerMille);
  return PfRect{left, top, left + scaled(width, u.xPerMille), top + scaled(height, u.yPerMille)};
}

PfResult pfDialogBoxIndirect(PfModule module, const PfDialogTemplate* tpl, PfWnd owner,
                             PfDlgProc proc, PfLParam param) {
  ensureSystemClasses();
  if (!tpl || !proc) return PF_DIALOG_FAILED;
  PfWnd ownerTop = pfGetTopLevel(owner);

  PfRect frame = pfDialogUnitsToPixels(tpl, tpl->x, tpl->y, tpl->width, tpl->height);
  int32_t top = pf::host::taskBarHeight();
  // Created hidden, below the task bar and owned by the owner's top-level window. It is shown only
  // after PFM_INITDIALOG.
  PfWnd dlg = pfCreateWindow(0, u"PfDialog", tpl->title, tpl->style & ~PFWS_VISIBLE, frame.left,
                             top + frame.top, frame.right - frame.left, frame.bottom - frame.top,
                             ownerTop, 0, module, nullptr);
  if (dlg == PfWnd::none) return PF_DIALOG_FAILED;
  auto* state = new DialogState;
  state->proc = proc;
  state->module = module;
  state->tpl = tpl;
  // The state is attached after creation, so the dialog procedure never sees the messages sent
  // while the dialog window itself was made.
  find(dlg)->dialog = state;

  for (int16_t i = 0; i < tpl->itemCount; ++i) {
    const PfDialogItem& item = tpl->items[i];
    PfRect r = pfDialogUnitsToPixels(tpl, item.x, item.y, item.width, item.height);
    PfWnd c = pfCreateWindow(0, item.className, item.text, item.style | PFWS_CHILD, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, dlg, item.id, module, nullptr);
    // A control that cannot be made ends the call before the modal run, so the owner is never
    // disabled.
    if (c == PfWnd::none) {
      pfDestroyWindow(dlg);
      return PF_DIALOG_FAILED;
    }
  }

  pf::modal::ModalRun run = pf::modal::begin(ownerTop, true);

  PfWnd first = firstTabStop(dlg);
  // wParam carries the first tab stop.
  PfResult init = pfSendMessage(dlg, PFM_INITDIALOG, static_cast<PfWParam>(first), param);
  // The state is fetched again, because PFM_INITDIALOG may have ended or destroyed the dialog.
  // Either way the dialog is then never shown or looped.
  DialogState* d = dialogState(dlg);
  if (d && !d->ended) {
    if (init) {
      // Looked up again, since the procedure may have changed the controls during initialisation.
      PfWnd target = firstTabStop(dlg);
      if (target != PfWnd::none) pfSetFocus(target);
    }
    pfShowWindow(dlg, PFSW_SHOW);
    invalidateTree(dlg);
    pf::modal::loop([dlg] {
      DialogState* s = dialogState(dlg);
      return !s || s->ended;
    });
  }

  d = dialogState(dlg);
  // A dialog destroyed without pfEndDialog yields PF_DIALOG_FAILED.
  PfResult result = (d && d->ended) ? d->result : PfResult{PF_DIALOG_FAILED};
  pf::modal::end(run, [dlg] { pfDestroyWindow(dlg); });
  return result;
}

// Only marks the end, so the caller's code keeps running; the loop stops at its next check. A
// later call replaces the result. Returns false for a window without dialog state.
bool pfEndDialog(PfWnd dialog, PfResult result) {
  DialogState* d = dialogState(dialog);
  if (!d) return false;
  d->ended = true;
  d->result = result;
  return true;
}
