// The rate field's whole text, read when Start is pressed and when the field
// loses the focus.
#pragma once

#include <windows.h>

// The number the field holds becomes the requested rate, held within the
// module's rates; a number beyond them is replaced in the field by the
// nearer limit. False, changing nothing, when the text is no number.
bool TakeRateFromField(HWND dialog);
