// OCamEditor, the camera editor utility, which writes a picked scene object as a camera body-mesh
// file. The module keeps one instance, which its descriptor hands out.
#pragma once

#include "host/classdesc.h"
#include "host/utilobj.h"

constexpr Class_ID OCAM_EDITOR_CLASS_ID(0x7669ec7d, 0x6803fdb4);

class OCamEditor : public UtilityObj {};

ClassDesc2* GetOCamEditorDesc();
// The module's one editor.
OCamEditor* TheOCamEditor();
