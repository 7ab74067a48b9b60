// CStr: the host's owning single-byte string; TSTR is the same type in this (non-Unicode) host.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// Wraps a std::string behind int lengths and indices and converts implicitly to const char* for
// C-style calls. A null pointer counts as empty text when constructing, assigning, appending or
// comparing. Pointers from data, dataForWrite and the conversion refer to the string's own
// storage, so changing the contents can invalidate them.
class CStr {
public:
    CStr() = default;
    CStr(const char* s) : s_(s ? s : "") {}
    CStr(const std::string& s) : s_(s) {}

    const char* data() const { return s_.c_str(); }
    char* dataForWrite() { return s_.data(); }
    operator const char*() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    int Length() const { return int(s_.size()); }
    int length() const { return Length(); }
    bool isNull() const { return s_.empty(); }
    // Growth adds null characters, which Length counts; dataForWrite makes no room itself, so size
    // the string first.
    void Resize(int n) { s_.resize(n < 0 ? 0 : size_t(n)); }

    char& operator[](int i) { return s_[size_t(i)]; }
    char operator[](int i) const { return s_[size_t(i)]; }

    CStr& operator=(const char* s) {
        s_ = s ? s : "";
        return *this;
    }
    CStr& operator+=(const CStr& b) {
        s_ += b.s_;
        return *this;
    }
    CStr& operator+=(const char* b) {
        if (b) s_ += b;
        return *this;
    }
    CStr operator+(const CStr& b) const { return CStr(s_ + b.s_); }
    bool operator==(const CStr& b) const { return s_ == b.s_; }
    bool operator==(const char* b) const { return s_ == (b ? b : ""); }
    bool operator!=(const CStr& b) const { return s_ != b.s_; }
    bool operator<(const CStr& b) const { return s_ < b.s_; }

    // A count past the end is cut: Substr(2, 10) of "abcd" gives "cd".
    CStr Substr(int start, int n) const {
        if (start < 0 || start >= Length() || n <= 0) return CStr();
        return CStr(s_.substr(size_t(start), size_t(n)));
    }
    int first(char c) const {
        auto p = s_.find(c);
        return p == std::string::npos ? -1 : int(p);
    }
    int last(char c) const {
        auto p = s_.rfind(c);
        return p == std::string::npos ? -1 : int(p);
    }
    void toUpper() {
        // toupper is undefined for negative values other than EOF, hence the cast for bytes above
        // 127.
        for (auto& c : s_)
            c = char(toupper((unsigned char)c));
    }
    void toLower() {
        for (auto& c : s_)
            c = char(tolower((unsigned char)c));
    }

    // Formats like snprintf, replacing the contents.
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        int n = vprintf(format, args);
        va_end(args);
        return n;
    }
    int vprintf(const char* format, va_list args) {
        // The measuring pass consumes its list, so it gets a copy and args stays usable for the
        // writing pass.
        va_list copy;
        va_copy(copy, args);
        int n = vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        // Formatting 42 with "%d" gives n = 2; the extra byte passed below is the terminator's. A
        // negative n, an error, leaves the string empty.
        s_.assign(n > 0 ? size_t(n) : 0, '\0');
        if (n > 0) vsnprintf(s_.data(), size_t(n) + 1, format, args);
        return n;
    }

private:
    std::string s_;
};

typedef CStr TSTR;
