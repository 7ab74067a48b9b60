// The engine's render-side light record (OsAreaLight) and the light descriptors built from it.
//
// The engine's lighting server makes a record for a light (OstrelLumaServer::CreateAreaLight),
// the light fills it through the accessors below (or writes the fields directly), and the record
// builds the host light descriptor (OLightDesc) that the engine renders with. The engine owns and
// frees records, descriptors and the shadow generators a record holds; the light never frees what
// it put into a record (curve samples, lookup table, lists, colour map), and those stay the
// light's. The fields are listed in record order.
#pragma once

#include "host/color.h"
#include "host/render.h"
#include "support/osexcludelist.h"
#include "support/ostrelapi.h"

// Holds the settings of one light as a flat block of plain values and borrowed pointers, and
// exposes them to the renderer through a descriptor that keeps a pointer to that block. Data goes
// in through inline setters, which mostly store what they get; only a few clamp, cut or pair
// values. The descriptor copies nothing from the record: it reads levels and the shadow list from
// it on each call, so a later change to the record shows at once, and the record has to outlive
// the descriptor's use of it. A second descriptor works without a record and gives fixed answers.
class INode;
class IOsAreaLightObject;
class LPLookupTableBase;
class OLightDesc;
class ShadowGenerator;
class Texmap;

// The accessors are inline, so code that uses them has the field offsets compiled in. Adding,
// removing or reordering a field or a virtual method therefore means rebuilding every module that
// includes this header. The switches and the values they go with are stored separately: setting a
// level, map or curve never turns its switch on, and clearing a switch leaves the value in place.
class OSTRELCORE_API OsAreaLight {
public:
    // Room of the name, terminator included.
    static constexpr int kNameSize = 256;
    // Sizes the array of cube generators and bounds the face check, so the two cannot drift apart.
    static constexpr int kCubeFaces = 6;

    OsAreaLight();
    virtual ~OsAreaLight();
    // A copy would hold the same generator, map and curve pointers as its source, leaving two
    // records that refer to objects with a single owner. Code therefore passes records by pointer.
    OsAreaLight(const OsAreaLight&) = delete;
    OsAreaLight& operator=(const OsAreaLight&) = delete;

    // A new descriptor of the record for the light's node, or nullptr when the engine makes none.
    OLightDesc* CreateOLightDesc(INode* node, IOsAreaLightObject* light);

    // Copies at most 255 characters and terminates; nullptr gives "".
    void SetName(const char* text) {
        // Declared outside the loop because its final value is where the terminator goes.
        int i = 0;
        // The null test has to come before text[i] is read. A text of 300 characters stops the
        // loop at i = 255, the last element, which leaves just enough room for the terminator; a
        // null text stops it at 0.
        for (; text && text[i] && i < kNameSize - 1; ++i)
            name[i] = text[i];
        // Written on every path, so a shorter name set over a longer one ends correctly even
        // though the old characters remain behind the terminator.
        name[i] = '\0';
    }
    // Points into the record itself: the text changes with the next SetName and the pointer dies
    // with the record.
    const char* GetName() const { return name; }
    int LightON() const { return lightOn; }
    void SetLightON(int on) { lightOn = on; }
    virtual int Type();
    // Stores the field directly, while reading goes through the virtual Type, which a derived
    // record can override.
    void SetLightType(int type) { lightType = type; }
    Color LightColor() const { return lightColor; }
    // The colour is copied into the record, so the caller's variable may go away afterwards. The
    // parameter is a non-const reference, which in standard C++ needs a named Color and not a
    // temporary.
    void SetLightColor(Color& c) { lightColor = c; }
    virtual unsigned long Flags();
    virtual int GetSceneID();
    virtual void SetSceneID(int id);
    int RenderableON() const { return renderableOn; }
    void SetRenderableON(int on) { renderableOn = on; }
    int DirectIllumON() const { return directIllumOn; }
    void SetDirectIllumON(int on) { directIllumOn = on; }
    int IndirectIllumON() const { return indirectIllumOn; }
    void SetIndirectIllumON(int on) { indirectIllumOn = on; }
    float Multiplier() const { return multiplier; }
    void SetMultiplier(float m) { multiplier = m; }
    int ColorMapON() const { return colorMapOn; }
    void SetColorMapON(int on) { colorMapOn = on; }
    // Only the pointer is kept, so the map has to stay alive while the record is in use. Whether
    // it applies is a separate setting, SetColorMapON.
    void SetColorMap(Texmap* map) { colorMap = map; }
    void SetProjectionPosBlend(float f) { projectionPosBlend = f; }
    void SetProjectionPosBlendOn(int on) { projectionPosBlendOn = on; }
    void SetLPLookupTable(LPLookupTableBase* table) { lookupTable = table; }
    void SetDistributionType(int type) { distributionType = type; }
    void* GetIllumExcludeList() const { return illumExcludeList; }
    void SetIllumExcludeList(void* list) { illumExcludeList = list; }
    void* GetShadowExcludeList() const { return shadowExcludeList; }
    // Pass the address of the OsExcludeList itself. OLightDesc::GetExclList casts this untyped
    // pointer straight back to that class, so the result of OsExcludeList::GetListVoidPtr, which
    // is the address of the inner ExclList, would be read as the wrong type. The compiler cannot
    // catch such a mix-up through void*.
    void SetShadowExcludeList(void* list) { shadowExcludeList = list; }

    // Half sizes of the emitting shape; SetXScale also writes the copy of the x half size.
    float XScale() const { return xScale; }
    void SetXScale(float s) {
        xScale = s;
        // Code that writes xScale directly has to write this field too, or the two half sizes
        // differ. The y and z sizes have no such copy.
        xScaleCopy = s;
    }
    float YScale() const { return yScale; }
    void SetYScale(float s) { yScale = s; }
    float ZScale() const { return zScale; }
    void SetZScale(float s) { zScale = s; }

    int SamplingMethod() const { return samplingMethod; }
    void SetSamplingMethod(int m) { samplingMethod = m; }
    int ErrorMethod() const { return errorMethod; }
    void SetErrorMethod(int m) { errorMethod = m; }
    float InitialStratification() const { return initialStratification; }
    void SetInitialStratification(float s) { initialStratification = s; }
    // The count is held as a float, and the conversion back drops any fraction, so a field written
    // directly as 7.9 reads as 7. Whole numbers survive the round trip exactly up to 16777216;
    // 16777217 comes back as 16777216.
    int MaxSamples() const { return int(maxSamples); }
    void SetMaxSamples(int n) { maxSamples = float(n); }
    float MaxSampleError() const { return maxSampleError; }
    void SetMaxSampleError(float e) { maxSampleError = e; }
    int EstimateInterval() const { return estimateInterval; }
    void SetEstimateInterval(int n) { estimateInterval = n; }
    int SamplingJitterON() const { return samplingJitterOn; }
    void SetSamplingJitterON(int on) { samplingJitterOn = on; }
    // Returns the engine's scale and not the fraction that was set. Passing the result back to the
    // setter doubles it again: 0.25 is stored as 0.5, and setting that 0.5 stores 1.0.
    float SamplingJitterAmt() const { return samplingJitterAmt; }
    // The engine's jitter runs over [0, 2]: the light's fraction doubled and clamped.
    void SetSamplingJitterAmt(float a) {
        // For example, 0.25 gives 0.5, 1.5 gives 3.0 and is cut to 2.0, and -0.1 gives -0.2 and is
        // raised to 0.
        float doubled = a * 2.0f;
        samplingJitterAmt = doubled < 0.0f ? 0.0f : doubled > 2.0f ? 2.0f : doubled;
    }
    int AdaptiveSamplingON() const { return adaptiveSamplingOn; }
    void SetAdaptiveSamplingON(int on) { adaptiveSamplingOn = on; }

    int AttenuationON() const { return attenuationOn; }
    void SetAttenuationON(int on) { attenuationOn = on; }
    int AttenType() const { return attenType; }
    void SetAttenType(int type) { attenType = type; }
    int AttenNearON() const { return attenNearOn; }
    void SetAttenNearON(int on) { attenNearOn = on; }
    int AttenFarON() const { return attenFarOn; }
    void SetAttenFarON(int on) { attenFarOn = on; }
    float AttenNearStartRange() const { return attenNearStart; }
    // The four range distances are stored as given, without being compared with one another, so
    // keeping each start and end in order is up to the caller.
    void SetAttenNearStartRange(float d) { attenNearStart = d; }
    float AttenNearEndRange() const { return attenNearEnd; }
    void SetAttenNearEndRange(float d) { attenNearEnd = d; }
    float AttenFarStartRange() const { return attenFarStart; }
    void SetAttenFarStartRange(float d) { attenFarStart = d; }
    float AttenFarEndRange() const { return attenFarEnd; }
    void SetAttenFarEndRange(float d) { attenFarEnd = d; }
    // Curve samples over [0, 1]; a null buffer stores count 0.
    void SetAttenCurveBuf(float* samples, unsigned long count) {
        // The samples are not copied: the buffer must stay valid and unmoved for as long as the
        // record may be read.
        attenCurveBuf = samples;
        // Keeps the rule that a nonzero count implies a buffer, so a reader can loop on the count
        // alone. A call with nullptr and 256 stores 0. The other curve setters keep the same rule.
        attenCurveCount = samples ? count : 0;
    }
    int DecayON() const { return decayOn; }
    void SetDecayON(int on) { decayOn = on; }
    int DecayType() const { return decayType; }
    void SetDecayType(int type) { decayType = type; }
    float DecayStartRange() const { return decayStart; }
    void SetDecayStartRange(float d) { decayStart = d; }
    float DecayScale() const { return decayScale; }
    void SetDecayScale(float s) { decayScale = s; }

    int FocusON() const { return focusOn; }
    void SetFocusON(int on) { focusOn = on; }
    int FocusType() const { return focusType; }
    void SetFocusType(int type) { focusType = type; }
    int FocusHotspotON() const { return focusHotspotOn; }
    void SetFocusHotspotON(int on) { focusHotspotOn = on; }
    int FocusFalloffON() const { return focusFalloffOn; }
    void SetFocusFalloffON(int on) { focusFalloffOn = on; }
    float FocusHotspot() const { return focusHotspot; }
    void SetFocusHotspot(float degrees) { focusHotspot = degrees; }
    float FocusFalloff() const { return focusFalloff; }
    void SetFocusFalloff(float degrees) { focusFalloff = degrees; }
    void SetFocusCurveBuf(float* samples, unsigned long count) {
        // Replacing a buffer only overwrites the pointer. The previous one is not released here,
        // so the light has to keep its own pointer to free it.
        focusCurveBuf = samples;
        focusCurveCount = samples ? count : 0;
    }

    int AmbientOnly() const { return ambientOnly; }
    void SetAmbientOnly(int on) { ambientOnly = on; }
    int AffectDiffuse() const { return affectDiffuse; }
    void SetAffectDiffuse(int on) { affectDiffuse = on; }
    int AffectSpecular() const { return affectSpecular; }
    void SetAffectSpecular(int on) { affectSpecular = on; }
    float DiffuseLevel() const { return diffuseLevel; }
    void SetDiffuseLevel(float level) { diffuseLevel = level; }
    float SpecularLevel() const { return specularLevel; }
    void SetSpecularLevel(float level) { specularLevel = level; }
    int IndirectLevelON() const { return indirectLevelOn; }
    void SetIndirectLevelON(int on) { indirectLevelOn = on; }
    int IndirectTintON() const { return indirectTintOn; }
    void SetIndirectTintON(int on) { indirectTintOn = on; }
    float IndirectLevel() const { return indirectLevel; }
    void SetIndirectLevel(float level) { indirectLevel = level; }
    Color IndirectTintColor() const { return indirectTintColor; }
    void SetIndirectTintColor(Color& c) { indirectTintColor = c; }
    void SetDiffuseContON(int on) { diffuseContOn = on; }
    void SetDiffuseContLevel(float level) { diffuseContLevel = level; }
    void SetDiffuseSoftON(int on) { diffuseSoftOn = on; }
    void SetDiffuseSoftLevel(float level) { diffuseSoftLevel = level; }
    void SetDiffuseCurveOn(int on) { diffuseCurveOn = on; }
    // The curve has its own switch, so a buffer can be installed or cleared without changing
    // diffuseCurveOn.
    void SetDiffuseCurveBuf(float* samples, unsigned long count) {
        diffuseCurveBuf = samples;
        diffuseCurveCount = samples ? count : 0;
    }

    void SetViewPhotonsON(int on) { viewPhotonsOn = on; }
    // Photons have their own focus type, angles and curve beside the light's main focus settings.
    // This flag is stored on its own: setting the photon angles does not raise it, and raising it
    // does not copy the main focus values over.
    void SetPhotonFocusOverride(int on) { photonFocusOverride = on; }
    void SetPhotonFocusType(int type) { photonFocusType = type; }
    void SetPhotonFocusHotspot(float degrees) { photonFocusHotspot = degrees; }
    void SetPhotonFocusFalloff(float degrees) { photonFocusFalloff = degrees; }
    void SetPhotonFocusCurveBuf(float* samples, unsigned long count) {
        photonFocusCurveBuf = samples;
        photonFocusCurveCount = samples ? count : 0;
    }
    void SetPhotonFitProjector(int on) { photonFitProjector = on; }

    // The global photon settings from here on and the caustic ones below are parallel groups with
    // the same set of values and no shared field. A setting added to one group usually needs its
    // twin in the other.
    int SpecifyGlobalPhotonsON() const { return specifyGlobalPhotonsOn; }
    void SetSpecifyGlobalPhotonsON(int on) { specifyGlobalPhotonsOn = on; }
    void SetGlobalPhotonsPower(float power) { globalPhotonsPower = power; }
    long NumGlobalPhotons() const { return numGlobalPhotons; }
    // On Windows a long has 32 bits, so the largest count is 2147483647. The value is stored
    // without a range check.
    void SetNumGlobalPhotons(long n) { numGlobalPhotons = n; }
    float JitterGlobalPhotonsAmt() const { return jitterGlobalPhotonsAmt; }
    void SetJitterGlobalPhotonsAmt(float a) { jitterGlobalPhotonsAmt = a; }
    int JitterGlobalPhotonsON() const { return jitterGlobalPhotonsOn; }
    void SetJitterGlobalPhotonsON(int on) { jitterGlobalPhotonsOn = on; }
    int EmitGlobalPhotonsON() const { return emitGlobalPhotonsOn; }
    void SetEmitGlobalPhotonsON(int on) { emitGlobalPhotonsOn = on; }
    void SetGlobalPhotonsPosPat(int pattern) { globalPhotonsPosPat = pattern; }
    void SetGlobalPhotonsDiscMap(int map) { globalPhotonsDiscMap = map; }
    void SetGlobalPhotonsUniform(int on) { globalPhotonsUniform = on; }
    void SetGlobalPhotonsDirPat(int pattern) { globalPhotonsDirPat = pattern; }
    void SetGlobalPhotonsDirMap(int map) { globalPhotonsDirMap = map; }
    void SetJitterGlobalPhotonsDirAmt(float a) { jitterGlobalPhotonsDirAmt = a; }
    void SetJitterGlobalPhotonsDirON(int on) { jitterGlobalPhotonsDirOn = on; }
    void SetGlobalPhotonFallMethod(int method) { globalPhotonFallMethod = method; }

    // Independent of the global group: a light that uses the same photon settings for both has to
    // set each group separately.
    int SpecifyCausticPhotonsON() const { return specifyCausticPhotonsOn; }
    void SetSpecifyCausticPhotonsON(int on) { specifyCausticPhotonsOn = on; }
    int EmitCausticPhotonsON() const { return emitCausticPhotonsOn; }
    void SetEmitCausticPhotonsON(int on) { emitCausticPhotonsOn = on; }
    void SetCausticPhotonsPower(float power) { causticPhotonsPower = power; }
    long NumCausticPhotons() const { return numCausticPhotons; }
    void SetNumCausticPhotons(long n) { numCausticPhotons = n; }
    int JitterCausticPhotonsON() const { return jitterCausticPhotonsOn; }
    void SetJitterCausticPhotonsON(int on) { jitterCausticPhotonsOn = on; }
    float JitterCausticPhotonsAmt() const { return jitterCausticPhotonsAmt; }
    void SetJitterCausticPhotonsAmt(float a) { jitterCausticPhotonsAmt = a; }
    void SetCausticPhotonsPosPat(int pattern) { causticPhotonsPosPat = pattern; }
    void SetCausticPhotonsDiscMap(int map) { causticPhotonsDiscMap = map; }
    void SetCausticPhotonsUniform(int on) { causticPhotonsUniform = on; }
    void SetCausticPhotonsDirPat(int pattern) { causticPhotonsDirPat = pattern; }
    void SetCausticPhotonsDirMap(int map) { causticPhotonsDirMap = map; }
    void SetJitterCausticPhotonsDirAmt(float a) { jitterCausticPhotonsDirAmt = a; }
    void SetJitterCausticPhotonsDirON(int on) { jitterCausticPhotonsDirOn = on; }
    void SetCausticPhotonFallMethod(int method) { causticPhotonFallMethod = method; }

    int ShadowsON() const { return shadowsOn; }
    void SetShadowsON(int on) { shadowsOn = on; }
    float ShadowBias() const { return shadowBias; }
    void SetShadowBias(float bias) { shadowBias = bias; }
    int ShadowsObjON() const { return shadowsObjOn; }
    void SetShadowsObjON(int on) { shadowsObjOn = on; }
    int ShadowLevelON() const { return shadowLevelOn; }
    void SetShadowLevelON(int on) { shadowLevelOn = on; }
    float ShadowLevel() const { return shadowLevel; }
    void SetShadowLevel(float level) { shadowLevel = level; }
    int ShadowTintON() const { return shadowTintOn; }
    void SetShadowTintON(int on) { shadowTintOn = on; }
    float ShadowTintLevel() const { return shadowTintLevel; }
    void SetShadowTintLevel(float level) { shadowTintLevel = level; }
    Color ShadowTintColor() const { return shadowTintColor; }
    void SetShadowTintColor(Color& c) { shadowTintColor = c; }
    int ShadowsAtmON() const { return shadowsAtmOn; }
    void SetShadowsAtmON(int on) { shadowsAtmOn = on; }
    // Has no matching getter, as is the case with several setters here; a reader takes the public
    // field instead.
    void SetShadowsAtmOpON(int on) { shadowsAtmOpOn = on; }
    int ShadowsAtmColON() const { return shadowsAtmColOn; }
    void SetShadowsAtmColON(int on) { shadowsAtmColOn = on; }
    float ShadowsAtmOpLevel() const { return shadowsAtmOpLevel; }
    void SetShadowsAtmOpLevel(float level) { shadowsAtmOpLevel = level; }
    float ShadowsAtmColLevel() const { return shadowsAtmColLevel; }
    void SetShadowsAtmColLevel(float level) { shadowsAtmColLevel = level; }

    // The one generator; the index is ignored.
    ShadowGenerator* GetShadowGen(int) const { return shadowGen; }
    // Fills the single slot and leaves the six cube slots alone, so a generator set here is not
    // found by asking for face 0. An earlier pointer is overwritten without being deleted.
    void SetShadowGen(int, ShadowGenerator* gen) { shadowGen = gen; }
    // The generator of cube face 0 to 5 of an omni light; nullptr (or nothing) for other faces.
    ShadowGenerator* GetShadowGen(int, int face) const {
        // The second argument selects this overload: GetShadowGen(0) returns the single generator,
        // while GetShadowGen(0, 3) returns that of face 3. A valid face that was never set also
        // gives nullptr, so the result alone does not tell an empty slot from a bad index.
        return IsFace(face) ? cubeShadowGens[face] : nullptr;
    }
    void SetShadowGen(int, int face, ShadowGenerator* gen) {
        // A generator passed with a face such as -1 or 6 is not stored and the caller gets no sign
        // of it, so the pointer is still the caller's to deal with.
        if (IsFace(face)) cubeShadowGens[face] = gen;
    }
    // The shadow-map settings; the index is ignored.
    int GetShadowMapSize(int) const { return shadowMapSize; }
    // Changes the recorded setting only; generators already placed in the record are not touched.
    void SetShadowMapSize(int, int size) { shadowMapSize = size; }
    int GetShadowStdInterface(int) const { return shadowStdInterface; }
    void SetShadowStdInterface(int, int on) { shadowStdInterface = on; }
    int GetShadowIsCubicOmni(int) const { return shadowIsCubicOmni; }
    void SetShadowIsCubicOmni(int, int on) { shadowIsCubicOmni = on; }
    float GetShadowMapRange(int) const { return shadowMapRange; }
    void SetShadowMapRange(int, float range) { shadowMapRange = range; }
    int ShadowFocusOverride() const { return shadowFocusOverride; }
    void SetShadowFocusOverride(int on) { shadowFocusOverride = on; }
    int ShadowFocusType() const { return shadowFocusType; }
    void SetShadowFocusType(int type) { shadowFocusType = type; }
    float ShadowFocusHotspot() const { return shadowFocusHotspot; }
    void SetShadowFocusHotspot(float degrees) { shadowFocusHotspot = degrees; }
    float ShadowFocusFalloff() const { return shadowFocusFalloff; }
    void SetShadowFocusFalloff(float degrees) { shadowFocusFalloff = degrees; }
    float* ShadowFocusCurveBuf() const { return shadowFocusCurveBuf; }
    long ShadowFocusCurveBufSize() const { return shadowFocusCurveBufSize; }
    // The count is a signed long here, unlike the unsigned counts of the other four curves, so
    // comparing or sharing counts between them needs care with the types.
    void SetShadowFocusCurveBuf(float* samples, long count) {
        shadowFocusCurveBuf = samples;
        shadowFocusCurveBufSize = samples ? count : 0;
    }

    // The fields, in record order.
    char name[kNameSize] = "";
    // The initialisers from here on leave the switches off, the numbers at zero and the pointers
    // null before the constructor's body runs, so a field the light does not fill still has a
    // defined value.
    int lightOn = 0;
    int lightType = 0;
    Color lightColor{0.0f, 0.0f, 0.0f};
    // Read through the virtual Flags; there is no setter, so other code changes the bits on the
    // field itself.
    unsigned long flags = 0;
    int sceneID = 0;
    int renderableOn = 0;
    int directIllumOn = 0;
    int indirectIllumOn = 0;
    float multiplier = 0.0f;
    int colorMapOn = 0;
    Texmap* colorMap = nullptr;
    // Has no accessor in this class, so it is read and written directly.
    int projectionType = 0;
    float projectionPosBlend = 0.0f;
    int projectionPosBlendOn = 0;
    LPLookupTableBase* lookupTable = nullptr;
    int distributionType = 0;
    void* illumExcludeList = nullptr;  // an OsExcludeList
    void* shadowExcludeList = nullptr; // an OsExcludeList
    float xScale = 0.0f, yScale = 0.0f, zScale = 0.0f;
    float xScaleCopy = 0.0f;
    int samplingMethod = 0;
    int errorMethod = 0;
    float initialStratification = 0.0f;
    float maxSamples = 0.0f; // an integer value
    float maxSampleError = 0.0f;
    int estimateInterval = 0;
    int samplingJitterOn = 0;
    float samplingJitterAmt = 0.0f;
    int adaptiveSamplingOn = 0;
    int attenuationOn = 0;
    int attenType = 0;
    int attenNearOn = 0;
    int attenFarOn = 0;
    float attenNearStart = 0.0f, attenNearEnd = 0.0f;
    float attenFarStart = 0.0f, attenFarEnd = 0.0f;
    float* attenCurveBuf = nullptr;
    unsigned long attenCurveCount = 0;
    int decayOn = 0;
    int decayType = 0;
    float decayStart = 0.0f;
    float decayScale = 0.0f;
    int focusOn = 0;
    int focusType = 0;
    int focusHotspotOn = 0, focusFalloffOn = 0;
    float focusHotspot = 0.0f, focusFalloff = 0.0f;
    float* focusCurveBuf = nullptr;
    unsigned long focusCurveCount = 0;
    int ambientOnly = 0;
    int affectDiffuse = 0;
    int affectSpecular = 0;
    float diffuseLevel = 0.0f;
    float specularLevel = 0.0f;
    int indirectLevelOn = 0;
    int indirectTintOn = 0;
    float indirectLevel = 0.0f;
    Color indirectTintColor{0.0f, 0.0f, 0.0f};
    int diffuseContOn = 0;
    float diffuseContLevel = 0.0f;
    int diffuseSoftOn = 0;
    float diffuseSoftLevel = 0.0f;
    int diffuseCurveOn = 0;
    float* diffuseCurveBuf = nullptr;
    unsigned long diffuseCurveCount = 0;
    int viewPhotonsOn = 0;
    int photonFocusOverride = 0;
    int photonFocusType = 0;
    float photonFocusHotspot = 0.0f, photonFocusFalloff = 0.0f;
    float* photonFocusCurveBuf = nullptr;
    unsigned long photonFocusCurveCount = 0;
    int photonFitProjector = 0;
    int specifyGlobalPhotonsOn = 0;
    float globalPhotonsPower = 0.0f;
    long numGlobalPhotons = 0;
    float jitterGlobalPhotonsAmt = 0.0f;
    int jitterGlobalPhotonsOn = 0;
    int emitGlobalPhotonsOn = 0;
    int globalPhotonsPosPat = 0, globalPhotonsDiscMap = 0, globalPhotonsUniform = 0;
    int globalPhotonsDirPat = 0, globalPhotonsDirMap = 0;
    float jitterGlobalPhotonsDirAmt = 0.0f;
    int jitterGlobalPhotonsDirOn = 0;
    int globalPhotonFallMethod = 0;
    int specifyCausticPhotonsOn = 0;
    int emitCausticPhotonsOn = 0;
    float causticPhotonsPower = 0.0f;
    long numCausticPhotons = 0;
    int jitterCausticPhotonsOn = 0;
    float jitterCausticPhotonsAmt = 0.0f;
    int causticPhotonsPosPat = 0, causticPhotonsDiscMap = 0, causticPhotonsUniform = 0;
    int causticPhotonsDirPat = 0, causticPhotonsDirMap = 0;
    float jitterCausticPhotonsDirAmt = 0.0f;
    int jitterCausticPhotonsDirOn = 0;
    int causticPhotonFallMethod = 0;
    int shadowsOn = 0;
    float shadowBias = 0.0f;
    int shadowsObjOn = 0;
    int shadowLevelOn = 0;
    float shadowLevel = 0.0f;
    int shadowTintOn = 0;
    float shadowTintLevel = 0.0f;
    Color shadowTintColor{0.0f, 0.0f, 0.0f};
    int shadowsAtmOn = 0;
    int shadowsAtmOpOn = 0;
    int shadowsAtmColOn = 0;
    float shadowsAtmOpLevel = 0.0f, shadowsAtmColLevel = 0.0f;
    ShadowGenerator* shadowGen = nullptr;
    // The empty braces null all six slots, so faces that are never filled read as nullptr and not
    // as stray pointers.
    ShadowGenerator* cubeShadowGens[kCubeFaces] = {};
    int shadowMapSize = 0;
    int shadowStdInterface = 0;
    int shadowIsCubicOmni = 0;
    float shadowMapRange = 0.0f;
    int shadowFocusOverride = 0;
    int shadowFocusType = 0;
    float shadowFocusHotspot = 0.0f, shadowFocusFalloff = 0.0f;
    float* shadowFocusCurveBuf = nullptr;
    long shadowFocusCurveBufSize = 0;

private:
    // Accepts 0 to 5. The lower bound matters because the index is signed: -1 would pass a test
    // against the upper bound alone and reach memory before the array.
    static bool IsFace(int face) { return face >= 0 && face < kCubeFaces; }
};

// The descriptor the engine renders one light node with: the node, the record it was built from
// and the engine's scene id of the light. Its list is the record's shadow list, the one its shadow
// generators trace by.
class OLightDesc : public ObjLightDesc {
public:
    // In record(record) the outer name is the member and the inner one the parameter. A null
    // record is allowed, and the methods that read through it test for that. The scene id starts
    // at 0 until SetSceneID is called.
    OLightDesc(INode* node, OsAreaLight* record) : ObjLightDesc(node), record(record) {}

    ExclList* GetExclList() override {
        // Looked up on each call, so a list put into the record after the descriptor was built is
        // still found. The cast relies on the record holding a true OsExcludeList address.
        auto* list = record ? static_cast<OsExcludeList*>(record->GetShadowExcludeList()) : nullptr;
        // A record without a list and a descriptor without a record both end as nullptr. Otherwise
        // the result points inside the OsExcludeList and is valid only as long as that object
        // lives.
        return list ? list->GetListPtr() : nullptr;
    }
    int GetSceneID() const { return sceneID; }
    // Sets the descriptor's own id. The record has a separate sceneID, and neither is updated from
    // the other.
    void SetSceneID(int id) { sceneID = id; }
    // The record's levels of the light's diffuse and specular contribution.
    float GetDiffuseMultiplier() const { return record ? record->DiffuseLevel() : 0.0f; }
    // Returns the level alone and does not look at the affectSpecular switch: with the switch at 0
    // and a level of 0.8 the result is still 0.8. The diffuse level works the same way.
    float GetSpecularMultiplier() const { return record ? record->SpecularLevel() : 0.0f; }
    // Can be nullptr, since the constructor accepts that.
    OsAreaLight* GetOsAreaLight() const { return record; }

private:
    // A plain borrowed pointer: this class declares no destructor and does not delete the record.
    OsAreaLight* record;
    int sceneID = 0;
};

// A descriptor with no light of its own behind it: always ready, at the origin, with the list it
// was given, and every sample lit in plain red at full strength.
class StubOLightDesc : public ObjLightDesc {
public:
    // Keeps the caller's list pointer, which may be null, and hands the same pointer back from
    // GetExclList. The list has to outlive the descriptor.
    StubOLightDesc(INode* node, ExclList* list) : ObjLightDesc(node), list(list) {}

    // Ignores the time and the render context, so there is no state to prepare and the other
    // methods give the same answers whether or not this was called.
    int Update(TimeValue, const RendContext&, RenderGlobalContext*, BOOL, BOOL) override { return 1; }
    int UpdateViewDepParams(const Matrix3&) override { return 1; }
    Point3 LightPosition() override { return Point3(0.0f, 0.0f, 0.0f); }
    // Leaves the shade context alone, so this light adds nothing along a ray.
    void TraverseVolume(ShadeContext&, const Ray&, float) override {}
    void UpdateGlobalLightLevel(Color) override {}
    // The two unnamed Point3 references are left unwritten, so after the call the caller still has
    // whatever values it put there.
    BOOL Illuminate(ShadeContext&, Point3&, Color& color, Point3&, float& dot_nl,
                    float& diffuseCoef) override {
        // Overwrites the colour instead of adding to it. Together with the two factors of 1 below,
        // this makes the result independent of the surface's normal and distance, and no shadow is
        // traced.
        color = Color(1.0f, 0.0f, 0.0f);
        dot_nl = 1.0f;
        diffuseCoef = 1.0f;
        return TRUE;
    }
    ExclList* GetExclList() override { return list; }

private:
    // Borrowed like the record in OLightDesc, but held directly as an ExclList, so no cast or
    // unwrapping is needed.
    ExclList* list;
};
