// Sustained acquisition as a user runs it: the program's test variant
// (osvaro_probe.exe, which counts its paints) with the simulated module, the
// rate typed into its field, Start pressed, left to acquire, Stop pressed.
// Every half buffer that the module produced must have been processed, none
// may have overflowed, and the module must have kept its pace, so the device
// thread never waited; with paints made slow on purpose they coalesce
// instead, and with the window's edge dragged all the while the plot
// follows it without a gap. With the spectrum shown (Blackman-Harris,
// averaged over 16, the dearest), the paints transform the newest picture
// each, and skip those that came while they drew. The figures (CPU time,
// memory) are printed and written to a file for scripts/sustained-run;
// their targets are not checked here.
//
// OSVARO_SUSTAINED_SECONDS sets how long each run acquires (default 5).
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "driver.h"
#include "resource.h"
#include "test_files.h"
#include "ui/probe/paint_probe.h"

namespace {

int AcquisitionSeconds() {
    const char* text = std::getenv("OSVARO_SUSTAINED_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 5;
}

// The head of a process's entry in the system's process list, as Windows
// lays it out on x64. GetProcessTimes of another process gives nothing under
// Wine, but this list carries every process's real times.
struct ProcessEntry {
    ULONG nextEntryOffset;
    ULONG threadCount;
    LARGE_INTEGER reserved[3];
    LARGE_INTEGER createTime;
    LARGE_INTEGER userTime;    // 100 ns units
    LARGE_INTEGER kernelTime;  // 100 ns units
    UNICODE_STRING imageName;
    LONG basePriority;
    HANDLE uniqueProcessId;
};

// User and kernel time of the process so far, all threads; negative when
// unknown.
double CpuSeconds(DWORD processId) {
    std::vector<unsigned char> list(1 << 20);
    ULONG length = 0;
    if (NtQuerySystemInformation(SystemProcessInformation, list.data(), static_cast<ULONG>(list.size()), &length) != 0)
        return -1.0;
    for (std::size_t at = 0;;) {
        const auto* entry = reinterpret_cast<const ProcessEntry*>(list.data() + at);
        if (reinterpret_cast<std::uintptr_t>(entry->uniqueProcessId) == processId)
            return (entry->userTime.QuadPart + entry->kernelTime.QuadPart) * 1e-7;
        if (entry->nextEntryOffset == 0) return -1.0;
        at += entry->nextEntryOffset;
    }
}

struct Memory {
    double workingSetMiB = 0.0;
    double peakWorkingSetMiB = 0.0;
    double privateMiB = 0.0;
};

Memory MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    Memory memory;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
        return memory;
    constexpr double kMiB = 1024.0 * 1024.0;
    memory.workingSetMiB = counters.WorkingSetSize / kMiB;
    memory.peakWorkingSetMiB = counters.PeakWorkingSetSize / kMiB;
    // Wine reports private memory as the page-file usage only.
    memory.privateMiB = (counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage) / kMiB;
    return memory;
}

std::uint64_t PropertyOf(HWND dialog, const wchar_t* property) {
    return reinterpret_cast<std::uintptr_t>(GetPropW(driver::Control(dialog, IDC_PLOT), property));
}
std::uint64_t PaintsOf(HWND dialog) { return PropertyOf(dialog, kPaintCountProperty); }
std::uint64_t SpectraOf(HWND dialog) { return PropertyOf(dialog, kSpectraCountProperty); }

// The plot's menu at the plot's centre, walked by its mnemonics.
bool ChooseFromPlotMenu(const driver::Program& program, HWND dialog, const std::wstring& mnemonics) {
    RECT plot{};
    GetClientRect(driver::Control(dialog, IDC_PLOT), &plot);
    driver::RightClickPlot(dialog, POINT{plot.right / 2, plot.bottom / 2});
    return driver::ChooseFromMenu(program, dialog, mnemonics);
}

std::uint64_t ReportCount(const std::map<std::string, std::string>& report, const char* key) {
    const auto it = report.find(key);
    return it == report.end() ? 0 : std::strtoull(it->second.c_str(), nullptr, 10);
}

struct Setting {
    const char* id;           // the test's name
    const char* name;
    const wchar_t* rate;      // as typed into the rate field
    double scansPerSecond;
    int scansPerHalf;         // the plan for that rate
    int extraPaintMs;         // each paint made that much slower; 0: as built
    bool resizing = false;    // the window's edge dragged to and fro all the while
    bool spectrum = false;    // the spectrum shown instead of the time picture
};

// One step of a drag of the window's bottom right corner every 10 ms, to
// 300 pixels beyond the window's size at the start and back, until `until`;
// the number of steps.
std::uint64_t DragTheEdgeUntil(HWND dialog, SIZE start, ULONGLONG until) {
    std::uint64_t steps = 0;
    for (; GetTickCount64() < until; ++steps) {
        const int phase = static_cast<int>(steps % 150);
        const int grow = 4 * (phase < 75 ? phase : 150 - phase);
        SetWindowPos(dialog, nullptr, 0, 0, start.cx + grow, start.cy + grow / 2,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Sleep(10);
    }
    return steps;
}

void PrintTo(const Setting& setting, std::ostream* out) { *out << setting.name; }

class SustainedRun : public testing::TestWithParam<Setting> {};

TEST_P(SustainedRun, EveryHalfBufferProcessedNoneOverflowedPaceKept) {
    const Setting setting = GetParam();
    const int seconds = AcquisitionSeconds();
    SetEnvironmentVariableW(kExtraPaintMsVariable,
                            setting.extraPaintMs > 0 ? std::to_wstring(setting.extraPaintMs).c_str() : nullptr);
    driver::Program program({}, driver::WindowsPath(OSVARO_PROBE_PATH), (seconds + 60) * 1000);
    SetEnvironmentVariableW(kExtraPaintMsVariable, nullptr);
    ASSERT_TRUE(program.started);
    const HWND dialog = driver::WaitForMainDialog(program);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(driver::SetText(driver::Control(dialog, IDC_RATE), setting.rate));
    ASSERT_TRUE(driver::WaitUntilPainted(dialog));
    if (setting.spectrum) {
        for (const wchar_t* item : {L"vs", L"vb", L"v1"})
            ASSERT_TRUE(ChooseFromPlotMenu(program, dialog, item)) << item;
    }

    const std::uint64_t paintsBefore = PaintsOf(dialog);
    ASSERT_EQ(driver::Outcome::Handled, driver::Click(program, dialog, IDC_START));
    const ULONGLONG started = GetTickCount64();
    const double cpuStarted = CpuSeconds(program.id);
    RECT window{};
    GetWindowRect(dialog, &window);
    const SIZE startSize{window.right - window.left, window.bottom - window.top};
    std::uint64_t resizes = 0;
    // Memory once the run has settled, at its end, and its highest value.
    Memory settled, last, highest;
    for (int second = 1; second <= seconds; ++second) {
        const ULONGLONG due = started + 1000ull * second;
        if (setting.resizing) resizes += DragTheEdgeUntil(dialog, startSize, due);
        const ULONGLONG now = GetTickCount64();
        if (due > now) Sleep(static_cast<DWORD>(due - now));
        const Memory memory = MemoryOf(program.process);
        if (second == std::min(3, seconds)) settled = memory;
        last = memory;
        highest.privateMiB = std::max(highest.privateMiB, memory.privateMiB);
        highest.peakWorkingSetMiB = std::max(highest.peakWorkingSetMiB, memory.peakWorkingSetMiB);
    }
    const double cpuEnded = CpuSeconds(program.id);
    const double wall = (GetTickCount64() - started) / 1000.0;
    const std::uint64_t paints = PaintsOf(dialog) - paintsBefore;
    const std::uint64_t spectra = SpectraOf(dialog);
    EXPECT_TRUE(driver::MessageBoxes(program).empty()) << "a message box during the run";
    ASSERT_EQ(driver::Outcome::Handled, driver::Click(program, dialog, IDC_STOP));

    const auto report = driver::ReadReport(program);
    const std::uint64_t produced = ReportCount(report, "halves");
    const std::uint64_t processed = ReportCount(report, "transfers");
    const std::uint64_t overflows = ReportCount(report, "overflows");
    const double expected = wall * setting.scansPerSecond / setting.scansPerHalf;

    char line[512];
    std::snprintf(line, sizeof line,
                  "%s | %d s | %llu half buffers produced (%.0f due) | %llu processed | %llu paints | %llu spectra | "
                  "%llu overflows | CPU %.0f %% of a core | working set %.1f MiB after 3 s, %.1f MiB at the end, "
                  "%.1f MiB peak | private %.1f MiB after 3 s, %.1f MiB at the end, %.1f MiB highest",
                  (std::string(setting.name) + (setting.resizing ? ", " + std::to_string(resizes) + " resizes" : ""))
                      .c_str(),
                  seconds, static_cast<unsigned long long>(produced), expected,
                  static_cast<unsigned long long>(processed), static_cast<unsigned long long>(paints),
                  static_cast<unsigned long long>(spectra), static_cast<unsigned long long>(overflows),
                  cpuStarted < 0 || cpuEnded < 0 ? -1.0 : 100.0 * (cpuEnded - cpuStarted) / wall,
                  settled.workingSetMiB, last.workingSetMiB, highest.peakWorkingSetMiB, settled.privateMiB,
                  last.privateMiB, highest.privateMiB);
    std::printf("sustained: %s\n", line);
    if (FILE* file = _wfopen(driver::OutputFile(program.name, L".sustained.txt").c_str(), L"wb")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }

    EXPECT_EQ(0u, overflows);
    // The last notification may still be on its way when Stop clears.
    EXPECT_LE(produced - processed, 1u) << "half buffers that were produced and never processed";
    // A device thread that waited on paints would fall behind the clock.
    EXPECT_GE(static_cast<double>(produced), 0.9 * expected - 1) << "the module lost its pace";
    EXPECT_GT(paints, 0u);
    if (setting.spectrum) {
        EXPECT_GT(spectra, 0u);
        EXPECT_LE(spectra, paints) << "at most one transform a paint";
    } else {
        EXPECT_EQ(0u, spectra) << "the time view transforms nothing";
    }
    EXPECT_LE(paints, processed + resizes + 2)
        << "no more paints than half buffers and resizes, and a few of the program's own";
    if (setting.extraPaintMs > 0) {
        // Paints that take extraPaintMs each fit that many times in the run,
        // and the half buffers that came in between coalesce into them.
        EXPECT_LE(static_cast<double>(paints), wall * 1000.0 / setting.extraPaintMs + 2);
        EXPECT_LT(paints, processed);
    }
}

// 2,000,000 Sa/s: 65,536 scans a half buffer; 20,000 Sa/s: 1,792; and the
// full rate again with every paint taking 100 ms more, with the window
// resized all the while, and with the spectrum shown.
INSTANTIATE_TEST_SUITE_P(Rates, SustainedRun,
                         testing::Values(Setting{"TwoMegasamples", "2 MS/s", L"2000000", 2e6, 65536, 0},
                                         Setting{"TwentyKilosamples", "20 kS/s", L"20000", 2e4, 1792, 0},
                                         Setting{"TwoMegasamplesSlowPaint", "2 MS/s, paints 100 ms slower", L"2000000",
                                             2e6, 65536, 100},
                                         Setting{"TwoMegasamplesResizing", "2 MS/s, window resized throughout",
                                             L"2000000", 2e6, 65536, 0, true},
                                         Setting{"TwoMegasamplesSpectrum", "2 MS/s, spectrum shown", L"2000000", 2e6,
                                             65536, 0, false, true}),
                         [](const testing::TestParamInfo<Setting>& info) { return std::string(info.param.id); });

}  // namespace
