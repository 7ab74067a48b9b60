// Resource ids of the engine's About rollup.
#pragma once

#define IDD_ENGINE_ABOUT 100
#define IDC_ENGINE_ABOUT_TEXT 1001
