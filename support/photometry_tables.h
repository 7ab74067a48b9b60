// Photometric lookup tables of the engine: objects that map a direction in a light's object space
// (the light shining along -Z) to an intensity factor relative to the light's peak. A photometric
// reader fills them once on the host's thread; render threads then only call GetValue.
#pragma once

#include <vector>
#include "host/point.h"
#include "support/ostrelapi.h"

// Base of every lookup table. Tables are owned by their reader and destroyed through this base,
// so the destructor is virtual.
class LPLookupTableBase {
public:
    LPLookupTableBase() = default;
    LPLookupTableBase(const LPLookupTableBase&) = delete;
    LPLookupTableBase& operator=(const LPLookupTableBase&) = delete;

    virtual float GetValue(Point3 dir) = 0;
    // Organises the filled data for lookups; called once after the last setter.
    virtual void Prepare() {}
    virtual ~LPLookupTableBase() {}
};

class LPLookupTableProbe;

// A table over photometric type C angles: horizontal angles (azimuth from +X toward +Y, 0 to 360
// degrees) and vertical angles (0 at the nadir -Z, 180 straight up). Filled with SetSize, the angle
// setters (both axes ascending) and SetValue, then Prepare. GetValue interpolates bilinearly
// between the grid's angles; a vertical angle outside the vertical axis gives 0, values beyond an
// axis end take that end's value.
class OSTRELCORE_API LPLookupTableTypeC : public LPLookupTableBase {
public:
    LPLookupTableTypeC();
    ~LPLookupTableTypeC() override;

    float GetValue(Point3 dir) override;
    void Prepare() override;

    // Dimensions, horizontal count first; every value starts at 0. Throws std::bad_alloc when the
    // table cannot be stored.
    void SetSize(int nH, int nV);
    void SetHAngle(int i, float degrees);
    void SetVAngle(int j, float degrees);
    void SetValue(int i, int j, float value);

protected:
    // The direction's coordinates on the table's axes (u horizontal, v vertical, in degrees);
    // 0 when the table does not cover the direction.
    virtual int DirToUV(Point3& dir, float& u, float& v);

    // Bracketing of one axis: the first index whose angle is at least x (its count of angles below
    // x), found from a uniform grid of starting points that Prepare makes.
    struct Axis {
        std::vector<float> angles;
        std::vector<int> start; // per bin: number of angles below the bin's lower edge
        float first = 0.0f, binScale = 0.0f;
        void BuildIndex();
        void Bracket(float x, int& lo, int& hi, float& f) const;
    };

    float Lookup(float u, float v) const;

    Axis horizontal, vertical;
    std::vector<float> values; // nH x nV, the nV values of horizontal index i at i * nV
    int nH = 0, nV = 0;

    friend class LPLookupTableProbe;
};

// A table over photometric type B angles: two tilts away from the nadir, h toward +X and v toward
// +Y, each -90 to 90 degrees; directions above the horizon count as on it, and the direction
// straight behind the light (+Z) gives 0. Prepare mirrors an axis that was filled from 0 only (a
// file symmetric about that plane) so that lookups need no folding.
class OSTRELCORE_API LPLookupTableTypeB : public LPLookupTableTypeC {
public:
    LPLookupTableTypeB();
    ~LPLookupTableTypeB() override;

    void Prepare() override;
    // Tilt angles, -90 to 90 degrees, ascending.
    void SetHAngle(int i, float degrees);
    void SetVAngle(int j, float degrees);

protected:
    int DirToUV(Point3& dir, float& u, float& v) override;

private:
    void MirrorH();
    void MirrorV();
};
