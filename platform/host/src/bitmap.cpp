/*
 * Stores pixels row by row and hands out bitmaps through one global manager. A bitmap owns its
 * storage and forwards pixel calls to it, which copy a run whole or not at all. Atomic counts of
 * requests and live bitmaps let a test fail one chosen creation and check what remains.
 */
#include "host/bitmap.h"
#include <algorithm>
#include <atomic>
#include "host/testing/bitmap.h"

namespace {
std::atomic<int> refuseAt{0};
std::atomic<int> requests{0};
std::atomic<int> live{0};
BitmapManager theManager;
} // namespace

HOSTAPI BitmapManager* TheManager = &theManager;

BitmapStorage::BitmapStorage(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_)) {}

int BitmapStorage::GetPixels(int x, int y, int count, BMM_Color_64* ptr) const {
    // Testing x against width_ - count avoids overflow in x + count: at width 4, a run of 2 may
    // start at 2, not 3.
    if (!ptr || count < 0 || x < 0 || y < 0 || y >= height_ || x > width_ - count) return 0;
    std::copy_n(pixels_.begin() + (size_t(y) * width_ + x), count, ptr);
    return 1;
}

int BitmapStorage::PutPixels(int x, int y, int count, const BMM_Color_64* ptr) {
    if (!ptr || count < 0 || x < 0 || y < 0 || y >= height_ || x > width_ - count) return 0;
    std::copy_n(ptr, count, pixels_.begin() + (size_t(y) * width_ + x));
    return 1;
}

Bitmap::Bitmap(const BitmapInfo& bi) : storage_(new BitmapStorage(bi.Width(), bi.Height())), type_(bi.Type()) {
    ++live;
}

Bitmap::~Bitmap() {
    delete storage_;
    --live;
}

int Bitmap::GetPixels(int x, int y, int count, BMM_Color_64* ptr) const {
    return storage_ ? storage_->GetPixels(x, y, count, ptr) : 0;
}

int Bitmap::PutPixels(int x, int y, int count, const BMM_Color_64* ptr) {
    return storage_ ? storage_->PutPixels(x, y, count, ptr) : 0;
}

BitmapManager::~BitmapManager() = default;

Bitmap* BitmapManager::Create(BitmapInfo* bi) {
    // Failed requests count too, and numbering starts at 1, so refuseAt 0 refuses none.
    int n = ++requests;
    if (!bi || n == refuseAt.load() || bi->Width() <= 0 || bi->Height() <= 0) return nullptr;
    return new Bitmap(*bi);
}

HOSTAPI void RefuseBitmapAt(int n) {
    refuseAt = n;
    // Restarting the count makes n relative to this call.
    requests = 0;
}
HOSTAPI int BitmapRequests() { return requests; }
HOSTAPI int LiveBitmaps() { return live; }
