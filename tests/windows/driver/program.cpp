// Launching the program, watching over it, and what it leaves when it ends.
#include <cstdio>
#include <cwchar>

#include "driver.h"
#include "test_files.h"

namespace driver {
namespace {

constexpr int kStartAttempts = 3;

// Counts over the whole test process, so two programs started by one test get different names and
// report files.
int NextLaunchNumber() {
  static int launches = 0;
  return ++launches;
}

bool SameName(const std::wstring& variable, const std::wstring& name) {
  // Entries such as "=C:=C:\x" start with '='; their name is not before it.
  std::size_t end = variable.find(L'=', 1);
  // The lengths are compared first, which also rules out an entry without '=', where end is npos.
  // Case is ignored as Windows does for variable names, so "Path=C:\x" matches PATH.
  return end == name.size() &&
         CompareStringOrdinal(variable.c_str(), static_cast<int>(end), name.c_str(),
                              static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

// An absent variable and an empty one both come back as empty text.
std::wstring ValueOf(const std::vector<std::wstring>& variables, const std::wstring& name) {
  for (const std::wstring& variable : variables) {
    if (SameName(variable, name)) return variable.substr(name.size() + 1);
  }
  return {};
}

// Drops each entry of that name, whatever its case, before adding the new one, so no duplicate is
// left. An empty value removes the variable: with empty sim the program does not inherit this
// process's own OSVARO_SIM.
void Replace(std::vector<std::wstring>& variables, const std::wstring& name, const std::wstring& value) {
  std::vector<std::wstring> kept;
  for (std::wstring& variable : variables) {
    if (!SameName(variable, name)) kept.push_back(std::move(variable));
  }
  if (!value.empty()) kept.push_back(name + L"=" + value);
  variables = std::move(kept);
}

// This process's environment with the simulator's settings, and with the
// device library's folder first on PATH, as a block for CreateProcessW.
std::wstring EnvironmentFor(const std::wstring& sim, const std::wstring& report,
                            const std::wstring& libraryFolder) {
  std::vector<std::wstring> variables;
  wchar_t* block = GetEnvironmentStringsW();
  // The block is a run of terminated strings closed by an empty one, so each step skips the text
  // and its terminator.
  for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
    variables.emplace_back(entry);
  }
  FreeEnvironmentStringsW(block);

  const std::wstring path = ValueOf(variables, L"PATH");
  // The old PATH is kept behind the library folder: "Z:\lib" and "C:\a" give "Z:\lib;C:\a". The
  // ';' is left out when there was no PATH.
  Replace(variables, L"PATH", libraryFolder + (path.empty() ? L"" : L";" + path));
  Replace(variables, L"OSVARO_SIM", sim);
  Replace(variables, L"OSVARO_SIM_REPORT", report);

  std::wstring joined;
  for (const std::wstring& variable : variables) {
    joined += variable;
    joined += L'\0';
  }
  // This second terminator marks the end of the block. The result has nulls inside it, so it must
  // be passed on through data() and not treated as one C string.
  joined += L'\0';
  return joined;
}

// Closing the last handle to this job kills what still runs in it, which also covers a test
// process that dies before its destructors run. The caller owns the handle; on null the
// constructor goes on without a job.
HANDLE KillOnCloseJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

// Made by the Program constructor and deleted by WatchOver. The two handles are only borrowed from
// the Program, so they must stay open until the thread has ended.
struct Watch {
  HANDLE process;
  HANDLE stop;
  int lifetimeMs;
  std::string name;
};

DWORD WINAPI WatchOver(void* context) {
  Watch* watch = static_cast<Watch*>(context);
  HANDLE handles[] = {watch->process, watch->stop};
  // Waits for whichever comes first: the program's end, the stop event or the end of the allowed
  // lifetime. Only the last one kills the program.
  if (WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(watch->lifetimeMs)) == WAIT_TIMEOUT) {
    std::fprintf(stderr, "driver: %s still ran after %d ms and was killed\n", watch->name.c_str(),
                 watch->lifetimeMs);
    TerminateProcess(watch->process, kKilledExitCode);
  }
  delete watch;
  return 0;
}

}  // namespace

// Starts the program and its watchdog. A failed start returns early, before started is set and
// before there is a process, job or watchdog, so callers must check started.
Program::Program(const std::string& sim, const std::wstring& exe, int lifetimeMs,
                 const std::wstring& libraryFolder) {
  name = RunningTestName() + "-" + std::to_string(NextLaunchNumber());
  reportPath = OutputFile(name, L".report.txt");
  // Removes the report of an earlier run under the same name, so ReadReport cannot take it for
  // this one's.
  DeleteFileW(reportPath.c_str());

  std::wstring environment = EnvironmentFor(Widen(sim), reportPath, libraryFolder);
  // The quotes keep a path with spaces in one piece. The string is not const because
  // CreateProcessW may write into the command line.
  std::wstring commandLine = L"\"" + exe + L"\"";
  const std::wstring folder = OutputFolder();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION launched{};
  // Suspended until it is in the job, so not even its first window escapes.
  // On a busy machine Wine now and then fails a start with an internal error
  // before the program has run at all; a few more tries get it going.
  bool created = false;
  // Only ERROR_INTERNAL_ERROR leads to another try; any other error ends the constructor at once.
  for (int attempt = 1; attempt <= kStartAttempts && !created; ++attempt) {
    created = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                             CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(), folder.c_str(),
                             &startup, &launched) != 0;
    if (!created) {
      const DWORD error = GetLastError();
      std::fprintf(stderr, "driver: cannot start %ls (error %lu)\n", exe.c_str(), error);
      if (error != ERROR_INTERNAL_ERROR) return;
      Sleep(200);
    }
  }
  if (!created) return;
  process = launched.hProcess;
  id = launched.dwProcessId;
  job = KillOnCloseJob();
  if (job != nullptr) AssignProcessToJobObject(job, process);
  ResumeThread(launched.hThread);
  CloseHandle(launched.hThread);
  started = true;

  // Manual reset and not yet signalled; the destructor sets it to dismiss the watchdog.
  watchdogStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  watchdog = CreateThread(nullptr, 0, WatchOver, new Watch{process, watchdogStop, lifetimeMs, name}, 0, nullptr);
}

// The watchdog is stopped and joined first, because it waits on the process and stop handles that
// are closed afterwards.
Program::~Program() {
  if (watchdog != nullptr) {
    SetEvent(watchdogStop);
    WaitForSingleObject(watchdog, INFINITE);
    CloseHandle(watchdog);
  }
  if (watchdogStop != nullptr) CloseHandle(watchdogStop);
  if (process != nullptr) {
    if (IsRunning(*this)) {
      TerminateProcess(process, kKilledExitCode);
      // TerminateProcess only asks for the end, so this waits, for a limited time, until the
      // process is really gone.
      WaitForSingleObject(process, kWaitMs);
    }
    CloseHandle(process);
  }
  if (job != nullptr) CloseHandle(job);
}

// A wait of zero milliseconds only looks at the state. A program that never started counts as not
// running.
bool IsRunning(const Program& program) {
  return program.process != nullptr && WaitForSingleObject(program.process, 0) == WAIT_TIMEOUT;
}

// Gives no value when the time runs out or the program never started. The code is read only after
// the wait succeeds, since a running process would report a placeholder. After a kill by the
// watchdog it is kKilledExitCode.
std::optional<DWORD> WaitForExit(const Program& program, int timeoutMs) {
  if (program.process == nullptr ||
      WaitForSingleObject(program.process, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(program.process, &code);
  return code;
}

// A missing report gives an empty map, so callers cannot tell it from an empty file.
std::map<std::string, std::string> ReadReport(const Program& program) {
  std::map<std::string, std::string> report;
  FILE* file = _wfopen(program.reportPath.c_str(), L"rb");
  if (file == nullptr) return report;
  char line[1024];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::size_t equals = text.find('=');
    // Splits at the first '=' only, so "sim=colour=00FF00" gives the key sim and the value
    // colour=00FF00. Lines without '=' are skipped, and a repeated key keeps its last value.
    if (equals != std::string::npos) report[text.substr(0, equals)] = text.substr(equals + 1);
  }
  std::fclose(file);
  return report;
}

// The condition is tested before the clock, so it runs at least once even with a timeout of 0. The
// time spent inside it is not cut short, so a slow condition can overrun the deadline.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(10);
  }
}

}  // namespace driver
