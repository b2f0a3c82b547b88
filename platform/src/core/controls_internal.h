/*
** What the standard controls offer beyond their messages: registration of
** their classes, and the actions of a user (typing, choosing, tapping) that
** the input layer performs on them. A user action notifies the parent as the
** control would; code that sends the control messages notifies nothing.
*/
#pragma once

#include <string>
#include <vector>

#include "pf/types.h"

namespace pf::controls {

void registerStatic();
void registerButton();
void registerEdit();
void registerListBox();
void registerComboBox();
void registerProgress();

/* A person's choice or typing, delivered as the message PFM_PERSON_INPUT
** (lParam: a PersonInput) through the control's current window procedure,
** so that a page that subclasses a control sees it first and passes it on
** with pfCallWindowProc, as it does for taps and keys. The number lies in
** the range of class-private messages; pages never send it. A control that
** takes the action returns 1; 0 refuses it (with a message in `error`
** where the control has one). */
enum : uint32_t { PFM_PERSON_INPUT = 0x7FF0 };
struct PersonInput {
  enum class Kind {
    Select, /* a list row, or a combo entry with its confirmation */
    Browse, /* a combo entry without confirmation */
    Type,   /* the field's text replaced as if typed */
  } kind = Kind::Select;
  int32_t index = 0;
  std::u16string_view text;
  std::string* error = nullptr;
};
bool deliverPersonInput(PfWnd control, PersonInput& input);

/* Each returns false with a message when the action is impossible. */
bool userClickButton(PfWnd button, std::string* error);
/* Stylus down on a row (or below the last row with -1), then up. */
bool userTapRow(PfWnd list, int32_t index, std::string* error);

/* Where a sorted list inserts a text: after every entry that compares
** equal or lower without regard to case. */
size_t sortedPosition(const std::vector<std::u16string>& items, const char16_t* text);

/* Row height of list boxes in pixels on the current screen. */
int32_t listRowHeight();

}  // namespace pf::controls
