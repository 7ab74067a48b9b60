// A drop where another program's window covers the screen: the drag looks for the target in
// its own window, through the group box that frames the target button.
#include <string>
#include "dialog_fixture.h"
#include "host/custclass.h"
#include "host/dadmgr.h"
#include "host/ref.h"
#include "tests/common/program_run.h"

namespace {

// Drags from one custom button to another while a window of another process hides the target, and
// expects exactly one drop to arrive. Two Manager objects stand at the ends: the source's one
// holds the reference to drag, the target's one counts drops. Cover starts the helper process that
// lies over the target, and the mouse messages go straight to the source button. The cover has to
// be seen on the screen before the drag begins, or the drop could succeed with nothing in its way.
class Held : public ReferenceTarget {
public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

class Manager : public DADMgr {
public:
    ReferenceTarget* held = nullptr;
    int drops = 0;
    // Only a manager with something in held offers a drag type, so the test's `to`, whose held
    // stays null, answers 0.
    SClass_ID GetDragType(HWND, POINT) override { return held ? 0xC10 : 0; }
    ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) override { return held; }
    BOOL OkToDrop(ReferenceTarget*, HWND from, HWND to, POINT, SClass_ID, BOOL) override { return from != to; }
    void Drop(ReferenceTarget*, HWND, POINT, SClass_ID, DADMgr*, BOOL) override { ++drops; }
};

// Another process's window over a screen rectangle while it lives.
class Cover {
public:
    explicit Cover(const RECT& r) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        // The quotes keep a program folder with spaces in one argument. The helper gets a position
        // and a size, not two corners: a rectangle from (100, 200) to (180, 224) is passed as 100
        // 200 80 24.
        std::string command = "\"" + ProgramFolder() + "\\hostui_cover.exe\" " + std::to_string(r.left) + " " +
                              std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
                              std::to_string(r.bottom - r.top) + " 60";
        started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process) != 0;
    }
    ~Cover() {
        if (!started) return;
        TerminateProcess(process.hProcess, 0);
        // TerminateProcess returns before the process has ended, so this waits up to five seconds
        // for it to be gone.
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    // Waits until the screen shows a window of another process at p.
    bool Shows(POINT p) const {
        // Up to 200 looks, 50 ms apart, give the helper about ten seconds to show its window; a
        // helper that did not start fails at once.
        for (int i = 0; started && i < 200; ++i) {
            DWORD pid = 0;
            if (HWND w = WindowFromPoint(p)) GetWindowThreadProcessId(w, &pid);
            if (pid && pid != GetCurrentProcessId()) return true;
            Sleep(50);
        }
        return false;
    }
    bool started = false;
    PROCESS_INFORMATION process = {};
};

class CoveredDrop : public DialogTest {};

TEST_F(CoveredDrop, ReachesAButtonInsideAGroupBoxBeneathAnotherProgramsWindow) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    // The frame spans 150 to 270 by 90 to 150 and the target 170 to 250 by 110 to 134, so every
    // point of the button also lies within the group box.
    HWND frame = CreateWindowExA(0, "BUTTON", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 150, 90, 120, 60,
                                 dialog_, nullptr, self, nullptr);
    HWND target = CreateWindowExA(0, HOST_CUSTBUTTON_CLASS, "target", WS_CHILD | WS_VISIBLE, 170, 110, 80, 24,
                                  dialog_, nullptr, self, nullptr);
    HWND source = CreateWindowExA(0, HOST_CUSTBUTTON_CLASS, "source", WS_CHILD | WS_VISIBLE, 10, 150, 80, 24,
                                  dialog_, nullptr, self, nullptr);
    // The group box lies above the button, as a template's earlier control does.
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Held map;
    Manager from, to;
    from.held = &map;
    ICustButton* s = GetICustButton(source);
    ICustButton* t = GetICustButton(target);
    s->SetDADMgr(&from);
    t->SetDADMgr(&to);
    PumpMessages();

    RECT r;
    GetWindowRect(target, &r);
    Cover cover(r);
    ASSERT_TRUE(cover.started);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(cover.Shows(centre));
    POINT over = centre;
    // Mouse messages carry client coordinates of the window that receives them, here the source
    // throughout the drag, so the target's centre has to be expressed in the source's terms.
    ScreenToClient(source, &over);
    SendMouse(source, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    SendMouse(source, WM_MOUSEMOVE, -40, -40, MK_LBUTTON);
    SendMouse(source, WM_MOUSEMOVE, over.x, over.y, MK_LBUTTON);
    SendMouse(source, WM_LBUTTONUP, over.x, over.y);
    EXPECT_EQ(1, to.drops);
    ReleaseICustButton(s);
    ReleaseICustButton(t);
}

} // namespace
