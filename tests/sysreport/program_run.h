// Runs the built sysreport.exe beside the test and keeps what it wrote on standard output.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

struct ProgramRun {
    bool started = false;
    DWORD exitCode = 0;
    std::string output;             // the bytes as written
    std::vector<std::string> lines; // split at "\r\n"
};

ProgramRun RunSysreport();

// The value behind `label` on the first line that begins with it; empty when none does.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& label);

// A byte text of the report ("1.50 KB", "2 GB") back as a byte count.
double ParseByteText(const std::string& text);
