// The main of every Windows test executable, in place of GoogleTest's own.
//
// GoogleTest gives each thread that uses its per-thread state (every
// SCOPED_TRACE does) a thread of its own that waits for that thread's end.
// Wine's 32-bit support now and then ends a process that exits while such a
// thread waits with a crash of its own: a segmentation fault after every
// test has passed. So the tests run on a thread of their own, and the
// process ends after the threads that started while they ran, the waiting
// ones among them, have ended by themselves.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

namespace {

// Threads that end by themselves do so within milliseconds of the tests'
// end; a thread that lingers longer holds the exit up no further.
constexpr DWORD kThreadEndDeadlineMs = 5000;

int testsResult = 1;

DWORD WINAPI RunTests(void*) {
    testsResult = RUN_ALL_TESTS();
    return 0;
}

std::vector<DWORD> ThreadsOfThisProcess() {
    std::vector<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    const DWORD process = GetCurrentProcessId();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL found = Thread32First(snapshot, &entry); found; found = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == process) ids.push_back(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return ids;
}

void AwaitThreadsNotIn(const std::vector<DWORD>& before) {
    const ULONGLONG deadline = GetTickCount64() + kThreadEndDeadlineMs;
    for (const DWORD id : ThreadsOfThisProcess()) {
        if (std::find(before.begin(), before.end(), id) != before.end()) continue;
        const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
        if (thread == nullptr) continue;  // ended already
        const ULONGLONG now = GetTickCount64();
        WaitForSingleObject(thread, now < deadline ? static_cast<DWORD>(deadline - now) : 0);
        CloseHandle(thread);
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::vector<DWORD> before = ThreadsOfThisProcess();
    const HANDLE runner = CreateThread(nullptr, 0, RunTests, nullptr, 0, nullptr);
    if (runner == nullptr) return RUN_ALL_TESTS();
    WaitForSingleObject(runner, INFINITE);
    CloseHandle(runner);
    AwaitThreadsNotIn(before);
    return testsResult;
}
