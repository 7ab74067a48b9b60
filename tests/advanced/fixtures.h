// What the advanced material's tests share: the module's classes registered with the host, a
// new material, the shaders' parameter values put into a packet, a light with chosen answers,
// a sub-object with sub-texmaps and an editor dialog that records what the material asks of it.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "host/iparamb2.h"
#include "materials/advanced/ostrelmtl.h"
#include "ostrelcore/testing.h"
#include "support/oshaderbase.h"
#include "support/otshadepacket.h"
#include "tests/shaders/fixture_shaders.h"

// The module's classes in the host's class directory (so that scenes and CreateInstance find
// them) and the module handle set to this program, whose resources are the module's; a fresh
// engine for every test.
class AdvancedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A new advanced material (delete with DeleteMe).
OstrelMtl* NewMtl();
// Drops every reference of the material but its two blocks: the material as it is without its
// default sub-objects (its clients go with the hook).
void KeepOnlyBlocks(OstrelMtl* mtl);
// The material saved as a scene and loaded back: the loaded material (delete with DeleteMe), or
// nullptr after a test failure that says why.
OstrelMtl* ThroughScene(OstrelMtl* mtl);

// A new material for each test, and its update at a time.
class MtlFixture : public AdvancedTest {
protected:
    void SetUp() override {
        AdvancedTest::SetUp();
        mtl = NewMtl();
    }
    void TearDown() override {
        if (mtl) mtl->DeleteMe();
        AdvancedTest::TearDown();
    }
    // The validity the update leaves of FOREVER.
    Interval Update(TimeValue t = 0) {
        Interval valid = FOREVER;
        mtl->Update(t, valid);
        return valid;
    }
    OstrelMtl* mtl = nullptr;
};
// A new object of the descriptor's class.
template <class T> T* Make(ClassDesc2* desc) { return static_cast<T*>(desc->Create(FALSE)); }

// The shader's block values at t as the packet's values of pass `pass`: parameter id i in row i.
void LoadValues(OtShadePacket& p, OMaxShaderBase* shader, int pass = 0, TimeValue t = 0);

// A light whose answer the test chooses: colour, direction to the light, N.L and the diffuse
// coefficient, or no light at all; counts its calls.
class ScriptedLight : public LightDesc {
public:
    ScriptedLight(Color color, Point3 dir, float coef, BOOL lit = TRUE)
        : color(color), dir(dir), coef(coef), lit(lit) {}
    BOOL Illuminate(ShadeContext&, Point3& normal, Color& c, Point3& d, float& dot_nl,
                    float& diffCoef) override {
        ++calls;
        if (!lit) return FALSE;
        c = color;
        d = dir;
        dot_nl = normal % dir;
        diffCoef = coef;
        return TRUE;
    }
    Color color;
    Point3 dir;
    float coef;
    BOOL lit;
    int calls = 0;
};

// A base shader with two sub-texmaps of its own, kept as its references after its block.
class MapShader : public FixtureShader {
public:
    MapShader() : FixtureShader(&mappedShaderDesc) {}
    RefTargetHandle GetReference(int i) override {
        return IsMap(i) ? maps[i - NumParamBlocks()] : OMaxShaderBase::GetReference(i);
    }
    void SetReference(int i, RefTargetHandle t) override {
        if (IsMap(i))
            maps[i - NumParamBlocks()] = dynamic_cast<Texmap*>(t);
        else
            OMaxShaderBase::SetReference(i, t);
    }
    Texmap* GetSubTexmap(int i) override { return i >= 0 && i < 2 ? maps[i] : nullptr; }
    void SetSubTexmap(int i, Texmap* m) override {
        if (i >= 0 && i < 2) ReplaceReference(NumParamBlocks() + i, m);
    }
    Texmap* maps[2] = {};

private:
    bool IsMap(int i) { return i >= NumParamBlocks() && i < NumRefs(); }
};

// An open editor of the material as far as the material drives it: it records reloads and
// swatch refreshes and names a window for the map messages.
class RecordingEditor : public OstrelMtlEditor {
public:
    explicit RecordingEditor(HWND editor = nullptr) : editor(editor) {}
    Class_ID ClassID() override { return OSTRELMTL_CLASS_ID; }
    void SetThing(ReferenceTarget*) override {}
    ReferenceTarget* GetThing() override { return nullptr; }
    void SetTime(TimeValue) override {}
    void ReloadDialog() override { ++reloads; }
    void DeleteThis() override { ++deleted; }
    void ActivateDlg(BOOL) override {}
    HWND GetEditorWindow() override { return editor; }
    void UpdateCsSwatch() override { ++csSwatches; }
    void UpdateOsSwatch() override { ++osSwatches; }

    HWND editor;
    int reloads = 0, csSwatches = 0, osSwatches = 0, deleted = 0;
};
