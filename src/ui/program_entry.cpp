// The program's whole life: bind the device library, choose and register
// the card, run the main window, release the card, end with exit code 0.
#include <windows.h>
#include <commctrl.h>

#include "acquisition/app_state.h"
#include "device/device_library.h"
#include "res/resource.h"
#include "ui/card_dialog.h"
#include "ui/main_dialog.h"
#include "ui/show_message.h"
#include "ui/window_dpi.h"

namespace {

#if defined(_WIN64)
constexpr const wchar_t* kThisBuild = L"64-bit (x64)";
constexpr const wchar_t* kOtherBuild = L"32-bit (x86)";
constexpr const wchar_t* kOtherProgram = L"osvaro-x86.exe";
#else
constexpr const wchar_t* kThisBuild = L"32-bit (x86)";
constexpr const wchar_t* kOtherBuild = L"64-bit (x64)";
constexpr const wchar_t* kOtherProgram = L"osvaro-x64.exe";
#endif

// The file name of this program, as the user sees it in its folder.
const wchar_t* ProgramFileName(wchar_t (&path)[MAX_PATH]) {
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return L"osvaro.exe";
    const wchar_t* name = path;
    for (const wchar_t* c = path; *c != L'\0'; ++c)
        if (*c == L'\\' || *c == L'/') name = c + 1;
    return name;
}

// Without the device library nothing can run: the user is told why, and
// the program ends.
bool BindDeviceLibraryOrSayWhy() {
    const DeviceLibraryBinding binding = BindDeviceLibrary();
    wchar_t path[MAX_PATH];
    switch (binding.failure) {
        case BindingFailure::None:
            return true;
        case BindingFailure::NotFound:
            ShowMessage(nullptr, IDS_LIBRARY_NOT_FOUND, MB_OK, ProgramFileName(path));
            break;
        case BindingFailure::OtherProcessorType:
            ShowMessage(nullptr, IDS_LIBRARY_OTHER_TYPE, MB_OK, kOtherBuild, kThisBuild, kOtherProgram);
            break;
        case BindingFailure::MissingOperation:
            ShowMessage(nullptr, IDS_OPERATION_MISSING, MB_OK, binding.missing);
            break;
        case BindingFailure::Other:
            ShowMessage(nullptr, IDS_LIBRARY_FAILED, MB_OK, binding.error);
            break;
    }
    return false;
}

void RunWithCard() {
    const I16 handle = UD_Register_Card(kModuleUsb1210, static_cast<U16>(appState.cardId));
    if (handle < 0) {
        ShowMessage(nullptr, IDS_REGISTER_FAILED, MB_OK, static_cast<int>(handle));
        return;
    }
    appState.card = static_cast<std::uint16_t>(handle);
    AwareOfEachMonitorsDpi();
    DialogBoxParamW(appState.instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, MainDialogProc, 0);
    UD_Release_Card(appState.card);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    appState.instance = GetModuleHandleW(nullptr);
    if (!BindDeviceLibraryOrSayWhy()) ExitProcess(0);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (ScanAndChooseCard(nullptr)) RunWithCard();
    ExitProcess(0);
}
