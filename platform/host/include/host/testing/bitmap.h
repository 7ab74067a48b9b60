// Test control: the host's bitmap manager refusing a chosen bitmap, its count of bitmaps made and
// alive, and a bitmap without storage.
#pragma once

#include "host/bitmap.h"

// From now on, the n-th bitmap asked for (counting from 1) is refused; 0 refuses none. Resets the
// count of requests.
HOSTAPI void RefuseBitmapAt(int n);
// Bitmaps asked of the manager since the last RefuseBitmapAt.
HOSTAPI int BitmapRequests();
// Bitmaps that exist now.
HOSTAPI int LiveBitmaps();

class BitmapTesting {
public:
    // Drops the bitmap's pixels, as for a bitmap that holds no image.
    static void DropStorage(Bitmap& bm) {
        delete bm.storage_;
        bm.storage_ = nullptr;
    }
};
