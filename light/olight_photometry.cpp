// The light's photometric file: loading it into the light, its error texts and path, and the
// reader's peak intensity and flux for the render record and the power conversions.
#include <cstring>
#include "common/mathconst.h"
#include "ies_parser.h"
#include "olight.h"

namespace {

// The light distribution that follows the photometric file.
constexpr int kFileDistribution = 3;

} // namespace

float OLight::GetCandela(TimeValue t) {
    Interval valid = FOREVER;
    if (photometryParser && GetPowerDistriType(t, valid) == kFileDistribution)
        return photometryParser->peakIntensity;
    return 1.0f;
}

float OLight::GetLumens(TimeValue t) {
    Interval valid = FOREVER;
    if (photometryParser && GetPowerDistriType(t, valid) == kFileDistribution) return photometryParser->flux;
    return 4.0f * kPi;
}

int OLight::LoadPhotometryFile(CStr& path) {
    if (!HasIesExtension(path.data())) return LP_ERR_BAD_EXTENSION;
    auto* reader = new IES_Parser;
    int err = reader->ReadFile(path.data(), LP_OPT_LENIENT);
    if (err != LP_OK) {
        delete reader;
        return err;
    }
    SetPhotometryParser(reader);
    return LP_OK;
}

const char* OLight::GetPhotometryError(int code) {
    if (photometryParser) return photometryParser->GetErrorText(code);
    // Before any file loaded the light has no reader; one of the kind it makes knows the texts.
    static IES_Parser texts;
    return texts.GetErrorText(code);
}

const char* OLight::GetPhotometryFileName() { return photometryParser ? photometryParser->path : ""; }
