// The camera base of the renderer: the host's generic camera joined with the transport base, by
// which the engine tells its own cameras from the host's.
#pragma once

#include "host/camera.h"
#include "support/ostrelmtlbase.h"

// GetProperty id that marks a renderer camera.
constexpr ULONG OSTREL_CAMERA_PROPERTY = 0x1fd169e5;

class OstrelMaxGenCamera : public GenCamera, public MaxTransportBase {
public:
    ~OstrelMaxGenCamera() override = default;
    // One answer for the host and the transport base: 1 for the renderer-camera marker.
    int GetProperty(ULONG id) override {
        return id == OSTREL_CAMERA_PROPERTY ? 1 : GenCamera::GetProperty(id);
    }
};
