// The engine's shading context, its intersection records and the test contexts.
#include <cmath>
#include "host/node.h"
#include "internal.h"

// Engine contexts made for tests keep their light list with them.
class OstrelContextAccess : public OstrelSContext {
public:
    OstrelContextAccess() { management = ostrel_engine::TheManagement(); }
    OstrelLightList ownLights;

    // The downcast is unchecked, so sc must be a context that came from NewContext. The setters in
    // ostrel_testing reach the protected fields through here.
    static OstrelContextAccess& Of(OstrelSContext& sc) { return static_cast<OstrelContextAccess&>(sc); }
    // This overwrites all three normals with N, so a separate geometric normal has to be set with
    // SetGNormal after this call, not before it.
    void SetGeometry(Point3 P, Point3 N, Point3 V) {
        hitP = P;
        normal = origNormal = gNormal = N;
        view = origView = V;
    }
    void SetGNormal(Point3 n) { gNormal = n; }
    void SetTime(TimeValue t) { time = t; }
    void SetMtlEditor(BOOL on) { inMtlEditor = on; }
    void SetFace(int f) { faceNumber = f; }
    void SetObjectTM(const Matrix3& tm) { objectTM = tm; }
    void SetUVW1(Point3 uvw) { uvw1 = uvw; }
    // A light is stored twice, at the same index: in lights, which Light(n) reads, and as an entry
    // with its flags and weights in ownLights. lightList points at a member of this object, so it
    // must not be used after the context is deleted.
    void AddLight(LightDesc* light, ULONG flags, float dw, float sw) {
        lights.push_back(light);
        nLights = int(lights.size());
        OstrelLightEntry e;
        e.light = light;
        e.flags = flags;
        e.diffuseWeight = dw;
        e.specularWeight = sw;
        ownLights.entries.push_back(e);
        lightList = &ownLights;
    }
};

OstrelSContext::OstrelSContext() = default;
OstrelSContext::~OstrelSContext() = default;

Class_ID OstrelSContext::ClassID() { return GetOstrelSContextClassID(); }
BOOL OstrelSContext::InMtlEditor() { return inMtlEditor; }
// An index outside the list, such as 2 with two lights or -1, gives nullptr instead of reading
// past the vector.
LightDesc* OstrelSContext::Light(int n) {
    return n >= 0 && n < int(lights.size()) ? lights[size_t(n)] : nullptr;
}
TimeValue OstrelSContext::CurTime() { return time; }
INode* OstrelSContext::Node() { return node; }
int OstrelSContext::NodeID() { return node ? int(node->GetHandle()) : -1; }
Point3 OstrelSContext::Normal() { return normal; }
void OstrelSContext::SetNormal(Point3 n) { normal = n; }
Point3 OstrelSContext::OrigNormal() { return origNormal; }
Point3 OstrelSContext::GNormal() { return gNormal; }
// The absolute values keep opposite signs in the two footprint vectors from cancelling. With
// normal (0,0,1) and rayDiam 0.5 the vectors are (0,-0.5,0) and (0.5,0,0), which gives
// (0.5,0.5,0).
Point3 OstrelSContext::DP() {
    Point3 dx, dy;
    DPPhysical(dx, dy);
    return Point3(std::fabs(dx.x) + std::fabs(dy.x), std::fabs(dx.y) + std::fabs(dy.y),
                  std::fabs(dx.z) + std::fabs(dy.z));
}

// objectTM maps object space to the context's space, so going to the object needs its inverse and
// PointFrom uses it directly. Any frame other than REF_OBJECT returns the point unchanged.
Point3 OstrelSContext::PointTo(const Point3& p, RefFrame to) {
    return to == REF_OBJECT ? p * Inverse(objectTM) : p;
}
Point3 OstrelSContext::PointFrom(const Point3& p, RefFrame from) {
    return from == REF_OBJECT ? p * objectTM : p;
}
// VectorTransform leaves out the matrix's translation, which must not move a direction; the point
// versions above do apply it.
Point3 OstrelSContext::VectorTo(const Point3& v, RefFrame to) {
    return to == REF_OBJECT ? VectorTransform(Inverse(objectTM), v) : v;
}
Point3 OstrelSContext::VectorFrom(const Point3& v, RefFrame from) {
    return from == REF_OBJECT ? VectorTransform(objectTM, v) : v;
}
Point3 OstrelSContext::UVW(int channel) { return channel == 1 ? uvw1 : Point3(0.0f, 0.0f, 0.0f); }

void OstrelSContext::BuildVectorAlignTM(Point3& v, Matrix3& out) {
    // v itself is not changed. If it has no direction, the world z axis stands in, so the cross
    // products below still give a full frame.
    Point3 z = Normalize(v);
    if (z.LengthSquared() == 0.0f) z = Point3::ZAxis;
    // The world axis least aligned with z keeps the cross product well conditioned.
    Point3 a = std::fabs(z.x) <= std::fabs(z.y) && std::fabs(z.x) <= std::fabs(z.z) ? Point3::XAxis
               : std::fabs(z.y) <= std::fabs(z.z)                                   ? Point3::YAxis
                                                                                    : Point3::ZAxis;
    // a and z are rarely perpendicular, so their product has to be normalized. The next product
    // needs no such step, because z and x are perpendicular unit vectors.
    Point3 x = Normalize(a ^ z);
    Point3 y = z ^ x;
    out = Matrix3(x, y, z, Point3::Origin);
}

// Earlier values go on a stack so that captures can nest: an inner End restores 1, and the
// outermost End restores what was set before the first Begin.
void OstrelSContext::BeginCaptureDiffuse() {
    savedDiffuseOnly.push_back(diffuseOnly);
    diffuseOnly = 1;
}

void OstrelSContext::EndCaptureDiffuse() {
    if (savedDiffuseOnly.empty()) return;
    diffuseOnly = savedDiffuseOnly.back();
    savedDiffuseOnly.pop_back();
}

void OstrelSContext::DPPhysical(Point3& dPdx, Point3& dPdy) {
    Matrix3 frame;
    Point3 n = normal;
    BuildVectorAlignTM(n, frame);
    // Rows 0 and 1 are perpendicular to the current normal, so both vectors lie in the surface
    // with length rayDiam. A call to SetNormal therefore changes them, and the viewing angle has
    // no effect.
    dPdx = frame.GetRow(0) * rayDiam;
    dPdy = frame.GetRow(1) * rayDiam;
}

void IntersectionList::Init() {
    while (head) {
        // The link is read before its node is deleted. The loop ends with head null, so calling
        // Init again on an emptied list does nothing.
        IntersectionInfo* next = head->next;
        delete head;
        --ostrel_engine::State().liveIntersections;
        head = next;
    }
}

ISectPacket::ISectPacket(RenderGlobalContext* gc) : globContext(gc) {}

// The packet's owner clears its hits (IntersectionList::Init) after each query; the packet does not.
ISectPacket::~ISectPacket() = default;

namespace ostrel_testing {

OstrelSContext* NewContext() { return new OstrelContextAccess; }
// Casting back to the type that NewContext allocated makes delete run that type's destructor,
// which also releases ownLights.
void DeleteContext(OstrelSContext* sc) { delete static_cast<OstrelContextAccess*>(sc); }
void SetGeometry(OstrelSContext& sc, Point3 P, Point3 N, Point3 V) {
    OstrelContextAccess::Of(sc).SetGeometry(P, N, V);
}
void SetGeometricNormal(OstrelSContext& sc, Point3 gN) { OstrelContextAccess::Of(sc).SetGNormal(gN); }
void SetTime(OstrelSContext& sc, TimeValue t) { OstrelContextAccess::Of(sc).SetTime(t); }
void SetInMtlEditor(OstrelSContext& sc, BOOL on) { OstrelContextAccess::Of(sc).SetMtlEditor(on); }
void SetFaceNumber(OstrelSContext& sc, int face) { OstrelContextAccess::Of(sc).SetFace(face); }
void SetObjectTM(OstrelSContext& sc, const Matrix3& objectToContext) {
    OstrelContextAccess::Of(sc).SetObjectTM(objectToContext);
}
void SetUVW(OstrelSContext& sc, Point3 uvw) { OstrelContextAccess::Of(sc).SetUVW1(uvw); }
void AddLight(OstrelSContext& sc, LightDesc* light, ULONG flags, float dw, float sw) {
    OstrelContextAccess::Of(sc).AddLight(light, flags, dw, sw);
}

} // namespace ostrel_testing
