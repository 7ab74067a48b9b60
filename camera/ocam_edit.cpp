// Editing the camera in the command panel, and the camera module's way to the script engine.
#include "host/objparam.h"
#include "host/scriptrun.h"
#include "ocam.h"
#include "support/ostrelengine.h"

namespace {
bool g_creating = false;
} // namespace

void RunScriptLine(const char* line) {
    auto* runner = static_cast<ScriptRunner*>(
        GetCOREInterface()->CreateInstance(GLOBAL_UTILITY_CLASS_ID, SCRIPT_RUNNER_CLASS_ID));
    if (!runner) return;
    runner->RunScriptString(line);
    runner->DeleteThis();
}

bool OCam::EditingInCreateMode() { return g_creating; }

void OCam::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    g_creating = (flags & BEGIN_EDIT_CREATE) != 0;
    GetOCamDesc()->BeginEditParams(ip, this, flags, prev);
    AddCreateAbout(ip, GetOCamDesc());
}

void OCam::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    // Preserve view is a mode of the editing only.
    pblock->SetValue(cam_preserve_view, ip->GetTime(), FALSE);
    if (lens) lens->CloseDialog();
    RemoveCreateAbout();
    GetOCamDesc()->EndEditParams(ip, this, flags, next);
    RunScriptLine("OTS_cw.closeInterface()");
}
