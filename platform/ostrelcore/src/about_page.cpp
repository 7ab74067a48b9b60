// The engine's About rollups, one an editor. The engine keeps each page with the editor it went
// into, so that RemoveMeditAbout, which names neither, can take the newest one down, and so that
// a material that never removes its About rollup leaves no second one behind; a page whose
// editor took it down already is forgotten.
#include "about_page.h"

#include <vector>
#include "about_ids.h"
#include "ostrelcore/testing.h"

namespace ostrel_engine {
namespace {

struct AboutPage {
    IMtlParams* imp;
    HWND page;
};

std::vector<AboutPage>& Pages() {
    static std::vector<AboutPage> pages;
    return pages;
}

void ForgetGonePages() {
    std::vector<AboutPage>& pages = Pages();
    while (!pages.empty() && !IsWindow(pages.back().page))
        pages.pop_back();
}

HINSTANCE EngineModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&EngineModule), &module);
    return module;
}

INT_PTR CALLBACK AboutProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg != WM_INITDIALOG) return FALSE;
    SetDlgItemTextA(hwnd, IDC_ENGINE_ABOUT_TEXT, reinterpret_cast<const char*>(lParam));
    return TRUE;
}

} // namespace

HWND AddAboutPage(IMtlParams* imp, const std::string& text) {
    if (!imp) return nullptr;
    // One About rollup an editor: one that its material never took down goes now.
    std::vector<AboutPage>& pages = Pages();
    for (auto it = pages.begin(); it != pages.end();) {
        if (!IsWindow(it->page)) {
            it = pages.erase(it);
        } else if (it->imp == imp) {
            HWND old = it->page;
            it = pages.erase(it);
            imp->DeleteRollupPage(old);
        } else {
            ++it;
        }
    }
    HWND page = imp->AddRollupPage(EngineModule(), MAKEINTRESOURCEA(IDD_ENGINE_ABOUT), AboutProc, "About",
                                   reinterpret_cast<LPARAM>(text.c_str()));
    if (page) Pages().push_back({imp, page});
    return page;
}

void RemoveAboutPage() {
    ForgetGonePages();
    if (Pages().empty()) return;
    AboutPage newest = Pages().back();
    Pages().pop_back();
    newest.imp->DeleteRollupPage(newest.page);
}

HWND NewestAboutPage() {
    ForgetGonePages();
    return Pages().empty() ? nullptr : Pages().back().page;
}

} // namespace ostrel_engine

namespace ostrel_testing {
HWND MeditAboutPage() { return ostrel_engine::NewestAboutPage(); }
} // namespace ostrel_testing
