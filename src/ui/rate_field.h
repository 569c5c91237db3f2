// The rate field's whole text, read when Start is pressed, when the field
// loses the focus and when Enter is pressed in it.
#pragma once

#include <windows.h>

// The number the field holds becomes the requested rate, held within the
// module's rates; a number beyond them is replaced in the field by the
// nearer limit. False, changing nothing, when the text is no number.
bool TakeRateFromField(HWND dialog);

// A key of the dialog's loop: Enter in the rate field takes the rate as
// leaving the field does, and does nothing else (no button is pressed).
// True when the message was that key.
bool TakeRateFieldKey(HWND dialog, const MSG& message);
