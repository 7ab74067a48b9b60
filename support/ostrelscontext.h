// The engine's shading context OstrelSContext, its light list, the photon record of a photon pass
// and the engine's intersection records.
//
// The engine makes and fills every context; plug-ins read and write the public fields and use
// the accessors, which are plain reads and writes with no checks (getters of Color and Point3
// return copies).
#pragma once

#include <vector>
#include "host/shadectx.h"
#include "support/ostrelapi.h"

class OstrelGIObject;
class OstrelLumaClient;
class OstrelManagement;
class OstrelSContext;

// Flag bits of a light-list entry.
enum : ULONG {
    OSLIGHT_SKIP = 0x1,       // the materials' own light loops skip the light
    OSLIGHT_HIGHLIGHTS = 0x4, // the light takes part in highlight loops
};

// The engine's record of one host light of a context.
class OstrelLightEntry {
public:
    LightDesc* light = nullptr;
    ULONG flags = OSLIGHT_HIGHLIGHTS;
    float diffuseWeight = 1.0f;
    float specularWeight = 1.0f;

    ULONG Flags() const { return flags; }
    float SpecularWeight() const { return specularWeight; }
    // The host light's answer at the context's point; FALSE without a light.
    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& color, Point3& dir, float& dot_nl,
                    float& diffCoef) {
        return light ? light->Illuminate(sc, normal, color, dir, dot_nl, diffCoef) : FALSE;
    }
};

// Per host light index i (0 .. nLights - 1) of a context, the engine's record of that light.
class OstrelLightList {
public:
    int Count() const { return int(entries.size()); }
    // Entry i, or nullptr outside the list.
    OstrelLightEntry* Entry(int i) { return i >= 0 && i < Count() ? &entries[size_t(i)] : nullptr; }
    std::vector<OstrelLightEntry> entries;
};

// One hit of the engine; the engine fills it, no plug-in reads it.
class IntersectionInfo {
public:
    IntersectionInfo()
        : next(nullptr), nodeID(0), backFace(0), faceNum(0), dist(1e14f), P(0.0f, 0.0f, 0.0f),
          N(0.0f, 0.0f, 0.0f), data{0, 0, 0, 0, 0}, mtlID(0), bary(0.0f, 0.0f, 0.0f), flags(0) {}

    IntersectionInfo* next; // the next hit of its list
    ULONG nodeID;
    BYTE backFace;
    ULONG faceNum;
    float dist; // distance along the ray; 1e14 while there is no hit
    Point3 P;
    Point3 N;
    ULONG data[5];
    ULONG mtlID;
    Point3 bary;
    ULONG flags;
};

// The hits of one ray, a singly linked list through IntersectionInfo::next.
class OSTRELCORE_API IntersectionList {
public:
    IntersectionList() : head(nullptr) {}
    int IsEmpty() { return head == nullptr; }
    // Frees the hits (which the engine allocated) and empties the list.
    void Init();
    IntersectionInfo* head;
};

// The engine's shadow-ray record: the shadow generator fills it and hands it to a ray client,
// which adds the hits it meets to the list. The packet's destructor leaves the list alone: whoever
// made the packet clears it with hits.Init() once the query is done.
class OSTRELCORE_API ISectPacket {
public:
    explicit ISectPacket(RenderGlobalContext* gc);
    ~ISectPacket();
    ISectPacket(const ISectPacket&) = delete;
    ISectPacket& operator=(const ISectPacket&) = delete;

    Point3 origin{0.0f, 0.0f, 0.0f};
    Point3 dir{0.0f, 0.0f, 1.0f};
    USHORT kind = 0;
    IntersectionList hits;
    float bias = 0.0f;
    float maxDist = 1e30f;
    ULONG contextWord2 = 0;
    int faceNum = 0;
    ULONG contextWord1 = 0;
    float weight = 1.0f;
    RenderGlobalContext* globContext;
};

// What a photon hit leaves for the engine: the position where the photon is stored or absorbed
// and two colours.
struct OtPhotonResult {
    ULONG kind = 0;
    Point3 position{0.0f, 0.0f, 0.0f};
    Color color;  // the photon's colour
    Color color2; // a second colour, copied back into the context's photonColor2
};

// The surface record that the glass material fills for the photon shader.
struct OtPhotonSurface {
    int switchField = 0;
    Color refractFilter;
    Color absorption;
    float reflectIOR = 1.0f;
    Color reflectFilter;
    float reflectGloss = 0.0f;
    float refractIOR = 1.0f;
    float refractGloss = 0.0f;
    float absorptivity = 0.0f;
};

// The engine's record of one photon hit.
class OtPhotonShadePacket {
public:
    int passKind = 0;    // 0: the pass that also stores the diffuse result
    int clearOutput = 0; // nonzero: the material clears the outputs it does not answer
    OstrelSContext* sc = nullptr;
    OtPhotonResult* result = nullptr;
    int spectralSteps = 0;
    Color diffuse; // what the shader lets through diffusely
    ULONG word1 = 0;
    Color reflect;  // reflection colour
    Color transmit; // transmission colour
    ULONG word2 = 0;
    float ior = 1.0f;
    OtPhotonSurface surface;
};

class OSTRELCORE_API OstrelSContext : public ShadeContext {
public:
    ~OstrelSContext() override;

    // The engine's class id (GetOstrelSContextClassID).
    Class_ID ClassID() override;
    BOOL InMtlEditor() override;
    LightDesc* Light(int n) override;
    TimeValue CurTime() override;
    INode* Node() override;
    int NodeID() override;
    Point3 Normal() override;
    void SetNormal(Point3 n) override;
    Point3 OrigNormal() override;
    Point3 GNormal() override;
    Point3 DP() override;
    // Object space is the one of the sample's object (the context's own space until the engine
    // says otherwise); camera and world space are the context's.
    Point3 PointTo(const Point3& p, RefFrame to) override;
    Point3 PointFrom(const Point3& p, RefFrame from) override;
    Point3 VectorTo(const Point3& v, RefFrame to) override;
    Point3 VectorFrom(const Point3& v, RefFrame from) override;
    // The texture coordinates of map channel 1; the other channels have none (0, 0, 0).
    Point3 UVW(int channel = 0) override;

    // Accessors.
    OstrelManagement* GetManagement() { return management; }
    float BumpDisplaceAmt() { return bumpDisplaceAmt; }
    void SetBumpDisplaceAmt(float a) { bumpDisplaceAmt = a; }
    OstrelSContext* GetMasterContext() { return masterContext; }
    OstrelSContext* GetProbeContext() { return probeContext; }
    void SetProbeContext(OstrelSContext* c) { probeContext = c; }
    OstrelSContext* GetContextArray() { return contextArray; }
    void SetContextArray(OstrelSContext* c) { contextArray = c; }
    OstrelSContext* GetGIContextArray() { return giContextArray; }
    void SetGIContextArray(OstrelSContext* c) { giContextArray = c; }
    void SetScreenUV(double u, double v) {
        screenU = float(u);
        screenV = float(v);
    }
    void SetScreenUV(Point2 uv, Point2 duv) {
        screenU = uv.x;
        screenV = uv.y;
        screenDU = duv.x;
        screenDV = duv.y;
    }
    void SetScreenDUV(double du, double dv) {
        screenDU = float(du);
        screenDV = float(dv);
    }
    void SetScreenCoord(IPoint2 p) {
        screenX = p.x;
        screenY = p.y;
    }
    void ScreenUV(Point2& uv, Point2& duv) override {
        uv = Point2(screenU, screenV);
        duv = Point2(screenDU, screenDV);
    }
    IPoint2 ScreenCoord() override { return IPoint2(screenX, screenY); }
    int ImageSampleRate() { return imageSampleRate; }
    void SetImageSampleRate(int r) { imageSampleRate = r; }
    int ImageSampleID() { return imageSampleID; }
    void SetImageSampleID(int id) { imageSampleID = id; }
    int ImageSampleXID() { return imageSampleXID; }
    void SetImageSampleXID(int id) { imageSampleXID = id; }
    int ImageSampleYID() { return imageSampleYID; }
    void SetImageSampleYID(int id) { imageSampleYID = id; }
    int ImageCurrentSampleRate() { return currentSampleRate; }
    void SetImageCurrentSampleRate(int r) { currentSampleRate = r; }
    int ImageAbsoluteSampleRate() { return absoluteSampleRate; }
    void SetImageAbsoluteSampleRate(int r) { absoluteSampleRate = r; }
    Point3 V() override { return view; }
    void SetView(Point3 v) override { view = v; }
    Point3 OrigView() override { return origView; }
    void SetOrigView(Point3 v) {
        origView = v;
        view = v;
    }
    Point3 CamPos() override { return camPos; }
    void SetCamPos(Point3 p) { camPos = p; }
    void SetRayConeAng(float a) { rayConeAng = a; }
    void SetRayDiam(float d) { rayDiam = d; }
    float GetRayContribution() { return rayContribution; }
    void SetRayContribution(float c) { rayContribution = c; }
    int FaceNumber() override { return faceNumber; }
    Point3 BarycentricCoords() override { return baryCoords; }
    Point3 P() override { return hitP; }
    void SetP(Point3& p) { hitP = p; }
    void SetEnvCurveMult(float m) { envCurveMult = m; }
    float GetIOR() override { return ior; }
    void SetIOR(float i) override { ior = i; }
    Color GetDiffuseIndirectIllum() { return diffuseIndirectIllum; }
    void SetDiffuseIndirectIllum(Color& c) {
        diffuseIndirectIllum = c;
        haveDiffuseIndirectIllum = 1;
    }
    int HaveDiffuseIndirectIllum() { return haveDiffuseIndirectIllum; }
    Color GetAreaIllum() { return areaIllum; }
    void SetAreaIllum(Color& c) {
        areaIllum = c;
        haveAreaIllum = 1;
    }
    int HaveAreaIllum() { return haveAreaIllum; }

    // A frame whose Z axis is v (normalised), X and Y perpendicular to it; no translation.
    void BuildVectorAlignTM(Point3& v, Matrix3& out);
    // While capturing, the context asks only for diffuse colour (diffuseOnly is 1); the end
    // puts diffuseOnly back as it was.
    void BeginCaptureDiffuse();
    void EndCaptureDiffuse();
    // The shading point's footprint over one pixel: two vectors across the surface, each as long
    // as the ray diameter.
    void DPPhysical(Point3& dPdx, Point3& dPdy);

protected:
    friend class OstrelContextAccess;
    OstrelSContext();

    OstrelManagement* management = nullptr;
    float bumpDisplaceAmt = 0.0f;
    OstrelSContext* masterContext = nullptr;
    OstrelSContext* probeContext = nullptr;
    OstrelSContext* contextArray = nullptr;
    OstrelSContext* giContextArray = nullptr;

public:
    int bakePass = 0;    // nonzero: the material is asked for a bake evaluation
    int threadIndex = 0; // render thread shading this context, 0 .. thread count - 1

protected:
    float screenU = 0.0f, screenV = 0.0f;
    float screenDU = 0.0f, screenDV = 0.0f;
    int screenX = 0, screenY = 0;
    int imageSampleRate = 1;
    int imageSampleID = 0;
    int imageSampleXID = 0;
    int imageSampleYID = 0;
    int currentSampleRate = 1;
    int absoluteSampleRate = 1;

public:
    int sampleSetIndex = 0; // sample counter; may be negative

protected:
    Point3 view{0.0f, 0.0f, -1.0f};
    Point3 origView{0.0f, 0.0f, -1.0f};
    Point3 camPos{0.0f, 0.0f, 0.0f};

public:
    int rayClass = 0;    // below 3, 3, above 3: the material's packet table; 6 and above: GI rays
    int pathTracing = 0; // nonzero while the engine traces paths
    int normalPass = 0;  // 1: answer the bumped shading normal as a colour
    int photonPass = 0;  // nonzero while the engine traces photons (the photon mode)
    int rayDepth = 0;    // row of the ray-depth tables
    int giDepth = 0;     // row of the lighting-depth tables

protected:
    float rayConeAng = 0.0f;
    float rayDiam = 0.0f;
    float rayContribution = 1.0f;

public:
    OstrelLightList* lightList = nullptr; // the engine's records of the host lights, or none
    ULONG contextWord1 = 0;               // the two words the engine keeps beside the face number
    ULONG contextWord2 = 0;

protected:
    int faceNumber = 0;
    Point3 baryCoords{0.0f, 0.0f, 0.0f};
    Point3 hitP{0.0f, 0.0f, 0.0f};
    float envCurveMult = 1.0f;
    float ior = 1.0f;
    Color diffuseIndirectIllum;
    int haveDiffuseIndirectIllum = 0;

public:
    OstrelGIObject* giObject = nullptr; // the engine's global-illumination object, or none
    float diffuseLightScale = 1.0f;     // on each light's diffuse part in the materials' loops
    float specularLightScale = 1.0f;    // on each light's specular part in the same loops

protected:
    Color areaIllum;
    int haveAreaIllum = 0;

public:
    int diffuseOnly = 0;              // nonzero: only the diffuse part of the material is wanted
    OtPhotonShadePacket photonPacket; // the photon record of a photon pass
    int photonShaded = 0;             // set to 1 by the material after answering a photon
    ULONG photonFlags = 0;            // the material ORs its photon answer into it

    // Further fields the materials read or write.
    float directDiffuseMult = 1.0f;  // on direct diffuse light in the toon's loops
    float directSpecularMult = 1.0f; // on direct specular light in the toon's loops
    int areaLights = 0;              // nonzero: area lights add their specular through the lighting client
    int indirectSpecular = 0;        // nonzero: indirect specular is gathered
    int photonFlagsOnly = 0;         // photon pass: only the flags are wanted
    int shadeSkip = 0;               // nonzero: the material writes nothing
    int photonProbQuery = 0;         // a delegate is asked for its reflection and transmission odds
    Color photonColor;               // the incoming photon's colour
    Color photonColor2;              // a second colour the materials copy back from the result record
    Color photonReflectColor;        // colours a material leaves for the engine
    Color photonTransmitColor;
    Color photonDiffuseColor;
    int giReceiveOff = 0; // 1: the sample receives no global illumination
    int giMinShadeRate = 0;
    Color giReceiveFilter{1.0f, 1.0f, 1.0f};
    OstrelLumaClient* giLumaClient = nullptr;
    int bumpOnly = 0; // a sub-material is asked for its bumped normal only
    Point3 bumpedNormal{0.0f, 0.0f, 0.0f};
    int haveBumpedNormal = 0;
    IntersectionInfo* isect = nullptr; // the current hit, or none
    float rayStartDist = 0.0f;         // distance along the ray at which it started
    float causticsArea = 0.0f;         // area the caustics estimate gathers over

private:
    // Engine-private state behind the host getters.
    Point3 normal{0.0f, 0.0f, 1.0f};
    Point3 origNormal{0.0f, 0.0f, 1.0f};
    Point3 gNormal{0.0f, 0.0f, 1.0f};
    TimeValue time = 0;
    BOOL inMtlEditor = FALSE;
    INode* node = nullptr;
    std::vector<LightDesc*> lights;
    std::vector<int> savedDiffuseOnly;
    Matrix3 objectTM; // the object's space to the context's
    Point3 uvw1{0.0f, 0.0f, 0.0f};
};
