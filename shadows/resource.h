// Resource ids of the ray-traced shadows module.
#pragma once

// Texts of the class, the block, the modes and the rollout.
#define IDS_BASIC_PARAMETERS 1
#define IDS_MODE_SHARP 3
#define IDS_RAY_SHADOWS 4 // class name, sub-anim name and rollout title
#define IDS_MODE_SOFT_EDGE 5
#define IDS_MODE_RECTANGLE 6
#define IDS_X_SCALE 12
#define IDS_Y_SCALE 13
#define IDS_MODE_DISC 16
#define IDS_MODE_SPHERE 17
#define IDS_NOT_APPLICABLE 18
#define IDS_DIAMETER 19
#define IDS_PRESERVE_ASPECT 22

// Local names of the parameters (X and Y Scale use IDS_X_SCALE and IDS_Y_SCALE).
#define IDS_SHADOW_MODE 2
#define IDS_TRANSPARENCY_ON 7
#define IDS_BIAS 8
#define IDS_BLUR 9
#define IDS_SCALE_LOCK_ON 10
#define IDS_SCALE_ASPECT 11
#define IDS_Z_SCALE 14
#define IDS_INITIAL_SAMPLES 15
#define IDS_MAX_SAMPLES 20
#define IDS_MAX_ERROR 21
#define IDS_NUM_PATH_SAMPLES 23

// The rollout and its controls.
#define IDD_RAY_SHADOWS 1016
#define IDC_TRANSPARENCY 1000
#define IDC_AREA_GROUP 1001
#define IDC_BLUR_LABEL 1002
#define IDC_X_SCALE_LABEL 1003
#define IDC_Y_SCALE_LABEL 1004
#define IDC_Z_SCALE_LABEL 1005
#define IDC_ADAPTIVE_GROUP 1006
#define IDC_INITIAL_LABEL 1007
#define IDC_MAX_LABEL 1008
#define IDC_ERROR_LABEL 1009
#define IDC_PATH_LABEL 1010
#define IDC_PATH_GROUP 1011
#define IDC_BIAS_EDIT 1026
#define IDC_BIAS_SPIN 1027
#define IDC_INITIAL_EDIT 1028
#define IDC_INITIAL_SPIN 1029
#define IDC_MAX_EDIT 1030
#define IDC_MAX_SPIN 1031
#define IDC_ERROR_EDIT 1032
#define IDC_ERROR_SPIN 1033
#define IDC_X_SCALE_EDIT 1034
#define IDC_X_SCALE_SPIN 1035
#define IDC_BLUR_EDIT 1036
#define IDC_BLUR_SPIN 1037
#define IDC_Y_SCALE_EDIT 1038
#define IDC_Y_SCALE_SPIN 1039
#define IDC_Z_SCALE_EDIT 1040
#define IDC_Z_SCALE_SPIN 1041
#define IDC_PATH_EDIT 1042
#define IDC_PATH_SPIN 1043
#define IDC_MODE 1066
#define IDC_SCALE_LOCK 1098
