// The program's whole life: choose and register the card, run the main
// window, release the card, end with exit code 0.
#include <windows.h>
#include <commctrl.h>

#include "acquisition/app_state.h"
#include "acquisition/device_library.h"
#include "res/resource.h"
#include "ui/card_dialog.h"
#include "ui/main_dialog.h"
#include "ui/show_message.h"

namespace {

void RunWithCard() {
    const I16 handle = UD_Register_Card(kModuleUsb1210, static_cast<U16>(appState.cardId));
    if (handle < 0) {
        ShowMessage(nullptr, IDS_REGISTER_FAILED, MB_OK, static_cast<int>(handle));
        return;
    }
    appState.card = static_cast<std::uint16_t>(handle);
    DialogBoxParamW(appState.instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, MainDialogProc, 0);
    UD_Release_Card(appState.card);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    appState.instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (ScanAndChooseCard(nullptr)) RunWithCard();
    ExitProcess(0);
}
