/* Resource and control ids of the host's include/exclude dialog (plain defines: the resource
   compiler reads this file too). */
#pragma once

#define IDD_EXCLUSION_LIST 3000
#define IDC_EXCL_SCENE 3001   /* list box of scene nodes not in the list */
#define IDC_EXCL_LIST 3002    /* list box of the list's nodes */
#define IDC_EXCL_ADD 3003     /* ">>": moves the selected scene nodes into the list */
#define IDC_EXCL_REMOVE 3004  /* "<<": moves the selected list nodes out */
#define IDC_EXCL_CLEAR 3005   /* empties the list */
#define IDC_EXCL_INCLUDE 3006 /* radio: include */
#define IDC_EXCL_EXCLUDE 3007 /* radio: exclude */
#define IDC_EXCL_ILLUM 3008   /* radio: illumination only */
#define IDC_EXCL_SHADOW 3009  /* radio: shadow casting only */
#define IDC_EXCL_BOTH 3010    /* radio: illumination and shadow casting */
