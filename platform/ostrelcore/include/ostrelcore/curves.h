// The engine stand-in behind support/ocurvectl.h: how its curve wrappers and gradient preview
// work.
//
// - CreateICurveCtl makes a host curve control over [0, 1]: one curve for the mono form, three
//   for the RGB form with the pens red, green and blue. SetICurveCtl binds an existing control.
// - Preset, SetResetType and Reset forward to the control (host/curvectl.h gives the presets);
//   SetLimitY(curve, min, max) sets the control's y range (curve is ignored); Show opens the
//   curve window owned by the parent, which receives the control's edit messages; Hide closes it.
// - OGradCtl::Paint: each column x of the item's rectangle shows the value at x / (width - 1),
//   clamped to [0, 1], as the flags ask.
#pragma once

#include "support/ocurvectl.h"
