/*
 * Lays a highlight shading result over a base one by a numbered blend mode and writes the mix to
 * the context's output. CompositeShadeOutput picks the rule, fills a local result and then mixes
 * that with the base by amount. The simple modes run one rule over the colours and then over the
 * transparencies, while modes 16 to 19 take the colours through hue, lightness and saturation and
 * back. The final mix reads the base again, so a change a mode makes to the base shows there too.
 */
#include "materials/advanced/compositor.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using ChannelFn = float (*)(float x, float y);

Color PerChannel(const Color& x, const Color& y, ChannelFn f) { return Color(f(x.r, y.r), f(x.g, y.g), f(x.b, y.b)); }

float Mean(const Color& v) { return (v.r + v.g + v.b) / 3.0f; }

// Twice and Inverted both give y at x = 0.5, so the two rules meet there without a jump.
float Twice(float x, float y) { return 2.0f * x * y; }
float Inverted(float x, float y) { return 1.0f - 2.0f * (1.0f - x) * (1.0f - y); }

Color Overlay(const Color& x, const Color& y) { return PerChannel(x, y, Mean(x) < 0.5f ? Twice : Inverted); }
Color HardLight(const Color& x, const Color& y) { return PerChannel(x, y, Mean(x) <= 0.5f ? Inverted : Twice); }

struct Hsl {
    float h, l, s;
};
Hsl ToHsl(const Color& c) {
    Hsl r;
    RgbToHsl(c.r, c.g, c.b, r.h, r.l, r.s);
    return r;
}

// Modes 16 to 19: the colour from the mix of hue, lightness and saturation, the transparency grey.
void HslMode(ShadeOutput& out, const Color& x, const Color& y, int mode) {
    Hsl a = ToHsl(x), b = ToHsl(y);
    // Mode 16 takes the highlight's hue, 17 its saturation, 18 both and 19 its lightness; the
    // other components stay the base's.
    switch (mode) {
    case 16:
        out.c = HslToRgb(b.h, a.l, a.s);
        break;
    case 17:
        out.c = HslToRgb(a.h, a.l, b.s);
        break;
    case 18:
        out.c = HslToRgb(b.h, a.l, b.s);
        break;
    default:
        out.c = HslToRgb(a.h, b.l, a.s);
        break;
    }
    float m = Mean(out.c);
    out.t = Color(m, m, m);
}

} // namespace

// Over the hue circle a channel climbs from m1 to m2 in 0 to 60, holds to 180, falls back by 240
// and then stays at m1. One wrap is enough because HslToRgb passes hues from -120 to 480.
float HueToChannel(float m1, float m2, float h) {
    if (h > 360.0f)
        h -= 360.0f;
    else if (h < 0.0f)
        h += 360.0f;
    if (h < 60.0f) return m1 + (m2 - m1) * h / 60.0f;
    if (h < 180.0f) return m2;
    if (h < 240.0f) return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
    return m1;
}

Color HslToRgb(float h, float l, float s) {
    h = std::clamp(h, 0.0f, 360.0f);
    l = std::clamp(l, 0.0f, 1.0f);
    s = std::clamp(s, 0.0f, 1.0f);
    // m2 is the largest channel and m1 the smallest, with l halfway between. For h = 120, l = 0.5,
    // s = 1 they are 1 and 0, which gives pure green.
    float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    float m1 = 2.0f * l - m2;
    if (s == 0.0f) return Color(l, l, l);
    return Color(HueToChannel(m1, m2, h + 120.0f), HueToChannel(m1, m2, h), HueToChannel(m1, m2, h - 120.0f));
}

void RgbToHsl(float r, float g, float b, float& h, float& l, float& s) {
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    l = (mx + mn) / 2.0f;
    // Greys must leave here: d would be 0, and for black so would mx + mn.
    if (mx == mn) {
        h = s = 0.0f;
        return;
    }
    float d = mx - mn;
    s = l <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    h = 0.0f;
    // The 6 keeps red's hue positive when blue exceeds green; the last line wraps it. On a tie the
    // later test wins: yellow gets 420 from red, then 60 from green.
    if (mx == r) h = (6.0f + (g - b) / d) * 60.0f;
    if (mx == g) h = (2.0f + (b - r) / d) * 60.0f;
    if (mx == b) h = (4.0f + (r - g) / d) * 60.0f;
    if (h > 360.0f) h -= 360.0f;
}

Color RemapChannels(const Color& x, float a, float w, float c, float d) {
    auto f = [&](float v) { return c + ((v - a) / w) * (d - c); };
    return Color(f(x.r), f(x.g), f(x.b));
}

void CompositeShadeOutput(ShadeContext& sc, ShadeOutput& base, ShadeOutput& highlight, int mode, float amount) {
    const Color& yc = highlight.c;
    const Color& yt = highlight.t;
    ShadeOutput out;
    auto both = [&](auto rule) {
        out.c = rule(base.c, yc);
        out.t = rule(base.t, yt);
    };
    switch (mode) {
    case 0:
        both([](const Color& x, const Color& y) { return x + y; });
        break;
    case 1:
        both([](const Color& x, const Color& y) { return x + y - Color(1.0f, 1.0f, 1.0f); });
        break;
    case 2: {
        // The weight is the room the base colour leaves below 1, and it scales the highlight's
        // transparency too. A base of 0.75 and a highlight of 0.4 give 0.85.
        Color w = PerChannel(base.c, base.c, [](float x, float) { return std::max(0.0f, 1.0f - x); });
        out.c = yc * w + base.c;
        out.t = yt * w + base.t;
        break;
    }
    case 4: {
        // q runs from 0 to 254/255, so a black highlight is always dropped and one with a mean of
        // 1 is always added. The highlight goes in whole or not at all.
        float q = float(std::rand() % 255) / 255.0f;
        if (Mean(yc) <= q) {
            out.c = base.c;
            out.t = base.t;
        } else {
            out.c = base.c + yc;
            out.t = base.t + yt;
        }
        break;
    }
    case 5:
        both([](const Color& x, const Color& y) { return x * y; });
        break;
    case 6:
        both([](const Color& x, const Color& y) {
            return PerChannel(x, y, [](float a, float b) { return 1.0f - (1.0f - a) * (1.0f - b); });
        });
        break;
    case 7:
        both(Overlay);
        break;
    case 8:
        both([](const Color& x, const Color& y) { return Overlay(x, RemapChannels(y, 0.0f, 1.0f, 0.25f, 0.75f)); });
        break;
    case 9:
        both(HardLight);
        break;
    case 10:
        both([](const Color& x, const Color& y) {
            return PerChannel(x, y, [](float a, float b) { return a / (1.0f - b); });
        });
        break;
    case 11: {
        // The rule below divides by the base, so zero channels are raised first.
        for (float* v : {&base.c.r, &base.c.g, &base.c.b})
            if (*v == 0.0f) *v = 0.001f;
        if (base.t == Color(0.0f, 0.0f, 0.0f)) base.t = Color(0.01f, 0.01f, 0.01f);
        both([](const Color& x, const Color& y) {
            return PerChannel(x, y, [](float a, float b) { return 1.0f - (1.0f - b) / a; });
        });
        break;
    }
    case 12:
        both([](const Color& x, const Color& y) {
            return PerChannel(x, y, [](float a, float b) { return std::min(a, b); });
        });
        break;
    case 13:
        both([](const Color& x, const Color& y) {
            return PerChannel(x, y, [](float a, float b) { return std::max(a, b); });
        });
        break;
    case 14:
        both([](const Color& x, const Color& y) {
            return PerChannel(x, y, [](float a, float b) { return std::fabs(b - a); });
        });
        break;
    case 15:
        both([](const Color& x, const Color& y) {
            return PerChannel(x, y, [](float a, float b) { return a + b - 2.0f * a * b; });
        });
        break;
    case 16:
    case 17:
    case 18:
    case 19:
        HslMode(out, base.c, yc, mode);
        break;
    default: // 3, 20, 21 and any other value: the colours add, the highlight's transparency stays
        out.c = base.c + yc;
        out.t = yt;
        break;
    }
    // An amount of 0 gives the base and 1 the full blend; amount is not clamped here.
    sc.out.c = base.c + (out.c - base.c) * amount;
    sc.out.t = base.t + (out.t - base.t) * amount;
}
