// Test-only view into the engine's photometric lookup tables: the axes and values as the table
// holds them after Prepare.
#pragma once

#include <vector>
#include "support/photometry_tables.h"

class LPLookupTableProbe {
public:
    // Null when the table is not a type C or type B table.
    static const LPLookupTableTypeC* AsGrid(const LPLookupTableBase* t) {
        return dynamic_cast<const LPLookupTableTypeC*>(t);
    }
    static std::vector<float> HAngles(const LPLookupTableBase* t) { return AsGrid(t)->horizontal.angles; }
    static std::vector<float> VAngles(const LPLookupTableBase* t) { return AsGrid(t)->vertical.angles; }
    static float Value(const LPLookupTableBase* t, int i, int j) {
        const LPLookupTableTypeC* g = AsGrid(t);
        return g->values[size_t(i) * size_t(g->nV) + size_t(j)];
    }
};
