// Parameter maps: the dialog of a rollout page bound to the parameters of one block.
#include "parammap_internal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include "host/debug.h"
#include "host/hold.h"
#include "host/testing/cmdpanel.h"
#include "host/testing/custcont.h"
#include "paramkind.h"

using pb2::Kind;
using pb2::KindOf;

namespace hostui {
namespace {

// Binds the controls of a dialog to the parameters of one block and carries values both ways.
// Create registers a map and opens its page, whose WM_INITDIALOG attaches the window and binds the
// controls. Show brings values from the block to the controls; control messages come back through
// Message to Commit, which writes the block as an undo step and redraws. Lifetime needs the most
// care: Destroy can be reached from inside one of the map's own messages, so it marks the map
// doomed, takes it out of the registry and leaves the deletion to the outermost message when busy_
// is not 0.
constexpr const char* kMapProp = "HostParamMap2";
constexpr const char* kUndoName = "Parameter Change";

std::vector<ParamMap*>& Registry() {
    static std::vector<ParamMap*> maps;
    return maps;
}

// Compares addresses and follows none, so it can be asked about a map that is already deleted.
bool Registered(const ParamMap* map) {
    auto& r = Registry();
    return std::find(r.begin(), r.end(), map) != r.end();
}

// What a spinner shows of the parameter's value: percentages as percent.
float DisplayScale(const ParamDef& d) { return BaseType(d.type) == TYPE_PCNT_FRAC ? 100.0f : 1.0f; }

// Values outside 0 to 1 are clamped, then rounded: 0.5 becomes 127.5 and so 128, which
// FromColorRef reads back as about 0.502.
BYTE ToByte(float c) { return BYTE(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

COLORREF ToColorRef(const Point3& p) { return RGB(ToByte(p.x), ToByte(p.y), ToByte(p.z)); }

Point3 FromColorRef(COLORREF c) {
    return Point3(GetRValue(c) / 255.0f, GetGValue(c) / 255.0f, GetBValue(c) / 255.0f);
}

bool IsCombo(HWND hwnd) {
    char cls[32] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    return _stricmp(cls, "ComboBox") == 0;
}

TSTR NameOf(ReferenceTarget* r) {
    if (!r) return TSTR("None");
    if (auto* m = dynamic_cast<MtlBase*>(r); m && !m->GetName().isNull()) return m->GetName();
    TSTR cls;
    r->GetClassName(cls);
    return cls;
}

bool IsMapButton(ControlType2 c) { return c == TYPE_TEXMAPBUTTON || c == TYPE_MTLBUTTON; }

// The material editor and the render-effects dialog tell their maps the time through their
// dialogs' SetTime; the command panel's maps and child panels follow the scene's.
bool FollowsSceneTime(ParamMap::Home home) {
    return home == ParamMap::Home::CommandPanel || home == ParamMap::Home::Child;
}

// Runs a map's message with the map kept alive until the outermost one returns.
struct Busy {
    explicit Busy(int& depth) : depth_(depth) { ++depth_; }
    ~Busy() { --depth_; }
    int& depth_;
};

} // namespace

const std::vector<ParamMap*>& ParamMap::All() { return Registry(); }

ParamMap::ParamMap(MapID id, IParamBlock2* pb, const Place& place)
    : id_(id), pblock_(pb), desc_(pb->GetDesc()), place_(place) {
    Registry().push_back(this);
    desc_->AddUI(this);
    pblock_->SetMap(this, id_);
}

ParamMap::~ParamMap() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    desc_->RemoveUI(this);
    // Another map may have taken this id on the block since then, and its entry must stay. After
    // Destroy these steps find nothing left to do.
    if (pblock_ && pblock_->GetMap(id_) == this) pblock_->SetMap(nullptr, id_);
    Unbind();
}

ParamMap* ParamMap::Create(MapID id, IParamBlock2* pb, const Place& place, HINSTANCE hInst,
                           const char* dlgTemplate, const char* title, ParamMap2UserDlgProc* proc) {
    if (!pb || !pb->GetDesc()) return nullptr;
    // The constructor enters the map in the registry before the page is opened, since
    // WM_INITDIALOG arrives during that call and DialogProc attaches a map if it is registered.
    // proc_ is set this early for the same reason.
    auto* map = new ParamMap(id, pb, place);
    map->proc_ = proc;
    HWND dlg = nullptr;
    LPARAM self = reinterpret_cast<LPARAM>(map);
    switch (place.home) {
    case Home::CommandPanel: {
        Interface* ip = place.ip ? place.ip : GetCOREInterface();
        map->place_.ip = ip;
        map->time_ = ip->GetTime();
        map->rollup_ = CommandPanelRollup();
        if (place.oldRollup) ip->DeleteRollupPage(place.oldRollup);
        dlg = ip->AddRollupPage(hInst, dlgTemplate, &DialogProc, title, self, place.flags, place.category);
        break;
    }
    case Home::MtlEditor:
        if (!place.imp) break;
        map->time_ = place.imp->GetTime();
        map->rollup_ = place.imp->GetMtlEditorRollup();
        dlg = place.imp->AddRollupPage(hInst, dlgTemplate, &DialogProc, title, self, place.flags,
                                       place.category);
        break;
    case Home::RenderEffects:
        if (!place.irp) break;
        map->time_ = place.irp->GetTime();
        dlg = place.irp->AddRollupPage(hInst, dlgTemplate, &DialogProc, title, self, place.flags,
                                       place.category);
        break;
    case Home::Child:
        map->place_.ip = place.ip ? place.ip : GetCOREInterface();
        map->time_ = map->place_.ip->GetTime();
        if (place.parent) dlg = CreateDialogParamA(hInst, dlgTemplate, place.parent, &DialogProc, self);
        break;
    }
    if (!dlg) {
        DebugPrint("parameter map of block \"%s\": the dialog cannot be made\n",
                   pb->GetDesc()->int_name.data());
        map->proc_ = nullptr; // not the map's yet
        delete map;
        return nullptr;
    }
    return map;
}

void ParamMap::Destroy() {
    // Closing the page sends messages that can lead back here; the second call must do nothing.
    if (doomed_) return;
    doomed_ = true;
    // Kept in a local because WM_NCDESTROY sets hwnd_ to null while the page is going.
    if (HWND h = hwnd_) {
        if (int open = PageOpen(); open >= 0 && desc_->cd)
            desc_->cd->SaveRolloutState(desc_, id_, place_.home == Home::MtlEditor, open == 1);
        if (place_.home == Home::CommandPanel)
            place_.ip->DeleteRollupPage(h);
        else if (place_.home == Home::MtlEditor)
            place_.imp->DeleteRollupPage(h);
        else if (place_.home == Home::RenderEffects)
            place_.irp->DeleteRollupPage(h);
        // A page that its panel no longer knows, and every child panel, goes here.
        if (IsWindow(h) && Of(h) == this) DestroyWindow(h);
    }
    // Closing the window normally ends the drag in WM_NCDESTROY; this covers a map whose hold is
    // still open.
    if (dragHold_) {
        dragHold_ = false;
        theHold.Accept(kUndoName);
    }
    // Taken out before the deletion below, so the map no longer calls the procedure and it can be
    // released after the map is gone.
    ParamMap2UserDlgProc* proc = proc_;
    proc_ = nullptr;
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    desc_->RemoveUI(this);
    if (pblock_ && pblock_->GetMap(id_) == this) pblock_->SetMap(nullptr, id_);
    pblock_ = nullptr;
    // While a message of this map is on the stack the object must stay; DialogProc or
    // SetUserDlgProc then deletes it when the count is back at 0.
    if (busy_ == 0) delete this;
    if (proc) proc->DeleteThis();
}

ParamMap* ParamMap::Of(HWND dialog) {
    return dialog ? static_cast<ParamMap*>(GetPropA(dialog, kMapProp)) : nullptr;
}

void ParamMap::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    SetPropA(hwnd, kMapProp, this);
    // Rollout code of the modules finds "its" dialog through the window's user data.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

INT_PTR CALLBACK ParamMap::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ParamMap* map = nullptr;
    if (msg == WM_INITDIALOG) {
        map = reinterpret_cast<ParamMap*>(lParam);
        if (map && Registered(map)) map->Attach(hwnd);
    } else {
        map = Of(hwnd);
    }
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no map yet.
    if (!map) return FALSE;
    INT_PTR r;
    {
        Busy busy(map->busy_);
        r = map->Message(msg, wParam, lParam);
    }
    // doomed_ alone is not enough: Destroy itself may be waiting for its window to close with
    // busy_ at 0 outside this message, and it still needs the object. Once Destroy has taken the
    // map out of the registry and returned because a message was running, the deletion falls to
    // this line.
    if (map->doomed_ && map->busy_ == 0 && !Registered(map)) delete map;
    return r;
}

INT_PTR ParamMap::CallUser(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc_ || !hwnd_) return FALSE;
    return proc_->DlgProc(time_, this, hwnd_, msg, wParam, lParam);
}

INT_PTR ParamMap::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    WORD ctrl = LOWORD(wParam);
    switch (msg) {
    case WM_INITDIALOG: {
        // Controls are bound and filled before the user procedure sees them. AfterUserInit runs
        // later because the procedure may fill list boxes or change which controls are enabled.
        Bind();
        Invalidate();
        INT_PTR r = proc_ ? CallUser(msg, wParam, lParam) : TRUE;
        AfterUserInit();
        return r;
    }
    case WM_NCDESTROY: {
        // The procedure gets the message while hwnd_ still names the window; the custom controls
        // are released after it.
        INT_PTR r = CallUser(msg, wParam, lParam);
        Unbind();
        RemovePropA(hwnd_, kMapProp);
        hwnd_ = nullptr;
        if (dragHold_) {
            dragHold_ = false;
            theHold.Accept(kUndoName);
        }
        return r;
    }
    case CC_SPINNER_BUTTONDOWN:
    case CC_SPINNER_BUTTONUP:
        // These messages go on to the user procedure as well, after the map has acted, so it finds
        // a committed value already in the block.
        if (Binding* b = FindControl(ctrl); b && b->spin)
            SpinnerDrag(msg == CC_SPINNER_BUTTONDOWN, HIWORD(wParam) != 0);
        break;
    case CC_SPINNER_CHANGE:
        if (Binding* b = FindControl(ctrl); b && b->spin) SpinnerChanged(*b);
        break;
    case CC_COLOR_CHANGE:
        if (Binding* b = FindControl(ctrl); b && b->swatch) SwatchChanged(*b, HIWORD(wParam) != 0);
        break;
    case WM_COMMAND:
        if (Binding* b = FindControl(ctrl)) {
            if (IsMapButton(b->def->ctrl_type)) {
                // The user procedure may take a map button over; otherwise the editor opens the map.
                size_t at = size_t(b - bindings_.data());
                INT_PTR r = CallUser(msg, wParam, lParam);
                // A non-zero result means that the procedure handled the click itself. It may also
                // have destroyed the map, hence doomed_, and the binding is looked up by position
                // again rather than through a pointer held over the call.
                if (!r && HIWORD(wParam) == BN_CLICKED && !doomed_) MapButton(bindings_[at]);
                return r;
            }
            Command(*b, ctrl, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        }
        break;
    }
    return CallUser(msg, wParam, lParam);
}

// Binding.

void ParamMap::Bind() {
    Unbind();
    bindings_.clear();
    for (int i = 0; i < desc_->Count(); ++i) {
        const ParamDef& d = desc_->GetParamDefByIndex(i);
        if (d.ctrl_type == TYPE_NOCONTROL || d.ctrl_IDs.empty()) continue;
        Binding b;
        b.index = i;
        // Points into the descriptor's own list, so the descriptor must outlive the map.
        b.def = &d;
        b.enabled = d.enabled != FALSE;
        HWND first = GetDlgItem(hwnd_, d.ctrl_IDs[0]);
        switch (d.ctrl_type) {
        case TYPE_SPINNER:
            if (d.CtrlCount() < 2) break;
            b.spin = GetISpinner(GetDlgItem(hwnd_, d.ctrl_IDs[1]));
            if (!b.spin) break;
            // An integer without a range gets the full int range. Float limits are in display
            // units: a TYPE_PCNT_FRAC range of 0 to 1 becomes 0 to 100.
            if (KindOf(d.type) == Kind::Int)
                b.spin->SetLimits(d.has_range ? d.range_low.i : INT_MIN,
                                  d.has_range ? d.range_high.i : INT_MAX, FALSE);
            else if (d.has_range)
                b.spin->SetLimits(d.range_low.f * DisplayScale(d), d.range_high.f * DisplayScale(d), FALSE);
            if (d.scale <= 0.0f)
                b.spin->SetAutoScale(TRUE);
            else
                b.spin->SetScale(d.scale);
            b.spin->LinkToEdit(first, d.spin_type);
            break;
        case TYPE_CHECKBUTTON:
            if ((b.button = GetICustButton(first))) b.button->SetType(CBT_CHECK);
            break;
        case TYPE_TEXMAPBUTTON:
        case TYPE_MTLBUTTON:
            b.button = GetICustButton(first);
            break;
        case TYPE_COLORSWATCH:
            b.swatch = GetIColorSwatch(first, 0, pblock_ ? pblock_->GetLocalName(d.ID).data() : "");
            break;
        case TYPE_INTLISTBOX:
            if (!d.list_items.empty()) {
                bool combo = IsCombo(first);
                SendMessageA(first, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
                for (int item : d.list_items) {
                    // A missing string still adds an empty line, so the later items keep the index
                    // that stands for their value.
                    TSTR text = pb2::StringText(*desc_, item);
                    SendMessageA(first, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(text.data()));
                }
            }
            break;
        default:
            break;
        }
        bindings_.push_back(b);
    }
}

void ParamMap::Unbind() {
    for (Binding& b : bindings_) {
        ReleaseISpinner(b.spin);
        ReleaseICustButton(b.button);
        ReleaseIColorSwatch(b.swatch);
        b.spin = nullptr;
        b.button = nullptr;
        b.swatch = nullptr;
    }
}

void ParamMap::AfterUserInit() {
    if (!hwnd_) return;
    // A selection set before the user procedure filled its list would be lost, so list boxes are
    // shown again.
    for (Binding& b : bindings_)
        if (b.def->ctrl_type == TYPE_INTLISTBOX) Show(b);
    for (Binding& b : bindings_)
        ShowEnabled(b);
}

ParamMap::Binding* ParamMap::Find(ParamID id) {
    for (Binding& b : bindings_)
        if (b.def->ID == id) return &b;
    return nullptr;
}

ParamMap::Binding* ParamMap::FindControl(int ctrlId) {
    for (Binding& b : bindings_)
        if (std::find(b.def->ctrl_IDs.begin(), b.def->ctrl_IDs.end(), ctrlId) != b.def->ctrl_IDs.end())
            return &b;
    return nullptr;
}

// Showing values.

void ParamMap::Show(Binding& b) {
    if (!pblock_ || !hwnd_) return;
    const ParamDef& d = *b.def;
    TimeValue t = time_;
    Interval valid = FOREVER;
    HWND first = GetDlgItem(hwnd_, d.ctrl_IDs[0]);
    switch (d.ctrl_type) {
    case TYPE_SPINNER:
        if (!b.spin) break;
        if (KindOf(d.type) == Kind::Int) {
            int v = 0;
            pblock_->GetValue(d.ID, t, v, valid);
            // FALSE keeps the spinner from reporting the change, which would otherwise come back
            // as a commit.
            b.spin->SetValue(v, FALSE);
        } else {
            float v = 0.0f;
            pblock_->GetValue(d.ID, t, v, valid);
            b.spin->SetValue(v * DisplayScale(d), FALSE);
        }
        b.spin->SetKeyBrackets(pblock_->KeyFrameAtTime(d.ID, t));
        break;
    case TYPE_SINGLECHECKBOX:
        CheckDlgButton(hwnd_, d.ctrl_IDs[0], pblock_->GetInt(d.ID, t) ? BST_CHECKED : BST_UNCHECKED);
        break;
    case TYPE_CHECKBUTTON:
        if (b.button) b.button->SetCheck(pblock_->GetInt(d.ID, t) != 0);
        break;
    case TYPE_COLORSWATCH:
        if (!b.swatch) break;
        b.swatch->SetColor(ToColorRef(pblock_->GetPoint3(d.ID, t)), FALSE);
        b.swatch->SetKeyBrackets(pblock_->KeyFrameAtTime(d.ID, t));
        break;
    case TYPE_INTLISTBOX:
        SendMessageA(first, IsCombo(first) ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(pblock_->GetInt(d.ID, t)),
                     0);
        break;
    case TYPE_RADIO: {
        int v = pblock_->GetInt(d.ID, t);
        // Each button is checked or cleared against its own value: with vals 2 and 5 and a value
        // of 5 the second is checked; a value that is not listed clears the group.
        for (int k = 0; k < d.CtrlCount(); ++k)
            CheckDlgButton(hwnd_, d.ctrl_IDs[size_t(k)],
                           d.vals[size_t(k)] == v ? BST_CHECKED : BST_UNCHECKED);
        break;
    }
    case TYPE_TEXMAPBUTTON:
    case TYPE_MTLBUTTON:
        if (b.button) b.button->SetText(NameOf(pblock_->GetReferenceTarget(d.ID, t)));
        break;
    default:
        break;
    }
}

bool ParamMap::SwitchesOn(const Binding& b) {
    if (!pblock_) return true;
    // Several parameters may list this one in their enable_ctrls, and one of them at 0 is enough
    // to disable it.
    for (int i = 0; i < desc_->Count(); ++i) {
        const ParamDef& sw = desc_->GetParamDefByIndex(i);
        bool lists =
            std::find(sw.enable_ctrls.begin(), sw.enable_ctrls.end(), b.def->ID) != sw.enable_ctrls.end();
        if (lists && !pblock_->GetInt(sw.ID, time_)) return false;
    }
    return true;
}

void ParamMap::ShowEnabled(Binding& b) {
    if (!hwnd_) return;
    BOOL on = b.enabled && SwitchesOn(b);
    if (b.spin) {
        b.spin->Enable(on);
    } else if (b.button) {
        b.button->Enable(on);
    } else if (b.swatch) {
        // Disabling closes an open picker without a word: what it shows counts as chosen.
        if (!on && b.pickerSession) {
            // Puts the value from before the picker back, so the commit below makes one step from
            // there. It also clears pickerSession, which stops the redraw inside Commit from
            // coming in here again.
            EndPickerSession(b);
            Commit(b, FromColorRef(b.swatch->GetColor()));
        }
        b.swatch->Enable(on);
    } else {
        for (int id : b.def->ctrl_IDs)
            EnableWindow(GetDlgItem(hwnd_, id), on);
    }
}

void ParamMap::Invalidate() {
    for (Binding& b : bindings_)
        Show(b);
    for (Binding& b : bindings_)
        ShowEnabled(b);
}

void ParamMap::Invalidate(ParamID id, int) {
    if (Binding* b = Find(id)) {
        Show(*b);
        ShowEnabled(*b);
    }
    // The listed parameters change in their enabled state alone, so their values are not read
    // again. An unknown id gives an empty list.
    for (int listed : desc_->GetParamDef(id).enable_ctrls)
        if (Binding* e = Find(ParamID(listed))) ShowEnabled(*e);
}

void ParamMap::InvalidateUI(ParamID id, int tabIndex) {
    if (!pblock_) return;
    if (id < 0)
        Invalidate();
    else
        Invalidate(id, tabIndex);
}

void ParamMap::Enable(ParamID id, BOOL onOff, int) {
    if (Binding* b = Find(id)) {
        // Remembered apart from the switches: enabling a control whose switch parameter is 0 takes
        // effect when the switch is turned on.
        b->enabled = onOff != FALSE;
        ShowEnabled(*b);
    }
}

void ParamMap::SetRange(ParamID id, float low, float high, int) {
    Binding* b = Find(id);
    if (!b || !b->spin) return;
    // The new limits live in the spinner; the descriptor's range is untouched and returns with the
    // next Bind. Integer ends are rounded, 2.6 to 3.
    if (KindOf(b->def->type) == Kind::Int)
        b->spin->SetLimits(int(std::lround(low)), int(std::lround(high)), FALSE);
    else
        b->spin->SetLimits(low * DisplayScale(*b->def), high * DisplayScale(*b->def), FALSE);
}

void ParamMap::SetParamBlock(IParamBlock2* pb) {
    if (pb == pblock_) return;
    // The bindings describe this map's descriptor while values come from the block, so both must
    // agree on ids and controls. nullptr is accepted and leaves the controls without a source.
    if (pb && pb->GetDesc() != desc_ && !desc_->SameControls(*pb->GetDesc())) {
        DebugPrint("parameter map of block \"%s\": a block of another descriptor is refused\n",
                   desc_->int_name.data());
        return;
    }
    if (pblock_ && pblock_->GetMap(id_) == this) pblock_->SetMap(nullptr, id_);
    pblock_ = doomed_ ? nullptr : pb;
    if (pblock_) pblock_->SetMap(this, id_);
    if (proc_) proc_->SetParamBlock(pblock_);
    Invalidate();
}

void ParamMap::SetUserDlgProc(ParamMap2UserDlgProc* proc) {
    if (proc == proc_) return;
    ParamMap2UserDlgProc* old = proc_;
    proc_ = proc;
    if (old) old->DeleteThis();
    // The page was opened before this procedure came, so it gets its WM_INITDIALOG now. The count
    // in busy_ keeps the map until the call returns; if the procedure destroyed it, the last line
    // deletes it as DialogProc would.
    if (proc_ && hwnd_) {
        Busy busy(busy_);
        CallUser(WM_INITDIALOG, 0, 0);
        AfterUserInit();
    }
    if (doomed_ && busy_ == 0 && !Registered(this)) delete this;
}

void ParamMap::SetTime(TimeValue t) {
    time_ = t;
    Invalidate();
    // Update comes after the redraw, so the procedure has the last word on what the controls show.
    if (proc_) {
        Interval valid = FOREVER;
        proc_->Update(t, valid, this);
    }
}

int ParamMap::PageOpen() const {
    // Gives -1 for what is not a page of a known rollup window: child panels, and render-effects
    // pages, for which Create sets no rollup_.
    if (!hwnd_ || !rollup_ || place_.home == Home::Child) return -1;
    int i = rollup_->GetPanelIndex(hwnd_);
    return i < 0 ? -1 : rollup_->IsPanelOpen(i) ? 1 : 0;
}

void ParamMap::SetPageOpen(bool open) {
    if (PageOpen() < 0) return;
    rollup_->SetPanelOpen(rollup_->GetPanelIndex(hwnd_), open);
}

int ParamMap::SubTexOf(HWND hwnd) const {
    for (const Binding& b : bindings_)
        if (b.def->ctrl_type == TYPE_TEXMAPBUTTON && b.button && b.button->GetHwnd() == hwnd)
            return b.def->sub_texmap;
    return -1;
}

int ParamMap::SubMtlOf(HWND hwnd) const {
    for (const Binding& b : bindings_)
        if (b.def->ctrl_type == TYPE_MTLBUTTON && b.button && b.button->GetHwnd() == hwnd)
            return b.def->sub_mtl;
    return -1;
}

void ParamMap::ActivateSwatches(BOOL onOff) {
    for (Binding& b : bindings_)
        if (b.swatch) b.swatch->Activate(onOff);
}

// Changes from the controls.

bool ParamMap::Writable(Binding& b) {
    if (pblock_ && !(b.def->flags & P_READ_ONLY)) return true;
    Show(b); // what cannot be changed shows its value again
    return false;
}

template <class V> void ParamMap::Commit(Binding& b, const V& v) {
    if (!Writable(b)) return;
    theHold.Begin();
    pblock_->SetValue(b.def->ID, time_, v);
    theHold.Accept(kUndoName);
    Committed(b);
}

// The block holds the value now (as the accessor left it): the controls show it.
void ParamMap::Committed(Binding& b) {
    // Setting the value may run an accessor or a redraw that destroys this map or takes its block
    // away.
    if (doomed_ || !pblock_) return;
    Invalidate(b.def->ID);
    if (place_.home == Home::MtlEditor && place_.imp) place_.imp->MtlChanged();
}

void ParamMap::Command(Binding& b, WORD ctrlId, WORD code, HWND control) {
    const ParamDef& d = *b.def;
    switch (d.ctrl_type) {
    case TYPE_SINGLECHECKBOX: {
        if (code != BN_CLICKED || !pblock_) return;
        // An automatic check box has already changed its own mark when BN_CLICKED arrives, so the
        // mark is the new value. A plain one has not: with a value of 1 in the block, the click
        // commits 0.
        LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
        bool automatic = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE;
        bool on =
            automatic ? IsDlgButtonChecked(hwnd_, ctrlId) == BST_CHECKED : !pblock_->GetInt(d.ID, time_);
        Commit(b, on ? 1 : 0);
        return;
    }
    case TYPE_CHECKBUTTON:
        if (code == BN_CLICKED && b.button) Commit(b, b.button->IsChecked() ? 1 : 0);
        return;
    case TYPE_RADIO: {
        if (code != BN_CLICKED) return;
        // FindControl chose this binding by the same id, so the search finds it. Its position
        // picks the value: ids 11 and 12 with vals 0 and 5 turn a click on 12 into 5.
        auto at = std::find(d.ctrl_IDs.begin(), d.ctrl_IDs.end(), int(ctrlId));
        Commit(b, d.vals[size_t(at - d.ctrl_IDs.begin())]);
        return;
    }
    case TYPE_INTLISTBOX: {
        bool combo = IsCombo(control);
        if (code != (combo ? CBN_SELCHANGE : LBN_SELCHANGE)) return;
        LRESULT sel = SendMessageA(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
        if (sel >= 0) Commit(b, int(sel));
        return;
    }
    default:
        return;
    }
}

void ParamMap::MapButton(Binding& b) {
    if (b.def->ctrl_type != TYPE_TEXMAPBUTTON || place_.home != Home::MtlEditor || !place_.hwMtlEdit ||
        !pblock_)
        return;
    // Posted, not sent, so the editor acts after this click has been handled.
    PostMessageA(place_.hwMtlEdit, WM_TEXMAP_BUTTON, WPARAM(b.def->sub_texmap),
                 reinterpret_cast<LPARAM>(pblock_->GetOwner()));
}

// A spinner drag (press to release) is one undo step: the map opens the hold at the press unless
// one is open already, and closes it at the release, or cancels it when the drag was cancelled.
void ParamMap::SpinnerDrag(bool begin, bool keep) {
    if (begin) {
        // A hold opened by someone else is left to them: dragHold_ stays false and the release
        // does nothing.
        if (!dragHold_ && theHold.Level() == 0) {
            theHold.Begin();
            dragHold_ = true;
        }
        return;
    }
    if (!dragHold_) return;
    dragHold_ = false;
    if (keep)
        theHold.Accept(kUndoName);
    else
        theHold.Cancel();
}

void ParamMap::SpinnerChanged(Binding& b) {
    // Inside a drag the change joins the drag's hold; a typed value is a step of its own.
    if (KindOf(b.def->type) == Kind::Int)
        Commit(b, b.spin->GetIVal());
    else
        Commit(b, b.spin->GetFVal() / DisplayScale(*b.def));
}

// The colour picker tells of every change it shows and then of the final colour when it is
// closed with OK; Cancel brings the first colour back. The picker's changes reach the parameter
// at once but make no undo record; the final one makes one step from the value before the picker.
void ParamMap::SwatchChanged(Binding& b, bool final) {
    // Read before the block is written, because the redraw after a write sets the swatch to the
    // block's colour.
    Point3 c = FromColorRef(b.swatch->GetColor());
    if (!pblock_) return;
    if (!final) {
        if (!b.pickerSession) {
            b.pickerSession = true;
            b.sessionStart.p = pblock_->GetPoint3(b.def->ID, time_);
        }
        if (Writable(b)) {
            theHold.Suspend();
            pblock_->SetValue(b.def->ID, time_, c);
            theHold.Resume();
            Committed(b);
        }
        // A picker that is gone was cancelled: the session ends with the colour it started from.
        if (!ColorPickerOf(b.swatch->GetHwnd())) b.pickerSession = false;
        return;
    }
    // The start value goes back first: from red through a green preview to a final blue, undo
    // returns to red and not to green.
    EndPickerSession(b);
    Commit(b, c);
}

void ParamMap::EndPickerSession(Binding& b) {
    if (!b.pickerSession) return;
    b.pickerSession = false;
    if (!pblock_ || (b.def->flags & P_READ_ONLY)) return;
    theHold.Suspend();
    pblock_->SetValue(b.def->ID, time_, b.sessionStart.p);
    theHold.Resume();
}

void CommandPanelTimeChanged(TimeValue t) {
    // SetTime runs user procedures that may create or destroy maps, so the loop goes over a copy
    // and asks the registry before it touches a map.
    std::vector<ParamMap*> maps = Registry();
    for (ParamMap* map : maps)
        if (Registered(map) && FollowsSceneTime(map->GetHome()) && map->GetTime() != t) map->SetTime(t);
}

} // namespace hostui
