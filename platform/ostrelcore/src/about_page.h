// The About rollups the engine adds to material editors, newest last.
#pragma once

#include <string>
#include "host/mtlparams.h"

namespace ostrel_engine {

// Adds a page titled "About" that shows text, in place of the editor's earlier one; nullptr
// when the editor made none.
HWND AddAboutPage(IMtlParams* imp, const std::string& text);
// Removes the newest page that is still there.
void RemoveAboutPage();
// The newest page that is still there, or nullptr.
HWND NewestAboutPage();

} // namespace ostrel_engine
