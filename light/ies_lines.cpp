#include "ies_lines.h"

#include <cstdlib>
#include <cstring>
#include "photometry_parser.h"

namespace {
bool IsNumberDelimiter(char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t'; }
} // namespace

bool IesLineReader::ReadLine() {
    char chunk[1024];
    line.clear();
    pos = 0;
    bool any = false;
    while (std::fgets(chunk, sizeof chunk, stream)) {
        any = true;
        line += chunk;
        if (!line.empty() && line.back() == '\n') break;
    }
    return any;
}

int IesLineReader::NextToken() {
    for (;;) {
        while (pos < line.size() && IsNumberDelimiter(line[pos]))
            ++pos;
        if (pos < line.size()) break;
        if (!ReadLine()) return LP_ERR_READ;
    }
    size_t end = pos;
    while (end < line.size() && !IsNumberDelimiter(line[end]))
        ++end;
    token.assign(line, pos, end - pos);
    pos = end;
    return LP_OK;
}

int IesLineReader::ReadInt(int* out) {
    int err = NextToken();
    if (err == LP_OK) *out = std::atoi(token.c_str());
    return err;
}

int IesLineReader::ReadFloat(float* out) {
    int err = NextToken();
    if (err == LP_OK) *out = float(std::atof(token.c_str()));
    return err;
}

std::string FirstToken(const std::string& text, size_t from, const char* delims) {
    size_t begin = text.find_first_not_of(delims, from);
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_first_of(delims, begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}
