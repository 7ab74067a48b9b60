// Resource ids of the parameter-map tests.
#pragma once

// Numbers that tie the block tables and the tests to the program's dialog templates and strings; a
// changed number has to change in the resources as well.
#define IDD_PMAP 100
#define IDD_PMAP_CHILD 101

#define IDC_FLOAT_EDIT 1001
#define IDC_FLOAT_SPIN 1002
#define IDC_INT_EDIT 1003
#define IDC_INT_SPIN 1004
#define IDC_PCNT_EDIT 1005
#define IDC_PCNT_SPIN 1006
#define IDC_FIXED_EDIT 1007
#define IDC_FIXED_SPIN 1008
#define IDC_ON 1010
#define IDC_LOCK 1011
#define IDC_COLOR 1020
#define IDC_MODE 1030
#define IDC_FILLED 1031
// mainDesc pairs the three buttons in this order with 10, 20 and 30.
#define IDC_CHOICE_A 1040
#define IDC_CHOICE_B 1041
#define IDC_CHOICE_C 1042
#define IDC_MAP 1050
#define IDC_CHILD_ON 1070

#define IDS_BLOCK 1
#define IDS_TITLE 2
#define IDS_FLOAT 3
#define IDS_INT 4
#define IDS_PCNT 5
#define IDS_FIXED 6
#define IDS_ON 7
#define IDS_LOCK 8
#define IDS_COLOR 9
#define IDS_MODE 10
#define IDS_FILLED 11
#define IDS_CHOICE 12
#define IDS_MAP 13
#define IDS_MODE_A 14
#define IDS_MODE_B 15
#define IDS_MODE_C 16
#define IDS_CP_TITLE 17
