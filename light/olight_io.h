// What the light's scene data and its upgrade share: the version record and the post-load
// callbacks that Load registers.
#pragma once

#include <cstdint>
#include "host/ioapi.h"

class OLight;

// The version record as it is stored: the engine's version text, cut to 79 characters and
// padded with NUL, and the light's format version.
struct OLightVersionRecord {
    static constexpr int kTextSize = 80;
    static constexpr int kStoredSize = kTextSize + 4;

    char text[kTextSize];
    int32_t version;

    // The running engine's text with the given version.
    static OLightVersionRecord Running(int32_t version);
    void Store(uint8_t (&bytes)[kStoredSize]) const;
    static OLightVersionRecord Parse(uint8_t (&bytes)[kStoredSize]);
    // Saved by this build: the running text (its first 79 characters) and the current format.
    bool IsCurrent() const;
};

// Brings a light loaded from an older (or another build's) scene to the current layout once the
// whole scene is loaded, then sets its spectrum colour and deletes itself.
class OLightPostLoad : public PostLoadCallback {
public:
    OLightPostLoad(OLight* light, const OLightVersionRecord& record) : light(light), record(record) {}
    void proc(ILoad* iload) override;
    int Priority() override { return 5; }

private:
    OLight* light;
    OLightVersionRecord record; // as loaded; without one the running text and version 0
};

// The spectrum colour is not stored: a light that needs no upgrade gets it from this callback,
// which deletes itself.
class OLightSpectrumPostLoad : public PostLoadCallback {
public:
    explicit OLightSpectrumPostLoad(OLight* light) : light(light) {}
    void proc(ILoad* iload) override;
    int Priority() override { return 5; }

private:
    OLight* light;
};
