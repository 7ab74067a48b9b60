// The link between a spinner and the custom edit that shows its value.
#pragma once

#include <windows.h>
#include <string>

namespace hostui {

// Shows text in the edit and remembers it as the text the edit was given, so that only an edit
// by the user counts as a change when the edit loses the focus.
void EditShowText(HWND edit, const std::string& text);
void EditLinkSpinner(HWND edit, HWND spinner);
// The user committed text in the spinner's edit: the spinner takes the value (kept inside its
// limits, rounded for whole-number spinners) and notifies its parent when the value changed.
// Text that is no number puts the current value back into the edit.
void SpinnerTakeEditText(HWND spinner, const std::string& text);

} // namespace hostui
