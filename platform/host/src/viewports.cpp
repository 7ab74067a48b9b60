// The core interface's viewport services: the active viewport and its construction plane, the
// prompt line, and the regions of picks.
#include <algorithm>
#include <string>
#include <vector>
#include "host/interface.h"
#include "host/node.h"
#include "host/testing/viewport.h"

namespace {

// Borrowed from whoever set it and not deleted here; null means that no viewport is active.
ViewExp* g_activeView = nullptr;

struct PromptLine {
    std::vector<std::string> shown;
    std::string current;
};

PromptLine& Prompts() {
    static PromptLine line;
    return line;
}

} // namespace

void SetActiveViewport(ViewExp* view) { g_activeView = view; }
ViewExp* GetActiveViewport() { return g_activeView; }

// Each call adds to the history, including those made by PushPrompt and PopPrompt. A null prompt
// counts as an empty one.
void Interface::ReplacePrompt(const char* prompt) {
    PromptLine& line = Prompts();
    line.current = prompt ? prompt : "";
    line.shown.push_back(line.current);
}

void Interface::SetNodeTMRelConstPlane(INode* node, Matrix3& tm) {
    if (!node) return;
    Matrix3 plane;
    if (g_activeView) g_activeView->GetConstructionTM(plane);
    node->SetNodeTM(GetTime(), tm * plane);
}

std::vector<std::string> PromptsShown() { return Prompts().shown; }
std::string CurrentPrompt() { return Prompts().current; }
void ClearPrompts() { Prompts() = PromptLine(); }

// A box reads two points, a point type only p[0]. The corners may come in either order: (9, 2) and
// (3, 7) give the rectangle 3, 2, 9, 7. Other types, or a null p, leave the coordinates as
// HitRegion's defaults.
void MakeHitRegion(HitRegion& hr, int type, int crossing, int epsi, IPoint2* p) {
    hr = HitRegion();
    hr.type = type;
    hr.crossing = crossing;
    hr.epsilon = epsi;
    if (!p) return;
    if (type == HITTYPE_POINT) {
        hr.pt = p[0];
    } else if (type == HITTYPE_BOX) {
        hr.rect = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                   std::max(p[0].y, p[1].y)};
    }
}

namespace {
std::vector<std::string>& PushedPrompts() {
    static std::vector<std::string> pushed;
    return pushed;
}
} // namespace

void Interface::PushPrompt(const char* prompt) {
    // The current text must be saved first, because ReplacePrompt overwrites it.
    PushedPrompts().push_back(Prompts().current);
    ReplacePrompt(prompt);
}

void Interface::PopPrompt() {
    if (PushedPrompts().empty()) return;
    // This is a copy because pop_back destroys the stored string before ReplacePrompt uses it.
    std::string previous = PushedPrompts().back();
    PushedPrompts().pop_back();
    ReplacePrompt(previous.c_str());
}
