// The core interface's stack of command modes.
#include <algorithm>
#include <vector>
#include "host/cmdmode.h"
#include "host/interface.h"
#include "host/node.h"

namespace {
// The one stack behind the Interface members below, built on first use. It holds plain pointers
// and deletes no mode.
std::vector<CommandMode*>& Modes() {
    static std::vector<CommandMode*> modes;
    return modes;
}
} // namespace

// The old top leaves before the new one enters. Pushing A then B calls A.Enter, A.Exit, B.Enter; a
// pop then calls B.Exit and A.Enter.
void Interface::PushCommandMode(CommandMode* mode) {
    if (!mode) return;
    if (CommandMode* top = GetCommandMode()) top->ExitMode();
    Modes().push_back(mode);
    mode->EnterMode();
}

void Interface::PopCommandMode() {
    if (Modes().empty()) return;
    CommandMode* top = Modes().back();
    Modes().pop_back();
    top->ExitMode();
    if (CommandMode* next = GetCommandMode()) next->EnterMode();
}

// A mode below the top is taken out without ExitMode, because it already left when another was
// pushed over it.
void Interface::DeleteMode(CommandMode* mode) {
    if (!mode) return;
    if (mode == GetCommandMode()) {
        PopCommandMode();
        return;
    }
    auto& modes = Modes();
    modes.erase(std::remove(modes.begin(), modes.end(), mode), modes.end());
}

CommandMode* Interface::GetCommandMode() { return Modes().empty() ? nullptr : Modes().back(); }

void Interface::SelectNode(INode* node, int clearSel) {
    // Inside the member, so that the walk may set what the user selects.
    auto deselect = [](auto& self, INode* parent) -> void {
        for (int i = 0; i < parent->NumberOfChildren(); ++i) {
            INode* child = parent->GetChildNode(i);
            child->SetSelected(false);
            self(self, child);
        }
    };
    // The walk starts at the root's children, so a null node with clearSel simply empties the
    // selection.
    if (clearSel) deselect(deselect, GetRootNode());
    if (node && !node->IsRootNode()) node->SetSelected(true);
}
