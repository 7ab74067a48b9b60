// What the advanced material's shading and its frame set-up share about the texture-map
// manager's rows.
#pragma once

#include "support/otshadepacket.h"
#include "texmap_mgr.h"

// On, with a map, and an amount other than 0 at t.
bool RowMapped(TexmapMgr* mgr, int k, TimeValue t);
// The shader the row belongs to: 1 the highlight shader, 0 the base shader for any other index.
int RowShader(TexmapMgr* mgr, int k);
// Whether the packet's tables have an entry for the parameter id; a row of any other maps nothing.
inline bool PacketHasParam(int id) { return id >= 0 && id < OtShadePacket::kShaderRows; }
inline bool IsFloatRow(int type) { return type == ROW_FLOAT || type == ROW_PERCENT; }
// The notice for a row that is neither a float nor a colour.
void ShowUnknownRowType(int type);
