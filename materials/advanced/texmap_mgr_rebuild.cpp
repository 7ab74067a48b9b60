// The texture-map manager's rows: reading the owner's shaders into the row tables, and the
// rebuilds that give the rows their slots afresh, by parameter name after a shader change, or
// back in place after loading.
#include <cstring>
#include <utility>
#include "host/control.h"
#include "ostrelmtl.h"
#include "texmap_mgr.h"

namespace {

// The row type of a mappable parameter: an animatable float, percentage or colour; -1 for any
// other.
int MappableType(const ParamDef& def) {
    if (!(def.flags & P_ANIMATABLE)) return -1;
    switch (def.type) {
    case TYPE_FLOAT:
        return ROW_FLOAT;
    case TYPE_PCNT_FRAC:
        return ROW_PERCENT;
    case TYPE_RGBA:
        return ROW_COLOR;
    default:
        return -1;
    }
}

} // namespace

OMaxShaderBase* TexmapMgr::OwnerShader(int which) { return owner ? owner->GetShader(which) : nullptr; }

TexmapSlot* TexmapMgr::NewSlot() { return TexmapSlot::Create(owner); }

// Reading the shaders.

void TexmapMgr::ReadShaderParams() {
    for (int r = 0; r < kRows; ++r) {
        rowType[r] = ROW_NONE;
        paramId[r] = -1;
        shaderIndex[r] = -1;
    }
    ReadBaseParams();
    ReadHighlightParams();
}

// The separator takes a row of its own after the base rows, so they fill at most 255.
void TexmapMgr::ReadBaseParams() {
    numBaseRows = 0;
    numBaseRows = ReadShaderRows(OwnerShader(kBaseShader), 0, kRows - 1, kBaseShader, true);
}

void TexmapMgr::ReadHighlightParams() {
    numHighlightRows = 0;
    const int first = numBaseRows + 1;
    numHighlightRows =
        ReadShaderRows(OwnerShader(kHighlightShader), first, kRows - first, kHighlightShader, false);
}

int TexmapMgr::ReadShaderRows(OMaxShaderBase* shader, int first, int room, int index, bool askShader) {
    int count = 0;
    if (!shader) return 0;
    // The shader is asked for its block count again before each block.
    for (int b = 0; b < shader->NumParamBlocks() && count < room; ++b) {
        IParamBlock2* block = shader->GetParamBlock(b);
        if (!block || (askShader && !shader->CheckParamID(block->ID()))) continue;
        for (int j = 0; j < block->NumParams() && count < room; ++j) {
            const ParamID id = block->IndextoID(j);
            if (askShader && !shader->CheckBlockParam(block->ID(), id)) continue;
            const ParamDef& def = block->GetParamDef(id);
            const int type = MappableType(def);
            if (type < 0) continue;
            const int k = first + count;
            rowType[k] = type;
            if (type != ROW_COLOR) {
                rangeLow[k] = def.range_low.f;
                rangeHigh[k] = def.range_high.f;
                hasSpinInfo[k] = def.CtrlCount() > 0 ? 1 : 0;
                if (hasSpinInfo[k]) {
                    spinScale[k] = def.scale;
                    spinType[k] = def.spin_type;
                }
            }
            rowBlock[k] = block;
            paramId[k] = id;
            shaderIndex[k] = index;
            TSTR name = block->GetLocalName(id, -1);
            std::strncpy(names[k], name.data(), kNameSize - 1);
            names[k][kNameSize - 1] = '\0';
            ++count;
        }
    }
    return count;
}

// Slots and references.

void TexmapMgr::FillSlots(int from, int to) {
    if (from < 0) from = 0;
    if (to > kRows) to = kRows;
    for (int r = from; r < to; ++r)
        ReplaceReference(r, r < NumRows() && GetRowType(r) != ROW_NONE ? NewSlot() : nullptr);
}

void TexmapMgr::MoveRef(int dst, int src) {
    if (!ValidRow(dst) || !ValidRow(src)) return;
    ReplaceReference(dst, slots[src]);
}

// The temporary reference holds row i's slot while row i takes row j's, so that neither slot is
// let go of on the way.
void TexmapMgr::SwapRefs(int i, int j) {
    if (!ValidRow(i) || !ValidRow(j)) return;
    ReplaceReference(kTempRef, slots[i]);
    ReplaceReference(i, slots[j]);
    ReplaceReference(j, tempSlot);
    ReplaceReference(kTempRef, nullptr);
}

void TexmapMgr::AdoptSlot(int j, int r) {
    if (!ValidRow(j) || !ValidRow(r)) return;
    ReplaceReference(r, oldSlots[j]);
    IParamBlock2* from = oldBlocks[j];
    IParamBlock2* to = rowBlock[r];
    const int oldId = oldParamIds[j], newId = paramId[r];
    if (oldId == -1 || newId == -1 || !from || !to) return;
    if (from->GetParameterType(ParamID(oldId)) != to->GetParameterType(ParamID(newId))) return;
    if (Control* c = from->GetController(ParamID(oldId), 0)) {
        DefaultRemapDir remap;
        auto* copy = static_cast<Control*>(remap.CloneRef(c));
        to->SetControllerByIndex(to->IDtoIndex(ParamID(newId)), 0, copy, FALSE);
        return;
    }
    switch (rowType[r]) {
    case ROW_FLOAT:
    case ROW_PERCENT:
        to->SetValue(ParamID(newId), 0, from->GetFloat(ParamID(oldId), 0));
        break;
    case ROW_COLOR:
        to->SetValue(ParamID(newId), 0, from->GetColor(ParamID(oldId), 0));
        break;
    default:
        break;
    }
}

bool TexmapMgr::HeldByRow(const TexmapSlot* s) const {
    for (const TexmapSlot* held : slots)
        if (held == s) return true;
    return false;
}

int TexmapMgr::FindSnapshotRow(int from, int to, const char* name) const {
    for (int j = from; j < to && j < kRows; ++j)
        if (oldSlots[j] && _stricmp(oldNames[j].data(), name) == 0) return j;
    return -1;
}

// Rebuilds.

void TexmapMgr::SnapshotSlots(int which, OMaxShaderBase*, int mode) {
    if (mode != REBUILD_KEEP_BY_NAME) return;
    for (int r = 0; r < kRows; ++r) {
        oldNames[r] = names[r];
        oldSlots[r] = slots[r];
        oldBlocks[r] = rowBlock[r];
        oldParamIds[r] = paramId[r];
    }
    if (which == kBaseShader) oldBaseRows = numBaseRows;
}

void TexmapMgr::Rebuild(int which, OMaxShaderBase*, int mode) {
    ivalid = NEVER;
    switch (mode) {
    case REBUILD_REREAD:
        ReadShaderParams();
        break;
    case REBUILD_FRESH:
        ReadShaderParams();
        FillSlots(0, kRows);
        break;
    case REBUILD_AFTER_LOAD:
        ReadShaderParams();
        RemapAfterLoad();
        break;
    case REBUILD_KEEP_BY_NAME:
        KeepByName(which);
        break;
    default:
        break;
    }
}

void TexmapMgr::KeepByName(int which) {
    bool kept[kRows] = {};
    // The snapshot slots leave their rows; locked, the host keeps them meanwhile.
    for (int i = 0; i < kRows; ++i) {
        if (!oldSlots[i]) continue;
        oldSlots[i]->SetLocked(1);
        ReplaceReference(i, nullptr);
    }
    ReadShaderParams();
    if (which == kHighlightShader)
        KeepHighlightRows(kept);
    else if (which == kBaseShader)
        KeepBaseRows(kept);
    // A slot that no row took goes. One that sat at two rows of the snapshot goes once, and
    // not while a row holds it.
    for (int i = 0; i < kRows; ++i) {
        TexmapSlot* s = oldSlots[i];
        bool first = s != nullptr, taken = false;
        for (int k = 0; k < kRows && first; ++k) {
            if (oldSlots[k] != s) continue;
            if (k < i) first = false;
            if (kept[k]) taken = true;
        }
        if (!first) continue;
        s->SetLocked(0);
        // One that a row took and let go of again while it was locked has nothing left holding
        // it; it goes as the host would have let it go.
        if (!HeldByRow(s) && (!taken || s->NumDependents() == 0)) s->DeleteMe();
    }
    ClearSnapshot();
}

// The base rows stay; each new highlight row takes the old highlight slot of its name, or a new
// one. These rows are not limited to the shown ones.
void TexmapMgr::KeepHighlightRows(bool kept[]) {
    for (int i = 0; i < numBaseRows; ++i) {
        ReplaceReference(i, oldSlots[i]);
        kept[i] = true;
    }
    for (int r = numBaseRows; r <= numBaseRows + numHighlightRows; ++r) {
        if (GetRowType(r) == ROW_NONE) {
            ReplaceReference(r, nullptr);
            continue;
        }
        int j = FindSnapshotRow(numBaseRows, kRows, names[r]);
        if (j >= 0) {
            AdoptSlot(j, r);
            kept[j] = true;
        } else
            ReplaceReference(r, NewSlot());
    }
    FillSlots(numBaseRows + numHighlightRows + 1, kRows);
}

// The highlight rows move with the base row count; the base rows are matched by name.
void TexmapMgr::KeepBaseRows(bool kept[]) {
    const int oldRows = oldBaseRows;
    const int d = numBaseRows - oldRows;
    if (d > 0) {
        // Moved down, each shifted row adopts its own slot and parameter again.
        for (int j = oldRows + 1; j < kRows - d; ++j) {
            AdoptSlot(j, j + d);
            kept[j] = true;
        }
        for (int i = oldRows; i < numBaseRows; ++i)
            ReplaceReference(i, nullptr);
        MatchBaseRowsByName(oldRows, kept);
        return;
    }
    MatchBaseRowsByName(oldRows, kept);
    for (int j = oldRows; j < kRows; ++j) {
        ReplaceReference(j + d, oldSlots[j]);
        kept[j] = true;
    }
    FillSlots(numBaseRows + numHighlightRows + 1, kRows);
}

void TexmapMgr::MatchBaseRowsByName(int oldRows, bool kept[]) {
    for (int r = 0; r < numBaseRows; ++r) {
        int j = FindSnapshotRow(0, oldRows, names[r]);
        if (j >= 0) {
            AdoptSlot(j, r);
            kept[j] = true;
        } else
            ReplaceReference(r, GetRowType(r) == ROW_NONE ? nullptr : NewSlot());
    }
}

// The snapshot's slots and blocks may be gone after the rebuild; it keeps none of them.
void TexmapMgr::ClearSnapshot() {
    for (int r = 0; r < kRows; ++r) {
        oldSlots[r] = nullptr;
        oldBlocks[r] = nullptr;
        oldParamIds[r] = -1;
    }
}

// Data saved without both row counts gives no positions to go by: no row moves.
void TexmapMgr::RemapAfterLoad() {
    const int savedBase = loaded.baseRows, savedHighlight = loaded.highlightRows;
    const bool counted = savedBase >= 0 && savedHighlight >= 0;
    if (counted && numBaseRows != savedBase) {
        // The separator and the highlight rows follow the base shader's new row count, read
        // before they are overwritten; a row pushed past the tables is dropped.
        const int d = numBaseRows - savedBase;
        const int last = savedBase + savedHighlight < kRows ? savedBase + savedHighlight : kRows - 1;
        if (d > 0) {
            for (int s = last; s >= savedBase; --s)
                if (s + d < kRows) MoveRef(s + d, s);
            for (int r = savedBase; r < savedBase + d && r < kRows; ++r)
                ReplaceReference(r, NewSlot());
        } else {
            for (int s = savedBase; s <= last; ++s)
                MoveRef(s + d, s);
            // Rows the move left behind would hold a slot that a moved row holds as well.
            for (int r = last + d + 1 > savedBase ? last + d + 1 : savedBase; r <= last; ++r)
                ReplaceReference(r, nullptr);
        }
    }
    for (int r = 0; r < NumRows(); ++r) {
        if (GetRowType(r) == ROW_NONE)
            ReplaceReference(r, nullptr);
        else if (!slots[r])
            ReplaceReference(r, NewSlot());
    }
    if (!counted) return;
    // Base rows back in parameter order; the highlight rows were only shifted.
    int cur[kRows];
    for (int i = 0; i < numBaseRows; ++i)
        cur[i] = i < savedBase ? loaded.paramIds[i] : -1;
    for (int i = 0; i < numBaseRows; ++i) {
        if (paramId[i] == cur[i]) continue;
        for (int j = 0; j < numBaseRows; ++j) {
            if (cur[j] != paramId[i]) continue;
            SwapRefs(i, j);
            std::swap(cur[i], cur[j]);
            break;
        }
    }
}
