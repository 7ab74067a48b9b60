// Bitmaps: images the host makes through its bitmap manager, each with a storage of pixels that
// plug-ins read and write 64 bits (16 bits a channel) at a time.
#pragma once

#include <string>
#include <vector>
#include "host/hostapi.h"

// One pixel, 16 bits a channel (0 to 65535).
struct BMM_Color_64 {
    WORD r = 0, g = 0, b = 0, a = 0;
};

// Host bitmap types.
enum : int { BMM_TRUE_64 = 6 };

// What a bitmap to be made looks like.
class BitmapInfo {
public:
    void SetName(const char* name) { name_ = name ? name : ""; }
    void SetWidth(WORD w) { width_ = w; }
    void SetHeight(WORD h) { height_ = h; }
    void SetType(int type) { type_ = type; }
    const char* Name() const { return name_.c_str(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Type() const { return type_; }

private:
    std::string name_;
    int width_ = 0, height_ = 0, type_ = 0;
};

// The pixels of a bitmap, rows from the top.
class HOSTAPI BitmapStorage {
public:
    BitmapStorage(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Reads or writes count pixels of row y from column x on; answers 0 (and moves nothing) when
    // the run leaves the image.
    int GetPixels(int x, int y, int count, BMM_Color_64* ptr) const;
    int PutPixels(int x, int y, int count, const BMM_Color_64* ptr);

private:
    int width_, height_;
    std::vector<BMM_Color_64> pixels_;
};

class HOSTAPI Bitmap {
public:
    explicit Bitmap(const BitmapInfo& bi);
    ~Bitmap();
    int Width() const { return storage_ ? storage_->Width() : 0; }
    int Height() const { return storage_ ? storage_->Height() : 0; }
    int Type() const { return type_; }
    // The pixels, or none when the bitmap holds no image.
    BitmapStorage* Storage() { return storage_; }
    int GetPixels(int x, int y, int count, BMM_Color_64* ptr) const;
    int PutPixels(int x, int y, int count, const BMM_Color_64* ptr);
    void DeleteThis() { delete this; }

private:
    friend class BitmapTesting;
    BitmapStorage* storage_ = nullptr;
    int type_ = 0;
};

// The host's bitmap manager.
class HOSTAPI BitmapManager {
public:
    virtual ~BitmapManager();
    // A new bitmap as described, or NULL when it cannot be made.
    virtual Bitmap* Create(BitmapInfo* bi);
};

extern HOSTAPI BitmapManager* TheManager;
