// The light's illuminant colour: parameter 9 of IES_Color_Params, which is not saved, from the
// chosen spectrum and temperature.
#include "host/interface.h"
#include "host/macrorec.h"
#include "olight.h"
#include "spectrum.h"

void OLight::UpdateSpectrumColor() {
    Interval valid = FOREVER;
    UpdateSpectrumColor(GetSpectraType(0, valid), GetSpectraTemperature(0, valid));
}

void OLight::UpdateSpectrumColor(int spectraType, float kelvin) {
    IParamBlock2* pb = Block(blk_ies_color);
    if (!pb) return;
    Color color;
    if (!IlluminantDisplayColor(spectraType, kelvin, color)) return;
    MacroRecorder* recorder = GetCOREInterface()->GetMacroRecorder();
    recorder->Disable();
    pb->SetValue(ies_spectrum_color, 0, color);
    recorder->Enable();
}
