/*
** Edit field, single or multi-line, possibly read-only. The text is the
** window text; the selection is kept for replace-selection. Typing notifies
** the parent with PFEN_CHANGE and repaints the field only.
*/
#include <algorithm>

#include "core/controls_internal.h"
#include "core/wm.h"
#include "pf/controls.h"
#include "pf/paint.h"
#include "pf/window.h"

namespace pf::controls {

namespace {

// Selection offsets are in UTF-16 units into the window text, and the text itself is kept by the
// default window procedure.
struct Edit {
  size_t selStart = 0, selEnd = 0;
  size_t limit = 0; /* 0: the default for the kind of field */
};

Edit* state(PfWnd wnd) { return static_cast<Edit*>(pfGetWindowData(wnd)); }

bool multiLine(PfWnd wnd) { return (pfGetStyle(wnd) & PFES_MULTILINE) != 0; }
bool readOnly(PfWnd wnd) { return (pfGetStyle(wnd) & PFES_READONLY) != 0; }

// The limit set by PFEM_LIMITTEXT, else 0x7FFFFFFE for a multi-line field and 30000 for a
// single-line one.
size_t limitOf(PfWnd wnd, const Edit* e) {
  if (e && e->limit) return e->limit;
  return multiLine(wnd) ? 0x7FFFFFFE : 30000;
}

// Reads the stored window text directly; an unknown handle gives an empty string.
std::u16string currentText(PfWnd wnd) {
  wm::Window* w = wm::find(wnd);
  return w ? w->text : std::u16string();
}

/* Stores a new text as the window text without notifying anybody. */
void storeText(PfWnd wnd, std::u16string text) {
  // Passing PFM_SETTEXT straight to the default procedure skips editProc's own PFM_SETTEXT case,
  // which would reset the selection to 0. Callers set the selection themselves.
  pfDefWindowProc(wnd, PFM_SETTEXT, 0, reinterpret_cast<PfLParam>(text.c_str()));
}

/* Typing replaces the field's text as a person would, cut to what the
** field accepts (a single-line field keeps only the first line). */
PfResult personType(PfWnd wnd, const PersonInput& input) {
  if (input.kind != PersonInput::Kind::Type) {
    if (input.error) *input.error = "an edit field has no entries to choose";
    return 0;
  }
  if (readOnly(wnd)) {
    if (input.error) *input.error = "the field is read-only";
    return 0;
  }
  // Cut to the limit, then a single-line field keeps only what comes before the first line break.
  std::u16string next(input.text.substr(0, std::min(input.text.size(), limitOf(wnd, state(wnd)))));
  if (!multiLine(wnd)) {
    size_t cut = next.find_first_of(u"\r\n");
    if (cut != std::u16string::npos) next.resize(cut);
  }
  pfSetFocus(wnd);
  // Compared after the focus moves, so typing the current text sends no PFEN_CHANGE.
  if (next != currentText(wnd)) {
    storeText(wnd, next);
    // The data is read again after the focus change, and the caret goes to the end of the new
    // text.
    if (Edit* e = state(wnd)) e->selStart = e->selEnd = next.size();
    wm::notifyParent(wnd, PFEN_CHANGE);
  }
  return 1;
}

PfResult editProc(PfWnd wnd, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  Edit* e = state(wnd);
  switch (msg) {
    case PFM_CREATE:
      pfSetWindowData(wnd, new Edit);
      return 0;
    case PFM_DESTROY:
      delete e;
      pfSetWindowData(wnd, nullptr);
      return 0;
    case PFM_SETTEXT: {
      PfResult r = pfDefWindowProc(wnd, msg, wParam, lParam);
      // Text set by code collapses the selection to the start.
      if (e) e->selStart = e->selEnd = 0;
      return r;
    }
    case PFM_GETDLGCODE: {
      PfResult code = PFDLGC_WANTCHARS | PFDLGC_WANTARROWS;
      // Only a multi-line field with PFES_WANTRETURN asks for all keys, which lets Enter reach
      // PFM_KEYDOWN.
      if (multiLine(wnd) && (pfGetStyle(wnd) & PFES_WANTRETURN)) code |= PFDLGC_WANTALLKEYS;
      return code;
    }
    case PFM_KEYDOWN:
      if (wParam == PFK_ENTER && multiLine(wnd) && !readOnly(wnd) && e) {
        /* A line break typed at the caret, replacing the selection. */
        std::u16string text = currentText(wnd);
        size_t start = std::min(e->selStart, text.size()), end = std::min(e->selEnd, text.size());
        // With text "ab" and selection 1 to 2, this gives "a\r\n" and the caret moves to 3.
        text.replace(start, end - start, u"\r\n");
        // A break that would pass the limit changes nothing and notifies nobody.
        if (text.size() <= limitOf(wnd, e)) {
          storeText(wnd, std::move(text));
          e->selStart = e->selEnd = start + 2;
          wm::notifyParent(wnd, PFEN_CHANGE);
        }
      }
      return 0;
    case PFEM_SETSEL: {
      if (!e) return 0;
      size_t length = currentText(wnd).size();
      auto clampPos = [&](PfWParam v) {
        auto s = static_cast<intptr_t>(v);
        // A negative position means the end of the text, and one past the end is pulled back to
        // it: (0, -1) selects everything.
        return s < 0 ? length : std::min(static_cast<size_t>(s), length);
      };
      e->selStart = clampPos(wParam);
      e->selEnd = clampPos(static_cast<PfWParam>(lParam));
      // A reversed range is put in order.
      if (e->selStart > e->selEnd) std::swap(e->selStart, e->selEnd);
      return 0;
    }
    case PFEM_GETSEL:
      // The start goes in the low word and the end in the high word.
      return e ? pfMakeLParam(static_cast<int32_t>(e->selStart), static_cast<int32_t>(e->selEnd)) : 0;
    case PFEM_REPLACESEL: {
      if (!e) return 0;
      const char16_t* insert = reinterpret_cast<const char16_t*>(lParam);
      std::u16string text = currentText(wnd);
      size_t start = std::min(e->selStart, text.size()), end = std::min(e->selEnd, text.size());
      text.replace(start, end - start, insert ? insert : u"");
      // The caret ends after the inserted text. Replacing the selection sends no PFEN_CHANGE.
      size_t caret = start + (insert ? std::char_traits<char16_t>::length(insert) : 0);
      storeText(wnd, std::move(text));
      e->selStart = e->selEnd = caret;
      return 0;
    }
    case PFEM_LIMITTEXT:
      // 0 puts back the default that limitOf picks for the kind of field.
      if (e) e->limit = static_cast<size_t>(wParam);
      return 0;
    case PFM_PERSON_INPUT:
      return personType(wnd, *reinterpret_cast<const PersonInput*>(lParam));
    case PFEM_SETREADONLY:
      // Only the style bit changes. Typing and Enter both check it.
      pfSetStyle(wnd, wParam ? (pfGetStyle(wnd) | PFES_READONLY) : (pfGetStyle(wnd) & ~PFES_READONLY));
      return 1;
    default:
      return pfDefWindowProc(wnd, msg, wParam, lParam);
  }
}

}  // namespace

void registerEdit() {
  wm::ClassInfo info;
  info.name = u"EDIT";
  info.proc = editProc;
  info.describe = [](PfWnd wnd, nlohmann::json& out) {
    out["multiLine"] = multiLine(wnd);
    out["readOnly"] = readOnly(wnd);
  };
  wm::registerSystemClass(std::move(info));
}

}  // namespace pf::controls
