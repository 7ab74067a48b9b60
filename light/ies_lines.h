// Line and token reading of photometric files. Lines are read whole, however long, so that a
// number is never cut where a fixed line buffer would end (real exports put hundreds of candela
// values on one line), and a line may end in LF, CR LF or a lone CR (as old tools wrote them).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class IesLineReader {
public:
    explicit IesLineReader(FILE* stream);

    // Reads the next line; its end, whichever form it had, is given as one LF. False at the end of
    // the stream.
    bool ReadLine();
    const std::string& Line() const { return line; }
    // Discards the rest of the current line, so that the next token comes from a new line.
    void NextLine() { pos = line.size(); }
    // The next token (delimiters space, comma, CR, LF and tab), reading further lines as needed;
    // LP_ERR_READ at the end of the stream. Numbers convert like atoi and atof: a malformed
    // token reads as 0. A float that is not finite (1e39, inf, nan, or a runtime's 1.#INF) is
    // LP_ERR_INVALID_DATA.
    int ReadInt(int* out);
    int ReadFloat(float* out);
    // Whether a read has met the end of the stream, as a read line by line would have. The
    // reader reads ahead, so the stream's own end flag may be set before.
    bool MetEnd() const { return metEnd; }

private:
    int NextToken();
    bool Fill();

    FILE* stream;
    std::vector<char> buffer;
    size_t at = 0, end = 0; // unread bytes of the buffer
    bool metEnd = false;
    std::string line;
    size_t pos = 0;
    size_t tokenBegin = 0; // the last token is line[tokenBegin, pos)
};

// The first token of text after from, split at any character of delims; empty when none.
std::string FirstToken(const std::string& text, size_t from, const char* delims);
