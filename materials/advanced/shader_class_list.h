// The classes a shader drop-down offers: the public shader classes of one category, by name; and
// the rollup callback that keeps the material editor's panels in their order.
#pragma once

#include "host/classdesc.h"
#include "host/rollup.h"
#include "host/tab.h"

class ShaderClassList {
public:
    explicit ShaderClassList(const char* category);
    ShaderClassList(const ShaderClassList&) = delete;
    ShaderClassList& operator=(const ShaderClassList&) = delete;

    void Build();
    int Count();
    // Index of the first class with this identifier; 0 when none has it.
    int IndexOf(Class_ID classID);
    // (0xFFFFFFFF, 0xFFFFFFFF) out of range.
    Class_ID GetClassID(int i);
    // "" out of range.
    const char* GetName(int i);

private:
    // A list that found nothing looks again, so classes registered since are seen.
    void BuildIfEmpty() {
        if (classes.Count() == 0) Build();
    }

    Tab<ClassDesc*> classes;
    char category[256];
};

// Drops of one rollup onto another count as handled, so the panels never move.
class OMtlRollupCallback : public IRollupCallback {
public:
    BOOL HandleDrop(IRollupPanel* src, IRollupPanel* target, bool before) override;
    BOOL GetEditObjClassID(SClass_ID& sid, Class_ID& cid) override;
    BOOL HandleOpenAll() override;
    BOOL HandleCloseAll() override;

    // The one instance every editor dialog registers.
    static OMtlRollupCallback& Instance();
};
