#include "ui/show_message.h"

#include <cwchar>

#include "acquisition/app_state.h"

int ShowMessage(HWND owner, UINT id, UINT type, ...) {
    va_list args;
    va_start(args, type);
    const int result = ShowMessageV(owner, id, type, args);
    va_end(args);
    return result;
}

int ShowMessageV(HWND owner, UINT id, UINT type, va_list args) {
    wchar_t format[kMessageChars];
    if (LoadStringW(appState.instance, id, format, kMessageChars) == 0) format[0] = L'\0';
    wchar_t text[kMessageChars];
    FormatMessageText(text, format, args);
    return MessageBoxW(owner, text, appState.caption, type);
}

int FormatMessageText(wchar_t (&out)[kMessageChars], const wchar_t* format, va_list args) {
    const int limit = kMessageChars - 1;
    // The run-time's formatter writes at most limit characters and reports a
    // longer result as negative, leaving the first limit characters in out;
    // exactly limit characters come back unterminated.
    int length = _vsnwprintf(out, limit, format, args);
    if (length < 0 || length > limit) length = limit;
    out[length] = L'\0';
    return length;
}
