/*
** The modal runner shared by dialogs, message boxes and pop-up menus.
*/
#include "core/modal.h"

#include "core/loop.h"
#include "core/wm.h"
#include "pf/window.h"

namespace pf::modal {

ModalRun begin(PfWnd ownerTop, bool disableOwner) {
  ModalRun run;
  run.ownerTop = ownerTop;
  run.focusBefore = pfGetFocus();
  if (disableOwner && ownerTop != PfWnd::none && pfIsWindowEnabled(ownerTop)) {
    pfEnableWindow(ownerTop, false);
    run.ownerDisabled = true;
  }
  return run;
}

bool loop(const std::function<bool()>& done) { return pf::loop::runUntil(done); }

void end(const ModalRun& run, const std::function<void()>& close) {
  if (run.ownerDisabled && pfIsWindow(run.ownerTop)) pfEnableWindow(run.ownerTop, true);
  if (close) close();
  if (pfIsWindow(run.focusBefore)) pfSetFocus(run.focusBefore);
  if (pfIsWindow(run.ownerTop)) pf::wm::invalidateTree(run.ownerTop);
}

}  // namespace pf::modal
