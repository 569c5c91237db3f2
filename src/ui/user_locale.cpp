#include "ui/user_locale.h"

#include <windows.h>

std::wstring UsersDecimalSeparator() {
    // The locale's separator has at most three characters.
    wchar_t separator[4] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) == 0) return {};
    return separator;
}
