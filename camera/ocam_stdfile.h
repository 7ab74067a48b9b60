// A C file that closes itself on every path: what the camera mesh file's reader and writer open.
#pragma once

#include <cstdint>
#include <cstdio>

class OCamStdFile {
public:
    OCamStdFile(const char* path, const char* mode) : f(std::fopen(path, mode)) {}
    ~OCamStdFile() {
        if (f) std::fclose(f);
    }
    OCamStdFile(const OCamStdFile&) = delete;
    OCamStdFile& operator=(const OCamStdFile&) = delete;
    explicit operator bool() const { return f != nullptr; }
    bool Read(void* data, size_t size) { return size == 0 || std::fread(data, 1, size, f) == size; }
    bool Write(const void* data, size_t size) { return size == 0 || std::fwrite(data, 1, size, f) == size; }
    // The file's length in bytes, or -1.
    int64_t Size() {
        if (_fseeki64(f, 0, SEEK_END) != 0) return -1;
        int64_t size = _ftelli64(f);
        if (_fseeki64(f, 0, SEEK_SET) != 0) return -1;
        return size;
    }

private:
    FILE* f;
};
