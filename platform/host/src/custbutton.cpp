// The host's custom button: a push or check button with text or images from an image list, a
// tooltip, a highlight colour for a pressed-in check button, right-click notices, a fly-off strip
// of alternative images, and drag and drop through a DADMgr. Clicks reach the parent as
// WM_COMMAND with BN_CLICKED (BN_RIGHTCLICK, BN_FLYOFF for the others).
#include <algorithm>
#include <string>
#include <vector>
#include "host/custcont.h"
#include "host/dadmgr.h"
#include "host/testing/custcont.h"
#include "host/uicolors.h"
#include "ui_internal.h"

namespace hostui {
namespace {

// Runs a button whose whole behaviour hangs on one mouse gesture. Proc turns messages into Press,
// Move and Release, or Abandon when the capture is lost, and these settle whether the gesture ends
// as a click, a fly-off choice or a drop. Press takes the mouse capture, so the button itself
// follows the pointer over its strip and over other windows. The strip is a separate popup that
// keeps a pointer back to its button and only paints. Setters store state and invalidate, and
// Paint works out the look from that state. RegisterCustButtonClass has to run first, because the
// atoms it sets are how a window is recognised as a button.
ATOM g_atom = 0;
ATOM g_flyAtom = 0;
constexpr const char* kFlyOffClass = "HostFlyOff";
enum : UINT_PTR { kFlyOffTimer = 1 };

// Indexes are for the raised and pressed looks, enabled and disabled; w and h serve only to centre
// the image. The list handle is merely stored and never destroyed here, so its owner must keep it
// valid while the button shows it.
struct Images {
    HIMAGELIST list = nullptr;
    int outEn = 0, inEn = 0, outDis = 0, inDis = 0, w = 0, h = 0;
};

// Centres by the stated image size: in a rectangle from 0 to 100 a 16 wide image starts at (0 +
// 100 - 16) / 2 = 42. An image larger than the rectangle overhangs it evenly.
void DrawImage(HDC dc, const RECT& rc, const Images& im, int index) {
    int x = (rc.left + rc.right - im.w) / 2, y = (rc.top + rc.bottom - im.h) / 2;
    ImageList_Draw(im.list, index, dc, x, y, ILD_TRANSPARENT);
}

// The object can outlive its window while someone still holds a use of it, which is why the
// interface methods test hwnd_ before touching the window.
class CustButton final : public ICustButton, public WindowObject {
public:
    explicit CustButton(HWND hwnd) : WindowObject(hwnd) {}

    HWND GetHwnd() override { return hwnd_; }
    void Enable(BOOL onOff) override {
        if (hwnd_) EnableWindow(hwnd_, onOff);
    }
    void Disable() override { Enable(FALSE); }
    BOOL IsEnabled() override { return hwnd_ && IsWindowEnabled(hwnd_); }

    void SetText(const char* text) override {
        if (hwnd_) SetWindowTextA(hwnd_, text ? text : "");
        Redraw();
    }
    void GetText(char* buffer, int size) override {
        if (!buffer || size <= 0) return;
        // Terminated up front, so the caller gets a valid string even when the window is gone.
        buffer[0] = '\0';
        if (hwnd_) GetWindowTextA(hwnd_, buffer, size);
    }
    void SetImage(HIMAGELIST images, int outEnabled, int inEnabled, int outDisabled, int inDisabled, int w,
                  int h) override {
        images_ = {images, outEnabled, inEnabled, outDisabled, inDisabled, w, h};
        Redraw();
    }
    void SetType(CustButType type) override {
        type_ = type;
        Redraw();
    }
    // Sets the state without telling the parent; only a click made by the user sends BN_CLICKED.
    // The flag is kept for a push button too, but Paint heeds it only for CBT_CHECK.
    void SetCheck(BOOL checked) override {
        checked_ = checked != FALSE;
        Redraw();
    }
    BOOL IsChecked() override { return checked_; }
    void SetTooltip(BOOL onOff, const char* text) override;
    void SetHighlightColor(COLORREF color) override {
        highlight_ = color;
        Redraw();
    }
    COLORREF GetHighlightColor() override { return highlight_; }
    void SetRightClickNotify(BOOL notify) override { rightClickNotify_ = notify; }
    // Copies the entries, so the caller's array need not last. A negative count acts as zero, and
    // init is clamped into range: with 5 entries, an init of 9 selects entry 4. The parent gets no
    // BN_FLYOFF for this.
    void SetFlyOff(int count, const FlyOffData* data, int timeOut, int init, int dir) override {
        flyOff_.assign(data, data + std::max(count, 0));
        flyTimeout_ = timeOut;
        flyDir_ = dir;
        current_ = flyOff_.empty() ? 0 : std::clamp(init, 0, int(flyOff_.size()) - 1);
        Redraw();
    }
    // An entry out of range is ignored, not clamped. The notice goes out last, so a parent that
    // calls GetCurFlyOff from its handler already reads the new entry; it is sent even if the
    // entry was current before.
    void SetCurFlyOff(int entry, BOOL notify) override {
        if (entry < 0 || entry >= int(flyOff_.size())) return;
        current_ = entry;
        Redraw();
        if (notify && hwnd_) Command(BN_FLYOFF);
    }
    int GetCurFlyOff() override { return current_; }
    void SetDADMgr(DADMgr* mgr) override { dad_ = mgr; }
    DADMgr* GetDADMgr() override { return dad_; }

    HWND Tooltip() const { return tooltip_; }
    const Images& ImagesShown() const { return images_; }
    // What the fly-off strip draws for entry i.
    void PaintFlyEntry(HDC dc, const RECT& rc, int i, bool hot) {
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        RECT r = rc;
        DrawEdge(dc, &r, hot ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        // Entries show their enabled, raised image whatever the button's own state; the hot one
        // differs only by its sunken edge.
        if (images_.list) DrawImage(dc, rc, images_, flyOff_[size_t(i)].iOutEn);
    }
    int FlyCount() const { return int(flyOff_.size()); }
    int FlyHot() const { return flyHot_; }
    int FlyDir() const { return flyDir_; }

    void Paint(HDC dc);
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void Redraw() {
        if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // SendMessage returns only after the parent has handled the notice, and the parent may destroy
    // the button in that time. Callers therefore finish their state changes first and hold a use
    // across the call.
    void Command(WORD code) {
        HWND parent = GetParent(hwnd_);
        if (parent)
            SendMessageA(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd_)), code),
                         reinterpret_cast<LPARAM>(hwnd_));
    }
    bool Inside(POINT p) const {
        RECT rc;
        GetClientRect(hwnd_, &rc);
        return PtInRect(&rc, p);
    }
    void Press();
    void Move(POINT p);
    void Release(POINT p);
    void Abandon();
    void OpenFlyOff();
    void CloseFlyOff();
    int FlyEntryAt(POINT screen) const;
    HWND DropTarget(POINT screen, POINT& local) const;

    CustButType type_ = CBT_PUSH;
    bool checked_ = false;
    Images images_;
    HWND tooltip_ = nullptr;
    COLORREF highlight_ = GetColorManager()->GetColor(-1);
    BOOL rightClickNotify_ = FALSE;
    std::vector<FlyOffData> flyOff_;
    // current_ indexes flyOff_ and stays within it whenever the list is not empty, which Paint
    // relies on without checking.
    int flyTimeout_ = 0, flyDir_ = FLY_DOWN, current_ = 0;
    HWND flyStrip_ = nullptr;
    // The entry under the pointer while the strip is open, or -1 for none.
    int flyHot_ = -1;
    DADMgr* dad_ = nullptr;
    HFONT font_ = nullptr;
    // pressed_ spans the gesture from Press to Release or Abandon. inside_ is followed only while
    // neither strip nor drag is active, so Release must look at those two before it trusts inside_
    // as a click.
    bool pressed_ = false, inside_ = false, dragging_ = false;
    // Set for the length of a drag only; the type and new flag below are fetched along with it and
    // passed unchanged to the target's manager.
    ReferenceTarget* dragged_ = nullptr;
    SClass_ID dragType_ = 0;
    BOOL dragNew_ = FALSE;
};

// The cast itself checks nothing; looking the object up by class atom is what keeps other windows
// out, so callers must test the result for null.
CustButton* ButtonOf(HWND hwnd) { return static_cast<CustButton*>(ObjectOf(hwnd, g_atom)); }

void CustButton::SetTooltip(BOOL onOff, const char* text) {
    if (!hwnd_) return;
    // The tooltip window is made on the first call and reused afterwards. TTF_SUBCLASS lets it
    // watch the button's mouse messages by itself, so Proc needs no relaying code.
    if (!tooltip_) {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        tooltip_ =
            CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, Module(), nullptr);
        if (!tooltip_) return;
        TOOLINFOA ti = {};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = hwnd_;
        ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
        ti.lpszText = const_cast<char*>("");
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    // The tool is found by hwnd and uId together, so both must match the values it was added with.
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    ti.lpszText = const_cast<char*>(onOff && text ? text : "");
    SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageA(tooltip_, TTM_ACTIVATE, onOff, 0);
}

void CustButton::Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    bool enabled = IsWindowEnabled(hwnd_);
    bool checkedIn = type_ == CBT_CHECK && checked_;
    // A checked button stays in regardless of the mouse. Otherwise it looks pressed only while
    // letting go would click it: dragging off, starting a drag or opening the strip raises it
    // again.
    bool in = checkedIn || (pressed_ && inside_ && !dragging_ && !flyStrip_);
    HBRUSH face = checkedIn ? CreateSolidBrush(highlight_) : nullptr;
    FillRect(dc, &rc, face ? face : GetSysColorBrush(COLOR_BTNFACE));
    // Only the brush created here is deleted; the one from GetSysColorBrush belongs to the system.
    if (face) DeleteObject(face);
    RECT edge = rc;
    DrawEdge(dc, &edge, in ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (images_.list) {
        Images im = images_;
        // With a fly-off, the current entry supplies the four indexes, while list and size still
        // come from SetImage. The change is made on a copy, so images_ keeps what the caller set.
        if (!flyOff_.empty()) {
            const FlyOffData& f = flyOff_[size_t(current_)];
            im.outEn = f.iOutEn, im.inEn = f.iInEn, im.outDis = f.iOutDis, im.inDis = f.iInDis;
        }
        DrawImage(dc, rc, im, enabled ? (in ? im.inEn : im.outEn) : (in ? im.inDis : im.outDis));
    } else {
        std::string text = WindowText(hwnd_);
        HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT t = rc;
        // Shifting the text one pixel right and down makes it sink with the edge.
        if (in) OffsetRect(&t, 1, 1);
        DrawTextA(dc, text.c_str(), -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        if (oldFont) SelectObject(dc, oldFont);
    }
    if (flyOff_.size() > 1) {
        // A small corner mark tells the artist the button has a fly-off.
        POINT mark[3] = {
            {rc.right - 2, rc.bottom - 6}, {rc.right - 2, rc.bottom - 2}, {rc.right - 6, rc.bottom - 2}};
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Polygon(dc, mark, 3);
        SelectObject(dc, oldBrush);
    }
}

void CustButton::Press() {
    pressed_ = inside_ = true;
    dragging_ = false;
    // Capture keeps moves and the button-up coming here when the pointer leaves the button, which
    // strip tracking and dragging both depend on.
    SetCapture(hwnd_);
    Redraw();
    // A single entry only supplies images, since there is nothing to choose from. A timeout of
    // zero or less opens the strip at once; otherwise the button must be held that long.
    if (flyOff_.size() > 1) {
        if (flyTimeout_ <= 0)
            OpenFlyOff();
        else
            SetTimer(hwnd_, kFlyOffTimer, UINT(flyTimeout_), nullptr);
    }
}

void CustButton::Move(POINT p) {
    POINT screen = p;
    ClientToScreen(hwnd_, &screen);
    // An open strip takes every move, so no drag can start from it. Repainting only when the hot
    // entry changes avoids flicker.
    if (flyStrip_) {
        int hot = FlyEntryAt(screen);
        if (hot != flyHot_) {
            flyHot_ = hot;
            InvalidateRect(flyStrip_, nullptr, FALSE);
        }
        return;
    }
    // A drag starts once the pointer leaves the button and the manager names both a type and an
    // object. If it offers neither, the gesture goes on as an ordinary press.
    if (!dragging_ && dad_ && !Inside(p)) {
        dragType_ = dad_->GetDragType(hwnd_, p);
        dragged_ = dragType_ ? dad_->GetInstance(hwnd_, p, dragType_) : nullptr;
        if (dragged_) {
            dragNew_ = dad_->IsNew(hwnd_, p, dragType_);
            dragging_ = true;
            // Without this the strip could still open in the middle of the drag.
            KillTimer(hwnd_, kFlyOffTimer);
            Redraw();
        }
    }
    if (dragging_) {
        POINT local;
        HWND target = DropTarget(screen, local);
        CustButton* to = target ? ButtonOf(target) : nullptr;
        HCURSOR cursor = nullptr;
        // The target's manager decides, not the source's. DropTarget returns only buttons that
        // have a manager, so to->dad_ needs no test here.
        if (to && to->dad_->OkToDrop(dragged_, hwnd_, target, local, dragType_, dragNew_))
            cursor = to->dad_->DropCursor(dragged_, hwnd_, target, local, dragType_, dragNew_);
        else
            cursor = LoadCursor(nullptr, IDC_NO);
        SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    bool inside = Inside(p);
    if (inside != inside_) {
        inside_ = inside;
        Redraw();
    }
}

void CustButton::Release(POINT p) {
    // The outcome is read before the state is cleared. The strip must also still exist when
    // FlyEntryAt measures it, so the choice is taken before CloseFlyOff.
    bool wasDragging = dragging_, clicked = inside_, fly = flyStrip_ != nullptr;
    POINT screen = p;
    ClientToScreen(hwnd_, &screen);
    int chosen = fly ? FlyEntryAt(screen) : -1;
    pressed_ = inside_ = dragging_ = false;
    KillTimer(hwnd_, kFlyOffTimer);
    CloseFlyOff();
    // Releasing the capture sends WM_CAPTURECHANGED straight back to Proc. As pressed_ is already
    // false, Abandon does not run and dragged_ survives for the drop below.
    if (GetCapture() == hwnd_) ReleaseCapture();
    Redraw();
    if (fly) {
        if (chosen >= 0) SetCurFlyOff(chosen, TRUE);
    } else if (wasDragging) {
        POINT local;
        HWND target = DropTarget(screen, local);
        CustButton* to = target ? ButtonOf(target) : nullptr;
        if (to && to->dad_->OkToDrop(dragged_, hwnd_, target, local, dragType_, dragNew_))
            to->dad_->Drop(dragged_, target, local, dragType_, dad_, FALSE);
    } else if (clicked) {
        // The check flips before the notice, so the parent reads the new state from IsChecked.
        if (type_ == CBT_CHECK) checked_ = !checked_;
        Redraw();
        Command(BN_CLICKED);
    }
    dragged_ = nullptr;
}

// Ends a gesture whose capture was taken away: everything is reset and nothing is clicked, chosen
// or dropped.
void CustButton::Abandon() {
    pressed_ = inside_ = dragging_ = false;
    dragged_ = nullptr;
    KillTimer(hwnd_, kFlyOffTimer);
    CloseFlyOff();
    Redraw();
}

void CustButton::OpenFlyOff() {
    if (flyStrip_ || flyOff_.size() < 2) return;
    RECT rc;
    GetWindowRect(hwnd_, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top, n = int(flyOff_.size());
    // The strip starts on the button and runs away from it in the fly-off direction.
    RECT strip = {rc.left, rc.top, rc.left + w, rc.top + h * n};
    // The strip's bottom stays on the button's. For a button from 200 to 224 with three entries,
    // the top is 224 - 72 = 152.
    if (flyDir_ == FLY_UP) strip = {rc.left, rc.bottom - h * n, rc.right, rc.bottom};
    if (flyDir_ == FLY_RIGHT) strip = {rc.left, rc.top, rc.left + w * n, rc.bottom};
    if (flyDir_ == FLY_LEFT) strip = {rc.right - w * n, rc.top, rc.right, rc.bottom};
    flyHot_ = -1;
    flyStrip_ =
        CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kFlyOffClass, "", WS_POPUP, strip.left, strip.top,
                        strip.right - strip.left, strip.bottom - strip.top, hwnd_, nullptr, Module(), this);
    // Shown without activation, so the focus stays where it was.
    if (flyStrip_) ShowWindow(flyStrip_, SW_SHOWNOACTIVATE);
    Redraw();
}

void CustButton::CloseFlyOff() {
    if (!flyStrip_) return;
    HWND strip = flyStrip_;
    // Forgotten before it is destroyed, so messages sent during the destruction find no open
    // strip.
    flyStrip_ = nullptr;
    flyHot_ = -1;
    DestroyWindow(strip);
}

int CustButton::FlyEntryAt(POINT screen) const {
    RECT rc;
    if (!flyStrip_ || !GetWindowRect(flyStrip_, &rc) || !PtInRect(&rc, screen)) return -1;
    RECT b;
    GetWindowRect(hwnd_, &b);
    int n = int(flyOff_.size());
    bool vertical = flyDir_ == FLY_DOWN || flyDir_ == FLY_UP;
    int size = vertical ? b.bottom - b.top : b.right - b.left;
    if (size <= 0) return -1;
    // Distance is measured from the end that lies on the button, so entry 0 is nearest to it in
    // every direction. With 24 pixel entries running down from 100, a pointer at 150 gives 50 / 24
    // = 2. Running up or left, the 1 is taken off because the rectangle's far edge is exclusive.
    int offset = vertical ? (flyDir_ == FLY_DOWN ? screen.y - rc.top : rc.bottom - 1 - screen.y)
                          : (flyDir_ == FLY_RIGHT ? screen.x - rc.left : rc.right - 1 - screen.x);
    return std::clamp(offset / size, 0, n - 1);
}

// Group boxes only frame the controls inside them and let the mouse through to them, as the
// system's own hit test does.
bool IsGroupBox(HWND w) {
    char name[16] = "";
    GetClassNameA(w, name, sizeof name);
    // The button type is a number held in the low style bits, not a flag, so it has to be masked
    // out and compared whole.
    return lstrcmpiA(name, "Button") == 0 && (GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The deepest enabled, visible window of root under the screen point, looking through group
// boxes and transparent windows.
HWND DeepestChildAt(HWND root, POINT screen) {
    HWND w = root;
    for (;;) {
        HWND next = nullptr;
        // Children are walked from the top of the z-order and the first match wins, so a covered
        // sibling is not picked. The outer loop then repeats the search inside that child until
        // none matches.
        for (HWND c = GetWindow(w, GW_CHILD); c && !next; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT r;
            if (!IsWindowVisible(c) || !IsWindowEnabled(c) || IsGroupBox(c) ||
                (GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_TRANSPARENT) || !GetWindowRect(c, &r) ||
                !PtInRect(&r, screen))
                continue;
            next = c;
        }
        if (!next) return w;
        w = next;
    }
}

// A host button with a drag-and-drop manager under the screen point, with the point in its
// client area. Drops only go to this process's windows; where the screen shows another
// process's window the source's own window is searched.
HWND CustButton::DropTarget(POINT screen, POINT& local) const {
    HWND target = WindowFromPoint(screen);
    DWORD pid = 0;
    if (target) GetWindowThreadProcessId(target, &pid);
    if (!target || pid != GetCurrentProcessId()) target = DeepestChildAt(GetAncestor(hwnd_, GA_ROOT), screen);
    CustButton* to = target ? ButtonOf(target) : nullptr;
    if (!to || !to->dad_ || !IsWindowEnabled(target)) return nullptr;
    // Written only on success; callers must not read local when the result is null.
    local = screen;
    ScreenToClient(target, &local);
    return target;
}

LRESULT CALLBACK CustButton::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CustButton* self = static_cast<CustButton*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
    // The casts to short keep the sign. Under capture the pointer can be left of or above the
    // button, and -5 would otherwise arrive as 65531.
    POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    LRESULT result;
    if (DrawnControlMessage(hwnd, msg, self, &result)) return result;
    switch (msg) {
    case WM_DESTROY:
        if (self) {
            // The strip holds a plain pointer to this button, so it must go no later than the
            // button's window.
            self->CloseFlyOff();
            if (self->tooltip_) DestroyWindow(self->tooltip_);
            self->tooltip_ = nullptr;
        }
        break;
    case WM_SETFONT:
        if (self) self->font_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return self ? reinterpret_cast<LRESULT>(self->font_) : 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click; handling it as a press lets
    // both count.
    case WM_LBUTTONDBLCLK:
        if (self && IsWindowEnabled(hwnd) && !self->pressed_) self->Press();
        return 0;
    case WM_MOUSEMOVE:
        if (self && self->pressed_) self->Move(p);
        return 0;
    case WM_TIMER:
        if (self && wParam == kFlyOffTimer) {
            // Windows timers repeat, so this one is stopped after its first tick. The state is
            // tested again because KillTimer does not remove a WM_TIMER already in the queue.
            KillTimer(hwnd, kFlyOffTimer);
            if (self->pressed_ && self->inside_ && !self->dragging_) self->OpenFlyOff();
        }
        return 0;
    case WM_LBUTTONUP:
        if (self && self->pressed_) {
            self->AddUse(); // the parent may destroy the button while it is told
            self->Release(p);
            self->ReleaseUse();
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (self && self->pressed_) self->Abandon();
        return 0;
    case WM_RBUTTONUP:
        if (self && self->rightClickNotify_ && IsWindowEnabled(hwnd) && !self->pressed_) {
            self->AddUse();
            self->Command(BN_RIGHTCLICK);
            self->ReleaseUse();
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The fly-off strip: drawn here, driven by its button, which keeps the mouse captured.
LRESULT CALLBACK FlyOffProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        // OpenFlyOff passes its button as the creation parameter; the strip borrows that pointer
        // and never frees it.
        SetObject(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        break;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        auto* button = static_cast<CustButton*>(ObjectOf(hwnd, g_flyAtom));
        HWND bw = button ? button->GetHwnd() : nullptr;
        if (bw) {
            RECT b, rc;
            GetClientRect(bw, &b);
            GetClientRect(hwnd, &rc);
            int n = button->FlyCount(), dir = button->FlyDir();
            for (int i = 0; i < n; ++i) {
                // Entry 0 sits where the button is, at the strip's start or, running up or left,
                // at its end.
                RECT e = b;
                // Offsets mirror FlyEntryAt, so the entry drawn under the pointer is the one it
                // reports. Running up, with a 72 high strip and 24 high entries, entry 0 lands at
                // 72 - 24 = 48.
                if (dir == FLY_DOWN) OffsetRect(&e, 0, b.bottom * i);
                if (dir == FLY_UP) OffsetRect(&e, 0, rc.bottom - b.bottom * (i + 1));
                if (dir == FLY_RIGHT) OffsetRect(&e, b.right * i, 0);
                if (dir == FLY_LEFT) OffsetRect(&e, rc.right - b.right * (i + 1), 0);
                button->PaintFlyEntry(dc, e, i, i == button->FlyHot());
            }
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterCustButtonClass() {
    g_atom = RegisterHostClass(HOST_CUSTBUTTON_CLASS, CustButton::Proc);
    g_flyAtom = RegisterHostClass(kFlyOffClass, FlyOffProc, 0, CS_SAVEBITS);
}

} // namespace hostui

using namespace hostui;

ICustButton* GetICustButton(HWND hwnd) { return Acquire<CustButton>(hwnd, g_atom); }

void ReleaseICustButton(ICustButton* button) {
    // The cast is unchecked, so only pointers obtained from GetICustButton may be passed.
    if (button) static_cast<CustButton*>(button)->ReleaseUse();
}

// Asks the tooltip control itself for the text, not a stored copy; the result is empty when
// SetTooltip has not made a tooltip yet.
HOSTAPI std::string CustButtonTooltip(HWND hwnd) {
    CustButton* b = ButtonOf(hwnd);
    if (!b || !b->Tooltip()) return std::string();
    char text[256] = "";
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    ti.hwnd = hwnd;
    ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
    ti.lpszText = text;
    SendMessageA(b->Tooltip(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
    return text;
}

// Reports what SetImage was given, even while Paint draws a fly-off entry's indexes instead.
HOSTAPI CustButtonImageSet CustButtonImages(HWND hwnd) {
    CustButton* b = ButtonOf(hwnd);
    if (!b) return CustButtonImageSet{};
    const Images& im = b->ImagesShown();
    return {im.list, im.outEn, im.inEn, im.outDis, im.inDis, im.w, im.h};
}
