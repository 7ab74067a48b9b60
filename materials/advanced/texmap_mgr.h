// TexmapMgr: the advanced material's texture-map manager. It lists every animatable float,
// percentage and colour parameter of the material's base shader and of its highlight shader as
// a row, and gives each shown row a TexmapSlot (a map, an amount and a switch) that the shading
// pipeline blends into the parameter's value. When a shader is replaced the rows are read again
// and the slots either start fresh or follow their parameter by name; after loading the saved
// slots are moved back onto the rows of the parameters they were saved with.
//
// Rows: 0 .. N1-1 the base shader's parameters, N1 the separator (no parameter, no slot), then
// N2 highlight rows; the rest is free. References 0 .. 255 are the rows' slots, reference 256 a
// temporary one that only SwapRefs uses.
//
// Threads: during a render the shading pipeline calls only the row queries GetParamID,
// GetShaderIndex, GetRowType, GetFloatValue, GetColorValue, GetOn, GetTexmap and GetAmount,
// which write nothing; everything else runs on the host's thread.
#pragma once

#include "host/classdesc.h"
#include "host/iparamb2.h"
#include "host/mtl.h"
#include "texmap_slot.h"

class IMtlParams;
class OMaxShaderBase;
class OstrelMtl;

// <windows.h> spells its CreateDialog as a macro, which would rename the manager's member.
#ifdef CreateDialog
#undef CreateDialog
#endif

inline constexpr Class_ID TEXMAPMGR_CLASS_ID{0x702d0a40, 0x4115331b};

// How Rebuild treats the slots once it has read the shaders again.
enum TexmapRebuildMode : int {
    REBUILD_REREAD = 0,       // the rows only (a clone's manager)
    REBUILD_FRESH = 2,        // a new slot for every shown row
    REBUILD_AFTER_LOAD = 3,   // the loaded slots back onto their parameters' rows
    REBUILD_KEEP_BY_NAME = 4, // slots and values follow their parameters by name
};

// Row types. Stored in scenes.
enum TexmapRowType : int {
    ROW_FLOAT = 0,
    ROW_PERCENT = 1, // a float that the rollup shows times 100
    ROW_COLOR = 2,
    ROW_NONE = 3, // the separator and the free rows
};

class TexmapMgr : public ReferenceTarget {
public:
    enum : int {
        kRows = 256,
        kTempRef = 256,
        kNumRefs = 257,
        kMaxShownRows = 31,
        kNameSize = 100, // 99 characters and the terminator
    };

    // A manager for owner (nullptr when the host makes one); its rows are read at once and the
    // shown ones get slots, which are reset unless the scene is loading.
    TexmapMgr(OstrelMtl* owner, BOOL loading);
    static TexmapMgr* Create(OstrelMtl* owner);

    // Host identity and references.
    void GetClassName(TSTR& s) override;
    Class_ID ClassID() override { return TEXMAPMGR_CLASS_ID; }
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    void DeleteThis() override { delete this; }
    int NumRefs() override { return kNumRefs; }
    RefTargetHandle GetReference(int i) override;
    // Keeps only slots; any other target is kept as none.
    void SetReference(int i, RefTargetHandle target) override;
    int NumSubs() override { return kNumRefs; }
    Animatable* SubAnim(int i) override { return GetReference(i); }
    TSTR SubAnimName(int i) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message) override;
    IOResult Save(ISave* isave) override;
    // Reads into a copy and keeps it only when every chunk read and the row counts fit the
    // tables; otherwise answers the error and leaves the manager as it was.
    IOResult Load(ILoad* iload) override;
    RefTargetHandle Clone(RemapDir& remap) override;

    // Rebuilding, called by the owner around a change of its shader `which` (0 base, 1
    // highlight), after loading and after cloning. newShader is not read: the shaders are the
    // owner's.
    void SnapshotSlots(int which, OMaxShaderBase* newShader, int mode);
    void Rebuild(int which, OMaxShaderBase* newShader, int mode);
    // Every slot gets a fresh block with the defaults.
    void ResetSlots();
    // Brings the slots' caches to t and narrows valid; refreshes the open rollup.
    void Update(TimeValue t, Interval& valid);
    // The owner's "Texmap Manager" rollup in the editor of imp (a TexmapMgrDlg), kept as the
    // dialog member until the rollup is deleted.
    ParamDlg* CreateDialog(HWND hwMtlEdit, IMtlParams* imp);

    // The steps of the rebuilds, for the owner and the rollup.
    // Lists the rows of both shaders: at most 256 rows in all, names cut to 99 characters.
    void ReadShaderParams();
    void ReadBaseParams();
    void ReadHighlightParams();
    // A new slot for each shown row in [from, to) that is no separator; none for the others.
    void FillSlots(int from, int to);
    // Row dst takes what row src holds; src keeps it too.
    void MoveRef(int dst, int src);
    void SwapRefs(int i, int j);
    // Row r takes snapshot row j's slot and, for the same parameter type, its value at time 0
    // or a clone of its controller.
    void AdoptSlot(int j, int r);
    void RemapAfterLoad();

    // Row queries; rows outside 0 .. 255, and rows without a slot for the slot queries, answer
    // 0, 0.0 or nullptr.
    int NumSlots() { return kRows; }
    int NumBaseRows() { return numBaseRows; }
    int NumHighlightRows() { return numHighlightRows; }
    // min(N1 + N2 + 1, 31): the rows that get slots and a line in the rollup.
    int NumRows();
    int GetRowType(int row);
    int GetParamID(int row);
    int GetShaderIndex(int row);
    // "(untitled)" for the separator.
    TSTR GetRowName(int row);
    float GetFloatValue(int row, TimeValue t);
    Color GetColorValue(int row, TimeValue t);
    // A percentage row stores v x 0.01.
    void SetFloatValue(int row, float v, TimeValue t);
    void SetColorValue(int row, Color c, TimeValue t);
    BOOL ValueKeyAtTime(int row, TimeValue t);
    Interval GetValueValidity(int row, TimeValue t);
    Texmap* GetTexmap(int row);
    void SetTexmap(int row, Texmap* m);
    float GetAmount(int row, TimeValue t);
    void SetAmount(int row, float v, TimeValue t);
    BOOL AmountKeyAtTime(int row, TimeValue t);
    int GetOn(int row, TimeValue t);
    void SetOn(int row, int on, TimeValue t);
    float GetRangeLow(int row);
    float GetRangeHigh(int row);
    float GetSpinScale(int row);
    int GetSpinType(int row);
    int HasSpinInfo(int row);
    // The first base row of that parameter, or -1.
    int FindBaseRow(ParamID id);

    // What Load reads, kept for the after-load rebuild. The counts stay -1 until a scene gives
    // them.
    struct LoadedRows {
        int version[2] = {0, 0};
        int baseRows = -1;
        int highlightRows = -1;
        int types[kRows];
        int paramIds[kRows];
        int shaderIndex[kRows];
        LoadedRows();
    };

    Interval ivalid = NEVER;
    ParamDlg* dialog = nullptr; // the open rollup, or none
    OstrelMtl* owner = nullptr;
    TexmapSlot* tempSlot = nullptr; // reference 256
    TexmapSlot* slots[kRows] = {};  // references 0 .. 255
    int rowType[kRows];
    int numBaseRows = 0;      // N1
    int numHighlightRows = 0; // N2
    IParamBlock2* rowBlock[kRows] = {};
    int paramId[kRows];
    char names[kRows][kNameSize] = {};
    int shaderIndex[kRows];
    float rangeLow[kRows] = {}, rangeHigh[kRows] = {};
    float spinScale[kRows] = {};
    int spinType[kRows] = {};
    int hasSpinInfo[kRows] = {};
    LoadedRows loaded;
    // The rows as they were before a shader change, for the keep-by-name rebuild.
    int oldBaseRows = 0;
    TSTR oldNames[kRows];
    IParamBlock2* oldBlocks[kRows] = {};
    int oldParamIds[kRows];
    TexmapSlot* oldSlots[kRows] = {}; // plain pointers, no references

private:
    bool ValidRow(int row) const { return row >= 0 && row < kRows; }
    TexmapSlot* Slot(int row) { return ValidRow(row) ? slots[row] : nullptr; }
    OMaxShaderBase* OwnerShader(int which);
    // The block row reads, while it is still one of its shader's and still has the row's
    // parameter; nullptr once the owner's shader reference was changed past the rebuilds.
    IParamBlock2* RowBlock(int row);
    TexmapSlot* NewSlot();
    // Rows of one shader from row `first` on, at most `room` of them; answers how many.
    int ReadShaderRows(OMaxShaderBase* shader, int first, int room, int index, bool askShader);
    void KeepByName(int which);
    void KeepHighlightRows(bool kept[]);
    void KeepBaseRows(bool kept[]);
    void MatchBaseRowsByName(int oldRows, bool kept[]);
    // The first snapshot row in [from, to) with a slot and that name, letter case ignored; -1.
    int FindSnapshotRow(int from, int to, const char* name) const;
    bool HeldByRow(const TexmapSlot* s) const;
    void ClearSnapshot();
};

class TexmapMgrDesc : public BuiltinShaderDesc {
public:
    TexmapMgrDesc();
    void* Create(BOOL loading) override;
};

ClassDesc2* GetTexmapMgrDesc();
