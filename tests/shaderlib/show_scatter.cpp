// Shows the rollouts of the two private shaders, "Cloth" and "Volume", every one opened, each
// shader in a material editor of its own, until it is ended (or for the seconds given as its
// argument), so that tools/run-wine --screenshot can take a picture of them.
#include <cstdlib>
#include "shaders/cloth.h"
#include "shaders/volume.h"
#include "show_rollouts.h"
#include "support/module.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    const ShownRollout shown[] = {{GetOtClothDesc(), 0, 0, 0, 1000}, {GetVolumeDesc(), 420, 0, 0, 1000}};
    ShowRollouts(shown, argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
