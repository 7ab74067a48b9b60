// Shows the rollouts of the library's five shaded shaders, "Lambert", "Glow Worm", "Ghost",
// "Oren-Nayar" and "Velvet", each in a material editor of its own beside the others, until it is
// ended (or for the seconds given as its argument), so that tools/run-wine --screenshot can take
// a picture of them.
#include <cstdlib>
#include "shaders/ghost.h"
#include "shaders/glow_worm.h"
#include "shaders/lambert.h"
#include "shaders/oren_nayar.h"
#include "shaders/velvet.h"
#include "show_rollouts.h"
#include "support/module.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    const ShownRollout shown[] = {{GetLambertDesc(), 0, 0, 0},
                                  {GetGlowWormDesc(), 0, 330, 0},
                                  {GetGhostDesc(), 0, 660, 0},
                                  {GetOrenNayarDesc(), 420, 0, 0},
                                  {GetVelvetDesc(), 840, 0, 1}};
    ShowRollouts(shown, argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
