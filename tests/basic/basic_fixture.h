// Fixtures of the basic material's tests: a material made by its descriptor with the module's
// strings, reads of its block, and an engine hook whose management object or servers a test can
// take away.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include "host/hold.h"
#include "host/scene.h"
#include "host/testing/legacyblock.h"
#include "host/testing/refholder.h"
#include "ostrelcore/testing.h"
#include "raymtl.h"
#include "support/module.h"
#include "host/testing/hold.h"
#include "host/testing/animate.h"

inline float FloatAt(IParamBlock* pb, int i, TimeValue t = 0) {
    float v = -1.0f;
    Interval valid = FOREVER;
    EXPECT_TRUE(pb->GetValue(i, t, v, valid)) << "index " << i;
    return v;
}

inline int IntAt(IParamBlock* pb, int i, TimeValue t = 0) {
    int v = -1;
    Interval valid = FOREVER;
    EXPECT_TRUE(pb->GetValue(i, t, v, valid)) << "index " << i;
    return v;
}

inline Color ColorAt(IParamBlock* pb, int i, TimeValue t = 0) {
    Color v(-1.0f, -1.0f, -1.0f);
    Interval valid = FOREVER;
    EXPECT_TRUE(pb->GetValue(i, t, v, valid)) << "index " << i;
    return v;
}

// Saves root as a scene and loads it back: the loaded roots.
inline std::vector<ReferenceTarget*> RoundTrip(ReferenceTarget* root) {
    ChunkWriter w;
    EXPECT_EQ(SaveScene(&w, {root}), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> loaded;
    TSTR error;
    EXPECT_EQ(LoadScene(r, loaded, &error), IO_OK) << error.data();
    return loaded;
}

inline RayMtl* NewRayMtl() { return static_cast<RayMtl*>(GetRayMtlDesc()->Create(FALSE)); }

// A dependent that records what reaches it, and keeps the material alive while it refers to it.
class Listener : public TestRefHolder {
public:
    int Changes() const { return int(std::count(messages.begin(), messages.end(), REFMSG_CHANGE)); }
};

class BasicMtlTest : public ::testing::Test {
protected:
    void SetUp() override {
        hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
        ostrel_testing::ResetEngine();
        UndoStack::Clear();
        liveBlocks = LiveLegacyParamBlocks();
        mtl = NewRayMtl();
        listener.ReplaceReference(0, mtl);
        listener.messages.clear();
    }
    void TearDown() override {
        if (mtl) mtl->DeleteMe();
        UndoStack::Clear();
        AnimateOff();
        EXPECT_EQ(LiveLegacyParamBlocks(), liveBlocks);
        EXPECT_EQ(ostrel_testing::LiveRayClients(), 0);
        EXPECT_EQ(ostrel_testing::LiveLumaClients(), 0);
    }
    RayMtl* mtl = nullptr;
    Listener listener; // the material's one dependent
    int liveBlocks = 0;
};

// A management object that answers the engine's servers unless a test takes them away.
class FakeManagement : public OstrelManagement {
public:
    explicit FakeManagement(OstrelManagement* engine) : engine_(engine) {}
    OstrelRayServer* GetRayServer() override { return rays ? engine_->GetRayServer() : nullptr; }
    OstrelLumaServer* GetLumaServer() override { return luma ? engine_->GetLumaServer() : nullptr; }
    OstrelLog* GetLog() override { return engine_->GetLog(); }
    OstrelRenderOptions* GetRenderOptions() override { return engine_->GetRenderOptions(); }
    OstrelRequirementSource* GetRequirementSource() override { return engine_->GetRequirementSource(); }
    OstrelRenderFlagSource* GetRenderFlagSource() override { return engine_->GetRenderFlagSource(); }
    OstrelRenderState* GetRenderState() override { return engine_->GetRenderState(); }
    bool rays = true, luma = true;

private:
    OstrelManagement* engine_;
};

// A hook that answers the management object the test gives it (nullptr: none).
class FakeHook : public OstrelHook {
public:
    explicit FakeHook(OstrelManagement* m) : management(m) {}
    OstrelManagement* GetManagement() override { return management; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    OstrelManagement* management;
};

// The engine's own management object.
inline OstrelManagement* EngineManagement() {
    auto* hook = static_cast<OstrelHook*>(NewOstrelHook());
    OstrelManagement* m = hook->GetManagement();
    hook->DeleteMe();
    return m;
}
