// The engine's bake results, one per shading point, kept for the render.
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include "internal.h"
#include "ostrelcore/shadepacket.h"

namespace ostrel_engine {

namespace {

// A shading point: its node and the bits of its coordinates, so that only the very same point
// finds its result again.
using BakeKey = std::tuple<int, uint32_t, uint32_t, uint32_t>;

struct Bakes {
    std::mutex lock;
    std::map<BakeKey, Color> results;
};

Bakes& TheBakes() {
    static Bakes bakes;
    return bakes;
}

uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

BakeKey KeyOf(ShadeContext* sc, const Point3& P) {
    return {sc ? sc->NodeID() : -1, Bits(P.x), Bits(P.y), Bits(P.z)};
}

} // namespace

void ForgetBakes() {
    std::lock_guard<std::mutex> hold(TheBakes().lock);
    TheBakes().results.clear();
}

} // namespace ostrel_engine

using namespace ostrel_engine;

Color OtShadePacket::baked_color() {
    Bakes& bakes = TheBakes();
    std::lock_guard<std::mutex> hold(bakes.lock);
    auto found = bakes.results.find(KeyOf(hostContext, P));
    return found != bakes.results.end() ? found->second : Color(0.0f, 0.0f, 0.0f);
}

void OtShadePacket::set_baked_color(const Color& c) {
    Bakes& bakes = TheBakes();
    std::lock_guard<std::mutex> hold(bakes.lock);
    bakes.results[KeyOf(hostContext, P)] = c;
}

namespace ostrel_testing {

int BakedPoints() {
    std::lock_guard<std::mutex> hold(TheBakes().lock);
    return int(TheBakes().results.size());
}

} // namespace ostrel_testing
