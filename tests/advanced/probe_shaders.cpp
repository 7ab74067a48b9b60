// The probe shaders and their blocks. Each class descriptor comes before the block that names it.
#include "probe_shaders.h"

void* ProbeShaderDesc::Create(BOOL) { return new ProbeShader(this); }

// The record is taken before the silent check, so a silent shader still counts its calls. With the
// block's defaults lastKdColor is (0.5, 0.25, 1) x 0.5 = (0.25, 0.125, 0.5).
void ProbeShader::Shade(OtShadePacket& p) {
    ++shades;
    lastPacket = &p;
    lastPass = p.pass;
    lastBias = p.lightBias;
    lastKdColor = p.c(probe_color) * p.f(probe_kd);
    // Later passes leave lastN as the base pass set it.
    if (p.pass == 0) lastN = p.N;
    if (silent) return;
    p.Oi = p.Os;
    p.Ci = p.Cs * lastKdColor + tint;
}

// Leaves lastPass, lastN and the packet's colours alone, so they still tell of the last Shade.
void ProbeShader::BakeShade(OtShadePacket& p) {
    ++bakes;
    lastPacket = &p;
    lastBias = p.lightBias;
    lastKdColor = p.c(probe_color) * p.f(probe_kd);
}

ULONG ProbeShader::GetSurfaceProps(OtShadePacket& p, OtPhotonShadePacket& photon) {
    ++photons;
    lastPacket = &p;
    photon.diffuse = p.c(probe_color) * p.f(probe_kd);
    return photonAnswer;
}

ProbeShaderDesc probeShaderDesc("Probe Shader", 0x7e5a0101);
ProbeShaderDesc farShaderDesc("Far Probe Shader", 0x7e5a0102);

namespace {

// clang-format off
ParamBlockDesc2 probePB(
    0, "probe_pb", 0, &probeShaderDesc, P_AUTO_CONSTRUCT, 0,
    probe_color, "probe_color", TYPE_RGBA,  P_ANIMATABLE, 0, p_default, Color(0.5f, 0.25f, 1.0f), p_end,
    probe_kd,    "probe_kd",    TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.5f, p_end,
    p_end);
// probe_far sits between the other two, which moves probe_kd to index 2 while its id stays 1.
ParamBlockDesc2 farPB(
    0, "far_pb", 0, &farShaderDesc, P_AUTO_CONSTRUCT, 0,
    probe_color, "probe_color", TYPE_RGBA,  P_ANIMATABLE, 0, p_default, Color(0.5f, 0.25f, 1.0f), p_end,
    probe_far,   "probe_far",   TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.75f, p_end,
    probe_kd,    "probe_kd",    TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.5f, p_end,
    p_end);
// clang-format on

} // namespace
