/*
** Progress bar: a position within a range, 0 to 100 unless set.
*/
#include <algorithm>

#include "core/controls_internal.h"
#include "core/wm.h"
#include "pf/controls.h"
#include "pf/window.h"

namespace pf::controls {

namespace {

// The range is 0 to 100 until PFPBM_SETRANGE changes it.
struct Progress {
  int32_t low = 0, high = 100, pos = 0;
};

Progress* state(PfWnd wnd) { return static_cast<Progress*>(pfGetWindowData(wnd)); }

PfResult progressProc(PfWnd wnd, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  Progress* p = state(wnd);
  switch (msg) {
    case PFM_CREATE:
      pfSetWindowData(wnd, new Progress);
      return 0;
    case PFM_DESTROY:
      delete p;
      pfSetWindowData(wnd, nullptr);
      return 0;
    case PFPBM_SETRANGE: {
      if (!p) return 0;
      // The previous range is returned with low in the low word and high in the high word.
      PfResult previous = pfMakeLParam(p->low, p->high);
      // Both ends are signed 16-bit halves of lParam.
      p->low = static_cast<int16_t>(pfLoWord(static_cast<uintptr_t>(lParam)));
      p->high = static_cast<int16_t>(pfHiWord(static_cast<uintptr_t>(lParam)));
      // The range may be given reversed, so the position is clamped between the smaller and the
      // larger end.
      p->pos = std::clamp(p->pos, std::min(p->low, p->high), std::max(p->low, p->high));
      pfInvalidateRect(wnd, nullptr, false);
      return previous;
    }
    case PFPBM_SETPOS: {
      if (!p) return 0;
      int32_t previous = p->pos;
      // Clamped into the range: setting 150 on 0 to 100 stores 100 and returns the previous
      // position.
      p->pos = std::clamp(static_cast<int32_t>(wParam), std::min(p->low, p->high),
                          std::max(p->low, p->high));
      // Repaints only when the position moved.
      if (p->pos != previous) pfInvalidateRect(wnd, nullptr, false);
      return previous;
    }
    case PFPBM_GETPOS:
      return p ? p->pos : 0;
    default:
      return pfDefWindowProc(wnd, msg, wParam, lParam);
  }
}

}  // namespace

void registerProgress() {
  wm::ClassInfo info;
  info.name = u"msctls_progress32";
  info.proc = progressProc;
  info.describe = [](PfWnd wnd, nlohmann::json& out) {
    if (Progress* p = state(wnd)) {
      out["position"] = p->pos;
      out["range"] = {p->low, p->high};
    }
  };
  wm::registerSystemClass(std::move(info));
}

}  // namespace pf::controls
