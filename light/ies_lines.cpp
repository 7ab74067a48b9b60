/*
 * Turns a byte stream into lines and the lines into numbers. Fill loads the buffer, ReadLine
 * copies one line out of it, NextToken marks the next token in that line, and ReadInt or ReadFloat
 * converts it. ReadLine resets the token position, so it drops whatever was left unread of the
 * previous line. The reader does not close the stream.
 */
#include "ies_lines.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "photometry_parser.h"

namespace {
bool IsNumberDelimiter(char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t'; }

constexpr size_t kBufferSize = 1u << 16;
} // namespace

IesLineReader::IesLineReader(FILE* stream) : stream(stream), buffer(kBufferSize) {}

// Overwrites the whole buffer, so it may be called only when every byte has been consumed. A null
// stream counts as ended.
bool IesLineReader::Fill() {
    at = 0;
    end = stream ? std::fread(buffer.data(), 1, buffer.size(), stream) : 0;
    if (end == 0) metEnd = true;
    return end > 0;
}

bool IesLineReader::ReadLine() {
    line.clear();
    pos = 0;
    for (;;) {
        // A last line without a line end is still returned. A blank line holds its LF, so an empty
        // string here means nothing was left.
        if (at == end && !Fill()) return !line.empty();
        const char* begin = buffer.data() + at;
        const char* stop = buffer.data() + end;
        const char* p = begin;
        while (p < stop && *p != '\n' && *p != '\r')
            ++p;
        line.append(begin, p);
        at = size_t(p - buffer.data());
        if (p == stop) continue;
        ++at;
        // The text must be copied out before the CR LF test, which refills the buffer when the CR
        // was its last byte.
        line += '\n';
        // CR LF is one line end (a stream opened in binary mode keeps both).
        if (*p == '\r' && (at < end || Fill()) && buffer[at] == '\n') ++at;
        return true;
    }
}

int IesLineReader::NextToken() {
    for (;;) {
        while (pos < line.size() && IsNumberDelimiter(line[pos]))
            ++pos;
        if (pos < line.size()) break;
        if (!ReadLine()) return LP_ERR_READ;
    }
    tokenBegin = pos;
    while (pos < line.size() && !IsNumberDelimiter(line[pos]))
        ++pos;
    return LP_OK;
}

int IesLineReader::ReadInt(int* out) {
    int err = NextToken();
    if (err == LP_OK) *out = std::atoi(line.substr(tokenBegin, pos - tokenBegin).c_str());
    return err;
}

int IesLineReader::ReadFloat(float* out) {
    int err = NextToken();
    if (err != LP_OK) return err;
    const char* first = line.data() + tokenBegin;
    const char* last = line.data() + pos;
    // atof takes a plus sign, from_chars does not.
    if (last - first > 1 && first[0] == '+' && first[1] != '+' && first[1] != '-') ++first;
    float value = 0.0f;
    auto [rest, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::invalid_argument) {
        // Malformed: 0, as atof reads it.
        value = 0.0f;
        // Makes "#5" read as 0: the # test below applies only after a parsed number, as in 1.#INF,
        // where parsing stops at the #.
        rest = first;
    } else if (ec == std::errc::result_out_of_range) {
        // Beyond a float, or so small that it is 0: the double tells which.
        value = float(std::strtod(std::string(first, last).c_str(), nullptr));
    }
    // 1.#INF, 1.#IND and 1.#QNAN are how some runtimes print infinities and NaNs.
    if (!std::isfinite(value) || (rest > first && rest < last && *rest == '#')) return LP_ERR_INVALID_DATA;
    *out = value;
    return LP_OK;
}

// From position 5 with delimiters "= \r\n", "TILT=NONE" gives NONE.
std::string FirstToken(const std::string& text, size_t from, const char* delims) {
    size_t begin = text.find_first_not_of(delims, from);
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_first_of(delims, begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}
