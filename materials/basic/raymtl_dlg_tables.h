// The editor dialog's tables (dialog sources only): swatches, small map buttons, Maps rows and
// spinner rows, read by the small loops of the rollouts.
#pragma once

#include "raymtl_dlg.h"
#include "raymtl_dlg_ids.h"

// A colour swatch: its rollout and control, its picker's title, the parameter whose keys give
// its brackets and, for swatches 3-10, whose cached colour it shows and whose setter it uses.
struct SwatchRow {
    RayRollout rollout;
    int control;
    int title;
    RayParam index;
    void (RayMtl::*set)(Color, TimeValue);
};
extern const SwatchRow kSwatches[kNumSwatches];
// The swatches' control ids in swatch order, for SwatchIndexFromControl.
extern const int kSwatchControls[kNumSwatches];

// A small map button beside a colour or value; buttons 7 and 8 (slots 9 and 10) are none.
struct SmallMapButtonRow {
    RayRollout rollout;
    int control; // 0: never created
    int slot;
};
extern const SmallMapButtonRow kSmallMapButtons[kNumSmallMapButtons];

// A row of the Maps rollout: slots 6, 18 and 19 have none (check box 0).
struct MapRow {
    int check, edit, spin, button;
    int min, max;
};
extern const MapRow kMapRows[kNumMapSlots];

// How a spinner shows its parameter.
enum SpinnerSource {
    kFromCache,        // the cached value
    kFromBlock,        // the block at the dialog's time
    kFromCacheRounded, // RoundPercent of the cached value
};

// A spinner that shows one parameter of the block: the shown value is the value x scale; the
// setter gets the spinner's value / scale (nullptr: the rollout handles the change itself).
struct SpinnerRow {
    int spin, edit;
    EditSpinnerType type;
    double min, max;
    float step, initial;
    RayParam index;
    float scale;
    SpinnerSource source;
    void (RayMtl::*set)(float, TimeValue);
    BOOL autoScale;
};
extern const SpinnerRow kBasicSpinners[kNumBasicSpinners];
extern const SpinnerRow kExtendedSpinners[kNumExtendedSpinners];
extern const SpinnerRow kRaytraceSpinners[kNumRaytraceSpinners];
extern const SpinnerRow kDynamicsSpinners[kNumDynamicsSpinners];

// Makes the spinner of a row with its range (value 0 until it is loaded, unless it has an
// initial value).
ISpinnerControl* SetupSpinner(HWND rollout, const SpinnerRow& row);
// The index of the row whose spinner is id, or -1.
int FindSpinner(const SpinnerRow* rows, int count, int id);

// The undo step names.
TSTR ParamChangeName();
