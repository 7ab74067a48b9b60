// The report's fixed layout: headings between dash lines of their own length, labels padded to
// their columns, and a drive line for each fixed drive.
#pragma once

#include <cstdio>
#include <string>
#include <vector>
#include "system_info.h"

// The report, one element a line, without line ends.
std::vector<std::string> ReportLines(const SystemInfo& info);

// One drive's line: root, file system, serial, sizes and the current/system/Windows marks.
std::string DriveLine(const DriveInfo& drive);

// Writes each line with its newline and flushes after every line, so that a report cut short
// still shows everything gathered before.
void PrintReport(const std::vector<std::string>& lines, std::FILE* out);
