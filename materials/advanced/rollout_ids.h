// Resource ids of the texture-map manager's rollup and of the generators' rollouts besides those
// of resource.h: the manager's template, the rollouts' frames, labels, curve buttons and
// previews, and the texts the rollouts show.
#pragma once

#include "resource.h"

// The texture-map manager's rollup: 31 lines of eight controls, whose ids its dialog keeps in a
// table (texmap_mgr_dlg.cpp) as the template lists them.
#define IDD_TEXMAP_MGR 1042

// "Advanced Reflection Params" (template 1066): frames, labels, the curve button and preview.
#define IDC_REFL_MODE_LABEL 1052
#define IDC_REFL_GLOSS_GROUP 1054
#define IDC_REFL_ADAPT_GROUP 1041
#define IDC_REFL_GLOSSINESS_LABEL 1014
#define IDC_REFL_FOCUS_LABEL 1044
#define IDC_REFL_SAMPLES_LABEL 1015
#define IDC_REFL_MAX_ERROR_LABEL 1016
#define IDC_REFL_TYPE_LABEL 1069
#define IDC_REFL_CURVE 1068
#define IDC_REFL_PREVIEW 1133
#define IDC_REFL_START_LABEL 1063
#define IDC_REFL_END_LABEL 1066
#define IDC_REFL_FADE_LABEL 1050
#define IDC_REFL_LOCAL_GROUP 1055

// "Advanced Refraction Params" (template 1067).
#define IDC_REFR_GLOSS_GROUP 1058
#define IDC_REFR_GLOSSINESS_LABEL 1034
#define IDC_REFR_FOCUS_LABEL 1040
#define IDC_REFR_SAMPLES_LABEL 1036
#define IDC_REFR_ADAPT_GROUP 1052
#define IDC_REFR_MAX_ERROR_LABEL 1021
#define IDC_REFR_ABSORPTION_GROUP 1059
#define IDC_REFR_TYPE_LABEL 1069
#define IDC_REFR_CURVE 1068
#define IDC_REFR_PREVIEW 1133
#define IDC_REFR_RED_LABEL 1044
#define IDC_REFR_GREEN_LABEL 1055
#define IDC_REFR_BLUE_LABEL 1057
#define IDC_REFR_START_LABEL 1063
#define IDC_REFR_END_LABEL 1066
#define IDC_REFR_COLOR_LABEL 1045
#define IDC_REFR_DISPERSION_GROUP 1060
#define IDC_REFR_SPECTRA_LABEL 1048
#define IDC_REFR_VARIANCE_LABEL 1046
#define IDC_REFR_STEPS_LABEL 1047
#define IDC_REFR_LOCAL_GROUP 1070

// Texts of the rollouts.
#define IDS_ABSORPTIVITY_LOCK 197
#define IDS_TEXMAP_MANAGER 600
#define IDS_NO_MAP 601
#define IDS_SOURCE_ENV_MAPPED 602
#define IDS_SOURCE_RAY_TRACED 603
#define IDS_GLOSS_PHONG 604
#define IDS_GLOSS_ANGULAR 605
#define IDS_CURVE_LINEAR 606
#define IDS_CURVE_CUBIC 607
#define IDS_CURVE_CUSTOM 608
#define IDS_CURVE_EXPONENTIAL 609
#define IDS_SPECTRA_CIE_D6500 610
