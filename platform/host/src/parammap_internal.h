// The parameter map behind IParamMap2: one dialog of a rollout page (or a child panel) whose
// controls are bound to the parameters of one block.
#pragma once

#include <vector>
#include "host/custcont.h"
#include "host/iparamm2.h"
#include "host/testing/blockaccess.h"

namespace hostui {

class ParamMap final : public IParamMap2, public ParamBlockUI {
public:
    enum class Home { CommandPanel, MtlEditor, RenderEffects, Child };

    // Where the map's dialog lives.
    struct Place {
        Home home = Home::CommandPanel;
        Interface* ip = nullptr;    // command panel and child panels
        IMtlParams* imp = nullptr;  // material editor
        HWND hwMtlEdit = nullptr;   // material editor: where map buttons post
        IRendParams* irp = nullptr; // render-effects dialog
        HWND parent = nullptr;      // child panels
        HWND oldRollup = nullptr;   // command panel: the page the new one replaces
        int category = ROLLUP_CAT_STANDARD;
        DWORD flags = 0;
    };

    // Makes the dialog; nullptr (nothing left behind) when it cannot be made.
    static ParamMap* Create(MapID id, IParamBlock2* pb, const Place& place, HINSTANCE hInst,
                            const char* dlgTemplate, const char* title, ParamMap2UserDlgProc* proc);
    // Removes the dialog, remembers whether its page was open, and frees the map.
    void Destroy();
    // The map of a window made by Create, or nullptr.
    static ParamMap* Of(HWND dialog);
    // Every live map, oldest first.
    static const std::vector<ParamMap*>& All();

    IParamBlock2* GetParamBlock() override { return pblock_; }
    void SetParamBlock(IParamBlock2* pb) override;
    MapID GetMapID() override { return id_; }
    HWND GetHWnd() override { return hwnd_; }
    TimeValue GetTime() override { return time_; }
    void SetUserDlgProc(ParamMap2UserDlgProc* proc) override;
    ParamMap2UserDlgProc* GetUserDlgProc() override { return proc_; }
    void Invalidate() override;
    void Invalidate(ParamID id, int tabIndex = 0) override;
    void Enable(ParamID id, BOOL onOff, int tabIndex = 0) override;
    void SetRange(ParamID id, float low, float high, int tabIndex = 0) override;
    void InvalidateUI(ParamID id, int tabIndex) override;

    ParamBlockDesc2* Desc() const { return desc_; }
    Home GetHome() const { return place_.home; }
    // The new time: every control shows its value at t, and the user procedure's Update runs.
    void SetTime(TimeValue t);
    // Whether the rollout page is open; -1 without a page.
    int PageOpen() const;
    void SetPageOpen(bool open);
    // The p_subtexno / p_submtlno of the map or material button that is hwnd; -1 for others.
    int SubTexOf(HWND hwnd) const;
    int SubMtlOf(HWND hwnd) const;
    // Activates or deactivates the colour pickers of the swatches.
    void ActivateSwatches(BOOL onOff);

private:
    struct Binding {
        int index = -1; // in the descriptor
        const ParamDef* def = nullptr;
        ISpinnerControl* spin = nullptr;
        ICustButton* button = nullptr;
        IColorSwatch* swatch = nullptr;
        bool enabled = true;        // what Enable last said
        bool pickerSession = false; // a colour-picker session is under way
        PB2Value sessionStart;      // the value from before it
    };

    ParamMap(MapID id, IParamBlock2* pb, const Place& place);
    ~ParamMap() override;
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR Message(UINT msg, WPARAM wParam, LPARAM lParam);
    INT_PTR CallUser(UINT msg, WPARAM wParam, LPARAM lParam);
    void Attach(HWND hwnd);
    void Bind();
    void Unbind();
    // After the user procedure's WM_INITDIALOG: lists it filled show their values, enables apply.
    void AfterUserInit();

    Binding* Find(ParamID id);
    Binding* FindControl(int ctrlId);
    void Show(Binding& b);
    void ShowEnabled(Binding& b);
    bool SwitchesOn(const Binding& b);
    // The parameter's new value from its control, at the map's time, in an undo step.
    bool Writable(Binding& b);
    template <class V> void Commit(Binding& b, const V& v);
    void Committed(Binding& b);
    void Command(Binding& b, WORD ctrlId, WORD code, HWND control);
    void MapButton(Binding& b);
    void SpinnerChanged(Binding& b);
    void SwatchChanged(Binding& b, bool final);
    // Puts the value from before a colour-picker session back, without an undo record.
    void EndPickerSession(Binding& b);
    void SpinnerDrag(bool begin, bool keep);

    MapID id_;
    IParamBlock2* pblock_;
    ParamBlockDesc2* desc_;
    Place place_;
    ParamMap2UserDlgProc* proc_ = nullptr;
    HWND hwnd_ = nullptr;
    IRollupWindow* rollup_ = nullptr;
    TimeValue time_ = 0;
    std::vector<Binding> bindings_;
    bool dragHold_ = false; // this map opened the hold of a spinner drag
    // A map destroyed while one of its own messages runs (a user procedure may do that) is freed
    // when the outermost message returns.
    int busy_ = 0;
    bool doomed_ = false;
};

// Every command-panel map shows the new time of the core interface.
void CommandPanelTimeChanged(TimeValue t);

} // namespace hostui
