// The texture-map manager object: its descriptor, references, row queries, update, chunks and
// clone. Reading the shaders and the rebuilds are in texmap_mgr_rebuild.cpp.
#include "texmap_mgr.h"

#include <cstring>
#include "chunks.h"
#include "host/ioapi.h"
#include "resource.h"
#include "support/module.h"
#include "support/oshaderbase.h"

namespace {

// Keeps a table of shader parameters and a parallel set of texture slots, both indexed by row.
// Value queries go through RowBlock to the shader's own parameter block, while map, amount and
// switch queries go to the row's slot. Update gathers the slots' validity in ivalid, which a
// change message or a reset empties. Save writes the row tables, but Load only parks them in
// loaded, from where a later rebuild matches the saved slots to the current rows.
const ShaderClassRow kMgrRow = {TEXMAPMGR_CLASS_ID, IDS_TEXMAPMGR_NAME, "Texmap_Mgr", "Texmap_Mgr", 0};
TexmapMgrDesc texmapMgrDesc;

const char* Text(int id) {
    const char* s = GetString(id);
    return s ? s : "";
}

// The words of the two version chunks.
constexpr int kTexmapMgrVersion = 256;

} // namespace

ClassDesc2* GetTexmapMgrDesc() { return &texmapMgrDesc; }

TexmapMgrDesc::TexmapMgrDesc() : BuiltinShaderDesc(kMgrRow) {}

void* TexmapMgrDesc::Create(BOOL loading) { return new TexmapMgr(nullptr, loading); }

// Files written before a table was saved read as "no such row": every byte 0xFE.
TexmapMgr::LoadedRows::LoadedRows() {
    // Each int becomes 0xFEFEFEFE, which is -16843010: no row type, and also distinct from the -1
    // that an empty row saves.
    std::memset(types, 0xFE, sizeof types);
    std::memset(paramIds, 0xFE, sizeof paramIds);
    std::memset(shaderIndex, 0xFE, sizeof shaderIndex);
}

TexmapMgr::TexmapMgr(OstrelMtl* owner, BOOL loading) : owner(owner) {
    // These four arrays have no initialisers in the class, so they are filled before Rebuild can
    // read them.
    for (int r = 0; r < kRows; ++r) {
        rowType[r] = ROW_NONE;
        paramId[r] = -1;
        shaderIndex[r] = -1;
        oldParamIds[r] = -1;
    }
    Rebuild(0, nullptr, REBUILD_FRESH);
    // Skipped while loading, because the slots then come from the file as references.
    if (!loading) ResetSlots();
}

TexmapMgr* TexmapMgr::Create(OstrelMtl* owner) { return new TexmapMgr(owner, FALSE); }

void TexmapMgr::GetClassName(TSTR& s) { s = texmapMgrDesc.ClassName(); }

RefTargetHandle TexmapMgr::GetReference(int i) {
    if (i < 0) return nullptr;
    // Index 256 and anything above it answer the temporary slot.
    return i < kRows ? slots[i] : tempSlot;
}

void TexmapMgr::SetReference(int i, RefTargetHandle target) {
    if (i < 0) return;
    // A target of another class casts to null and so empties the reference.
    auto* slot = dynamic_cast<TexmapSlot*>(target);
    (i < kRows ? slots[i] : tempSlot) = slot;
}

TSTR TexmapMgr::SubAnimName(int i) {
    if (i >= 0 && i < kRows) return TSTR(names[i]);
    return TSTR(Text(IDS_TEMP_TEXMAPSLOT));
}

RefResult TexmapMgr::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message) {
    // Only marks the cache as stale; the slots are brought up to date by the next Update.
    if (message == REFMSG_CHANGE) ivalid = NEVER;
    return REF_SUCCEED;
}

void TexmapMgr::ResetSlots() {
    ivalid = NEVER;
    for (TexmapSlot* s : slots)
        if (s) s->Reset();
}

void TexmapMgr::Update(TimeValue t, Interval& valid) {
    if (!ivalid.InInterval(t)) {
        // The interval restarts at its widest so that the slots can narrow it to their common
        // validity. Starting from the old one would keep it too short, or empty after NEVER.
        ivalid = FOREVER;
        for (TexmapSlot* s : slots)
            if (s) s->Update(t, ivalid);
    }
    valid &= ivalid;
    // Runs on every call, even when the cached interval still covers t.
    if (dialog) dialog->ReloadDialog();
}

RefTargetHandle TexmapMgr::Clone(RemapDir& remap) {
    // The copy starts without an owner, and the loop below carries over the row slots but not the
    // temporary one. Its rows have to be read again once it has an owner, which is what
    // REBUILD_REREAD is for.
    auto* copy = new TexmapMgr(nullptr, FALSE);
    for (int i = 0; i < kRows; ++i)
        copy->ReplaceReference(i, remap.CloneRef(slots[i]));
    BaseClone(this, copy, remap);
    // Set last, so the first Update of the copy visits its own slots whatever happened before.
    copy->ivalid = NEVER;
    return copy;
}

// Row queries.

int TexmapMgr::NumRows() {
    int n = numBaseRows + numHighlightRows + 1;
    // 5 base and 3 highlight rows give 9 with the separator; 20 and 15 would give 36 and are cut
    // to 31.
    return n < kMaxShownRows ? n : kMaxShownRows;
}

int TexmapMgr::GetRowType(int row) {
    if (!ValidRow(row) || row == numBaseRows) return ROW_NONE;
    return rowType[row];
}

int TexmapMgr::GetParamID(int row) { return ValidRow(row) ? paramId[row] : -1; }

int TexmapMgr::GetShaderIndex(int row) { return ValidRow(row) ? shaderIndex[row] : -1; }

TSTR TexmapMgr::GetRowName(int row) {
    if (row == numBaseRows) return TSTR(Text(IDS_UNTITLED));
    return ValidRow(row) ? TSTR(names[row]) : TSTR();
}

// A shader set straight into the owner's reference (a script, an undo) leaves the rows pointing
// at blocks that may be gone; only the pointer is compared until the shader owns it again.
IParamBlock2* TexmapMgr::RowBlock(int row) {
    IParamBlock2* b = ValidRow(row) ? rowBlock[row] : nullptr;
    OMaxShaderBase* shader = b ? OwnerShader(shaderIndex[row]) : nullptr;
    if (!shader) return nullptr;
    // Finding the block is not enough: it must also still know the row's parameter id. Callers can
    // therefore use a non-null answer together with paramId[row] without checking either again.
    for (int i = 0; i < shader->NumParamBlocks(); ++i)
        if (shader->GetParamBlock(i) == b) return b->IDtoIndex(ParamID(paramId[row])) >= 0 ? b : nullptr;
    return nullptr;
}

float TexmapMgr::GetFloatValue(int row, TimeValue t) {
    IParamBlock2* b = RowBlock(row);
    return b ? b->GetFloat(ParamID(paramId[row]), t, 0) : 0.0f;
}

Color TexmapMgr::GetColorValue(int row, TimeValue t) {
    IParamBlock2* b = RowBlock(row);
    return b ? b->GetColor(ParamID(paramId[row]), t, 0) : Color(0.0f, 0.0f, 0.0f);
}

void TexmapMgr::SetFloatValue(int row, float v, TimeValue t) {
    IParamBlock2* b = RowBlock(row);
    if (!b) return;
    // Setting 50 on a percentage row stores 0.5. GetFloatValue does not scale back, so it answers
    // 0.5 and not 50.
    if (rowType[row] == ROW_PERCENT) v *= 0.01f;
    b->SetValue(ParamID(paramId[row]), t, v, 0);
}

void TexmapMgr::SetColorValue(int row, Color c, TimeValue t) {
    IParamBlock2* b = RowBlock(row);
    if (b) b->SetValue(ParamID(paramId[row]), t, c, 0);
}

BOOL TexmapMgr::ValueKeyAtTime(int row, TimeValue t) {
    IParamBlock2* b = row == numBaseRows ? nullptr : RowBlock(row);
    return b ? b->KeyFrameAtTime(ParamID(paramId[row]), t, 0) : FALSE;
}

Interval TexmapMgr::GetValueValidity(int row, TimeValue t) {
    // A row without a usable block, or of type ROW_NONE, keeps this widest interval. For the
    // others the value itself is thrown away; it is read only because GetValue narrows valid, and
    // the row type picks the matching overload.
    Interval valid = FOREVER;
    IParamBlock2* b = RowBlock(row);
    if (!b) return valid;
    const ParamID id = ParamID(paramId[row]);
    if (rowType[row] == ROW_FLOAT || rowType[row] == ROW_PERCENT) {
        float f = 0.0f;
        b->GetValue(id, t, f, valid);
    } else if (rowType[row] == ROW_COLOR) {
        Color c;
        b->GetValue(id, t, c, valid);
    }
    return valid;
}

Texmap* TexmapMgr::GetTexmap(int row) {
    TexmapSlot* s = Slot(row);
    return s ? s->GetTexmap() : nullptr;
}

void TexmapMgr::SetTexmap(int row, Texmap* m) {
    if (TexmapSlot* s = Slot(row)) s->SetTexmap(m);
}

float TexmapMgr::GetAmount(int row, TimeValue t) {
    // The slot's call wants an interval, but this query has none to pass on, so what lands here is
    // dropped; validity is gathered in Update.
    Interval scratch = FOREVER;
    TexmapSlot* s = Slot(row);
    return s ? s->GetAmount(t, scratch) : 0.0f;
}

void TexmapMgr::SetAmount(int row, float v, TimeValue t) {
    if (TexmapSlot* s = Slot(row)) s->SetAmount(v, t);
}

BOOL TexmapMgr::AmountKeyAtTime(int row, TimeValue t) {
    TexmapSlot* s = Slot(row);
    // The condition groups as (row != numBaseRows && s), so the separator answers FALSE even if a
    // slot sits there.
    return row != numBaseRows && s ? s->AmountKeyAtTime(t) : FALSE;
}

int TexmapMgr::GetOn(int row, TimeValue t) {
    Interval scratch = FOREVER;
    TexmapSlot* s = Slot(row);
    return s ? s->GetOn(t, scratch) : 0;
}

void TexmapMgr::SetOn(int row, int on, TimeValue t) {
    if (TexmapSlot* s = Slot(row)) s->SetOn(on, t);
}

float TexmapMgr::GetRangeLow(int row) { return ValidRow(row) ? rangeLow[row] : 0.0f; }
float TexmapMgr::GetRangeHigh(int row) { return ValidRow(row) ? rangeHigh[row] : 0.0f; }
float TexmapMgr::GetSpinScale(int row) { return ValidRow(row) ? spinScale[row] : 0.0f; }
int TexmapMgr::GetSpinType(int row) { return ValidRow(row) ? spinType[row] : 0; }
int TexmapMgr::HasSpinInfo(int row) { return ValidRow(row) ? hasSpinInfo[row] : 0; }

int TexmapMgr::FindBaseRow(ParamID id) {
    // Stops before the separator, so an equal id in a highlight row is not found.
    for (int r = 0; r < numBaseRows && r < kRows; ++r)
        if (paramId[r] == id) return r;
    return -1;
}

// Chunks. The slots are saved by the host as the manager's references.

namespace {

// One chunk of the manager: where Save takes its words from and where Load puts them.
struct ChunkPlace {
    USHORT id;
    // Gives the exact chunk size in bytes: a table of 256 rows takes 1024. Load rejects any other
    // length.
    int count;    // 32-bit words
    bool isCount; // a row count: never below 0
    // Both functions answer the address of the first of count adjacent words, so a single value
    // and a whole table are handled alike.
    const int* (*saved)(const TexmapMgr&);
    int* (*loaded)(TexmapMgr::LoadedRows&);
};

// Save needs an address to write from, so the version is also kept as an object that outlives the
// call.
const int kVersionWord = kTexmapMgrVersion;

// In the order Save writes them.
const ChunkPlace kChunks[] = {
    {TEXMAPMGR_VERSION_CHUNK, 1, false, [](const TexmapMgr&) { return &kVersionWord; },
     [](TexmapMgr::LoadedRows& l) { return &l.version[0]; }},
    {TEXMAPMGR_VERSION2_CHUNK, 1, false, [](const TexmapMgr&) { return &kVersionWord; },
     [](TexmapMgr::LoadedRows& l) { return &l.version[1]; }},
    {TEXMAPMGR_BASE_ROWS_CHUNK, 1, true, [](const TexmapMgr& m) { return &m.numBaseRows; },
     [](TexmapMgr::LoadedRows& l) { return &l.baseRows; }},
    {TEXMAPMGR_HIGHLIGHT_ROWS_CHUNK, 1, true, [](const TexmapMgr& m) { return &m.numHighlightRows; },
     [](TexmapMgr::LoadedRows& l) { return &l.highlightRows; }},
    {TEXMAPMGR_ROW_TYPES_CHUNK, TexmapMgr::kRows, false, [](const TexmapMgr& m) { return &m.rowType[0]; },
     [](TexmapMgr::LoadedRows& l) { return &l.types[0]; }},
    {TEXMAPMGR_PARAM_IDS_CHUNK, TexmapMgr::kRows, false, [](const TexmapMgr& m) { return &m.paramId[0]; },
     [](TexmapMgr::LoadedRows& l) { return &l.paramIds[0]; }},
    {TEXMAPMGR_SHADER_INDEX_CHUNK, TexmapMgr::kRows, false,
     [](const TexmapMgr& m) { return &m.shaderIndex[0]; },
     [](TexmapMgr::LoadedRows& l) { return &l.shaderIndex[0]; }},
};

const ChunkPlace* FindChunk(USHORT id) {
    for (const ChunkPlace& c : kChunks)
        if (c.id == id) return &c;
    // Load takes null as a chunk it does not know and skips it without an error.
    return nullptr;
}

// The base rows, the separator and the highlight rows within the tables; a count the data does
// not give (-1) counts as 0 here.
bool CountsFit(const TexmapMgr::LoadedRows& l) {
    // 200 base and 55 highlight rows just fit, as 200 + 55 + 1 = 256; one more row of either kind
    // does not.
    int base = l.baseRows > 0 ? l.baseRows : 0;
    int highlight = l.highlightRows > 0 ? l.highlightRows : 0;
    return base + highlight + 1 <= TexmapMgr::kRows;
}

} // namespace

// A write that fails, or writes less than it was given, ends the save with an error.
IOResult TexmapMgr::Save(ISave* isave) {
    for (const ChunkPlace& c : kChunks) {
        isave->BeginChunk(c.id);
        const ULONG size = ULONG(c.count * sizeof(int));
        ULONG written = 0;
        IOResult res = isave->Write(c.saved(*this), size, &written);
        if (res == IO_OK && written != size) res = IO_ERROR;
        // The chunk is ended before the result is tested, so a failed write still leaves begin and
        // end paired.
        isave->EndChunk();
        if (res != IO_OK) return res;
    }
    return IO_OK;
}

IOResult TexmapMgr::Load(ILoad* iload) {
    // Starts from the values already held, so a chunk absent from the file keeps its previous or
    // default value.
    LoadedRows read = loaded;
    IOResult res;
    while ((res = iload->OpenChunk()) == IO_OK) {
        IOResult r = IO_OK;
        if (const ChunkPlace* c = FindChunk(iload->CurChunkID())) {
            const ULONG size = ULONG(c->count * sizeof(int));
            int* at = c->loaded(read);
            ULONG n = 0;
            // The length is checked before reading because the target has room for exactly count
            // words. A count read as negative is an error, unlike the -1 that stands for a count
            // never read.
            if (iload->CurChunkLength() != size)
                r = IO_ERROR;
            else if ((r = iload->Read(at, size, &n)) == IO_OK && c->isCount && *at < 0)
                r = IO_ERROR;
        }
        iload->CloseChunk();
        if (r != IO_OK) return r;
    }
    // The loop ends on the first result other than IO_OK. Of those only IO_ERROR fails the load;
    // running out of chunks is the normal end.
    if (res == IO_ERROR || !CountsFit(read)) return IO_ERROR;
    // The only write to the manager, made after the last check, so each earlier return leaves
    // loaded untouched.
    loaded = read;
    return IO_OK;
}
