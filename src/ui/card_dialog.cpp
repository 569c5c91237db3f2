/*
 * Scans for devices into appState.devices, filters the result to USB-1210 modules and stores one
 * card ID in appState.cardId. A failed scan or an empty list ends with a message, and a single
 * module is taken without asking. With several, a modal dialog fills its list from the same scan
 * and writes the ID when OK is pressed; cancelling leaves the earlier ID in place.
 */
#include "ui/card_dialog.h"

#include <cwchar>

#include "acquisition/app_state.h"
#include "device/card_list.h"
#include "device/device_library.h"
#include "res/resource.h"
#include "ui/show_message.h"

namespace {

// Lists the scan's USB-1210 modules in scan order, each card ID once and
// carried as item data, and selects the first.
void FillCardList(HWND list) {
    const CardList cards = Usb1210Cards(appState.devices);
    for (int i = 0; i < cards.count; ++i) {
        wchar_t text[32];
        _snwprintf(text, 32, L"%u", static_cast<unsigned>(cards.cardIds[i]));
        const LRESULT item = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // The index returned by the insertion is used rather than i, so the ID stays with its text
        // even if the list sorts its entries.
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(item), cards.cardIds[i]);
    }
    SendMessageW(list, CB_SETCURSEL, 0, 0);
}

void TakeSelectedCard(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_CARD_LIST);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    appState.cardId = static_cast<std::int32_t>(
        SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}

// The "Card ID" dialog (template 102).
INT_PTR CALLBACK CardDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            FillCardList(GetDlgItem(dialog, IDC_CARD_LIST));
            return TRUE;
        case WM_COMMAND:
            // Comparing the whole wParam also requires a notification code of 0, which a button
            // click sends.
            if (wParam == IDOK) {
                TakeSelectedCard(dialog);
                EndDialog(dialog, IDOK);
            } else if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool ScanAndChooseCard(HWND owner) {
    DeviceTable& devices = appState.devices;
    const I16 result = UD_Device_Scan(&devices.count, devices.entries);
    if (result != 0) {
        ShowMessage(owner, IDS_SCAN_FAILED, MB_OK, static_cast<int>(result));
        return false;
    }
    const CardList cards = Usb1210Cards(devices);
    if (cards.count == 0) {
        // Without a word the user would see nothing happen at all.
        ShowMessage(owner, IDS_NO_MODULE, MB_OK);
        return false;
    }
    if (cards.count == 1) {
        appState.cardId = cards.cardIds[0];
        return true;
    }
    // Any result but IDOK counts as no choice, including the -1 returned when the dialog cannot be
    // created.
    return DialogBoxParamW(appState.instance, MAKEINTRESOURCEW(IDD_CARD), owner, CardDialogProc,
                           0) == IDOK;
}
