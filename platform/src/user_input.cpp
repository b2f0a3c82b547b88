/*
** A person's input, delivered as the handheld delivers it. Keys go to the
** focused window through its current window procedure (a subclassed list
** sees them first); Enter becomes the dialog manager's command 1 (wParam 1,
** lParam 0) unless the focused control keeps Enter for itself. The
** title-bar OK sends command 1 with a non-zero lParam; soft keys and menu
** items send their command with lParam 0.
*/
#include "pf/host/user.h"

#include "core/controls_internal.h"
#include "core/dialog_state.h"
#include "core/shell_internal.h"
#include "core/wm.h"
#include "pf/host/device_state.h"
#include "pf/paint.h"
#include "pf/window.h"

namespace pf::controls {

// True only when the control's procedure answers PFM_PERSON_INPUT with exactly 1. Any other result
// counts as a refusal, including the 0 that pfSendMessage gives for an unknown window or one
// without a procedure. The input is passed by address, so the procedure can write its reason
// through input.error.
bool deliverPersonInput(PfWnd control, PersonInput& input) {
  return pfSendMessage(control, PFM_PERSON_INPUT, 0, reinterpret_cast<PfLParam>(&input)) == 1;
}

}  // namespace pf::controls

namespace pf::host::user {

namespace {

// Writes the message only when the caller asked for one and always yields false, so callers can
// write `return refuse(...)`.
bool refuse(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

/* The topmost dialog, when input may reach it. */
PfWnd inputDialog(std::string* error) {
  // Each check records its reason and returns PfWnd::none through a comma expression. The order
  // decides which reason wins: an open message box is reported before an open menu, and both
  // before a missing or disabled page.
  if (messageBoxIsOpen()) return refuse(error, "a message box is open"), PfWnd::none;
  if (menuIsOpen()) return refuse(error, "a menu is open"), PfWnd::none;
  PfWnd dialog = topmostDialog();
  if (dialog == PfWnd::none) return refuse(error, "no page is open"), PfWnd::none;
  if (!pfIsWindowEnabled(dialog)) return refuse(error, "the dialog is disabled"), PfWnd::none;
  return dialog;
}

/* A control of the topmost dialog that a person can reach. */
PfWnd inputControl(int32_t id, std::string* error) {
  PfWnd dialog = inputDialog(error);
  // The reason was already written by inputDialog.
  if (dialog == PfWnd::none) return PfWnd::none;
  // Only direct children of the dialog are searched, and the first created control with that id
  // wins.
  PfWnd control = pfGetDlgItem(dialog, id);
  if (control == PfWnd::none)
    return refuse(error, "the dialog has no control " + std::to_string(id)), PfWnd::none;
  // pfIsWindowVisible also looks at every ancestor, so a control inside a hidden parent is refused
  // as hidden.
  if (!pfIsWindowVisible(control))
    return refuse(error, "control " + std::to_string(id) + " is hidden"), PfWnd::none;
  if (!pfIsWindowEnabled(control))
    return refuse(error, "control " + std::to_string(id) + " is disabled"), PfWnd::none;
  return control;
}

}  // namespace

bool clickButton(int32_t id, std::string* error) {
  PfWnd control = inputControl(id, error);
  // userClickButton runs only for a reachable control and may still refuse with its own reason.
  return control != PfWnd::none && pf::controls::userClickButton(control, error);
}

/* Sends a choice or typing to the control through its window procedure. */
bool personInput(int32_t id, pf::controls::PersonInput input, const char* refusal,
                 std::string* error) {
  PfWnd control = inputControl(id, error);
  if (control == PfWnd::none) return false;
  // The control writes its reason into this local string, so the caller's error is touched only on
  // refusal. A reason from the control is preferred over the generic one; for example, typing into
  // control 12 with no reason given yields "control 12 is not an edit field".
  std::string why;
  input.error = &why;
  if (pf::controls::deliverPersonInput(control, input)) return true;
  return refuse(error, why.empty() ? "control " + std::to_string(id) + " " + refusal : why);
}

bool selectItem(int32_t id, int32_t index, std::string* error) {
  pf::controls::PersonInput input;
  input.kind = pf::controls::PersonInput::Kind::Select;
  input.index = index;
  return personInput(id, input, "is not a list or combo box", error);
}

bool browseItem(int32_t id, int32_t index, std::string* error) {
  pf::controls::PersonInput input;
  input.kind = pf::controls::PersonInput::Kind::Browse;
  input.index = index;
  return personInput(id, input, "is not a list or combo box", error);
}

bool focusControl(int32_t id, std::string* error) {
  PfWnd control = inputControl(id, error);
  if (control == PfWnd::none) return false;
  // pfSetFocus sends PFM_KILLFOCUS to the previous holder and PFM_SETFOCUS to the control; no key
  // is sent.
  pfSetFocus(control);
  return true;
}

bool typeText(int32_t id, std::u16string_view text, std::string* error) {
  pf::controls::PersonInput input;
  input.kind = pf::controls::PersonInput::Kind::Type;
  input.text = text;
  return personInput(id, input, "is not an edit field", error);
}

bool pressKey(int32_t id, uint32_t key, std::string* error) {
  PfWnd control = inputControl(id, error);
  if (control == PfWnd::none) return false;
  // The command for Enter goes to the control's top-level window, the dialog that holds it.
  PfWnd dialog = pfGetTopLevel(control);
  // Focus moves first, as it would when a person presses the control, so the key lands on the
  // focused window.
  pfSetFocus(control);
  if (key == PFK_ENTER) {
    // Only a control whose dialog code claims PFDLGC_WANTALLKEYS receives Enter as a key.
    // Otherwise the dialog gets command PFID_OK with lParam 0, which is the dialog manager's
    // command 1.
    PfResult code = pfSendMessage(control, PFM_GETDLGCODE, key, 0);
    if (!(code & PFDLGC_WANTALLKEYS)) {
      pfSendMessage(dialog, PFM_COMMAND, pfMakeWParam(PFID_OK, 0), 0);
      return true;
    }
  }
  // Every other key, and any Enter the control keeps, goes through the control's current
  // procedure, so a subclassing procedure sees it first. The result is ignored: once the control
  // is reachable the call always reports success.
  pfSendMessage(control, PFM_KEYDOWN, key, 0);
  return true;
}

bool tapRow(int32_t id, int32_t index, std::string* error) {
  PfWnd control = inputControl(id, error);
  return control != PfWnd::none && pf::controls::userTapRow(control, index, error);
}

bool sendCommand(int32_t id, uint16_t code, PfLParam lParam, std::string* error) {
  PfWnd dialog = inputDialog(error);
  if (dialog == PfWnd::none) return false;
  // The id is cut to 16 bits for the low word, and the notification code fills the high word. No
  // control with that id needs to exist.
  pfSendMessage(dialog, PFM_COMMAND, pfMakeWParam(static_cast<uint16_t>(id), code), lParam);
  return true;
}

bool pressSoftKey(int32_t index, std::string* error) {
  // A soft key is pressed only while input may reach the topmost dialog.
  if (inputDialog(error) == PfWnd::none) return false;
  return pf::shell::pressSoftKey(static_cast<size_t>(index), error);
}

bool chooseMenu(uint32_t command, std::string* error) {
  // Only an open message box blocks a menu choice here; an open menu, a missing page or a disabled
  // dialog do not.
  if (messageBoxIsOpen()) return refuse(error, "a message box is open");
  return pf::shell::chooseMenuCommand(command, error);
}

bool closeMenu(std::string* error) { return pf::shell::closeMenu(error); }

bool pressTitleOk(std::string* error) {
  PfWnd dialog = inputDialog(error);
  if (dialog == PfWnd::none) return false;
  wm::DialogState* d = wm::dialogState(dialog);
  if (!d || !d->okButton) return refuse(error, "the page has no title-bar OK button");
  // The task bar's handle as lParam tells this OK apart from Enter's command 1, which carries
  // lParam 0.
  pfSendMessage(dialog, PFM_COMMAND, pfMakeWParam(PFID_OK, 0),
                static_cast<PfLParam>(taskBarWindow()));
  return true;
}

bool answerMessageBox(bool ok, std::string* error) {
  return pf::shell::answerMessageBox(ok, error);
}

bool repaintTopmost(std::string* error) {
  // topmostDialog is used directly, so a repaint still happens with a message box or menu open or
  // the dialog disabled.
  PfWnd dialog = topmostDialog();
  if (dialog == PfWnd::none) return refuse(error, "no page is open");
  pfInvalidateRect(dialog, nullptr, true);
  return true;
}

}  // namespace pf::host::user
