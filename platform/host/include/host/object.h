// Scene objects and lights: BaseObject (what every object of the scene shares), Object (an object
// the host evaluates into an ObjectState), LightObject (an object that lights the scene) and
// GenLight, the host's generic light with its full set of light settings.
//
// Every operation has a neutral default (0, FALSE, nullptr, black, or no action; 1.0 for an
// aspect), so that a plug-in answers only what it supports and keeps the host's answer for the
// rest. The light objects' super class is LIGHT_CLASS_ID.
#pragma once

#include "host/point.h"
#include "host/ref.h"

class Box3;
class CreateMouseCallBack;
class ExclList;
class IPoint2;
class Matrix3;
class ViewExp;
class IObjParam;
class INode;
class LightState;
class ObjLightDesc;
class RenderGlobalContext;
class ShadowType;
struct SnapInfo;
class Texmap;

constexpr SClass_ID LIGHT_CLASS_ID = 0x30;

// Part ids of the notifications that objects send about themselves.
enum : PartID { PART_OBJECT_DISPLAY = 3 };
// Parts of an object that a change touches: its topology and its geometry.
enum : PartID { PART_TOPO = 1, PART_GEOM = 2 };
// How an object shows in the viewports, apart from its geometry.
constexpr PartID PART_DISPLAY = 0x40;

// Extended display flags (SetExtendedDisplay), ORed.
enum : int { EXT_DISP_ONLY_SELECTED = 8 }; // the object's node is the only one selected

class HOSTAPI BaseObject : public ReferenceTarget {
public:
    ~BaseObject() override;
    // The name the host gives a new object of this kind; "" when the kind names none.
    virtual const char* GetObjectName() { return ""; }
    // The views' display flags for the object (selection state and the like), as the host hands
    // them down before it draws.
    virtual void SetExtendedDisplay(int /*flags*/) {}

    // The viewports (host/viewexp.h). HitTest: nonzero when the object of node, as drawn in the
    // view, lies under the pick (type and crossing as for MakeHitRegion, p its point or corners).
    virtual int HitTest(TimeValue /*t*/, INode* /*node*/, int /*type*/, int /*crossing*/, int /*flags*/,
                        IPoint2* /*p*/, ViewExp* /*vpt*/) {
        return 0;
    }
    // Draws the object of node into the view.
    virtual int Display(TimeValue /*t*/, INode* /*node*/, ViewExp* /*vpt*/, int /*flags*/) { return 0; }
    // Offers the object's snap points near the cursor at p (host/snap.h).
    virtual void Snap(TimeValue /*t*/, INode* /*node*/, SnapInfo* /*snap*/, IPoint2* /*p*/,
                      ViewExp* /*vpt*/) {}
    // Enlarge box by the object as drawn, in world or in object space.
    virtual void GetWorldBoundBox(TimeValue /*t*/, INode* /*node*/, ViewExp* /*vpt*/, Box3& /*box*/) {}
    virtual void GetLocalBoundBox(TimeValue /*t*/, INode* /*node*/, ViewExp* /*vpt*/, Box3& /*box*/) {}
    // The procedure that places a new object with the mouse (host/createcb.h); none when the
    // object is not made interactively.
    virtual CreateMouseCallBack* GetCreateMouseCallBack() { return nullptr; }
    // The name the host gives a new node that shows the object; by default the object's name.
    virtual void InitNodeName(TSTR& s) { s = GetObjectName(); }
    // The command panel edits the object from BeginEditParams to EndEditParams: the object adds
    // its rollouts to ip and removes them again; flags say why (host/objparam.h), prev and next
    // are the objects edited before and after it.
    virtual void BeginEditParams(IObjParam* /*ip*/, ULONG /*flags*/, Animatable* /*prev*/ = nullptr) {}
    virtual void EndEditParams(IObjParam* /*ip*/, ULONG /*flags*/, Animatable* /*next*/ = nullptr) {}
};

class Object;

// What an evaluation of an object answers: the object that results.
class ObjectState {
public:
    ObjectState() = default;
    explicit ObjectState(Object* o) : obj(o) {}
    Object* obj = nullptr;
};

class HOSTAPI Object : public BaseObject {
public:
    ~Object() override;
    // The object as it stands at t; by default the object itself.
    virtual ObjectState Eval(TimeValue /*t*/) { return ObjectState(this); }
    // Over how long the result of Eval(t) holds; for ever by default.
    virtual Interval ObjectValidity(TimeValue /*t*/) { return FOREVER; }
    // box = the part of the object that deformations act on, taken through tm when one is given.
    virtual void GetDeformBBox(TimeValue /*t*/, Box3& /*box*/, Matrix3* /*tm*/ = nullptr,
                               BOOL /*useSel*/ = FALSE) {}
    // Whether the object can turn itself into an object of class obtype (a triangle mesh,
    // host/triobj.h), and the object that results at t: this object itself, or a new one that
    // the caller deletes; nullptr when it cannot.
    virtual int CanConvertToType(Class_ID /*obtype*/) { return 0; }
    virtual Object* ConvertToType(TimeValue /*t*/, Class_ID /*obtype*/) { return nullptr; }
};

class HOSTAPI LightObject : public Object {
public:
    ~LightObject() override;
    SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }

    // The descriptor through which the host's own renderers light the scene with this light's node;
    // nullptr when the light gives them none. The form with a render context asks the node form.
    virtual ObjLightDesc* CreateLightDesc(INode* /*node*/, BOOL /*forceShadowBuffer*/ = FALSE) {
        return nullptr;
    }
    virtual ObjLightDesc* CreateLightDesc(RenderGlobalContext* /*rgc*/, INode* node,
                                          BOOL forceShadowBuffer = FALSE) {
        return CreateLightDesc(node, forceShadowBuffer);
    }

    // The light as it stands at t for the host's views (host/render.h), narrowing valid; REF_FAIL
    // when the light describes itself by no state.
    virtual RefResult EvalLightState(TimeValue /*t*/, Interval& /*valid*/, LightState* /*state*/) {
        return REF_FAIL;
    }

    virtual void SetUseLight(int /*onOff*/) {}
    virtual BOOL GetUseLight() { return FALSE; }
    virtual void SetHotspot(TimeValue /*t*/, float /*f*/) {}
    virtual float GetHotspot(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetFallsize(TimeValue /*t*/, float /*f*/) {}
    virtual float GetFallsize(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    // which 0: the start of the far attenuation, 1: its end.
    virtual void SetAtten(TimeValue /*t*/, int /*which*/, float /*f*/) {}
    virtual float GetAtten(TimeValue /*t*/, int /*which*/, Interval& /*valid*/) { return 0.0f; }
    // The distance to the light's target.
    virtual void SetTDist(TimeValue /*t*/, float /*f*/) {}
    virtual float GetTDist(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    // With notify the object's dependents hear of the change.
    virtual void SetConeDisplay(int /*s*/, int /*notify*/ = TRUE) {}
    virtual BOOL GetConeDisplay() { return FALSE; }
    virtual int GetShadowMethod() { return 0; }
    virtual void SetRGBColor(TimeValue /*t*/, Point3& /*rgb*/) {}
    virtual Point3 GetRGBColor(TimeValue /*t*/, Interval& /*valid*/) { return Point3(0.0f, 0.0f, 0.0f); }
    virtual void SetIntensity(TimeValue /*t*/, float /*f*/) {}
    virtual float GetIntensity(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetAspect(TimeValue /*t*/, float /*f*/) {}
    virtual float GetAspect(TimeValue /*t*/, Interval& /*valid*/) { return 1.0f; }
    virtual void SetUseAtten(int /*s*/) {}
    virtual BOOL GetUseAtten() { return FALSE; }
    virtual void SetAttenDisplay(int /*s*/) {}
    virtual BOOL GetAttenDisplay() { return FALSE; }
    // The nodes the light includes or excludes; nullptr when it keeps no list.
    virtual ExclList* GetExclList() { return nullptr; }
    // TRUE when GetExclList includes its nodes rather than excludes them.
    virtual BOOL Include() { return FALSE; }
    virtual void SetShadowGenerator(ShadowType* /*s*/) {}
    virtual ShadowType* GetShadowGenerator() { return nullptr; }
    virtual void SetMapBias(TimeValue /*t*/, float /*f*/) {}
    virtual float GetMapBias(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetMapRange(TimeValue /*t*/, float /*f*/) {}
    virtual float GetMapRange(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetMapSize(TimeValue /*t*/, int /*size*/) {}
    virtual int GetMapSize(TimeValue /*t*/, Interval& /*valid*/) { return 0; }
    virtual void SetRayBias(TimeValue /*t*/, float /*f*/) {}
    virtual float GetRayBias(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual int GetUseGlobal() { return 0; }
    virtual void SetUseGlobal(int /*a*/) {}
    virtual int GetShadow() { return 0; }
    virtual void SetShadow(int /*a*/) {}
    // The kind of shadow the host's own renderers make (map or ray traced); -1 when none of theirs.
    virtual int GetShadowType() { return 0; }
    virtual void SetShadowType(int /*a*/) {}
    virtual int GetAbsMapBias() { return 0; }
    virtual void SetAbsMapBias(int /*a*/) {}
    virtual int GetOvershoot() { return 0; }
    virtual void SetOvershoot(int /*a*/) {}
    virtual int GetProjector() { return 0; }
    virtual void SetProjector(int /*a*/) {}
    virtual Texmap* GetProjMap() { return nullptr; }
    virtual void SetProjMap(Texmap* /*map*/) {}
};

// The shape of a spot light's cone.
enum : int { SPOT_SHAPE_RECT = 0, SPOT_SHAPE_CIRCLE = 1 };

class HOSTAPI GenLight : public LightObject {
public:
    ~GenLight() override;
    // A new light of the same class, of the given host light type.
    virtual GenLight* NewLight(int /*type*/) { return nullptr; }
    virtual int Type() { return 0; }
    virtual void SetType(int /*type*/) {}
    virtual BOOL IsSpot() { return FALSE; }
    virtual BOOL IsDir() { return FALSE; }
    virtual void SetSpotShape(int /*s*/) {}
    virtual int GetSpotShape() { return SPOT_SHAPE_CIRCLE; }
    virtual void SetHSVColor(TimeValue /*t*/, Point3& /*hsv*/) {}
    virtual Point3 GetHSVColor(TimeValue /*t*/, Interval& /*valid*/) { return Point3(0.0f, 0.0f, 0.0f); }
    virtual void SetContrast(TimeValue /*t*/, float /*f*/) {}
    virtual float GetContrast(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    virtual void SetUseAttenNear(int /*s*/) {}
    virtual BOOL GetUseAttenNear() { return FALSE; }
    virtual void SetAttenNearDisplay(int /*s*/) {}
    virtual BOOL GetAttenNearDisplay() { return FALSE; }
    // The distance at which decay begins.
    virtual void SetDecayDistance(TimeValue /*t*/, float /*f*/) {}
    virtual float GetDecayDistance(TimeValue /*t*/, Interval& /*valid*/) { return 0.0f; }
    // The colour and density of the light's shadows.
    virtual void SetShadowColor(TimeValue /*t*/, Point3& /*rgb*/) {}
    virtual Point3 GetShadowColor(TimeValue /*t*/, Interval& /*valid*/) { return Point3(0.0f, 0.0f, 0.0f); }
    virtual void SetShadowDensity(TimeValue /*t*/, float /*m*/) {}
    // Whether the light casts shadows through the atmosphere.
    virtual void SetAtmosphereShadows(TimeValue /*t*/, int /*onOff*/) {}
    virtual int GetAtmosphereShadows(TimeValue /*t*/) { return 0; }
};
