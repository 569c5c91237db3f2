/*
 * Runs one modal question for a voltage and returns the accepted answer. AskTriggerLevel keeps a
 * LevelAsk on its stack and passes its address to the dialog procedure, which stores it in the
 * window for OnOk to read and write. OnOk ends the dialog only for a number that needed no
 * clamping. The open window's handle is shared state, through which EndLevelDialog cancels the
 * question from outside.
 */
#include "ui/level_dialog.h"

#include <cstdarg>
#include <string>

#include "acquisition/app_state.h"
#include "res/resource.h"
#include "trigger/trigger_level.h"
#include "ui/level_text.h"
#include "ui/show_message.h"
#include "ui/user_locale.h"

namespace {

// The level dialog while it is open, else null. Dialog thread only.
HWND openDialog = nullptr;

// What one opening of the dialog asks and answers; on the caller's stack.
struct LevelAsk {
    // Goes in as the level to show and is overwritten only when OK accepts a number.
    double volts;
    float voltsPerCount;
    wchar_t decimal;
};

// The level is typed with one character between its whole and its decimals.
wchar_t UserDecimal() {
    // Only the first character of a longer separator counts, and an empty one gives a point.
    const std::wstring separator = UsersDecimalSeparator();
    return separator.empty() ? L'.' : separator[0];
}

// Valid only after OnInitDialog has stored the pointer.
LevelAsk& AskOf(HWND dialog) { return *reinterpret_cast<LevelAsk*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

// A text of the string table with its placeholders filled, into the note.
void ShowNote(HWND dialog, UINT id, ...) {
    wchar_t format[kMessageChars];
    // A string that fails to load becomes an empty format, so the buffer is never read
    // uninitialised.
    if (LoadStringW(appState.instance, id, format, kMessageChars) == 0) format[0] = L'\0';
    wchar_t text[kMessageChars];
    va_list args;
    va_start(args, id);
    FormatMessageText(text, format, args);
    va_end(args);
    SetDlgItemTextW(dialog, IDC_LEVEL_NOTE, text);
}

// The field's text selected, so that the next keys replace it.
void SelectField(HWND dialog) {
    SendDlgItemMessageW(dialog, IDC_LEVEL_TEXT, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dialog, IDC_LEVEL_TEXT));
}

void ShowLevel(HWND dialog, const LevelAsk& ask, double volts) {
    SetDlgItemTextW(dialog, IDC_LEVEL_TEXT, VoltsText(volts, ask.decimal).c_str());
    SelectField(dialog);
}

std::wstring FieldText(HWND dialog) {
    wchar_t text[64];
    GetDlgItemTextW(dialog, IDC_LEVEL_TEXT, text, 64);
    return text;
}

// FALSE: the field has the focus already.
INT_PTR OnInitDialog(HWND dialog, LevelAsk& ask) {
    // Stored first, since OnOk reaches the caller's LevelAsk only through this slot.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&ask));
    openDialog = dialog;
    const std::wstring full = VoltsText(FullScaleVolts(ask.voltsPerCount), ask.decimal);
    ShowNote(dialog, IDS_LEVEL_RANGE, full.c_str(), full.c_str());
    ShowLevel(dialog, ask, ask.volts);
    return FALSE;
}

void OnOk(HWND dialog) {
    LevelAsk& ask = AskOf(dialog);
    const std::optional<double> typed = ParseVolts(FieldText(dialog), ask.decimal);
    if (!typed) {
        ShowMessage(dialog, IDS_LEVEL_NOT_A_NUMBER, MB_OK);
        SelectField(dialog);
        return;
    }
    const double clamped = ClampToRange(*typed, ask.voltsPerCount);
    // An exact comparison: any change made by the clamping keeps the dialog open, and ask.volts
    // stays as it was.
    if (clamped != *typed) {
        const std::wstring full = VoltsText(FullScaleVolts(ask.voltsPerCount), ask.decimal);
        // The temporary string lives until the whole call ends, so its pointer is good while the
        // note is formatted.
        ShowNote(dialog, IDS_LEVEL_CLAMPED, full.c_str(), full.c_str(), VoltsText(clamped, ask.decimal).c_str());
        ShowLevel(dialog, ask, clamped);
        return;
    }
    ask.volts = clamped;
    EndDialog(dialog, IDOK);
}

void OnCommand(HWND dialog, WPARAM command) {
    // The whole wParam is compared, so a notification with a non-zero code in its high word, such
    // as the field's EN_CHANGE, falls to the default.
    switch (command) {
        case IDOK: OnOk(dialog); return;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return;
        default: return;
    }
}

INT_PTR CALLBACK LevelDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog, *reinterpret_cast<LevelAsk*>(lParam));
        case WM_COMMAND: OnCommand(dialog, wParam); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

std::optional<double> AskTriggerLevel(HWND owner, double levelVolts, float voltsPerCount) {
    LevelAsk ask{ClampToRange(levelVolts, voltsPerCount), voltsPerCount, UserDecimal()};
    const INT_PTR result = DialogBoxParamW(appState.instance, MAKEINTRESOURCEW(IDD_LEVEL), owner, LevelDialogProc,
                                           reinterpret_cast<LPARAM>(&ask));
    // The window is gone once the modal call returns; clearing the handle keeps EndLevelDialog
    // from using it.
    openDialog = nullptr;
    // This also covers a dialog that could not be created, whose result is not IDOK either.
    if (result != IDOK) return std::nullopt;
    return ask.volts;
}

void EndLevelDialog() {
    if (openDialog != nullptr) EndDialog(openDialog, IDCANCEL);
}
