/*
** Observation: the device's state as JSON. Dialogs are listed topmost first;
** each with its title, full-screen flags, title-bar OK, windows (class, id,
** text, rectangle, visible, enabled, focused and the control's own state),
** soft keys and the last paint's display list.
*/
#include "pf/host/device_state.h"

#include <utility>
#include <vector>

#include "core/dialog_state.h"
#include "core/loop.h"
#include "core/shell_internal.h"
#include "core/wm.h"
#include "pf/host/device.h"
#include "pf/host/trace.h"
#include "pf/window.h"

namespace {

using nlohmann::json;

// Gives a rectangle as the JSON array [left, top, right, bottom].
json rectJson(const PfRect& r) { return json::array({r.left, r.top, r.right, r.bottom}); }

// The shifts read a PfColor with red in the low byte, green in the next and blue in the third,
// giving "#rrggbb": 0x00FF8000 prints as "#0080ff". The eight bytes hold '#', six digits and the
// terminator.
std::string hexColor(PfColor c) {
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return out;
}

// `h` must name a live window, because the result of find is used without a check. Visibility
// comes from pfIsWindowVisible, but enabled is the record's own flag. The class's describe hook
// then adds the control's state to the same object.
json describeWindow(PfWnd h) {
  pf::wm::Window* w = pf::wm::find(h);
  json j = {{"hwnd", static_cast<uint32_t>(h)},
            {"class", pf::trace::utf8(w->cls->name)},
            {"id", w->id},
            {"text", pf::trace::utf8(w->text)},
            {"rect", rectJson(w->rect)},
            {"style", w->style},
            {"visible", pfIsWindowVisible(h)},
            {"enabled", w->enabled},
            {"focused", pfGetFocus() == h}};
  if (w->cls->describe) w->cls->describe(h, j);
  return j;
}

/* Children in stacking order, bottom first: a window created later lies
** over its earlier siblings (a viewer over an edit field hides it). */
void describeTree(PfWnd h, json& out) {
  pf::wm::Window* w = pf::wm::find(h);
  if (!w) return;
  int32_t z = 0;
  // Depth first: each child is followed at once by its own descendants. zOrder counts from 0 among
  // siblings only, so an edit field created before a viewer gets 0 and the viewer 1, and a
  // grandchild's count starts again at 0.
  for (PfWnd c : w->children) {
    json j = describeWindow(c);
    j["parent"] = static_cast<uint32_t>(h);
    j["zOrder"] = z++;
    out.push_back(std::move(j));
    describeTree(c, out);
  }
}

// One {hwnd, id} object per running timer, in the order the clock reports them.
json runningTimers() {
  json timers = json::array();
  for (auto& [wnd, id] : pf::clockwork::runningTimers())
    timers.push_back({{"hwnd", static_cast<uint32_t>(wnd)}, {"id", id}});
  return timers;
}

// Each recorded operation becomes one object named by "op". A rectangle carries its pen and brush
// colours, a fill only its brush, and text its string, colour, transparency and format flags.
json describePaint(const std::vector<pf::wm::DrawOp>& ops) {
  json list = json::array();
  for (const auto& op : ops) {
    switch (op.kind) {
      case pf::wm::DrawOp::Kind::Rectangle:
        list.push_back({{"op", "rectangle"}, {"rect", rectJson(op.rect)},
                        {"outline", hexColor(op.outline)}, {"fill", hexColor(op.fill)}});
        break;
      case pf::wm::DrawOp::Kind::Fill:
        list.push_back({{"op", "fill"}, {"rect", rectJson(op.rect)}, {"fill", hexColor(op.fill)}});
        break;
      case pf::wm::DrawOp::Kind::Text:
        list.push_back({{"op", "text"}, {"rect", rectJson(op.rect)},
                        {"text", pf::trace::utf8(op.text)}, {"color", hexColor(op.textColor)},
                        {"transparent", op.transparent}, {"format", op.format}});
        break;
    }
  }
  return list;
}

// `h` must be a dialog with state attached, as openDialogs returns. "font" appears only when the
// template names one. "client" comes from pfGetClientRect, beside the frame rectangle. "softKeys"
// is empty when the dialog has no bar with keys. "paint" shows the last finished paint.
json describeDialog(PfWnd h) {
  pf::wm::Window* w = pf::wm::find(h);
  pf::wm::DialogState* d = w->dialog;
  json j = {{"hwnd", static_cast<uint32_t>(h)},
            {"title", pf::trace::utf8(w->text)},
            {"rect", rectJson(w->rect)},
            {"enabled", w->enabled},
            {"style", w->style},
            {"fullScreenFlags", d->fullScreenFlags},
            {"okButton", d->okButton}};
  if (d->tpl && d->tpl->fontName)
    j["font"] = {{"name", pf::trace::utf8(d->tpl->fontName)}, {"size", d->tpl->fontSize}};
  PfRect client;
  pfGetClientRect(h, &client);
  j["client"] = rectJson(client);
  json windows = json::array();
  describeTree(h, windows);
  j["windows"] = std::move(windows);
  json keys = json::array();
  if (const auto* softKeys = pf::shell::softKeys(pf::shell::menuBarOf(h)))
    for (const auto& k : *softKeys)
      keys.push_back({{"caption", pf::trace::utf8(k.caption)},
                      {"command", k.command},
                      {"hidden", k.hidden},
                      {"popup", k.popup}});
  j["softKeys"] = std::move(keys);
  j["paint"] = describePaint(w->lastPaint);
  return j;
}

}  // namespace

namespace pf::host {

json snapshot() {
  // Registers the platform classes, if they are not registered yet, before any window is
  // described.
  pf::wm::ensureSystemClasses();
  json dialogs = json::array();
  std::vector<PfWnd> open = pf::wm::openDialogs();
  // openDialogs gives creation order, bottom first, so walking it backwards lists the topmost
  // dialog first.
  for (auto it = open.rbegin(); it != open.rend(); ++it) dialogs.push_back(describeDialog(*it));
  const DeviceConfig& cfg = deviceConfig();
  json j = {{"screen", {{"width", cfg.screenWidth}, {"height", cfg.screenHeight}}},
            {"dialogs", std::move(dialogs)}};
  PfWnd box = pf::shell::topmostMessageBox();
  j["messageBox"] = box == PfWnd::none ? json(nullptr) : pf::shell::describeMessageBox(box);
  // A menu whose done flag is set counts as closed and is reported as null.
  if (pf::shell::OpenMenu* m = pf::shell::openMenu(); m && !m->done)
    j["menu"] = {{"items", pf::shell::describeMenu(m->menu)}};
  else
    j["menu"] = nullptr;
  j["timers"] = runningTimers();
  return j;
}

// Windows still alive apart from the desktop, task bar and calendar classes (matched without
// regard to case), each with only handle, class and id, plus the running timers.
json leftovers() {
  json windows = json::array();
  for (PfWnd h : pf::wm::allWindows()) {
    pf::wm::Window* w = pf::wm::find(h);
    const auto& name = w->cls->name;
    if (pf::wm::sameName(name, u"PfDesktop") || pf::wm::sameName(name, u"HHTaskBar") ||
        pf::wm::sameName(name, u"LumenoCalendar"))
      continue;
    windows.push_back({{"hwnd", static_cast<uint32_t>(h)},
                       {"class", pf::trace::utf8(name)},
                       {"id", w->id}});
  }
  return {{"windows", std::move(windows)}, {"timers", runningTimers()}};
}

PfWnd topmostDialog() {
  std::vector<PfWnd> open = pf::wm::openDialogs();
  // The last open dialog is the topmost, since top-level windows come in creation order.
  return open.empty() ? PfWnd::none : open.back();
}

bool menuIsOpen() {
  pf::shell::OpenMenu* m = pf::shell::openMenu();
  return m && !m->done;
}

bool messageBoxIsOpen() { return pf::shell::topmostMessageBox() != PfWnd::none; }

PfWnd taskBarWindow() { return pf::shell::taskBar(); }

}  // namespace pf::host
