// Line and token reading of photometric files. Lines are read whole, however long, so that a
// number is never cut where a fixed line buffer would end (real exports put hundreds of candela
// values on one line).
#pragma once

#include <cstdio>
#include <string>

class IesLineReader {
public:
    explicit IesLineReader(FILE* stream) : stream(stream) {}

    // Reads the next line, newline included when there is one; false at the end of the stream.
    bool ReadLine();
    const std::string& Line() const { return line; }
    // Discards the rest of the current line, so that the next token comes from a new line.
    void NextLine() { pos = line.size(); }
    // The next token (delimiters space, comma, CR, LF and tab), reading further lines as needed;
    // LP_ERR_READ at the end of the stream. Numbers convert like atoi and atof: a malformed
    // token reads as 0.
    int ReadInt(int* out);
    int ReadFloat(float* out);

private:
    int NextToken();

    FILE* stream;
    std::string line;
    size_t pos = 0;
    std::string token;
};

// The first token of text after from, split at any character of delims; empty when none.
std::string FirstToken(const std::string& text, size_t from, const char* delims);
