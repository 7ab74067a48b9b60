// Resource ids of the advanced material's editor dialog: its three rollup templates, their
// controls, and the texts they show.
#pragma once

// Templates.
#define IDD_OMTL_BASE_SHADER 140
#define IDD_OMTL_HIGHLIGHT_SHADER 141
#define IDD_OMTL_SURFACE_PROPS 142

// "Base Shader".
#define IDC_OMTL_BASE_LABEL 1300
#define IDC_OMTL_BASE_SHADER 1301
#define IDC_OMTL_TWOSIDED 1302
#define IDC_OMTL_FACEMAP 1303
#define IDC_OMTL_FACETED 1304
#define IDC_OMTL_OPAQUE_ALPHA 1305
#define IDC_OMTL_TRANSP_SHADOWS 1306

// "Highlight Shader".
#define IDC_OMTL_HIGHLIGHT_SHADER 1310
#define IDC_OMTL_COMP_AMT_EDIT 1311
#define IDC_OMTL_COMP_AMT_SPIN 1312
#define IDC_OMTL_COMP_TYPE 1313

// "Basic Surface Properties": per row its label, swatch, amount edit and spinner, map button
// and switch box; row 2 also has the use-as-transparency box.
#define IDC_OMTL_CS_LABEL 1320
#define IDC_OMTL_CS_SWATCH 1321
#define IDC_OMTL_CS_AMT_EDIT 1322
#define IDC_OMTL_CS_AMT_SPIN 1323
#define IDC_OMTL_CS_MAP 1324
#define IDC_OMTL_CS_MAP_ON 1325
#define IDC_OMTL_OS_LABEL 1330
#define IDC_OMTL_OS_SWATCH 1331
#define IDC_OMTL_OS_AMT_EDIT 1332
#define IDC_OMTL_OS_AMT_SPIN 1333
#define IDC_OMTL_OS_MAP 1334
#define IDC_OMTL_OS_MAP_ON 1335
#define IDC_OMTL_USE_OS_AS_TX 1336
#define IDC_OMTL_XTRA_LABEL 1340
#define IDC_OMTL_XTRA_SWATCH 1341
#define IDC_OMTL_XTRA_AMT_EDIT 1342
#define IDC_OMTL_XTRA_AMT_SPIN 1343
#define IDC_OMTL_XTRA_MAP 1344
#define IDC_OMTL_XTRA_MAP_ON 1345
#define IDC_OMTL_LD_LABEL 1350
#define IDC_OMTL_LD_AMT_EDIT 1352
#define IDC_OMTL_LD_AMT_SPIN 1353
#define IDC_OMTL_LD_MAP 1354
#define IDC_OMTL_LD_MAP_ON 1355
#define IDC_OMTL_BUMP_LABEL 1360
#define IDC_OMTL_BUMP_AMT_EDIT 1362
#define IDC_OMTL_BUMP_AMT_SPIN 1363
#define IDC_OMTL_BUMP_MAP 1364
#define IDC_OMTL_BUMP_MAP_ON 1365
#define IDC_OMTL_DISP_LABEL 1370
#define IDC_OMTL_DISP_AMT_EDIT 1372
#define IDC_OMTL_DISP_AMT_SPIN 1373
#define IDC_OMTL_DISP_MAP 1374
#define IDC_OMTL_DISP_MAP_ON 1375
#define IDC_OMTL_ENV_LABEL 1380
#define IDC_OMTL_ENV_MAP 1384
#define IDC_OMTL_ENV_MAP_ON 1385

// Texts. The row-2 labels are the host's string numbers.
#define IDS_OPACITY_LABEL 84
#define IDS_TRANSP_LABEL 85
#define IDS_ROLLUP_BASE_SHADER 640
#define IDS_ROLLUP_HIGHLIGHT_SHADER 641
#define IDS_ROLLUP_SURFACE_PROPS 642
#define IDS_OS_PICKER 643
