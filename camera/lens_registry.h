// The lens registry: the module-wide list of the lens classes that the host's class directory
// offers (public, super class LENS_CLASS_ID, category kLensCategory), sorted by class name. It is
// built on first use and built again only while it is empty. A class is known by the type id its
// lens reports, which the registry learns by asking a lens of the class.
#pragma once

#include "support/lens_base.h"

class LensRegistry {
public:
    // Empties the list and fills it again from the class directory.
    static void Build();
    static int Count();
    // nullptr outside 0 .. Count() - 1.
    static ClassDesc* At(int index);
    static const char* NameAt(int index);
    // The class whose lens reports typeId, or nullptr.
    static ClassDesc* FindByType(int typeId);
    // Its index, or 0 (the first class) when no lens reports typeId.
    static int IndexOfType(int typeId);
    // The type id of the lens of class index, or -1 outside the list.
    static int TypeAt(int index);
    // A new lens of the class that typeId finds, attached to camera; nullptr when none reports it.
    static ILensBase* CreateLens(GenCamera* camera, int typeId);
};
