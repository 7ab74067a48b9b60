// The highlight block: its descriptor for a material's place, its accessor, and the cache that
// Update reads from it.
#include "materials/special/glass/shared/highlight.h"

#include "materials/special/glass/shared/highlight_ids.h"

// Describes the highlight block for whichever material hosts it, and turns its stored values into
// the cache that shading reads. The descriptor takes the block id, reference slots and sub-map
// indices from the caller's place and gives its three map parameters the accessor, which keeps a
// map's switch in step with the map. ReadHighlightCache then copies values, maps and switches out
// at a given time. Accessor and reader both go through this table, whose rows must stay in
// HighlightMap order, because the row number is also the index into the cache's maps.
const HighlightMapParams kHighlightMapParams[kNumHighlightMaps] = {
    {specular_color_map, specular_color_map_on, specular_color_map_amt},
    {spec_level_map, spec_level_map_on, spec_level_map_amt},
    {glossiness_map, glossiness_map_on, glossiness_map_amt},
};

// clang-format off
HighlightParamsDesc::HighlightParamsDesc(ClassDesc2* cd, const HighlightPlace& place)
    : accessor(place.block),
      desc(place.block, "highlight_params", IDS_HIGHLIGHT_PARAMS, cd, P_AUTO_CONSTRUCT | P_AUTO_UI, place.blockRef,
           IDD_HIGHLIGHT, IDS_HIGHLIGHT_PARAMS, 0, 0, GetPhongDlgProc(),
    // id                     internal name              type         flags         local name
    highlight_type,           "highlight_type",          TYPE_INT,    0,            IDS_HL_TYPE,
        p_default, int(kHighlightPhong), p_range, 0, 99999999, p_ui, TYPE_INTLISTBOX, IDC_HL_TYPE, 0, p_end,
    soften_amt,               "soften_amt",              TYPE_FLOAT,  P_ANIMATABLE, IDS_HL_SOFTEN,
        p_default, 0.1f, p_range, 0.0f, 5.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_FLOAT, IDC_HL_SOFTEN_EDIT, IDC_HL_SOFTEN_SPIN, 0.1f, p_end,
    specular_color,           "specular_color",          TYPE_RGBA,   P_ANIMATABLE, IDS_HL_SPECULAR_COLOR,
        p_default, Color(1.0f, 1.0f, 1.0f), p_ui, TYPE_COLORSWATCH, IDC_HL_SPECULAR_COLOR, p_end,
    specular_color_map_amt,   "specular_color_map_amt",  TYPE_INT,    P_ANIMATABLE, IDS_HL_SPEC_COLOR_MAP_AMT,
        p_default, 100, p_range, 0, 100,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_HL_SPEC_COLOR_AMT_EDIT, IDC_HL_SPEC_COLOR_AMT_SPIN, 1.0f, p_end,
    specular_color_map,       "specular_color_map",      TYPE_TEXMAP, P_OWNERS_REF, IDS_HL_SPEC_COLOR_MAP,
        p_refno, place.mapRefs[kSpecColorMap], p_subtexno, place.subMaps[kSpecColorMap], p_accessor, &accessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_HL_SPEC_COLOR_MAP, p_end,
    specular_color_map_on,    "specular_color_map_on",   TYPE_BOOL,   0,            IDS_HL_SPEC_COLOR_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_HL_SPEC_COLOR_MAP_ON, p_end,
    spec_level_amt,           "spec_level_amt",          TYPE_INT,    P_ANIMATABLE, IDS_HL_SPEC_LEVEL,
        p_default, 80, p_range, 0, 10000,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_HL_SPEC_LEVEL_EDIT, IDC_HL_SPEC_LEVEL_SPIN, 1.0f, p_end,
    spec_level_map_amt,       "spec_level_map_amt",      TYPE_INT,    P_ANIMATABLE, IDS_HL_SPEC_LEVEL_MAP_AMT,
        p_default, 100, p_range, 0, 100,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_HL_SPEC_LEVEL_AMT_EDIT, IDC_HL_SPEC_LEVEL_AMT_SPIN, 1.0f, p_end,
    spec_level_map,           "spec_level_map",          TYPE_TEXMAP, P_OWNERS_REF, IDS_HL_SPEC_LEVEL_MAP,
        p_refno, place.mapRefs[kSpecLevelMap], p_subtexno, place.subMaps[kSpecLevelMap], p_accessor, &accessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_HL_SPEC_LEVEL_MAP, p_end,
    spec_level_map_on,        "spec_level_map_on",       TYPE_BOOL,   0,            IDS_HL_SPEC_LEVEL_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_HL_SPEC_LEVEL_MAP_ON, p_end,
    glossiness_amt,           "glossiness_amt",          TYPE_INT,    P_ANIMATABLE, IDS_HL_GLOSSINESS,
        p_default, 60, p_range, -1000, 1000,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_HL_GLOSS_EDIT, IDC_HL_GLOSS_SPIN, 1.0f, p_end,
    glossiness_map_amt,       "glossiness_map_amt",      TYPE_INT,    P_ANIMATABLE, IDS_HL_GLOSS_MAP_AMT,
        p_default, 100, p_range, 0, 100,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, IDC_HL_GLOSS_AMT_EDIT, IDC_HL_GLOSS_AMT_SPIN, 1.0f, p_end,
    glossiness_map,           "glossiness_map",          TYPE_TEXMAP, P_OWNERS_REF, IDS_HL_GLOSS_MAP,
        p_refno, place.mapRefs[kGlossinessMap], p_subtexno, place.subMaps[kGlossinessMap], p_accessor, &accessor,
        p_ui, TYPE_TEXMAPBUTTON, IDC_HL_GLOSS_MAP, p_end,
    glossiness_map_on,        "glossiness_map_on",       TYPE_BOOL,   0,            IDS_HL_GLOSS_MAP_ON,
        p_default, 0, p_ui, TYPE_SINGLECHECKBOX, IDC_HL_GLOSS_MAP_ON, p_end,
    p_end) {}
// clang-format on

void HighlightPBAccessor::Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue t) {
    // The table tells which switch belongs to the parameter being set; an id that is not one of
    // the three maps falls through with no effect.
    for (const HighlightMapParams& m : kHighlightMapParams) {
        if (id != m.map) continue;
        // One accessor serves every material made from the descriptor, so the block has to be
        // looked up in the owner on each call.
        IParamBlock2* pb = owner ? owner->GetParamBlockByID(block) : nullptr;
        if (!pb) return;
        // A non-null reference in the value means a map was assigned, null that it was cleared.
        // Assigning spec_level_map (8) writes 1 to spec_level_map_on (9). The switches have no
        // accessor of their own, so this write does not come back here.
        pb->SetValue(m.on, t, v.r ? 1 : 0);
        // The value is already stored at this point; a block without a parameter map merely has no
        // controls to redraw.
        if (IParamMap2* map = pb->GetMap()) {
            map->Invalidate(m.map);
            map->Invalidate(m.on);
        }
        return;
    }
}

// A null block leaves both the cache and valid as they were. Otherwise each GetValue narrows
// valid, so on return it covers only the time over which all the values read here hold.
void ReadHighlightCache(IParamBlock2* pb, TimeValue t, Interval& valid, HighlightCache& c) {
    if (!pb) return;
    // These parameters are declared TYPE_INT, so they are read into integers first and scaled
    // afterwards.
    int level = 0, glossiness = 0;
    pb->GetValue(highlight_type, t, c.type, valid);
    pb->GetValue(soften_amt, t, c.soften, valid);
    pb->GetValue(specular_color, t, c.specular, valid);
    pb->GetValue(spec_level_amt, t, level, valid);
    pb->GetValue(glossiness_amt, t, glossiness, valid);
    // Percent becomes a fraction without clamping: the default 80 gives 0.8, and the upper limit
    // of 10000 gives 100.
    c.level = float(level) * 0.01f;
    // The parameter's range runs from -1000 to 1000, so the fraction can lie between -10 and 10,
    // and negative values reach the shading.
    c.glossiness = float(glossiness) * 0.01f;
    for (int i = 0; i < kNumHighlightMaps; ++i) {
        const HighlightMapParams& p = kHighlightMapParams[i];
        CachedMap& m = c.maps[i];
        int amount = 0;
        // The cache gets a bare pointer; the reference to the map is held by the owning material
        // (P_OWNERS_REF).
        pb->GetValue(p.map, t, m.map, valid);
        pb->GetValue(p.on, t, m.on, valid);
        pb->GetValue(p.amount, t, amount, valid);
        m.amount = float(amount) * 0.01f;
        // A map counts only with its switch on, a map set and a non-zero amount. Switched on at
        // 100 percent it is active with weight 1.0; at 0 percent it is left out, since it would
        // have no weight in the blend.
        m.active = m.on && m.map && m.amount != 0.0f;
    }
}
