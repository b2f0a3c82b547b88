/*
** What every modal run does around its nested loop (dialogs, message boxes,
** pop-up menus): the window that had the focus is remembered, the owner's
** top-level window is disabled while the run lasts (when asked, and when it
** was enabled), and afterwards the owner is enabled again, the modal window
** goes, the focus returns and what the modal window covered is repainted.
*/
#pragma once

#include <functional>

#include "pf/types.h"

namespace pf::modal {

struct ModalRun {
  PfWnd ownerTop = PfWnd::none;
  PfWnd focusBefore = PfWnd::none;
  bool ownerDisabled = false; /* this run disabled the owner */
};

/* Starts a run over `ownerTop` (none for a run without an owner). */
ModalRun begin(PfWnd ownerTop, bool disableOwner);
/* The nested loop: until done() holds; false when input was abandoned. */
bool loop(const std::function<bool()>& done);
/* Ends a run: the owner enabled again, then `close` (destroys the modal
** window; may be empty), the focus back, the owner's windows repainted. */
void end(const ModalRun& run, const std::function<void()>& close);

}  // namespace pf::modal
