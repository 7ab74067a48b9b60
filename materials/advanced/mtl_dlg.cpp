// The editor dialog as a whole: the material's CreateParamDlg, construction and destruction, the
// host's ParamDlg calls, building and removing the rollups, time changes, re-binding, and the
// shader pick. The rollups' own procedures are in mtl_dlg_rollups.cpp.
#include "mtl_dlg.h"

#include "gen_common.h"
#include "mtl_dlg_ids.h"
#include "shared/shader_categories.h"
#include "support/module.h"
#include "support/ostrelengine.h"

using generator::Text;

namespace {

// The three own rollups in their closed-flag order: template, title and procedure.
struct OwnRollupRow {
    int dialog;
    int title;
    DLGPROC proc;
};
// The order must follow the OwnRollup values, because CreateRollups uses one index both for this
// table and for the material's rollupClosed flags. Index 1, for example, is the highlight
// template, its title, its procedure and its closed flag.
const OwnRollupRow kOwnRollups[] = {
    {IDD_OMTL_BASE_SHADER, IDS_ROLLUP_BASE_SHADER, OstrelMtlDlg::BaseShaderDlgProc},
    {IDD_OMTL_HIGHLIGHT_SHADER, IDS_ROLLUP_HIGHLIGHT_SHADER, OstrelMtlDlg::HighlightShaderDlgProc},
    {IDD_OMTL_SURFACE_PROPS, IDS_ROLLUP_SURFACE_PROPS, OstrelMtlDlg::SurfacePropsDlgProc},
};

// Takes the member by reference so that it is null afterwards. A dialog that was not created is
// skipped, which lets RemoveRollups run again without deleting twice.
void End(ParamDlg*& dlg) {
    if (dlg) dlg->DeleteThis();
    dlg = nullptr;
}

// An object the host made that nothing references: its own references go with it.
void Discard(Animatable* made) {
    // The reference maker test comes first, since only that path also drops references. A null
    // pointer fails both tests and nothing happens.
    if (auto* maker = dynamic_cast<ReferenceMaker*>(made))
        maker->DeleteMe();
    else if (made)
        made->DeleteThis();
}

} // namespace

ParamDlg* OstrelMtl::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) {
    auto* dlg = new OstrelMtlDlg(hwMtlEdit, imp, this);
    paramDlg = dlg;
    // The scroll position can only be restored here, after the constructor has added the pages it
    // applies to.
    if (imp) imp->SetRollupScrollPos(scrollPos);
    return dlg;
}

// CreateRollups comes last because adding a page runs its WM_INITDIALOG, which already needs the
// rest: the drop-downs are filled from the two class lists, the map buttons are given dadMgr, and
// amounts are read at curTime.
OstrelMtlDlg::OstrelMtlDlg(HWND hwMtlEdit, IMtlParams* imp, OstrelMtl* mtl)
    : hwMtlEdit(hwMtlEdit), imp(imp), mtl(mtl) {
    curTime = GetCOREInterface()->GetTime();
    baseList = new ShaderClassList(kBaseShaderCategory);
    highlightList = new ShaderClassList(kHighlightShaderCategory);
    if (IRollupWindow* rollup = imp ? imp->GetMtlEditorRollup() : nullptr)
        rollup->RegisterRollupCallback(&OMtlRollupCallback::Instance());
    dadMgr.Init(this);
    CreateRollups(hwMtlEdit, imp, mtl);
}

// The rollups go before the class lists, and while mtl is still set, because RemoveRollups writes
// the closed flags and scroll position back to the material. The material's back pointer is
// cleared only if it still names this dialog, so that a newer dialog keeps its own.
OstrelMtlDlg::~OstrelMtlDlg() {
    if (IRollupWindow* rollup = imp ? imp->GetMtlEditorRollup() : nullptr)
        rollup->UnRegisterRollupCallback(&OMtlRollupCallback::Instance());
    if (mtl && mtl->paramDlg == this) mtl->paramDlg = nullptr;
    RemoveRollups();
    delete baseList;
    delete highlightList;
    baseList = highlightList = nullptr;
}

Class_ID OstrelMtlDlg::ClassID() { return GetOstrelMtlDesc()->ClassID(); }

ReferenceTarget* OstrelMtlDlg::GetThing() { return mtl; }

// Pages appear in the order they are added here, and RemoveRollups takes them down in reverse.
// Without host parameters or a material nothing is built.
void OstrelMtlDlg::CreateRollups(HWND hwEdit, IMtlParams* params, OstrelMtl* m) {
    if (!params || !m) return;
    HWND* pages[] = {&hBaseRollup, &hHighlightRollup, &hSurfaceRollup};
    auto addOwn = [&](OwnRollup r) {
        const OwnRollupRow& row = kOwnRollups[r];
        *pages[r] = params->AddRollupPage(hInstance, MAKEINTRESOURCEA(row.dialog), row.proc,
                                          Text(row.title).data(), reinterpret_cast<LPARAM>(this),
                                          DWORD(m->rollupClosed[r]), ROLLUP_CAT_STANDARD);
    };
    addOwn(kRollBaseShader);
    // A reference cleared by script shows no dialog.
    if (m->baseShader) {
        baseShaderDlg = m->baseShader->CreateParamDlg(hwEdit, params);
        // The base shader's requirement bits decide which generator dialogs appear, so another
        // base shader can change the set of rollups. A generator that is asked for but absent is
        // skipped.
        const ULONG req = m->baseShader->GetShaderRequirements();
        if ((req & OSHADER_REQ_REFLECT_GEN) && m->reflectGen)
            reflectGenDlg = m->reflectGen->CreateParamDlg(hwEdit, params);
        if ((req & OSHADER_REQ_REFRACT_GEN) && m->refractGen)
            refractGenDlg = m->refractGen->CreateParamDlg(hwEdit, params);
    }
    addOwn(kRollHighlightShader);
    if (m->highlightShader) highlightShaderDlg = m->highlightShader->CreateParamDlg(hwEdit, params);
    addOwn(kRollSurfaceProps);
    if (m->texmapMgr) texmapMgrDlg = m->texmapMgr->CreateDialog(hwEdit, params);
    AddMeditAbout(params, GetOstrelMtlDesc());
}

void OstrelMtlDlg::StoreClosedFlag(OwnRollup r, HWND page) {
    // The flag is the inverse of the open state: an open page stores 0, a closed one 1.
    // CreateRollups hands the same number back as the page's flags.
    if (page && mtl) mtl->rollupClosed[r] = imp->IsRollupPanelOpen(page) ? 0 : 1;
}

// The user data and the member are cleared before the page is deleted. Messages sent during the
// removal then find no dialog in RouteRollup, and the refresh methods see a null handle and skip
// the page.
void OstrelMtlDlg::DeleteOwnRollup(OwnRollup r, HWND& page) {
    if (!page) return;
    StoreClosedFlag(r, page);
    SetWindowLongPtrA(page, GWLP_USERDATA, 0);
    HWND gone = page;
    page = nullptr;
    imp->DeleteRollupPage(gone);
}

void OstrelMtlDlg::RemoveRollups() {
    if (!imp) return;
    // Read first, while all pages still exist, as removing them changes what there is to scroll.
    if (mtl) mtl->scrollPos = imp->GetRollupScrollPos();
    StoreClosedFlag(kRollBaseShader, hBaseRollup);
    RemoveMeditAbout();
    End(texmapMgrDlg);
    DeleteOwnRollup(kRollSurfaceProps, hSurfaceRollup);
    End(highlightShaderDlg);
    DeleteOwnRollup(kRollHighlightShader, hHighlightRollup);
    End(refractGenDlg);
    End(reflectGenDlg);
    End(baseShaderDlg);
    DeleteOwnRollup(kRollBaseShader, hBaseRollup);
    // A pick still on its way dies with the rollup it was posted to; nothing references its shader.
    Discard(pendingShader);
    pendingShader = nullptr;
}

void OstrelMtlDlg::ReloadDialog() {
    if (hSurfaceRollup) LoadSurfaceRollup();
    if (hBaseRollup) UpdateBaseRollup();
    if (hHighlightRollup) UpdateHighlightRollup();
}

// An unchanged time returns at once, so a caller that needs a full refresh has to make curTime
// differ first.
void OstrelMtlDlg::SetTime(TimeValue t) {
    if (t == curTime) return;
    for (ParamDlg* d : {texmapMgrDlg, reflectGenDlg, refractGenDlg})
        if (d) d->SetTime(t);
    // Set before the refreshes below, because UpdateCsSwatch and UpdateOsSwatch take no time and
    // read their colours at curTime.
    curTime = t;
    if (mtl) {
        Interval valid;
        mtl->Update(imp->GetTime(), valid);
    }
    if (hSurfaceRollup) UpdateSurfaceForTime(t);
    if (hBaseRollup) UpdateBaseRollup();
    if (hHighlightRollup) UpdateHighlightAmount(t);
    if (mtl && mtl->baseShader) {
        mtl->baseShader->UpdateCsSwatch();
        mtl->baseShader->UpdateOsSwatch();
    }
}

// Null or another kind of object leaves the dialog on its present material. Otherwise the rollups
// are removed before mtl changes, so that their closed flags and scroll position are saved in the
// old material and not in the new one.
void OstrelMtlDlg::SetThing(ReferenceTarget* m) {
    auto* next = dynamic_cast<OstrelMtl*>(m);
    if (!next) return;
    RemoveRollups();
    if (mtl && mtl->paramDlg == this) mtl->paramDlg = nullptr;
    mtl = next;
    mtl->paramDlg = this;
    CreateRollups(hwMtlEdit, imp, mtl);
    UpdateBaseRollup();
    UpdateHighlightRollup();
    // Off by one first, so that the whole time refresh runs.
    const TimeValue now = GetCOREInterface()->GetTime();
    curTime = now + 1;
    SetTime(now);
    imp->SetRollupScrollPos(mtl->scrollPos);
}

// The shader pick.

void OstrelMtlDlg::StartPick(int which, HWND list) {
    if (!mtl) return;
    OMaxShaderBase* current = mtl->GetShader(which);
    ShaderClassList* classes = ListOf(which);
    const int sel = int(SendMessageA(list, CB_GETCURSEL, 0, 0));
    // Choosing the class already in use ends here, so no instance is made and the shader keeps its
    // settings.
    if (current && sel == classes->IndexOf(current->ClassID())) return;
    Animatable* made = nullptr;
    if (sel != CB_ERR)
        made = static_cast<Animatable*>(
            GetCOREInterface()->CreateInstance(SHADER_CLASS_ID, classes->GetClassID(sel)));
    auto* shader = dynamic_cast<OMaxShaderBase*>(made);
    // The pick is posted because completing it destroys the drop-down whose notification is still
    // running. Both kinds go to the Base Shader rollup, with `which` telling them apart. While one
    // pick is pending another is not posted; its new instance is discarded and the list is set
    // back.
    if (shader && !pendingShader && hBaseRollup &&
        PostMessageA(hBaseRollup, WM_OMTL_PICK_SHADER, WPARAM(which), reinterpret_cast<LPARAM>(shader))) {
        pendingShader = shader;
        return;
    }
    // The material keeps a shader of each kind: without a new one the list shows the old again.
    Discard(made);
    if (which == kBaseShader)
        UpdateBaseRollup();
    else
        UpdateHighlightRollup();
}

void OstrelMtlDlg::CompletePick(int which, OMaxShaderBase* shader) {
    // Only the instance this dialog posted.
    if (!shader || shader != pendingShader) return;
    // Cleared before RemoveRollups, which discards any pending shader and would otherwise delete
    // the one about to be installed.
    pendingShader = nullptr;
    // The old shader's dialog must end before SetShader replaces the shader. CreateRollups below
    // then asks whichever shader the material holds for its dialog, including the old one after a
    // refusal.
    RemoveRollups();
    mtl->SetShader(which, shader, REBUILD_KEEP_BY_NAME);
    // Refused while a render runs: then nothing references the new shader.
    if (mtl->GetShader(which) != shader && shader->NumDependents() == 0) Discard(shader);
    CreateRollups(hwMtlEdit, imp, mtl);
    UpdateBaseRollup();
    UpdateHighlightRollup();
    if (which == kHighlightShader) mtl->NotifyDependents(FOREVER, 0, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
}
