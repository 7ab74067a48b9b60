// The generators' shared steps.
#include "gen_common.h"

#include "chunks.h"
#include "host/iparamm2.h"
#include "resource.h"
#include "support/module.h"
#include "support/ocurvectl.h"

namespace generator {

// The local starts at zero, so a null pb yields that zero and leaves valid as the caller passed
// it; the four typed readers that follow work the same way.
int GetInt(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid) {
    int v = 0;
    if (pb) pb->GetValue(id, t, v, valid);
    return v;
}

float GetFloat(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid) {
    float v = 0.0f;
    if (pb) pb->GetValue(id, t, v, valid);
    return v;
}

Color GetColor(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid) {
    Color v(0.0f, 0.0f, 0.0f);
    if (pb) pb->GetValue(id, t, v, valid);
    return v;
}

Point3 GetPoint3(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid) {
    Point3 v(0.0f, 0.0f, 0.0f);
    if (pb) pb->GetValue(id, t, v, valid);
    return v;
}

Texmap* GetMap(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid) {
    Texmap* m = nullptr;
    if (pb) pb->GetValue(id, t, m, valid);
    return m;
}

// The stored integer is a whole percentage: 25 becomes 0.25. Nothing is clamped, so 150 would come
// back as 1.5.
float GetFraction(IParamBlock2* pb, ParamID id, TimeValue t, Interval& valid) {
    return float(GetInt(pb, id, t, valid)) * 0.01f;
}

TSTR Text(int id) {
    const char* s = GetString(id);
    return TSTR(s ? s : "");
}

// The factor is rounded to float before it is widened, so it lies slightly below 0.01; the product
// is rounded to float only once, at the end. Writing a plain double 0.01 here could change the
// last bit of a result.
float Hundredth(float x) { return float(double(x) * double(0.01f)); }

float GetGlossiness(IParamBlock2* pb, ParamID gloss, ParamID type, TimeValue t, Interval& valid) {
    float g = GetFloat(pb, gloss, t, valid);
    // The type's validity goes into a throwaway interval, so valid covers the glossiness value
    // alone. A caller that caches the result must read the type into its own interval too, as
    // ReadGloss does.
    Interval own = FOREVER;
    // With type 1 a stored 50 becomes 0.5; any other type passes the value through unchanged.
    return GetInt(pb, type, t, own) == 1 ? Hundredth(g) : g;
}

IOResult Save(ISave* isave, OsExcludeList& list, int version) {
    isave->BeginChunk(GENERATOR_EXCLUDE_CHUNK);
    IOResult res = list.Save(isave);
    // The chunk is ended before the result is tested, so a failed list save still leaves begin and
    // end calls paired.
    isave->EndChunk();
    if (res != IO_OK) return res;
    isave->BeginChunk(GENERATOR_VERSION_CHUNK);
    ULONG written = 0;
    res = isave->Write(&version, sizeof version, &written);
    // A write can report IO_OK and still be short, so the byte count is compared as well.
    if (res == IO_OK && written != sizeof version) res = IO_ERROR;
    isave->EndChunk();
    return res;
}

IOResult Load(ILoad* iload, OsExcludeList& list, int& version) {
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        IOResult r = IO_OK;
        switch (iload->CurChunkID()) {
        case GENERATOR_EXCLUDE_CHUNK:
            r = list.Load(iload);
            break;
        case GENERATOR_VERSION_CHUNK: {
            int v = 0;
            ULONG n = 0;
            // The length is tested before reading, and the value goes through a local, so version
            // keeps its old value when the chunk has another size or the read fails.
            if (iload->CurChunkLength() != sizeof v)
                r = IO_ERROR;
            else if ((r = iload->Read(&v, sizeof v, &n)) == IO_OK)
                version = v;
            break;
        }
        default:
            break;
        }
        // Closing comes before the error return, so the chunk opened by this pass is closed on
        // both paths.
        iload->CloseChunk();
        if (r != IO_OK) return r;
    }
    // The loop also stops at the normal end of the chunks, so only IO_ERROR counts as a failure
    // here.
    return res == IO_ERROR ? IO_ERROR : IO_OK;
}

void HideCurves(ICurveCtl* curves) {
    if (!curves) return;
    ORGBCurveCtl wrapper(curves);
    wrapper.Hide();
}

ICurveCtl* NewCurves(int titleId) {
    ORGBCurveCtl wrapper;
    ICurveCtl* curves = wrapper.CreateICurveCtl(GetString(titleId));
    wrapper.Preset(4, -1);
    wrapper.SetResetType(4);
    return curves;
}

void InitList(OsExcludeList& list, UINT button, UINT indicator) {
    const char* include = GetString(IDS_INCLUDE_LIST);
    // The first text is copied into a CStr before the second is fetched, so it survives even if
    // GetString reuses its buffer.
    CStr includeText(include ? include : "");
    const char* exclude = GetString(IDS_EXCLUDE_LIST);
    CStr excludeText(exclude ? exclude : "");
    list.Init(button, indicator, 1, nullptr, CStr(""), includeText, excludeText);
}

bool SetupClient(OstrelRayClient* client, OsExcludeList& list, int rayKind, int source,
                 const GlossSettings& gloss, BOOL glossMapOn) {
    if (!client || !client->IsActive()) return false;
    client->SetExcludeList(&list);
    client->SetRayKind(rayKind);
    // Zero and negative sources switch tracing off; every positive one switches it on.
    client->SetTraceOn(source > 0);
    client->SetAntialiasOn(1);
    client->SetSelfTraceOn(1);
    client->SetAtmosphericsOn(1);
    client->SetMaterialIDsOn(1);
    client->SetInsideObjectsOn(1);
    client->SetInsideAtmosphericsOn(1);
    client->SetRefractMode(1);
    client->SetRayFactor(1.0f);
    client->SetGlossOn(gloss.on);
    client->SetGlossType(gloss.type);
    client->SetGlossSamples(gloss.samples);
    client->SetGlossAdaptive(gloss.adaptive);
    client->SetGlossMaxError(gloss.maxError);
    // This value must already be converted, as GetGlossiness leaves it, because it is passed on as
    // it is.
    client->SetGlossiness(gloss.glossiness);
    client->SetGlossMapOn(glossMapOn);
    return true;
}

ParamDlg* CreateRollouts(ClassDesc2* desc, MtlBase* gen, HWND hwMtlEdit, IMtlParams* imp) {
    IAutoMParamDlg* dlg = desc->CreateParamDlgs(hwMtlEdit, imp, gen);
    if (dlg) desc->RestoreRolloutState();
    return dlg;
}

} // namespace generator
