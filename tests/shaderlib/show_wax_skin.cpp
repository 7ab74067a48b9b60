// Shows the rollouts of "Wax", "Blinn Highlight", "Sheen Highlight", "Car Paint" and "Skin", each
// in a material editor of its own beside the others, until it is ended (or for the seconds given
// as its argument), so that tools/run-wine --screenshot can take a picture of them.
#include <cstdlib>
#include "shaders/blinn.h"
#include "shaders/car_paint.h"
#include "shaders/sheen.h"
#include "shaders/skin.h"
#include "shaders/wax.h"
#include "show_rollouts.h"
#include "support/module.h"

int main(int argc, char** argv) {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    const ShownRollout shown[] = {{GetWaxDesc(), 0, 0, 1},
                                  {GetBlinnHighlightDesc(), 420, 0, 0},
                                  {GetSheenDesc(), 420, 330, 0},
                                  {GetCarPaintDesc(), 420, 660, 0},
                                  {GetOtSkinDesc(), 840, 0, 0}};
    ShowRollouts(shown, argc > 1 ? atoi(argv[1]) : 3600);
    return 0;
}
