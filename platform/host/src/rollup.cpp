// The rollup window: a scrolling stack of pages, each a title bar over a module's dialog.
// Clicking a title opens or closes its page; dragging a title onto another page moves the page
// there unless a registered callback takes the drop; dragging the background of a page scrolls.
#include "rollup_internal.h"

#include <algorithm>
#include "ui_internal.h"

namespace hostui {
namespace {

// Both atoms stay zero until RegisterRollupClasses fills them in, so it has to run before the
// first Create. ObjectOf gets the panel atom to pick panel windows out from other windows.
ATOM g_panelAtom = 0, g_frameAtom = 0;
constexpr const char* kPanelClass = "HostRollupWindow";
constexpr const char* kFrameClass = "HostRollupPage";
// Names the window property that carries the Page pointer on a dialog. It matches the frame class
// name in text, but the two uses are independent.
constexpr const char* kPageProp = "HostRollupPage";
// Geometry in pixels: outer margin, gap between pages, title height, inset of the dialog.
constexpr int kMargin = 3, kGap = 4, kTitle = 18, kInset = 3;
// Compared with the horizontal plus vertical distance from the press: 2 + 2 is still a click, 3 +
// 2 starts a drag.
constexpr int kDragThreshold = 4;

} // namespace

// Held by unique_ptr in pages_, so its address survives reordering of the list. That matters
// because the frame window, the dialog's property and callers of GetPanel all hold the raw
// pointer.
struct RollupWindow::Page final : IRollupPanel {
    RollupWindow* owner = nullptr;
    HWND frame = nullptr;
    // Null while the dialog's WM_INITDIALOG runs and again after its WM_NCDESTROY; code that walks
    // the pages has to allow for both.
    HWND dlg = nullptr;
    WNDPROC dlgProc = nullptr; // the dialog's own window procedure, under our subclass
    std::string title;
    bool open = true;
    int height = 0; // of the dialog
    int category = ROLLUP_CAT_STANDARD;
    // A press on the title sets pressed; dragging can become true only while pressed is. Both are
    // cleared on release or when the capture is lost.
    bool pressed = false, dragging = false;
    POINT pressAt = {};

    HWND GetHWnd() override { return dlg; }
    // Searched for on each call, since drops, insertions and deletions shift the positions.
    int GetIndex() override { return owner->IndexOf(this); }
};

RollupWindow::RollupWindow(HWND hwnd) : hwnd_(hwnd) {}
RollupWindow::~RollupWindow() = default;

// The object is not made here: Proc creates it on WM_NCCREATE, inside CreateWindowExA, and it is
// then read back from the window. Null if the window could not be created.
RollupWindow* RollupWindow::Create(HWND parent, const RECT& rc) {
    HWND hwnd =
        CreateWindowExA(0, kPanelClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN, rc.left,
                        rc.top, rc.right - rc.left, rc.bottom - rc.top, parent, nullptr, Module(), nullptr);
    return hwnd ? static_cast<RollupWindow*>(ObjectOf(hwnd, g_panelAtom)) : nullptr;
}

// The walk starts at hwnd itself, so a panel's own window yields that panel.
RollupWindow* RollupWindow::Containing(HWND hwnd) {
    for (HWND w = hwnd; w; w = GetParent(w))
        if (auto* r = static_cast<RollupWindow*>(ObjectOf(w, g_panelAtom))) return r;
    return nullptr;
}

// Returns the new dialog, or null with the page taken out again if the frame or the dialog could
// not be created.
HWND RollupWindow::Append(HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                          LPARAM param, DWORD flags, int category) {
    auto page = std::make_unique<Page>();
    Page* p = page.get();
    p->owner = this;
    p->title = title ? title : "";
    p->open = !(flags & APPENDROLL_CLOSED);
    p->category = category;
    // The page goes in front of the first one with a higher category, hence after its equals: with
    // categories 10, 20, 20, 30 a new 20 lands at index 3.
    auto at = std::find_if(pages_.begin(), pages_.end(), [&](auto& q) { return q->category > category; });
    at = pages_.insert(at, std::move(page));
    // Created hidden with a placeholder size; Layout gives it the real one before it is shown. The
    // last argument reaches FrameProc in WM_NCCREATE, which stores the page in the window.
    p->frame = CreateWindowExA(WS_EX_CONTROLPARENT, kFrameClass, p->title.c_str(), WS_CHILD | WS_CLIPCHILDREN,
                               0, 0, 10, 10, hwnd_, nullptr, Module(), p);
    // The page is listed before its dialog exists, so that the dialog's WM_INITDIALOG can already
    // ask the panel about it.
    HWND dlg = p->frame ? CreateDialogParamA(hInst, dlgTemplate, p->frame, proc, param) : nullptr;
    if (!dlg) {
        if (p->frame) DestroyWindow(p->frame);
        // Searched by pointer instead of reusing the iterator, because the dialog's WM_INITDIALOG
        // may have changed the list meanwhile.
        pages_.erase(std::find_if(pages_.begin(), pages_.end(), [&](auto& q) { return q.get() == p; }));
        Layout();
        return nullptr;
    }
    p->dlg = dlg;
    RECT r;
    GetWindowRect(dlg, &r);
    p->height = r.bottom - r.top;
    // The property must be in place before the subclass: DialogProc finds the original procedure
    // through it and without it falls back to DefWindowProcA.
    SetPropA(dlg, kPageProp, p);
    p->dlgProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RollupWindow::DialogProc)));
    Layout();
    ShowWindow(p->frame, SW_SHOWNA);
    return dlg;
}

// The page leaves the list first, so nothing called during the destruction can find it there. The
// local pointer keeps it alive until DestroyWindow returns, as DialogProc still writes to it on
// WM_NCDESTROY.
void RollupWindow::Delete(HWND dlg) {
    int i = GetPanelIndex(dlg);
    if (i < 0) return;
    std::unique_ptr<Page> page = std::move(pages_[size_t(i)]);
    pages_.erase(pages_.begin() + i);
    // The frame takes its dialog with it; the module's procedure sees WM_DESTROY.
    if (page->frame) DestroyWindow(page->frame);
    Layout();
}

// Null for an index out of range, including the -1 of a failed search, so GetPanel can pass on the
// result of GetPanelIndex unchecked.
RollupWindow::Page* RollupWindow::PageAt(int index) const {
    return index >= 0 && index < int(pages_.size()) ? pages_[size_t(index)].get() : nullptr;
}

int RollupWindow::IndexOf(const Page* page) const {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page) return int(i);
    return -1;
}

HWND RollupWindow::GetPanelDlg(int index) {
    Page* p = PageAt(index);
    return p ? p->dlg : nullptr;
}

int RollupWindow::GetPanelIndex(HWND dlg) {
    // Without this test a null handle would match a page whose dlg is still null.
    if (!dlg) return -1;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const Page& p = *pages_[i];
        // A dialog still in its WM_INITDIALOG is known by its frame.
        if (p.dlg == dlg || (!p.dlg && p.frame && GetParent(dlg) == p.frame)) return int(i);
    }
    return -1;
}

IRollupPanel* RollupWindow::GetPanel(HWND dlg) { return PageAt(GetPanelIndex(dlg)); }

void RollupWindow::SetPanelTitle(int index, const char* title) {
    if (Page* p = PageAt(index)) {
        p->title = title ? title : "";
        InvalidateRect(p->frame, nullptr, TRUE);
    }
}

// An unknown index or an unchanged state costs no layout. The conversion to bool makes any nonzero
// BOOL count as open.
void RollupWindow::SetPanelOpen(int index, BOOL isOpen) {
    Page* p = PageAt(index);
    if (!p || p->open == bool(isOpen)) return;
    p->open = isOpen;
    Layout();
}

BOOL RollupWindow::IsPanelOpen(int index) {
    Page* p = PageAt(index);
    return p && p->open;
}

// The height is kept for a closed page too and takes effect when it opens. Negative values are
// ignored.
void RollupWindow::SetPageDlgHeight(int index, int height) {
    Page* p = PageAt(index);
    if (!p || height < 0) return;
    p->height = height;
    Layout();
}

int RollupWindow::GetPageDlgHeight(int index) {
    Page* p = PageAt(index);
    return p ? p->height : 0;
}

void RollupWindow::SetAllOpen(bool open) {
    for (auto& p : pages_)
        p->open = open;
    Layout();
}

// Callbacks are asked in the order they were registered; the first that returns true has handled
// the request and the pages are left as they are.
void RollupWindow::OpenAll() {
    for (IRollupCallback* c : callbacks_)
        if (c->HandleOpenAll()) return;
    SetAllOpen(true);
}

void RollupWindow::CloseAll() {
    for (IRollupCallback* c : callbacks_)
        if (c->HandleCloseAll()) return;
    SetAllOpen(false);
}

// Any value may be passed in, as Layout clamps it to the valid range; the scrolling code relies on
// this.
void RollupWindow::SetScrollPos(int pos) {
    scroll_ = pos;
    Layout();
}

// The list keeps plain pointers and owns nothing, so a callback has to be unregistered before it
// is destroyed. Null and duplicates are refused with FALSE.
BOOL RollupWindow::RegisterRollupCallback(IRollupCallback* callback) {
    if (!callback || std::find(callbacks_.begin(), callbacks_.end(), callback) != callbacks_.end())
        return FALSE;
    callbacks_.push_back(callback);
    return TRUE;
}

void RollupWindow::UnRegisterRollupCallback(IRollupCallback* callback) {
    callbacks_.erase(std::remove(callbacks_.begin(), callbacks_.end(), callback), callbacks_.end());
}

// Places every page below the one before, keeps the scroll position inside what does not fit,
// and sets the scroll bar.
void RollupWindow::Layout() {
    if (dying_) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    int width = client.right - 2 * kMargin, total = kMargin;
    for (auto& p : pages_)
        total += kTitle + (p->open ? p->height + kInset : 0) + kGap;
    // The last page has no gap below it, only the margin. An open page with a dialog of 100 and a
    // closed one: 3 + 125 + 22, then 3 - 4, gives 149.
    total += kMargin - kGap;
    int view = client.bottom, maxScroll = std::max(0, total - view);
    // With a total of 149 and a view of 100 the limit is 49. Pages closing or the panel growing
    // can lower the limit, so the old position is clamped at each layout.
    scroll_ = std::clamp(scroll_, 0, maxScroll);
    int y = kMargin - scroll_;
    for (auto& p : pages_) {
        int h = kTitle + (p->open ? p->height + kInset : 0);
        SetWindowPos(p->frame, nullptr, kMargin, y, width, h, SWP_NOZORDER | SWP_NOACTIVATE);
        if (p->dlg) {
            RECT r;
            GetWindowRect(p->dlg, &r);
            int w = r.right - r.left;
            // The dialog keeps its width and is centred, but never starts left of the inset: in a
            // frame of 200, a width of 180 starts at 10 and a width of 198 at 3.
            SetWindowPos(p->dlg, nullptr, std::max(kInset, (width - w) / 2), kTitle, w, p->height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            // Hiding the dialog of a closed page also keeps its controls out of the tab order.
            ShowWindow(p->dlg, p->open ? SW_SHOWNA : SW_HIDE);
        }
        InvalidateRect(p->frame, nullptr, TRUE);
        y += h + kGap;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // SIF_DISABLENOSCROLL greys the bar out instead of removing it when everything fits, so the
    // client width does not jump.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    // The range is inclusive. With 0 to 148 and a page of 100 the bar stops at 148 - 100 + 1 = 49,
    // the same limit as maxScroll.
    si.nMax = total - 1;
    si.nPage = UINT(view);
    si.nPos = scroll_;
    SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

void RollupWindow::Scroll(UINT code) {
    RECT client;
    GetClientRect(hwnd_, &client);
    int page = client.bottom, pos = scroll_;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // The thumb position is asked for here because the message itself carries just 16 bits of it.
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(hwnd_, SB_VERT, &si);
    switch (code) {
    case SB_LINEUP:
        pos -= 16;
        break;
    case SB_LINEDOWN:
        pos += 16;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        pos = si.nTrackPos;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        // Far beyond any real content; Layout brings it back to the end. Halving leaves room
        // against overflow.
        pos = INT_MAX / 2;
        break;
    default:
        return;
    }
    SetScrollPos(pos);
}

// A page whose title was dragged and let go at inPanel: the callbacks may take the drop;
// otherwise the page moves before or after the page it was let go over.
void RollupWindow::DropPage(Page* page, POINT inPanel) {
    Page* target = nullptr;
    bool before = false;
    for (auto& p : pages_) {
        RECT r;
        GetWindowRect(p->frame, &r);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        // The bottom edge is excluded and gaps belong to no page, so a drop in a gap or below the
        // last page changes nothing. The horizontal position is not looked at.
        if (inPanel.y >= r.top && inPanel.y < r.bottom) {
            target = p.get();
            before = inPanel.y < (r.top + r.bottom) / 2;
        }
    }
    if (!target || target == page) return;
    for (IRollupCallback* c : callbacks_)
        if (c->HandleDrop(page, target, before)) return;
    // Looked up after the callbacks have run, since they may have changed the order.
    int from = IndexOf(page);
    std::unique_ptr<Page> moving = std::move(pages_[size_t(from)]);
    pages_.erase(pages_.begin() + from);
    // The target's index is taken after the erase, which may have shifted it. Dragging A onto the
    // lower half of C in A, B, C, D leaves B, C, D; C is at 1, so A goes in at 2: B, C, A, D.
    int to = IndexOf(target) + (before ? 0 : 1);
    pages_.insert(pages_.begin() + to, std::move(moving));
    Layout();
}

void RollupWindow::Mouse(HWND from, UINT msg, LPARAM lParam) {
    POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    // Screen coordinates are needed because the window under the mouse moves as the panel scrolls,
    // and because the press may come from a dialog while later messages come from the panel.
    ClientToScreen(from, &p);
    switch (msg) {
    case WM_LBUTTONDOWN:
        handScroll_ = true;
        handY_ = p.y;
        handStart_ = scroll_;
        // From here on the moves and the release go to the panel's own window and return through
        // Proc, whichever window saw the press.
        SetCapture(hwnd_);
        break;
    case WM_MOUSEMOVE:
        // Computed from the start of the drag, so clamped moves leave no drift. Scroll 40, pressed
        // at 300 and moved up to 280 gives 60: the content follows the mouse.
        if (handScroll_) SetScrollPos(handStart_ + handY_ - p.y);
        break;
    case WM_LBUTTONUP:
        if (handScroll_) {
            SetScrollPos(handStart_ + handY_ - p.y);
            handScroll_ = false;
            if (GetCapture() == hwnd_) ReleaseCapture();
        }
        break;
    }
}

LRESULT CALLBACK RollupWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_NCCREATE has stored the object, hence the tests
    // below.
    auto* self = static_cast<RollupWindow*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
    switch (msg) {
    case WM_NCCREATE:
        SetObject(hwnd, new RollupWindow(hwnd));
        break;
    case WM_DESTROY:
        // The pages go with the panel, after this; nothing is laid out while they do.
        if (self) self->dying_ = true;
        break;
    // The last message of the window. The child windows are already gone, so no frame or dialog
    // can still use the pages deleted here.
    case WM_NCDESTROY:
        SetObject(hwnd, nullptr);
        delete self;
        return 0;
    case WM_SIZE:
        if (self) self->Layout();
        return 0;
    case WM_VSCROLL:
        if (self) self->Scroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // A wheel notch is 120, thus 30 pixels; turning it away from the user is positive and
        // scrolls up.
        if (self) self->SetScrollPos(self->scroll_ - short(HIWORD(wParam)) / 4);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (self) self->Mouse(hwnd, msg, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        if (self) self->handScroll_ = false;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The page frame: title bar on top, the dialog below it.
LRESULT CALLBACK RollupWindow::FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* page = static_cast<Page*>(reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, 0)));
    // Meaningful for mouse messages only. The casts to short keep coordinates left of or above the
    // frame negative, which happens while the mouse is captured.
    POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    switch (msg) {
    case WM_NCCREATE:
        SetObject(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        break;
    // The frame does not own its page, so it just drops the pointer.
    case WM_NCDESTROY:
        SetObject(hwnd, nullptr);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        if (page) {
            RECT title = {0, 0, rc.right, kTitle};
            DrawEdge(dc, &title, EDGE_RAISED, BF_RECT);
            if (page->open) {
                RECT body = {0, kTitle - 1, rc.right, rc.bottom};
                DrawEdge(dc, &body, EDGE_ETCHED, BF_LEFT | BF_RIGHT | BF_BOTTOM);
            }
            std::string text = (page->open ? "- " : "+ ") + page->title;
            HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            DrawTextA(dc, text.c_str(), -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            SelectObject(dc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    // WM_PAINT fills the whole background itself; erasing first would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (!page) return 0;
        // Below the title is the strip of frame around the dialog, which scrolls the panel like
        // the dialog's own background.
        if (p.y >= kTitle) {
            page->owner->Mouse(hwnd, msg, lParam);
            return 0;
        }
        page->pressed = true;
        page->dragging = false;
        page->pressAt = p;
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (page && page->pressed && !page->dragging &&
            std::abs(p.y - page->pressAt.y) + std::abs(p.x - page->pressAt.x) > kDragThreshold)
            page->dragging = true;
        return 0;
    case WM_LBUTTONUP:
        if (page && page->pressed) {
            // Copied before ReleaseCapture, which sends WM_CAPTURECHANGED at once and clears both
            // flags.
            bool drag = page->dragging;
            page->pressed = page->dragging = false;
            ReleaseCapture();
            RollupWindow* owner = page->owner;
            if (drag) {
                MapWindowPoints(hwnd, owner->hwnd_, &p, 1);
                owner->DropPage(page, p);
            } else {
                owner->SetPanelOpen(owner->IndexOf(page), !page->open);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the press: the page neither toggles nor
        // moves.
        if (page) page->pressed = page->dragging = false;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Our subclass of every page dialog: a left drag on the dialog's own background scrolls the
// panel; everything goes on to the dialog.
LRESULT CALLBACK RollupWindow::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* page = static_cast<Page*>(GetPropA(hwnd, kPageProp));
    if (!page) return DefWindowProcA(hwnd, msg, wParam, lParam);
    WNDPROC next = page->dlgProc;
    if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP)
        page->owner->Mouse(hwnd, msg, lParam);
    // Undoes the subclass on the dialog's last message and clears dlg so that Layout skips it. The
    // original procedure still gets the message through the local copy in next.
    if (msg == WM_NCDESTROY) {
        RemovePropA(hwnd, kPageProp);
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        page->dlg = nullptr;
    }
    return CallWindowProcA(next, hwnd, msg, wParam, lParam);
}

// Has to run before any panel or page is created. It is a friend of RollupWindow because the
// window procedures are private.
void RegisterRollupClasses() {
    g_panelAtom = RegisterHostClass(kPanelClass, &RollupWindow::Proc, 0, 0, nullptr, true);
    g_frameAtom = RegisterHostClass(kFrameClass, &RollupWindow::FrameProc, 0, 0);
}

} // namespace hostui
