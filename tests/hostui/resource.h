// Resource ids of the host user-interface tests.
#pragma once

// Numbers by which the tests and the dialog templates name the same dialogs and controls, as in
// CreateDialogParamA and GetDlgItem.
#define IDD_CONTROLS 100
#define IDD_PAGE_SHORT 101
#define IDD_PAGE_TALL 102

#define IDC_FLOAT_EDIT 1001
#define IDC_FLOAT_SPIN 1002
#define IDC_INT_EDIT 1003
#define IDC_INT_SPIN 1004
#define IDC_PLAIN_EDIT 1005
#define IDC_PUSH 1010
#define IDC_CHECK 1011
#define IDC_MAP_A 1012
#define IDC_MAP_B 1013
#define IDC_SWATCH 1020
#define IDC_BOX 1030

#define IDC_PAGE_MAP 1100
#define IDC_PAGE_LABEL 1101
