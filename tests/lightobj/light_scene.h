// Scenes of one light for the persistence tests: the light saved and loaded through the host's
// scene format, the light's own chunks written by hand, and old scenes made from a light by
// replacing its data record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "host/ioapi.h"
#include "host/testing/shadowtype.h"
#include "light/olight.h"

// The classes a light's scene needs while it lives: the light's and a test shadow type's.
class LightSceneClasses {
public:
    LightSceneClasses();
    ~LightSceneClasses();
    LightSceneClasses(const LightSceneClasses&) = delete;
    LightSceneClasses& operator=(const LightSceneClasses&) = delete;

    TestShadowTypeDesc shadowDesc;
};

// Sets the engine's version text while it lives.
class EngineVersionText {
public:
    explicit EngineVersionText(const char* text);
    ~EngineVersionText();
    EngineVersionText(const EngineVersionText&) = delete;
    EngineVersionText& operator=(const EngineVersionText&) = delete;
};

// The light's chunks: an empty list, a version record (the first 80 bytes of text, NUL-padded,
// then the version; size cuts the payload), a format record naming format.
std::vector<uint8_t> EmptyListChunk(USHORT id);
std::vector<uint8_t> VersionChunk(const std::string& text, int32_t version, size_t size = 84);
std::vector<uint8_t> FormatChunk(const std::string& format, size_t size = 12);
// Empty lists and a version record: what a light of that version saved.
std::vector<uint8_t> LightData(const std::string& text, int32_t version);

// A scene of the light alone.
std::vector<uint8_t> SaveLightScene(OLight* light);
// The scene with the light's data record replaced by data; with oldOrder the light's saved
// references 1 and 10 change places, as lights before format 3 saved them.
std::vector<uint8_t> WithLightData(const std::vector<uint8_t>& scene, const std::vector<uint8_t>& data,
                                   bool oldOrder);
// Loads the scene (post-load callbacks included); the light, or nullptr with the reason in error.
OLight* LoadLightScene(const std::vector<uint8_t>& scene, std::string* error = nullptr);
