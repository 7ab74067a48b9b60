#include "program_run.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string ProgramPath() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self(path, n);
    return self.substr(0, self.find_last_of("\\/") + 1) + "sysreport.exe";
}

} // namespace

ProgramRun RunSysreport() {
    ProgramRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    std::string command = "\"" + ProgramPath() + "\"";
    run.started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                 &process) != 0;
    CloseHandle(writeEnd);
    if (run.started) {
        char buffer[4096];
        DWORD n;
        while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
            run.output.append(buffer, n);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);

    for (size_t at = 0; at < run.output.size();) {
        size_t end = run.output.find("\r\n", at);
        if (end == std::string::npos) end = run.output.size();
        run.lines.push_back(run.output.substr(at, end - at));
        at = end + 2;
    }
    return run;
}

std::string ValueOf(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& line : lines)
        if (line.compare(0, label.size(), label) == 0) return line.substr(label.size());
    return "";
}

double ParseByteText(const std::string& text) {
    static const char* const kUnits[] = {" bytes", " KB", " MB", " GB", " TB"};
    char* end = nullptr;
    double value = strtod(text.c_str(), &end);
    std::string unit = end;
    for (int u = 0; u < 5; ++u, value *= 1024.0)
        if (unit == kUnits[u]) return value;
    return -1.0;
}
