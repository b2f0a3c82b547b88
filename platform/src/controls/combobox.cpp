/*
** Combo box: a drop-down list, or a drop-down with an editable field. The
** user's choice of an entry sends PFCBN_SELCHANGE when it changes the
** selection and then PFCBN_SELENDOK, the confirmation; in an editable combo
** the field already shows the chosen entry when the first arrives. Typing
** into the field sends PFCBN_EDITCHANGE. Changes made by code send nothing.
*/
#include <algorithm>
#include <vector>

#include "core/controls_internal.h"
#include "core/wm.h"
#include "pf/controls.h"
#include "pf/host/trace.h"
#include "pf/paint.h"
#include "pf/text.h"
#include "pf/window.h"

namespace pf::controls {

namespace {

// The control's data, made on PFM_CREATE and deleted on PFM_DESTROY. The selection is an index
// into items, and -1 means no entry is selected.
struct ComboBox {
  std::vector<std::u16string> items;
  int32_t selection = -1;
  std::u16string field; /* editable combos only */
  // The most units the editable field takes. Typing and PFM_SETTEXT cut to it, and PFCB_LIMITTEXT
  // with 0 puts back 30000.
  size_t limit = 30000;
  // A flag that is only stored and reported: PFCB_SHOWDROPDOWN sets it and PFCB_GETDROPPEDSTATE
  // reads it.
  bool dropped = false;
};

ComboBox* state(PfWnd wnd) { return static_cast<ComboBox*>(pfGetWindowData(wnd)); }

// Compares the low two style bits with PFCBS_DROPDOWN; any other value makes a plain drop-down
// list whose field stays unused.
bool editable(PfWnd wnd) { return (pfGetStyle(wnd) & 0x3) == PFCBS_DROPDOWN; }

/* What the control shows: the field, or the selected entry. */
std::u16string shownText(PfWnd wnd, const ComboBox* c) {
  if (editable(wnd)) return c->field;
  // In a plain list the shown text is the selected entry's own text.
  if (c->selection >= 0) return c->items[static_cast<size_t>(c->selection)];
  return u"";
}

void setField(PfWnd wnd, ComboBox* c, std::u16string text) {
  // Returns early on equal text, so setting the same field again makes no trace line and no
  // repaint.
  if (c->field == text) return;
  c->field = std::move(text);
  if (pf::trace::enabled())
    pf::trace::emit("text", {{"hwnd", static_cast<uint32_t>(wnd)},
                             {"id", pfGetDlgCtrlId(wnd)},
                             {"text", pf::trace::utf8(c->field)}});
  pfInvalidateRect(wnd, nullptr, true);
}

void select(PfWnd wnd, ComboBox* c, int32_t index) {
  // Any index outside the list, negative included, clears the selection: index 5 on a 3-entry list
  // gives -1.
  int32_t next = (index >= 0 && index < static_cast<int32_t>(c->items.size())) ? index : -1;
  if (next != c->selection) pfInvalidateRect(wnd, nullptr, true);
  c->selection = next;
  // The field follows the selection, and clearing the selection empties it. personSelect calls
  // this before it notifies, so the parent already sees the new field text.
  if (editable(wnd)) setField(wnd, c, next >= 0 ? c->items[static_cast<size_t>(next)] : u"");
}

// A negative index appends, or takes the sorted place under PFCBS_SORT. An index equal to the
// count also appends, and one past it gives PFCB_ERR. On success it returns the position used.
PfResult insertItem(PfWnd wnd, ComboBox* c, intptr_t index, const char16_t* text) {
  if (!text) text = u"";
  size_t at;
  if (index < 0) {
    at = (pfGetStyle(wnd) & PFCBS_SORT) ? sortedPosition(c->items, text) : c->items.size();
  } else {
    if (static_cast<size_t>(index) > c->items.size()) return PFCB_ERR;
    at = static_cast<size_t>(index);
  }
  c->items.insert(c->items.begin() + static_cast<ptrdiff_t>(at), text);
  // Keeps the selection on the same entry: with selection 2, an insert at 1 moves it to 3.
  if (c->selection >= static_cast<int32_t>(at)) ++c->selection;
  return static_cast<PfResult>(at);
}

// Copies at most size-1 units and a terminator and returns the units copied: "Hello" with size 3
// gives "He" and 2. A null buffer or size 0 returns 0.
PfResult copyOut(const std::u16string& s, char16_t* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  size_t n = std::min(size - 1, s.size());
  std::copy_n(s.data(), n, buffer);
  buffer[n] = 0;
  return static_cast<PfResult>(n);
}

/* A person's choice of an entry: the focus, the selection change when it
** changes, then (unless only browsing) the confirmation. */
PfResult personSelect(PfWnd wnd, ComboBox* c, int32_t index, bool confirm, std::string* error) {
  // A missing entry is refused with a message, before the focus moves.
  if (index < 0 || index >= static_cast<int32_t>(c->items.size())) {
    if (error) *error = "entry " + std::to_string(index) + " does not exist (the list has " +
                        std::to_string(c->items.size()) + ")";
    return 0;
  }
  pfSetFocus(wnd);
  // Moving the focus can run other windows' code, so the data is read again. If it is gone, the
  // action counts as done and nothing is notified.
  c = state(wnd);
  if (!c) return 1;
  // Taken before select, which overwrites the selection.
  bool changed = index != c->selection;
  select(wnd, c, index);
  if (changed) wm::notifyParent(wnd, PFCBN_SELCHANGE);
  // The parent's handling of PFCBN_SELCHANGE may destroy the combo, so the confirmation goes out
  // only while the window still exists.
  if (confirm && pfIsWindow(wnd)) wm::notifyParent(wnd, PFCBN_SELENDOK);
  return 1;
}

/* Typing into the editable field: the text replaced, cut to the limit and
** to its first line, then the edit change when it changed. */
PfResult personType(PfWnd wnd, ComboBox* c, std::u16string_view text, std::string* error) {
  if (!editable(wnd)) {
    if (error) *error = "the combo box has no editable field";
    return 0;
  }
  // Cut to the limit first, then to the first line: "ab\r\ncd" becomes "ab".
  std::u16string next(text.substr(0, std::min(text.size(), c->limit)));
  size_t cut = next.find_first_of(u"\r\n");
  if (cut != std::u16string::npos) next.resize(cut);
  pfSetFocus(wnd);
  c = state(wnd);
  // Compared after the focus change, so typing the field's current text sends no PFCBN_EDITCHANGE.
  if (c && next != c->field) {
    setField(wnd, c, std::move(next));
    wm::notifyParent(wnd, PFCBN_EDITCHANGE);
  }
  return 1;
}

PfResult personInput(PfWnd wnd, ComboBox* c, const PersonInput& input) {
  switch (input.kind) {
    case PersonInput::Kind::Select:
      return personSelect(wnd, c, input.index, true, input.error);
    case PersonInput::Kind::Browse:
      return personSelect(wnd, c, input.index, false, input.error);
    case PersonInput::Kind::Type:
      return personType(wnd, c, input.text, input.error);
  }
  // Reached only for a kind that no case matches; it returns 0 without writing an error.
  return 0;
}

PfResult comboProc(PfWnd wnd, uint32_t msg, PfWParam wParam, PfLParam lParam) {
  ComboBox* c = state(wnd);
  // Before PFM_CREATE has stored data, or after PFM_DESTROY has cleared it, messages go to the
  // default procedure. So every case below except PFM_CREATE can rely on c.
  if (!c && msg != PFM_CREATE) return pfDefWindowProc(wnd, msg, wParam, lParam);
  auto index = static_cast<intptr_t>(wParam);
  auto count = static_cast<intptr_t>(c ? c->items.size() : 0);
  switch (msg) {
    case PFM_CREATE:
      pfSetWindowData(wnd, new ComboBox);
      return 0;
    case PFM_DESTROY:
      delete c;
      pfSetWindowData(wnd, nullptr);
      return 0;
    case PFCB_ADDSTRING:
      return insertItem(wnd, c, -1, reinterpret_cast<const char16_t*>(lParam));
    case PFCB_INSERTSTRING:
      return insertItem(wnd, c, index, reinterpret_cast<const char16_t*>(lParam));
    case PFCB_DELETESTRING:
      if (index < 0 || index >= count) return PFCB_ERR;
      c->items.erase(c->items.begin() + index);
      // Deleting the selected entry clears the selection, and deleting an earlier entry shifts it
      // down. The editable field keeps its text either way.
      if (c->selection == index)
        c->selection = -1;
      else if (c->selection > index)
        --c->selection;
      pfInvalidateRect(wnd, nullptr, true);
      return static_cast<PfResult>(c->items.size());
    case PFCB_RESETCONTENT:
      c->items.clear();
      c->selection = -1;
      if (editable(wnd)) setField(wnd, c, u"");
      pfInvalidateRect(wnd, nullptr, true);
      return 0;
    case PFCB_SETCURSEL:
      select(wnd, c, static_cast<int32_t>(index));
      // Returns the new index, or PFCB_ERR once the selection is cleared, which is also what an
      // index of -1 gives.
      return c->selection >= 0 ? PfResult{c->selection} : PfResult{PFCB_ERR};
    case PFCB_GETCURSEL:
      return c->selection;
    case PFCB_GETLBTEXT: {
      if (index < 0 || index >= count) return PFCB_ERR;
      const std::u16string& s = c->items[static_cast<size_t>(index)];
      // No buffer size is passed, so the buffer must hold the entry's length plus a terminator. A
      // null buffer only returns the length.
      if (auto* buffer = reinterpret_cast<char16_t*>(lParam)) {
        std::copy(s.begin(), s.end(), buffer);
        buffer[s.size()] = 0;
      }
      return static_cast<PfResult>(s.size());
    }
    case PFCB_GETLBTEXTLEN:
      if (index < 0 || index >= count) return PFCB_ERR;
      return static_cast<PfResult>(c->items[static_cast<size_t>(index)].size());
    case PFCB_GETCOUNT:
      return count;
    case PFCB_LIMITTEXT:
      // Only later text is cut; the field's current text is left as it is.
      c->limit = wParam ? static_cast<size_t>(wParam) : 30000;
      return 1;
    case PFCB_SHOWDROPDOWN:
      c->dropped = wParam != 0;
      pfInvalidateRect(wnd, nullptr, true);
      return 1;
    case PFCB_GETDROPPEDSTATE:
      return c->dropped ? 1 : 0;
    case PFM_SETTEXT: {
      const char16_t* text = reinterpret_cast<const char16_t*>(lParam);
      std::u16string s = text ? text : u"";
      // An editable combo takes the text as its field, cut to the limit. No notification is sent.
      if (editable(wnd)) {
        setField(wnd, c, s.substr(0, std::min(s.size(), c->limit)));
        return 1;
      }
      // A plain list selects the first entry exactly equal to the text. If none matches, it
      // returns PFCB_ERR and the selection stays.
      for (size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i] == s) {
          select(wnd, c, static_cast<int32_t>(i));
          return 1;
        }
      return PFCB_ERR;
    }
    case PFM_GETTEXT:
      // wParam is the buffer size in units.
      return copyOut(shownText(wnd, c), reinterpret_cast<char16_t*>(lParam),
                     static_cast<size_t>(wParam));
    case PFM_GETTEXTLENGTH:
      return static_cast<PfResult>(shownText(wnd, c).size());
    case PFM_GETDLGCODE:
      return PFDLGC_WANTARROWS | PFDLGC_WANTCHARS;
    case PFM_PERSON_INPUT:
      // lParam must point to a PersonInput; personInput reads its kind, index, text and error.
      return personInput(wnd, c, *reinterpret_cast<const PersonInput*>(lParam));
    default:
      return pfDefWindowProc(wnd, msg, wParam, lParam);
  }
}

}  // namespace

void registerComboBox() {
  wm::ClassInfo info;
  info.name = u"COMBOBOX";
  info.proc = comboProc;
  info.describe = [](PfWnd wnd, nlohmann::json& out) {
    ComboBox* c = state(wnd);
    // A window without data adds nothing to the description.
    if (!c) return;
    nlohmann::json items = nlohmann::json::array();
    for (auto& s : c->items) items.push_back(pf::trace::utf8(s));
    out["items"] = std::move(items);
    out["selection"] = c->selection;
    out["editable"] = editable(wnd);
    out["text"] = pf::trace::utf8(shownText(wnd, c));
  };
  wm::registerSystemClass(std::move(info));
}

}  // namespace pf::controls
