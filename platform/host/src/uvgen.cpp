// The standard texture-coordinate generators and their class descriptors.
#include "host/uvgen.h"

#include <cmath>
#include "chunkloop.h"
#include "host/classdesc.h"
#include "host/interface.h"
#include "host/ioapi.h"
#include "host/testing/uvgen.h"

namespace {

// Changing these values breaks scenes saved earlier.
constexpr USHORT kSettingsChunk = 0x0100;
// This chunk holds mapping_ and slotType_ as two 32-bit integers, apart from the float settings,
// so a scene without it still loads and keeps the generator's current values for those two.
constexpr USHORT kUsageChunk = 0x0101;

// Describes one generator class to the class directory: T is what Create makes and S the super
// class it is listed under. The name pointer is kept as given, not copied, so the text must
// outlive the descriptor; both descriptors below pass string literals.
template <class T, SClass_ID S> class GenDesc : public ClassDesc2 {
public:
    GenDesc(const char* name, Class_ID id) : name_(name), id_(id) {}
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new T; }
    const char* ClassName() override { return name_; }
    SClass_ID SuperClassID() override { return S; }
    Class_ID ClassID() override { return id_; }
    const char* Category() override { return ""; }

private:
    const char* name_;
    Class_ID id_;
};

GenDesc<StdUVGen, UVGEN_CLASS_ID> uvGenDesc("StdUVGen", STDUVGEN_CLASS_ID);
GenDesc<StdXYZGen, XYZGEN_CLASS_ID> xyzGenDesc("StdXYZGen", STDXYZGEN_CLASS_ID);

// Scenes that hold generators load them through the class directory.
struct Register {
    // Runs during static initialisation. Both descriptors are defined above this object in the
    // same file, so they are already constructed when their addresses are handed over; keep that
    // order.
    Register() {
        ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
        dir.AddClass(&uvGenDesc);
        dir.AddClass(&xyzGenDesc);
    }
} registerGenerators;

// The chunk is closed even when the write fails, so every BeginChunk has its EndChunk; the caller
// gets the result of the write.
IOResult SaveFloats(ISave* isave, const float* v, ULONG n) {
    ULONG written;
    isave->BeginChunk(kSettingsChunk);
    IOResult res = isave->Write(v, n * sizeof(float), &written);
    isave->EndChunk();
    return res;
}

// Reads the settings chunk into v and the usage chunk (when usage is given) into usage; leaves
// each alone unless its whole chunk reads, holds exactly what it should and every float of it is
// finite.
IOResult LoadFloats(ILoad* iload, float* v, ULONG n, int32_t* usage = nullptr) {
    return ReadEachChunk(iload, [&](USHORT chunk) -> IOResult {
        ULONG got;
        if (chunk == kUsageChunk && usage) {
            int32_t tmp[2];
            if (iload->CurChunkLength() != sizeof tmp) return IO_ERROR;
            IOResult r = iload->Read(tmp, sizeof tmp, &got);
            if (r == IO_OK) usage[0] = tmp[0], usage[1] = tmp[1];
            return r;
        }
        // Other chunk ids are passed over without error, and so is a usage chunk when the caller
        // gave no place for it.
        if (chunk != kSettingsChunk) return IO_OK;
        // The buffer bounds n at 8. Both callers pass 6, so their settings chunk must be exactly
        // 24 bytes long.
        float tmp[8];
        if (iload->CurChunkLength() != n * sizeof(float)) return IO_ERROR;
        IOResult r = iload->Read(tmp, n * sizeof(float), &got);
        // The first value that is not finite turns r into an error, which ends this loop and also
        // prevents the copy into v below.
        for (ULONG i = 0; r == IO_OK && i < n; ++i)
            if (!std::isfinite(tmp[i])) r = IO_ERROR;
        if (r == IO_OK)
            for (ULONG i = 0; i < n; ++i)
                v[i] = tmp[i];
        return r;
    });
}

} // namespace

UVGen::~UVGen() = default;
XYZGen::~XYZGen() = default;

// Scales and then rotates about the centre (0.5, 0.5), and adds the offsets last. With w = (1,
// 0.5), uScl_ = 2, no offsets and a quarter turn, u = 1 and v = 0, which gives uv = (0.5, 1.5).
// The angle is in radians.
void StdUVGen::GetUV(ShadeContext& sc, Point2& uv, Point2& duv) {
    Point3 w = sc.UVW(channel_);
    Point3 dw = sc.DUVW(channel_);
    float u = (w.x - 0.5f) * uScl_, v = (w.y - 0.5f) * vScl_;
    float c = std::cos(angle_), s = std::sin(angle_);
    uv = Point2(c * u - s * v + 0.5f + uOffs_, s * u + c * v + 0.5f + vOffs_);
    // The absolute value keeps the widths non-negative when a negative scale mirrors the map.
    duv = Point2(std::fabs(dw.x * uScl_), std::fabs(dw.y * vScl_));
}

void StdUVGen::Reset() {
    uOffs_ = vOffs_ = angle_ = 0.0f;
    uScl_ = vScl_ = 1.0f;
    channel_ = 1;
}

// The generator's own fields are copied one by one, so a new field must be added here, and to Save
// and Load if it is to persist.
RefTargetHandle StdUVGen::Clone(RemapDir& remap) {
    auto* g = new StdUVGen;
    *static_cast<MtlBase*>(g) = *this;
    g->uOffs_ = uOffs_;
    g->vOffs_ = vOffs_;
    g->uScl_ = uScl_;
    g->vScl_ = vScl_;
    g->angle_ = angle_;
    g->channel_ = channel_;
    g->mapping_ = mapping_;
    g->slotType_ = slotType_;
    BaseClone(this, g, remap);
    return g;
}

IOResult StdUVGen::Save(ISave* isave) {
    float v[6] = {uOffs_, vOffs_, uScl_, vScl_, angle_, float(channel_)};
    IOResult res = SaveFloats(isave, v, 6);
    if (res != IO_OK) return res;
    int32_t usage[2] = {mapping_, slotType_};
    ULONG written;
    isave->BeginChunk(kUsageChunk);
    res = isave->Write(usage, sizeof usage, &written);
    isave->EndChunk();
    return res;
}

// The locals start from the current values, so a missing chunk changes nothing, and the fields are
// assigned only after every check, so a failed load leaves the generator as it was.
IOResult StdUVGen::Load(ILoad* iload) {
    float v[6] = {uOffs_, vOffs_, uScl_, vScl_, angle_, float(channel_)};
    int32_t usage[2] = {mapping_, slotType_};
    IOResult res = LoadFloats(iload, v, 6, usage);
    // The channel is a whole number that an int holds.
    if (res != IO_OK || v[5] != std::floor(v[5]) || std::fabs(v[5]) > 2147483520.0f) return IO_ERROR;
    mapping_ = usage[0];
    slotType_ = usage[1];
    uOffs_ = v[0];
    vOffs_ = v[1];
    uScl_ = v[2];
    vScl_ = v[3];
    angle_ = v[4];
    // The conversion cannot overflow: the limit checked above, 2147483520, is the largest float
    // below 2 to the power 31.
    channel_ = int(v[5]);
    return res;
}

// The offset is added before tiling and is therefore scaled too: position 1, offset 0.5 and tiling
// 2 give 3. It has no part in dp, since a shift leaves differences unchanged.
void StdXYZGen::GetXYZ(ShadeContext& sc, Point3& p, Point3& dp) {
    p = (sc.PObj() + offset_) * tiling_;
    dp = sc.DPObj() * tiling_;
}

void StdXYZGen::Reset() {
    offset_ = Point3(0.0f, 0.0f, 0.0f);
    tiling_ = Point3(1.0f, 1.0f, 1.0f);
}

RefTargetHandle StdXYZGen::Clone(RemapDir& remap) {
    auto* g = new StdXYZGen;
    *static_cast<MtlBase*>(g) = *this;
    g->offset_ = offset_;
    g->tiling_ = tiling_;
    BaseClone(this, g, remap);
    return g;
}

IOResult StdXYZGen::Save(ISave* isave) {
    float v[6] = {offset_.x, offset_.y, offset_.z, tiling_.x, tiling_.y, tiling_.z};
    return SaveFloats(isave, v, 6);
}

IOResult StdXYZGen::Load(ILoad* iload) {
    float v[6] = {offset_.x, offset_.y, offset_.z, tiling_.x, tiling_.y, tiling_.z};
    IOResult res = LoadFloats(iload, v, 6);
    // No check of res is needed first: LoadFloats leaves v alone for a chunk it refuses, so a lone
    // bad chunk just puts the current values back.
    offset_ = Point3(v[0], v[1], v[2]);
    tiling_ = Point3(v[3], v[4], v[5]);
    return res;
}

UVGen* GetNewDefaultUVGen() { return new StdUVGen; }
XYZGen* GetNewDefaultXYZGen() { return new StdXYZGen; }
