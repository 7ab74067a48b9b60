// Resource ids of the light stub module.
#pragma once

#define IDS_STUB_NAME 1
