// The homes of automatic rollouts: the material-editor dialog of ClassDesc2::CreateParamDlgs, the
// render-effects dialog of ClassDesc2::CreateParamDialogs and the command-panel rollouts of
// ClassDesc2::BeginEditParams; the rollout states a class remembers; and the functions that make
// and destroy parameter maps.
#include <algorithm>
#include "host/iparamm2.h"
#include "paramkind.h"
#include "parammap_internal.h"

using hostui::ParamMap;

namespace {

// Opens parameter maps for the blocks of an object in the material editor, the render-effects
// dialog or the command panel, and keeps them in step with the object being edited. Each home
// fills a ParamMap::Place, and ParamMap::Create makes the page from it. Maps can be destroyed one
// at a time from elsewhere, so the holders compare their pointers with ParamMap::All before they
// use them. Going to another object keeps the pages and swaps their blocks. The class also stores
// the open state of its pages, written when a map is destroyed and read back by
// RestoreRolloutState.
bool Live(const IParamMap2* map) {
    const auto& all = ParamMap::All();
    return std::find(all.begin(), all.end(), map) != all.end();
}

// place comes by value because the rollup flags of each descriptor are written into it, while the
// caller reuses one place for several maps. Returns nullptr when the dialog cannot be made.
ParamMap* Make(ParamMap::Place place, ClassDesc2* cd, ParamBlockDesc2* d, IParamBlock2* pb) {
    place.flags = DWORD(d->rollup_flags);
    return ParamMap::Create(0, pb, place, cd->HInstance(), MAKEINTRESOURCEA(d->dlg_template),
                            pb2::StringText(*d, d->title).data(), d->dlgProc);
}

// What both automatic dialogs do with their maps: one per P_AUTO_UI block of the object, made
// in the order of the class's descriptors and rebound to another object's blocks by SetThing.
template <class Dialog> class AutoParamDlg : public Dialog {
public:
    AutoParamDlg(ClassDesc2* cd, ReferenceTarget* thing, TimeValue t) : cd_(cd), thing_(thing), time_(t) {}

    // Makes the maps of thing's P_AUTO_UI blocks in place.
    void AddMaps(ParamMap::Place place) {
        for (int i = 0; i < cd_->NumParamBlockDescs(); ++i) {
            ParamBlockDesc2* d = cd_->GetParamBlockDesc(i);
            if (!(d->flags & P_AUTO_UI)) continue;
            // Blocks that the object lacks and dialogs that cannot be made are passed over, so an
            // index for GetMap counts maps, not descriptors.
            if (IParamBlock2* pb = pb2::FindBlock(thing_, d))
                if (ParamMap* map = Make(place, cd_, d, pb)) maps_.push_back(map);
        }
    }

    Class_ID ClassID() override { return cd_->ClassID(); }
    void SetThing(ReferenceTarget* m) override {
        if (!m) return;
        thing_ = m;
        for (ParamMap* map : Maps()) {
            // If the new object has no block for the descriptor, the map stays and gets nullptr.
            // The user procedure hears of the new object after its map has the new block.
            map->SetParamBlock(pb2::FindBlock(m, map->Desc()));
            if (ParamMap2UserDlgProc* proc = map->GetUserDlgProc()) proc->SetThing(m);
        }
    }
    ReferenceTarget* GetThing() override { return thing_; }
    void SetTime(TimeValue t) override {
        if (t == time_) return;
        time_ = t;
        for (ParamMap* map : Maps())
            map->SetTime(t);
    }
    int NumMaps() override { return int(Maps().size()); }
    IParamMap2* GetMap(int i) override {
        std::vector<ParamMap*> maps = Maps();
        return i >= 0 && i < int(maps.size()) ? maps[size_t(i)] : nullptr;
    }
    void InvalidateUI() override {
        for (ParamMap* map : Maps())
            map->Invalidate();
    }

protected:
    // The maps that were not destroyed on their own.
    std::vector<ParamMap*> Maps() {
        // Pointers of maps destroyed elsewhere are dropped by comparing addresses with the
        // registry, without following them. The result is a copy, so a loop over it does not
        // depend on maps_ staying unchanged.
        std::erase_if(maps_, [](ParamMap* m) { return !Live(m); });
        return maps_;
    }
    void DestroyMaps() {
        for (ParamMap* map : Maps())
            map->Destroy();
        maps_.clear();
    }

    ClassDesc2* cd_;
    ReferenceTarget* thing_;
    TimeValue time_;
    std::vector<ParamMap*> maps_;
};

} // namespace

namespace hostui {

class AutoMParamDlg final : public AutoParamDlg<IAutoMParamDlg> {
public:
    AutoMParamDlg(ClassDesc2* cd, ReferenceTarget* thing, IMtlParams* imp)
        : AutoParamDlg(cd, thing, imp ? imp->GetTime() : GetCOREInterface()->GetTime()) {}

    void ReloadDialog() override {
        // Goes to the maps directly, because SetTime of the dialog returns early when the time is
        // the same, and here the values must be read again.
        for (ParamMap* map : Maps())
            map->SetTime(time_);
    }
    void DeleteThis() override {
        DestroyMaps();
        // The class may point to a newer dialog by now, and that pointer must stay.
        if (cd_->GetMParamDlg() == this) cd_->SetMParamDlg(nullptr);
        delete this;
    }
    void ActivateDlg(BOOL onOff) override {
        for (ParamMap* map : Maps())
            map->ActivateSwatches(onOff);
    }
    int FindSubTexFromHWND(HWND hwnd) override {
        for (ParamMap* map : Maps())
            if (int i = map->SubTexOf(hwnd); i >= 0) return i;
        return -1;
    }
    int FindSubMtlFromHWND(HWND hwnd) override {
        for (ParamMap* map : Maps())
            if (int i = map->SubMtlOf(hwnd); i >= 0) return i;
        return -1;
    }
};

class AutoEParamDlg final : public AutoParamDlg<IAutoEParamDlg> {
public:
    AutoEParamDlg(ClassDesc2* cd, ReferenceTarget* thing, IRendParams* ip)
        : AutoParamDlg(cd, thing, ip->GetTime()) {}

    void DeleteThis() override {
        DestroyMaps();
        if (cd_->eParamDlg_ == this) cd_->eParamDlg_ = nullptr;
        delete this;
    }
};

} // namespace hostui

using hostui::AutoMParamDlg;

IAutoMParamDlg* ClassDesc2::CreateParamDlgs(HWND hwMtlEdit, IMtlParams* imp, ReferenceTarget* obj) {
    if (!imp || !obj) return nullptr;
    auto* dlg = new AutoMParamDlg(this, obj, imp);
    ParamMap::Place place;
    place.home = ParamMap::Home::MtlEditor;
    place.imp = imp;
    place.hwMtlEdit = hwMtlEdit;
    dlg->AddMaps(place);
    // Deleting the empty dialog leaves an earlier mParamDlg_ alone, as the new one is entered
    // further down.
    if (dlg->NumMaps() == 0) {
        dlg->DeleteThis();
        return nullptr;
    }
    mParamDlg_ = dlg;
    return dlg;
}

IAutoEParamDlg* ClassDesc2::CreateParamDialogs(IRendParams* ip, SpecialFX* obj) {
    if (!ip || !obj) return nullptr;
    auto* dlg = new hostui::AutoEParamDlg(this, obj, ip);
    ParamMap::Place place;
    place.home = ParamMap::Home::RenderEffects;
    place.irp = ip;
    dlg->AddMaps(place);
    eParamDlg_ = dlg;
    return dlg;
}

void ClassDesc2::BeginEditParams(Interface* ip, ReferenceMaker* obj, ULONG flags, Animatable*) {
    std::erase_if(cpMaps_, [](IParamMap2* m) { return !Live(m); });
    ParamMap::Place place;
    place.ip = ip;
    for (ParamBlockDesc2* d : pbDescs_) {
        // A flag_mask of 0 shows the block whatever the flags are; otherwise one common bit is
        // enough. With mask 6, flags 2 pass and flags 1 do not.
        if (!(d->flags & P_AUTO_UI) || (d->flag_mask && !(flags & ULONG(d->flag_mask)))) continue;
        IParamBlock2* pb = pb2::FindBlock(obj, d);
        // A map is still here when the last EndEditParams came without END_EDIT_REMOVEUI; its page
        // is rebound, even to no block, instead of being made anew.
        auto kept = std::find_if(cpMaps_.begin(), cpMaps_.end(),
                                 [d](IParamMap2* m) { return static_cast<ParamMap*>(m)->Desc() == d; });
        if (kept != cpMaps_.end()) {
            (*kept)->SetParamBlock(pb);
        } else if (pb) {
            if (ParamMap* map = Make(place, this, d, pb)) cpMaps_.push_back(map);
        }
    }
}

void ClassDesc2::EndEditParams(Interface*, ReferenceMaker*, ULONG flags, Animatable*) {
    if (!(flags & END_EDIT_REMOVEUI)) return;
    std::vector<IParamMap2*> maps;
    // Emptied first, so that code run by Destroy does not meet a list that is half destroyed. Live
    // is asked again for each map, since destroying one may take others with it.
    maps.swap(cpMaps_);
    for (IParamMap2* m : maps)
        if (Live(m)) static_cast<ParamMap*>(m)->Destroy();
}

void ClassDesc2::RestoreRolloutState() {
    std::vector<ParamMap*> maps = ParamMap::All();
    for (ParamMap* map : maps) {
        if (map->Desc()->cd != this) continue;
        int open =
            SavedRolloutState(map->Desc(), map->GetMapID(), map->GetHome() == ParamMap::Home::MtlEditor);
        // -1 means that nothing was saved; the page then stays as it is.
        if (open >= 0) map->SetPageOpen(open == 1);
    }
}

void ClassDesc2::SaveRolloutState(const ParamBlockDesc2* desc, MapID id, bool inMtlEditor, bool open) {
    // Descriptor, map id and inMtlEditor form the key, so the same block keeps one state for the
    // material editor and another for elsewhere. A known key is overwritten, which keeps one entry
    // per key.
    for (RolloutState& s : rolloutStates_) {
        if (s.desc == desc && s.id == id && s.inMtlEditor == inMtlEditor) {
            s.open = open;
            return;
        }
    }
    rolloutStates_.push_back({desc, id, inMtlEditor, open});
}

int ClassDesc2::SavedRolloutState(const ParamBlockDesc2* desc, MapID id, bool inMtlEditor) const {
    for (const RolloutState& s : rolloutStates_)
        if (s.desc == desc && s.id == id && s.inMtlEditor == inMtlEditor) return s.open ? 1 : 0;
    return -1;
}

IParamMap2* CreateCPParamMap2(MapID map_id, IParamBlock2* pb, Interface* ip, HINSTANCE hInst,
                              const char* dlgTemplate, const char* title, DWORD flags,
                              ParamMap2UserDlgProc* dlgProc, HWND hOldRollup, int category) {
    ParamMap::Place place;
    place.ip = ip;
    place.oldRollup = hOldRollup;
    place.category = category;
    place.flags = flags;
    return ParamMap::Create(map_id, pb, place, hInst, dlgTemplate, title, dlgProc);
}

void DestroyCPParamMap2(IParamMap2* map) {
    // One function serves the different homes, since the map remembers where its page lives. The
    // pointer must come from ParamMap::Create for the cast to hold.
    if (map) static_cast<ParamMap*>(map)->Destroy();
}

IParamMap2* CreateChildCPParamMap2(MapID map_id, IParamBlock2* pb, Interface* ip, HINSTANCE hInst,
                                   IParamMap2* parent, const char* dlgTemplate, const char* name,
                                   ParamMap2UserDlgProc* dlgProc) {
    // The dialog is made as a child window of the parent map's window, so the parent must have
    // that window already.
    if (!parent || !parent->GetHWnd()) return nullptr;
    ParamMap::Place place;
    place.home = ParamMap::Home::Child;
    place.ip = ip;
    place.parent = parent->GetHWnd();
    return ParamMap::Create(map_id, pb, place, hInst, dlgTemplate, name, dlgProc);
}

void DestroyChildCPParamMap2(IParamMap2* map) { DestroyCPParamMap2(map); }

IParamMap2* CreateMParamMap2(MapID map_id, IParamBlock2* pb, IMtlParams* imp, HWND hwMtlEdit, HINSTANCE hInst,
                             const char* dlgTemplate, const char* title, DWORD flags,
                             ParamMap2UserDlgProc* dlgProc, int category) {
    ParamMap::Place place;
    place.home = ParamMap::Home::MtlEditor;
    place.imp = imp;
    place.hwMtlEdit = hwMtlEdit;
    place.category = category;
    place.flags = flags;
    return ParamMap::Create(map_id, pb, place, hInst, dlgTemplate, title, dlgProc);
}

void DestroyMParamMap2(IParamMap2* map) { DestroyCPParamMap2(map); }
