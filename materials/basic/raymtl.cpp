// The basic ray material object: construction and reset, references and sub-animatables, change
// messages, cloning, the host getters and setters, dynamics and the map slots.
#include "raymtl.h"

#include "host/interface.h"
#include "host/uvgen.h"
#include "materials/basic/shared/cube_records.h"
#include "raymtl_dlg.h"
#include "raymtl_params.h"
#include "raymtl_shaders.h"
#include "resource.h"

namespace {

// Keeps a ray material's parts consistent: its parameter block, its map slots, its engine hook and
// the clients made through that hook. Reset builds all of them and fills in the defaults, and both
// the constructor and Clone start from it. SetReference is where ownership changes hands, so
// replacing or deleting a reference also releases clients and updates the owner of the slots.
// Setters write the block or a slot and notify the dependents; change messages coming back empty
// the validity interval and redraw an open dialog. Most host getters answer from the cache, so
// they are as current as the last Update or setter.
float Mean(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

// The block index of a dynamics property, or -1.
int DynamicsIndex(int propID) {
    switch (propID) {
    case DYN_BOUNCE:
        return pb_bounce;
    case DYN_STATIC_FRICTION:
        return pb_static_friction;
    case DYN_SLIDING_FRICTION:
        return pb_sliding_friction;
    default:
        return -1;
    }
}

// The amount a slot returns to when its map goes.
float DefaultMapAmount(int slot) { return slot == slot_bump ? 0.3f : 1.0f; }

} // namespace

RayMtl::RayMtl() {
    ivalid.SetEmpty();
    Reset();
    // Has to follow Reset, which overwrites the whole flags word: 0x30 becomes 0x10000030.
    SetFlag(RAYMTL_ROLLUP_BASIC_OPEN, TRUE);
    // Each text is a copy: the string loader has one buffer.
    TSTR reflectInclude = RayText(IDS_REFLECT_INCLUDE), reflectExclude = RayText(IDS_REFLECT_EXCLUDE);
    TSTR refractInclude = RayText(IDS_REFRACT_INCLUDE), refractExclude = RayText(IDS_REFRACT_EXCLUDE);
    // Each list is given the address of the other, so both must stay members of the same material.
    reflectList.Init(IDC_REFLECT_LIST, IDC_REFLECT_LIST_ON, 1, &refractList, CStr("Refract"), reflectInclude,
                     reflectExclude);
    refractList.Init(IDC_REFRACT_LIST, IDC_REFRACT_LIST_ON, 1, &reflectList, CStr("Reflect"), refractInclude,
                     refractExclude);
}

RayMtl::~RayMtl() {
    // A dialog still open shows nothing more of this material.
    if (paramDlg) paramDlg->theMtl = nullptr;
    // Normally the references went before (DeleteThis); a material destroyed directly still lets
    // go of its engine objects.
    ReleaseClients();
    delete photonShader;
    photonShader = nullptr;
    DeleteReference(ref_hook);
    // The cube faces would otherwise outlive the material.
    for (CubeMapRecord*& head : cubeLists)
        FreeCubeMapRecords(head);
}

void RayMtl::GetClassName(TSTR& s) { s = RayText(IDS_CLASS_NAME); }

void RayMtl::DeleteThis() {
    // The references go while the object is still whole: SetReference then releases the clients
    // ahead of the hook and clears the owner of the slots. The destructor calls ReleaseClients
    // once more, so that method has to cope with clients already gone.
    DeleteAllRefsFromMe();
    delete this;
}

Animatable* RayMtl::SubAnim(int i) {
    switch (i) {
    case ref_pblock:
        return pblock;
    case ref_maps:
        return maps;
    default:
        return nullptr;
    }
}

TSTR RayMtl::SubAnimName(int i) {
    switch (i) {
    case ref_pblock:
        return RayText(IDS_PARAMETERS);
    case ref_maps:
        return RayText(IDS_MAPS);
    default:
        return TSTR("NULL");
    }
}

RefTargetHandle RayMtl::GetReference(int i) {
    switch (i) {
    case ref_pblock:
        return pblock;
    case ref_maps:
        return maps;
    case ref_hook:
        return hook;
    default:
        return nullptr;
    }
}

void RayMtl::SetReference(int i, RefTargetHandle target) {
    switch (i) {
    case ref_pblock:
        // An object of another type fails the cast and leaves the reference null.
        pblock = dynamic_cast<IParamBlock*>(target);
        break;
    case ref_maps: {
        auto* m = dynamic_cast<Texmaps*>(target);
        // The old slots lose their owner only if it is still this material; another one may have
        // taken them over since.
        if (maps && maps != m && maps->owner == this) maps->owner = nullptr;
        maps = m;
        if (maps) maps->owner = this;
        break;
    }
    case ref_hook: {
        auto* h = dynamic_cast<OstrelHook*>(target);
        // The clients belong to the servers of the hook that made them: released before it goes.
        if (h != hook) ReleaseClients();
        hook = h;
        break;
    }
    default:
        break;
    }
}

RefResult RayMtl::NotifyRefChanged(Interval, RefTargetHandle, PartID& partID, RefMessage message) {
    switch (message) {
    case REFMSG_CHANGE:
        // An empty interval makes the next Update read the block again, whichever reference
        // changed.
        ivalid.SetEmpty();
        if (paramDlg) paramDlg->RedrawRollups();
        return REF_SUCCEED;
    case REFMSG_TARGET_DELETED:
        return REF_STOP;
    case REFMSG_GET_PARAM_NAME:
        // For the two name and dimension requests partID carries the address of a record, not a
        // part mask. The answer is written into that record, and REF_STOP ends the search for one.
        if (auto* request = reinterpret_cast<ParamNameRequest*>(partID))
            request->name = RayParamName(request->index);
        return REF_STOP;
    case REFMSG_GET_PARAM_DIM:
        if (auto* request = reinterpret_cast<ParamDimRequest*>(partID))
            request->dim = RayParamDimension(request->index);
        return REF_STOP;
    case REFMSG_RAYMTL_FLAG_QUERY:
        if (auto* answer = reinterpret_cast<int*>(partID)) *answer = 1;
        return REF_STOP;
    default:
        return REF_SUCCEED;
    }
}

RefTargetHandle RayMtl::Clone(RemapDir& remap) {
    // The constructor runs Reset, so the copy already has its own hook and asks for its own
    // clients. Those and the cube records are not copied, because each material frees its own.
    auto* copy = new RayMtl;
    *static_cast<MtlBase*>(copy) = *this;
    copy->ReplaceReference(ref_pblock, remap.CloneRef(pblock));
    // SetReference makes the copy the owner of the cloned slots.
    copy->ReplaceReference(ref_maps, remap.CloneRef(maps));
    copy->ivalid.SetEmpty();
    copy->flags = flags;
    // Goes through the setter so that the shader pointer matches the type.
    copy->SetShadingType(shadingType);
    copy->faceted = faceted;
    copy->envLock = envLock;
    // Most host getters read the cache directly, so the copy answers like its source until its
    // first Update, which the empty interval forces.
    copy->cache = cache;
    copy->transparentShadows = transparentShadows;
    copy->preventInternalReflections = preventInternalReflections;
    copy->reflectList = reflectList;
    copy->refractList = refractList;
    BaseClone(this, copy, remap);
    return copy;
}

void RayMtl::Reset() {
    ivalid.SetEmpty();
    // Dropping the hook releases the old clients through SetReference while their hook still
    // exists.
    if (hook) DeleteReference(ref_hook);
    ReplaceReference(ref_pblock, CreateParameterBlock(kRayCurrentLayout.desc, kRayCurrentLayout.count,
                                                      kRayCurrentLayout.version));
    ReplaceReference(ref_maps, new Texmaps);
    ReplaceReference(ref_hook, NewOstrelHook());
    // Must come after the new hook is in place: the clients are made through it, and setting a
    // hook releases those there are.
    CreateRayClients();
    delete photonShader;
    photonShader = nullptr;
    SetShadingType(SHADE_PHONG);
    // Clears the rollout bits as well as the material switches.
    flags = RAYMTL_RESET_BITS;
    legacyNames.ZeroCount();
    legacyNames.SetFlag(NT_INCLUDE, FALSE);
    // The reset values are no keys, whatever mode the host is in.
    SuspendAnimate();
    ResetValues();
    SetMapAmount(slot_bump, 0.3f, 0);
    SetDynamicsProperty(0, 0, DYN_BOUNCE, 1.0f);
    SetDynamicsProperty(0, 0, DYN_STATIC_FRICTION, 0.0f);
    SetDynamicsProperty(0, 0, DYN_SLIDING_FRICTION, 0.0f);
    envLock = 1;
    transparentShadows = 0;
    preventInternalReflections = 0;
    // Writes the block, so it belongs before ResumeAnimate. A return added anywhere in this
    // stretch would leave the host's key recording suspended.
    SetAntialiasMode(AA_GLOBAL, 0);
    ResumeAnimate();
}

ParamDlg* RayMtl::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    // Without the editor's interface there is no panel to show rollouts in.
    if (!imp) return nullptr;
    auto* dlg = new RayMtlDlg(hwMtlEdit, imp, this);
    dlg->CreateRollups();
    dlg->LoadControls();
    paramDlg = dlg;
    AddMeditAbout(imp, GetRayMtlDesc());
    return dlg;
}

// Host getters.

Color RayMtl::GetAmbient(int, BOOL) { return cache.color[pb_ambient]; }

Color RayMtl::GetDiffuse(int, BOOL) {
    Color c;
    Interval valid = FOREVER;
    // Read from the block at the host's current time, because Update does not keep the diffuse
    // colour in the cache.
    if (pblock) pblock->GetValue(pb_diffuse, GetCOREInterface()->GetTime(), c, valid);
    return c;
}

Color RayMtl::GetSpecular(int, BOOL) { return cache.color[pb_specular]; }
float RayMtl::GetShininess(int, BOOL) { return cache.value[pb_glossiness]; }
float RayMtl::GetShinStr(int, BOOL) { return cache.value[pb_specular_level]; }
float RayMtl::WireSize(int, BOOL) { return cache.value[pb_wire_size]; }

float RayMtl::GetXParency(int, BOOL) {
    // The mean of the effective colour, capped at 0.9: (0.6, 0.3, 0) gives 0.3, and pure white
    // gives 0.9 instead of 1.
    float x = Mean(cache.color[pb_transparency]);
    return x > 0.9f ? 0.9f : x;
}

float RayMtl::GetSelfIllum(int, BOOL) { return Mean(cache.color[pb_luminosity]); }

float RayMtl::GetDynamicsProperty(TimeValue t, int, int propID) {
    int index = DynamicsIndex(propID);
    Interval valid = FOREVER;
    // A property outside the three known ones reads as 0; the setter below ignores it.
    return index < 0 ? 0.0f : BlockFloat(RayParam(index), t, valid);
}

void RayMtl::SetDynamicsProperty(TimeValue t, int, int propID, float value) {
    int index = DynamicsIndex(propID);
    if (index >= 0 && pblock) pblock->SetValue(index, t, value);
}

Interval RayMtl::DisplacementValidity(TimeValue t) {
    Interval valid = FOREVER;
    // Only an active displacement slot can narrow the interval; otherwise the displacement holds
    // forever.
    if (maps && maps->slots[slot_displacement].IsActive()) maps->slots[slot_displacement].Update(t, valid);
    return valid;
}

// Sub-maps.

Texmap* RayMtl::GetSubTexmap(int i) { return IsMapSlot(i) && maps ? maps->slots[i].map : nullptr; }

int RayMtl::MapSlotType(int i) {
    if (i == slot_environment || i == slot_trans_env) return MAPSLOT_ENVIRON;
    if (i == slot_displacement) return MAPSLOT_DISPLACEMENT;
    return MAPSLOT_TEXTURE;
}

int RayMtl::SubTexmapOn(int i) { return IsMapSlot(i) && maps && maps->slots[i].IsActive(); }

TSTR RayMtl::GetSubTexmapSlotName(int i) {
    Interval valid = FOREVER;
    // The slot names depend on the luminosity switch, which is read at the host's current time.
    bool luminosityOn = BlockInt(pb_luminosity_color_on, GetCOREInterface()->GetTime(), valid) != 0;
    return MapSlotName(i, luminosityOn);
}

void RayMtl::SetSubTexmap(int i, Texmap* m) {
    if (!IsMapSlot(i) || !maps) return;
    // Slot i owns two references of the slots object: 2i for the amount controller and 2i + 1 for
    // the map. Slot 3 thus uses 6 and 7.
    maps->ReplaceReference(2 * i + 1, m);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    RayMapSlot& slot = maps->slots[i];
    if (m) {
        SetMapOn(i, 1);
        // Swapping one map for another keeps the controller and with it any animation of the
        // amount.
        if (!slot.amtCtrl) {
            Control* c = NewDefaultFloatController();
            maps->ReplaceReference(2 * i, c);
            // The controller starts at the stored amount; that is no key.
            SuspendAnimate();
            float amount = slot.amount;
            c->SetValue(0, &amount);
            ResumeAnimate();
        }
        if (i == slot_environment || i == slot_trans_env) {
            UVGen* uv = m->GetTheUVGen();
            // Only the standard generator is switched to spherical environment mapping; a map with
            // another generator, or none, keeps its own mapping.
            if (uv && uv->ClassID() == STDUVGEN_CLASS_ID) {
                uv->SetCoordMapping(UVMAP_SPHERE_ENV);
                uv->SetSlotType(MAPSLOT_ENVIRON);
            }
        }
    } else {
        // The controller goes first, so the default below reaches only the stored amount.
        if (slot.amtCtrl) maps->DeleteReference(2 * i);
        SetMapAmount(i, DefaultMapAmount(i), 0);
        SetMapOn(i, 0);
    }
    if (paramDlg) paramDlg->UpdateMapRow(i);
}

float RayMtl::GetMapAmount(int slot) const {
    return IsMapSlot(slot) && maps ? maps->slots[slot].amount : 0.0f;
}

void RayMtl::SetMapAmount(int slot, float amount, TimeValue t) {
    if (!IsMapSlot(slot) || !maps) return;
    RayMapSlot& s = maps->slots[slot];
    // With a controller the amount is set at t, as an absolute value; the stored amount has no
    // time and follows the latest call.
    if (s.amtCtrl) s.amtCtrl->SetValue(t, &amount, 1, CTRL_ABSOLUTE);
    s.amount = amount;
    NotifyChanged();
}

void RayMtl::SetMapOn(int slot, int on) {
    if (!IsMapSlot(slot) || !maps) return;
    maps->slots[slot].on = on;
    // This method takes no time, so the block switches that mirror these two slots are written at
    // the last updated one.
    if (slot == slot_blurring) SetBlurMapOn(on, lastUpdate);
    if (slot == slot_defocusing) SetDefocusMapOn(on, lastUpdate);
    NotifyChanged();
}

void RayMtl::SetAntialiasMode(int mode, TimeValue t) {
    switch (mode) {
    case AA_GLOBAL:
        // The adaptive switch is left as it was. Mode 1 sets the override to 1 and the adaptive
        // switch to 0; mode 2 sets both to 1.
        SetAntialiasOverride(0, t);
        break;
    case AA_LOCAL_FAST:
    case AA_LOCAL_ADAPTIVE:
        SetAntialiasOverride(1, t);
        SetAdaptiveAntialias(mode == AA_LOCAL_ADAPTIVE, t);
        break;
    default:
        break;
    }
}

void RayMtl::SetShadingType(int type) {
    // The type and the shader must change together, so other code should not assign either
    // directly. Nobody is notified here, which suits Reset and Clone.
    shadingType = type;
    shader = ShaderForType(type);
}

void RayMtl::ChangeShadingType(int type) {
    int old = shadingType;
    SetShadingType(type);
    // The shader has been chosen again by now even if the type is the same; only the notification
    // and the redraw are skipped.
    if (type == old) return;
    NotifyChanged();
    if (paramDlg) {
        paramDlg->UpdateShadingControls();
        if (type > 0) paramDlg->DrawHighlight();
    }
}

// The bit may be a mask of several flags. Dependents are not told, so a caller that changes the
// look must notify them itself.
void RayMtl::SetFlag(ULONG bit, BOOL on) { flags = on ? (flags | bit) : (flags & ~bit); }

void RayMtl::NotifyChanged() { NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE); }

// The shading interface's entries that the material does not use.

ULONG RayMtl::OsRequirements() { return Requirements(-1); }
int RayMtl::NeedReflect() { return 1; }
int RayMtl::NeedRefract() { return 0; }
int RayMtl::NeedBRDF() { return 1; }
// The empty entries leave the colour and the context as the caller passed them.
void RayMtl::ReflectiveCoefficient(Color&, OstrelSContext&) {}
void RayMtl::RefractiveCoefficient(Color&, OstrelSContext&) {}
void RayMtl::OsBakeShade(OstrelSContext&) {}
void RayMtl::OsEvalDiffuse(OstrelSContext&) {}
void RayMtl::OsEvalSpecular(OstrelSContext&) {}
void RayMtl::OsQuickShade(OstrelSContext&) {}
