// The device library bound at start: when USB-DASK.dll is missing, is built
// for the other processor type, lacks an operation or fails to load, the
// user reads why in a box titled "Osvaro" before any window opens, and the
// program ends with exit code 0.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "driver.h"

namespace {

// One way for the binding to fail. desc also becomes the last part of the test's name, so it must
// be unique in the list and hold only letters and digits.
struct BindingCase {
    const char* desc;
    const char* folder;  // under the stand-ins' folder
    const wchar_t* message;
};
// GoogleTest finds this through the argument's type and prints the short name in place of the
// struct's raw bytes.
void PrintTo(const BindingCase& row, std::ostream* out) { *out << row.desc; }

class LibraryBinding : public testing::TestWithParam<BindingCase> {};

TEST_P(LibraryBinding, FailsWithAClearWordAndExitCodeZero) {
    const BindingCase& row = GetParam();
    const std::wstring folder = driver::WindowsPath(std::string(OSVARO_STAND_INS) + "/" + row.folder);
    // The attribute query succeeds for folders as well as files, so it serves as an existence
    // check. Even the case without a library needs its folder, or it is skipped.
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no stand-in library in " << row.folder << " (its compiler is missing)";
    // The lifetime is the default limit, spelled out only to reach the folder argument after it.
    driver::Program program({}, driver::ProgramPath(), driver::kLifetimeMs, folder);
    ASSERT_TRUE(program.started);
    HWND box = driver::WaitForMessageBox(program);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::MessageText(box), row.message);
    EXPECT_EQ(driver::Text(box), L"Osvaro");
    // No window exists yet that could own the box. This and the two searches below must run before
    // OK is pressed, while the program is held at the box.
    EXPECT_EQ(driver::OwnerOf(box), nullptr);
    EXPECT_EQ(driver::FindDialog(program, driver::kCardTitle), nullptr);
    EXPECT_EQ(driver::FindDialog(program, driver::kMainTitle), nullptr);
    ASSERT_TRUE(driver::PressOk(program, box));
    EXPECT_EQ(driver::WaitForExit(program), std::optional<DWORD>(0));
}

#if defined(_WIN64)
// The choice follows the processor type this test is compiled for, so the expected text fits only
// a program built for the same type. A 64-bit build expects to hear of a 32-bit library.
constexpr const wchar_t* kOtherTypeMessage =
    L"The USB-DASK.dll found is built for 32-bit (x86) Windows, this Osvaro for 64-bit (x64) "
    L"Windows. Use osvaro-x86.exe instead, the build of Osvaro that matches the installed library.";
#else
constexpr const wchar_t* kOtherTypeMessage =
    L"The USB-DASK.dll found is built for 64-bit (x64) Windows, this Osvaro for 32-bit (x86) "
    L"Windows. Use osvaro-x64.exe instead, the build of Osvaro that matches the installed library.";
#endif

// Each row pairs a folder with the exact text its library must provoke; the lambda at the end
// turns desc into the name, as in
// Failures/LibraryBinding.FailsWithAClearWordAndExitCodeZero/NotFound.
INSTANTIATE_TEST_SUITE_P(
    Failures, LibraryBinding,
    testing::Values(
        BindingCase{"NotFound", "none",
                    L"USB-DASK.dll, the device library of the USB-1210, was not found. Install the "
                    L"module's driver package, or place USB-DASK.dll next to osvaro.exe."},
        BindingCase{"OtherProcessorType", "other-type", kOtherTypeMessage},
        BindingCase{"OperationMissing", "partial",
                    L"The USB-DASK.dll found lacks the operation UD_Register_Card, which Osvaro "
                    L"needs. It cannot be the USB-1210's device library."},
        // Its initialisation fails: ERROR_DLL_INIT_FAILED.
        BindingCase{"LoadingFails", "failing",
                    L"USB-DASK.dll could not be loaded: system error 1114."}),
    [](const testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.desc); });

}  // namespace
