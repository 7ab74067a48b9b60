/*
 * Runs the report program, cuts its output into lines, and turns labelled values and byte texts
 * back into data a test can compare.
 */
#include "program_run.h"

#include <cstdlib>
#include <cstring>
#include "tests/common/program_run.h"

ProgramRun RunSysreport() {
    ProgramOutput program = RunProgram("sysreport.exe", "", false);
    ProgramRun run;
    run.started = program.started;
    run.exitCode = program.exitCode;
    run.output = program.output;
    // Blank lines are kept, but a closing "\r\n" adds none: "a\r\n\r\nb\r\n" gives "a", "" and
    // "b".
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
    // Each unit passed over multiplies by 1024, so "1.50 KB" gives 1536. An unknown or missing
    // unit gives -1.
    for (int u = 0; u < 5; ++u, value *= 1024.0)
        if (unit == kUnits[u]) return value;
    return -1.0;
}
