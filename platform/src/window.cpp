/*
** Windows: the handle table, classes, creation and destruction, the
** parent/child tree, text, rectangles, visibility, enabling, focus,
** subclassing and synchronous sending. Handles are never reused, so a stale
** handle finds nothing.
*/
#include "pf/window.h"

#include <algorithm>
#include <map>

#include "core/loop.h"
#include "core/wm.h"
#include "pf/host/trace.h"
#include "pf/paint.h"
#include "text_internal.h"

namespace pf::wm {

namespace {

// The single table of every live window, every registered class and the focus. All of it is
// reached only through reg().
struct Registry {
  std::map<uint32_t, std::shared_ptr<Window>> windows; /* ordered by handle = creation order */
  std::vector<std::shared_ptr<const ClassInfo>> classes;
  // Each creation takes the next value and nothing decrements it, so a destroyed window's handle
  // never names a later window.
  uint32_t nextHandle = 0x10000;
  // Cleared by destruction, hiding and disabling without PFM_KILLFOCUS; pfGetFocus still checks it
  // against the table.
  PfWnd focus = PfWnd::none;
};

Registry& reg() {
  // A function-local static, built on first use, so class registration and window creation work
  // from any point of start-up.
  static Registry r;
  return r;
}

}  // namespace

// Names match when they have equal length and agree unit by unit after foldAscii, so case is
// ignored only as far as that folding goes.
bool sameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (pf::text::foldAscii(a[i]) != pf::text::foldAscii(b[i])) return false;
  return true;
}

// The raw pointer stays valid only while the window is in the table. Code that sends messages uses
// hold instead, because a procedure may destroy the window during the call.
Window* find(PfWnd wnd) {
  auto& ws = reg().windows;
  auto it = ws.find(static_cast<uint32_t>(wnd));
  return it == ws.end() ? nullptr : it->second.get();
}

std::shared_ptr<Window> hold(PfWnd wnd) {
  auto& ws = reg().windows;
  auto it = ws.find(static_cast<uint32_t>(wnd));
  return it == ws.end() ? nullptr : it->second;
}

std::vector<PfWnd> allWindows() {
  std::vector<PfWnd> out;
  // The map is keyed by handle, so the result is in creation order.
  for (auto& [h, w] : reg().windows) out.push_back(w->handle);
  return out;
}

std::vector<PfWnd> topLevelWindows() {
  std::vector<PfWnd> out;
  for (auto& [h, w] : reg().windows)
    if (w->parent == PfWnd::none) out.push_back(w->handle);
  return out;
}

void registerSystemClass(ClassInfo info) {
  auto& classes = reg().classes;
  // Any class with the same name is dropped and the new one goes last. Windows already created
  // keep their old ClassInfo through their shared pointer.
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [&](auto& c) { return sameName(c->name, info.name); }),
                classes.end());
  classes.push_back(std::make_shared<const ClassInfo>(std::move(info)));
}

std::shared_ptr<const ClassInfo> findClass(std::u16string_view name) {
  for (auto& c : reg().classes)
    if (sameName(c->name, name)) return c;
  return nullptr;
}

bool classIs(PfWnd wnd, std::u16string_view name) {
  Window* w = find(wnd);
  return w && sameName(w->cls->name, name);
}

void notifyParent(PfWnd control, uint16_t code) {
  Window* w = find(control);
  if (!w || w->parent == PfWnd::none) return;
  pfSendMessage(w->parent, PFM_COMMAND, pfMakeWParam(static_cast<uint16_t>(w->id), code),
                static_cast<PfLParam>(control));
}

// The child list is copied, so changes to it during the walk cannot disturb the loop. Children are
// invalidated after their parent, depth first.
void invalidateTree(PfWnd wnd) {
  Window* w = find(wnd);
  if (!w) return;
  pfInvalidateRect(wnd, nullptr, true);
  std::vector<PfWnd> kids = w->children;
  for (PfWnd c : kids) invalidateTree(c);
}

}  // namespace pf::wm

using namespace pf::wm;

bool pfRegisterClass(const PfWndClass* cls) {
  // System classes are registered first, so the duplicate check below also covers their names.
  ensureSystemClasses();
  if (!cls || !cls->className || !cls->proc) return false;
  // Unlike registerSystemClass, an existing name is refused here rather than replaced.
  if (findClass(cls->className)) return false; /* already registered */
  ClassInfo info;
  info.name = cls->className;
  info.proc = cls->proc;
  info.instance = cls->instance;
  registerSystemClass(std::move(info));
  return true;
}

bool pfUnregisterClass(const char16_t* className, PfModule) {
  auto& classes = reg().classes;
  auto before = classes.size();
  // Any class of that name is removed, system classes included, and the module argument is not
  // looked at. Existing windows keep their class through its shared pointer.
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [&](auto& c) { return sameName(c->name, className); }),
                classes.end());
  return classes.size() != before;
}

bool pfIsClassRegistered(const char16_t* className) {
  ensureSystemClasses();
  return className && findClass(className) != nullptr;
}

PfWnd pfCreateWindow(uint32_t exStyle, const char16_t* className, const char16_t* text,
                     uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                     PfWnd parent, int32_t id, PfModule instance, void* param) {
  ensureSystemClasses();
  if (!className) return PfWnd::none;
  auto cls = findClass(className);
  if (!cls) return PfWnd::none;
  bool child = (style & PFWS_CHILD) != 0;
  // A child needs a live parent. For a top-level window the parent is optional and only becomes
  // the owner.
  if (child && !find(parent)) return PfWnd::none;

  auto w = std::make_shared<Window>();
  w->handle = static_cast<PfWnd>(reg().nextHandle++);
  w->cls = cls;
  w->proc = cls->proc;
  w->instance = instance;
  w->exStyle = exStyle;
  w->style = style;
  w->id = id;
  w->text = text ? text : u"";
  // Negative sizes clamp to zero; for example, x 10 and width -5 give left 10 and right 10. The
  // rectangle is in the parent's client coordinates.
  w->rect = PfRect{x, y, x + std::max(0, width), y + std::max(0, height)};
  w->visible = (style & PFWS_VISIBLE) != 0;
  w->enabled = (style & PFWS_DISABLED) == 0;
  if (child)
    w->parent = parent;
  else
    w->owner = parent == PfWnd::none ? PfWnd::none : pfGetTopLevel(parent);
  // The window enters the table and its parent's child list before PFM_CREATE, so its procedure
  // can already find itself and its siblings.
  reg().windows[static_cast<uint32_t>(w->handle)] = w;
  if (child) find(parent)->children.push_back(w->handle);

  PfWnd handle = w->handle;
  /* A window whose procedure refuses its creation is gone before anybody
  ** saw it: no create or destroy in the trace. */
  if (pfSendMessage(handle, PFM_CREATE, 0, reinterpret_cast<PfLParam>(param)) == -1) {
    // announced is still false, so destroyTree emits no destroy trace for a window that was never
    // traced as created.
    pfDestroyWindow(handle);
    return PfWnd::none;
  }
  w->announced = true;
  if (pf::trace::enabled())
    pf::trace::emit("create", {{"hwnd", static_cast<uint32_t>(handle)},
                               {"class", pf::trace::utf8(cls->name)},
                               {"id", id}});
  // Only a window created visible asks for its first paint here; a hidden one is painted when
  // pfShowWindow shows it.
  if (w->visible) pfInvalidateRect(handle, nullptr, true);
  return handle;
}

static void destroyTree(const std::shared_ptr<Window>& w) {
  // The alive flag stops a second destruction when a PFM_DESTROY handler destroys the same window
  // again.
  if (!w->alive) return;
  PfWnd handle = w->handle;
  // The parent receives PFM_DESTROY before its children and is still in the table while they are
  // destroyed, depth first, over a copied child list.
  pfSendMessage(handle, PFM_DESTROY, 0, 0);
  std::vector<PfWnd> kids = w->children;
  for (PfWnd c : kids)
    if (auto cw = hold(c)) destroyTree(cw);
  pf::loop::forgetWindow(handle);
  w->alive = false;
  // The focus is dropped without PFM_KILLFOCUS, since the window is already going.
  if (reg().focus == handle) reg().focus = PfWnd::none;
  if (w->announced && pf::trace::enabled())
    pf::trace::emit("destroy", {{"hwnd", static_cast<uint32_t>(handle)},
                                {"class", pf::trace::utf8(w->cls->name)},
                                {"id", w->id}});
  // Removing the entry drops the table's reference. The caller's shared pointer keeps the Window
  // alive until destroyTree returns.
  reg().windows.erase(static_cast<uint32_t>(handle));
}

bool pfDestroyWindow(PfWnd wnd) {
  auto w = hold(wnd);
  if (!w) return false;
  // Only the parent's child list is edited here; the destroyed children leave the table through
  // destroyTree. The parent repaints the area that the window covered.
  if (Window* p = find(w->parent)) {
    auto& kids = p->children;
    kids.erase(std::remove(kids.begin(), kids.end(), wnd), kids.end());
    if (w->visible) pfInvalidateRect(w->parent, &w->rect, true);
  }
  destroyTree(w);
  return true;
}

bool pfIsWindow(PfWnd wnd) { return find(wnd) != nullptr; }

PfWnd pfGetParent(PfWnd wnd) {
  Window* w = find(wnd);
  if (!w) return PfWnd::none;
  // For a child this is its parent; for a top-level window it is its owner, which may be none.
  return w->parent != PfWnd::none ? w->parent : w->owner;
}

PfWnd pfGetDlgItem(PfWnd dialog, int32_t id) {
  Window* d = find(dialog);
  if (!d) return PfWnd::none;
  for (PfWnd c : d->children)
    if (Window* w = find(c); w && w->id == id) return c;
  return PfWnd::none;
}

int32_t pfGetDlgCtrlId(PfWnd wnd) {
  Window* w = find(wnd);
  // An unknown window gives 0, the same as a control whose id is 0.
  return w ? w->id : 0;
}

PfWnd pfFindWindow(const char16_t* className, const char16_t* title) {
  ensureSystemClasses();
  // Only top-level windows are searched, in creation order. A null class or title matches
  // anything, and the title must match exactly, case included.
  for (PfWnd h : topLevelWindows()) {
    Window* w = find(h);
    if (className && !sameName(w->cls->name, className)) continue;
    if (title && w->text != title) continue;
    return h;
  }
  return PfWnd::none;
}

PfWnd pfGetTopLevel(PfWnd wnd) {
  Window* w = find(wnd);
  while (w && w->parent != PfWnd::none) w = find(w->parent);
  return w ? w->handle : PfWnd::none;
}

uint32_t pfGetStyle(PfWnd wnd) {
  Window* w = find(wnd);
  if (!w) return 0;
  // The visible and disabled bits come from the live flags, not from the stored style. For the
  // same reason pfSetStyle stores the bits but never shows, hides, enables or disables anything.
  uint32_t style = w->style & ~(PFWS_VISIBLE | PFWS_DISABLED);
  if (w->visible) style |= PFWS_VISIBLE;
  if (!w->enabled) style |= PFWS_DISABLED;
  return style;
}

void pfSetStyle(PfWnd wnd, uint32_t style) {
  if (Window* w = find(wnd)) w->style = style;
}

bool pfSetWindowText(PfWnd wnd, const char16_t* text) {
  if (!find(wnd)) return false;
  // Going through PFM_SETTEXT lets a window's procedure take over the text. A null text becomes
  // empty, and the result is true when the procedure answers non-zero.
  return pfSendMessage(wnd, PFM_SETTEXT, 0, reinterpret_cast<PfLParam>(text ? text : u"")) != 0;
}

int32_t pfGetWindowText(PfWnd wnd, char16_t* buffer, int32_t size) {
  if (!find(wnd) || !buffer || size <= 0) return 0;
  return static_cast<int32_t>(
      pfSendMessage(wnd, PFM_GETTEXT, static_cast<PfWParam>(size), reinterpret_cast<PfLParam>(buffer)));
}

int32_t pfGetWindowTextLength(PfWnd wnd) {
  if (!find(wnd)) return 0;
  return static_cast<int32_t>(pfSendMessage(wnd, PFM_GETTEXTLENGTH, 0, 0));
}

bool pfGetClientRect(PfWnd wnd, PfRect* rect) {
  Window* w = find(wnd);
  if (!w || !rect) return false;
  *rect = PfRect{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return true;
}

bool pfGetWindowRect(PfWnd wnd, PfRect* rect) {
  Window* w = find(wnd);
  if (!w || !rect) return false;
  PfRect r = w->rect;
  // Each ancestor's left and top are added. For example, a child at (5, 8) inside a dialog at (0,
  // 26) gives a window rectangle starting at (5, 34).
  for (Window* p = find(w->parent); p; p = find(p->parent)) {
    r.left += p->rect.left;
    r.right += p->rect.left;
    r.top += p->rect.top;
    r.bottom += p->rect.top;
  }
  *rect = r;
  return true;
}

bool pfMoveWindow(PfWnd wnd, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  Window* w = find(wnd);
  if (!w) return false;
  PfRect old = w->rect;
  int32_t oldW = old.right - old.left, oldH = old.bottom - old.top;
  width = std::max(0, width);
  height = std::max(0, height);
  w->rect = PfRect{x, y, x + width, y + height};
  // The repaint covers the new rectangle only. The old area is not invalidated here.
  if (repaint && w->visible) pfInvalidateRect(wnd, nullptr, true);
  // PFM_SIZE is sent only when the size changes; a pure move sends nothing, and the lParam carries
  // width and height.
  if (oldW != width || oldH != height)
    pfSendMessage(wnd, PFM_SIZE, 0, pfMakeLParam(width, height));
  return true;
}

bool pfShowWindow(PfWnd wnd, int32_t command) {
  Window* w = find(wnd);
  if (!w) return false;
  bool was = w->visible;
  // Any command other than PFSW_HIDE shows the window. The result is the visibility before the
  // call, and nothing happens when it does not change.
  bool show = command != PFSW_HIDE;
  if (was != show) {
    w->visible = show;
    pfSendMessage(wnd, PFM_SHOWWINDOW, show ? 1 : 0, 0);
    if (show) {
      pfInvalidateRect(wnd, nullptr, true);
    } else {
      // The parent repaints the area that the hidden window covered, given in the parent's
      // coordinates.
      if (find(w->parent)) pfInvalidateRect(w->parent, &w->rect, true);
      /* A hidden window, or one inside it, cannot keep the focus. */
      for (Window* a = find(reg().focus); a; a = find(a->parent))
        if (a->handle == wnd) {
          reg().focus = PfWnd::none;
          break;
        }
    }
  }
  return was;
}

bool pfIsWindowVisible(PfWnd wnd) {
  // False when the window or any ancestor is hidden, and false for an unknown handle.
  for (Window* w = find(wnd); w; w = find(w->parent))
    if (!w->visible) return false;
  return find(wnd) != nullptr;
}

bool pfEnableWindow(PfWnd wnd, bool enable) {
  Window* w = find(wnd);
  if (!w) return false;
  // The result is the disabled state before the call, not whether anything changed.
  bool wasDisabled = !w->enabled;
  if (w->enabled != enable) {
    w->enabled = enable;
    pfSendMessage(wnd, PFM_ENABLE, enable ? 1 : 0, 0);
    /* A control looks different when disabled; a dialog does not. */
    if (w->visible && w->parent != PfWnd::none) pfInvalidateRect(wnd, nullptr, true);
    // Disabling the focused window drops the focus without PFM_KILLFOCUS.
    if (!enable && reg().focus == wnd) reg().focus = PfWnd::none;
  }
  return wasDisabled;
}

bool pfIsWindowEnabled(PfWnd wnd) {
  Window* w = find(wnd);
  return w && w->enabled;
}

PfWnd pfSetFocus(PfWnd wnd) {
  PfWnd previous = reg().focus;
  // An unknown handle changes nothing and returns none, while none itself clears the focus.
  if (wnd != PfWnd::none && !find(wnd)) return PfWnd::none;
  if (previous == wnd) return previous;
  // The focus changes before PFM_KILLFOCUS is sent, so the losing window's handler already sees
  // the new focus. If that handler moves the focus elsewhere, PFM_SETFOCUS is skipped.
  reg().focus = wnd;
  if (find(previous)) pfSendMessage(previous, PFM_KILLFOCUS, static_cast<PfWParam>(wnd), 0);
  if (wnd != PfWnd::none && reg().focus == wnd)
    pfSendMessage(wnd, PFM_SETFOCUS, static_cast<PfWParam>(previous), 0);
  return previous;
}

PfWnd pfGetFocus() {
  PfWnd f = reg().focus;
  return find(f) ? f : PfWnd::none;
}

PfWndProc pfSetWindowProc(PfWnd wnd, PfWndProc proc) {
  Window* w = find(wnd);
  // A null procedure is refused and the old one kept. The returned procedure is what a subclass
  // passes to pfCallWindowProc to hand on the messages it leaves.
  if (!w || !proc) return nullptr;
  PfWndProc previous = w->proc;
  w->proc = proc;
  return previous;
}

PfWndProc pfGetWindowProc(PfWnd wnd) {
  Window* w = find(wnd);
  return w ? w->proc : nullptr;
}

PfResult pfCallWindowProc(PfWndProc proc, PfWnd wnd, uint32_t msg, PfWParam wParam,
                          PfLParam lParam) {
  if (!proc) return 0;
  return proc(wnd, msg, wParam, lParam);
}

PfResult pfDefWindowProc(PfWnd wnd, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  Window* w = find(wnd);
  if (!w) return 0;
  switch (msg) {
    case PFM_SETTEXT: {
      const char16_t* text = reinterpret_cast<const char16_t*>(lParam);
      std::u16string next = text ? text : u"";
      if (next != w->text) {
        w->text = std::move(next);
        // Only child windows are traced, and only a real change is stored, traced and repainted.
        // Setting the same text still answers 1.
        if (pf::trace::enabled() && w->parent != PfWnd::none)
          pf::trace::emit("text", {{"hwnd", static_cast<uint32_t>(wnd)},
                                   {"id", w->id},
                                   {"text", pf::trace::utf8(w->text)}});
        if (w->visible) pfInvalidateRect(wnd, nullptr, true);
      }
      return 1;
    }
    case PFM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      size_t size = static_cast<size_t>(wParam);
      if (!buffer || size == 0) return 0;
      // The size counts the terminator. For example, size 4 and text "hello" copy 3 units and
      // return 3.
      size_t n = std::min(size - 1, w->text.size());
      std::copy_n(w->text.data(), n, buffer);
      buffer[n] = 0;
      return static_cast<PfResult>(n);
    }
    case PFM_GETTEXTLENGTH:
      return static_cast<PfResult>(w->text.size());
    case PFM_PAINT: {
      /* A window that its own handler already painted (and so validated)
      ** keeps what it drew; only a region still invalid is painted empty. */
      if (!w->invalid) return 0;
      PfPaintInfo info;
      // An empty begin and end pair is the whole default paint.
      pfBeginPaint(wnd, &info);
      pfEndPaint(wnd, &info);
      return 0;
    }
    default:
      return 0;
  }
}

PfResult pfSendMessage(PfWnd wnd, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  // hold keeps the Window alive for the whole call, even if its procedure destroys it. An unknown
  // window or a window without a procedure gives 0.
  auto w = hold(wnd);
  if (!w || !w->proc) return 0;
  return w->proc(wnd, msg, wParam, lParam);
}

void* pfGetWindowData(PfWnd wnd) {
  Window* w = find(wnd);
  // The pointer is stored as given; the window neither owns nor frees it.
  return w ? w->data : nullptr;
}

void pfSetWindowData(PfWnd wnd, void* data) {
  if (Window* w = find(wnd)) w->data = data;
}
