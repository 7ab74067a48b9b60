// Test control: a render-maps context that records every sub-render, fills the bitmap of the n-th
// render with a colour of the test's choosing and can fail a chosen render.
#pragma once

#include <vector>
#include "host/bitmap.h"
#include "host/rendermaps.h"

class TestRenderMapsContext : public RenderMapsContext {
public:
    struct Call {
        Bitmap* bm;
        ViewParams vp;
        SubRendParams srp;
    };

    INode* node = nullptr;
    int nodeRenderId = 0;
    RenderGlobalContext* global = nullptr;
    SubRendParams subRend; // what GetSubRendParams hands out
    BMM_Color_64 fill[6];  // render n fills its bitmap with fill[n % 6]
    int failAt = -1;       // render n answers 0 (nothing drawn) when n == failAt
    std::vector<Call> calls;

    INode* GetNode() override { return node; }
    int NodeRenderID() override { return nodeRenderId; }
    void GetSubRendParams(SubRendParams& srp) override { srp = subRend; }
    RenderGlobalContext* GetGlobalContext() override { return global; }
    int Render(Bitmap* bm, ViewParams& vp, SubRendParams& srp) override {
        int n = int(calls.size());
        calls.push_back({bm, vp, srp});
        if (n == failAt) return 0;
        if (bm) {
            std::vector<BMM_Color_64> row(size_t(bm->Width()), fill[n % 6]);
            for (int y = 0; y < bm->Height(); ++y)
                bm->PutPixels(0, y, bm->Width(), row.data());
        }
        return 1;
    }
};
