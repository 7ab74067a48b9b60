// The engine stand-in behind support/osarealight.h: its render-side light records and
// descriptors.
//
// - OstrelLumaServer::CreateAreaLight makes a new record with every field 0, null or black and
//   keeps it for the render.
// - OsAreaLight::CreateOLightDesc makes a new OLightDesc of the record for the node and keeps it
//   too; it answers nullptr while the test setting makeLightDescs is 0. Type answers the light
//   type field, Flags the flags field, GetSceneID and SetSceneID the scene id field.
// - The render ends when the test says so (ostrel_testing::EndRender, also done by ResetEngine):
//   the generators held by the records of the descriptors (the shadow generator and the six cube
//   faces) are freed through their DeleteThis, each once however often it is held, then every
//   descriptor and every record is deleted. The colour maps, lists, curve samples and lookup
//   tables the records point at are the light's and stay.
#pragma once

#include "support/osarealight.h"
