#include "ui/rate_field.h"

#include <commctrl.h>

#include <string>

#include "acquisition/app_state.h"
#include "ui/typed_rate.h"
#include "res/resource.h"

namespace {

// The separator the spin control writes between thousands: the user's
// locale's.
wchar_t ThousandsSeparator() {
    wchar_t separator[4] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 4) == 0) return L',';
    return separator[0];
}

}  // namespace

bool TakeRateFromField(HWND dialog) {
    // The whole text, however long: a long paste may end in letters.
    HWND field = GetDlgItem(dialog, IDC_RATE);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    GetWindowTextW(field, text.data(), static_cast<int>(text.size()));
    const TypedRate typed = ReadTypedRate(text.c_str(), ThousandsSeparator());
    if (!typed.isNumber) return false;
    appState.requestedRate = typed.rate;
    if (typed.held) SendDlgItemMessageW(dialog, IDC_RATE_SPIN, UDM_SETPOS32, 0, typed.rate);
    return true;
}

bool TakeRateFieldKey(HWND dialog, const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
    if (message.hwnd != GetDlgItem(dialog, IDC_RATE)) return false;
    // Text that is no number stays for Start to report, as on leaving.
    TakeRateFromField(dialog);
    return true;
}
