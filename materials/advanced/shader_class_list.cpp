/*
 * Gathers the public shader classes of one category from the host's class directory and serves
 * them by position. Queries build the list when it is empty and otherwise read the stored, sorted
 * one, so an index from IndexOf fits GetClassID and GetName until Build runs again. The rollup
 * callback at the end is independent of the list and gives fixed answers.
 */
#include "shader_class_list.h"

#include <mbstring.h>
#include <cstdlib>
#include <cstring>
#include "host/interface.h"
#include "host/mtl.h"

namespace {

// qsort hands over the addresses of the elements, which are themselves pointers, hence the double
// indirection. The order is case-sensitive: "Zinc" comes before "amber".
int CompareNames(const void* a, const void* b) {
    ClassDesc* da = *static_cast<ClassDesc* const*>(a);
    ClassDesc* db = *static_cast<ClassDesc* const*>(b);
    return _mbscmp(reinterpret_cast<const unsigned char*>(da->ClassName()),
                   reinterpret_cast<const unsigned char*>(db->ClassName()));
}

// Null texts are replaced first, because _mbscmp must not be given a null pointer.
bool SameText(const char* a, const char* b) {
    return _mbscmp(reinterpret_cast<const unsigned char*>(a ? a : ""),
                   reinterpret_cast<const unsigned char*>(b ? b : "")) == 0;
}

} // namespace

ShaderClassList::ShaderClassList(const char* cat) {
    category[0] = '\0';
    if (cat) {
        // strncpy writes no terminator when the source fills the limit, so the last byte is set by
        // hand. At most 255 bytes are kept.
        std::strncpy(category, cat, sizeof category - 1);
        category[sizeof category - 1] = '\0';
    }
}

void ShaderClassList::Build() {
    // Emptying first lets Build be called again without listing a class twice.
    classes.ZeroCount();
    SubClassList* list = GetCOREInterface()->GetDllDir().ClassDir().GetClassList(SHADER_CLASS_ID);
    if (!list) return;
    int n = list->Count(ACC_ALL);
    for (int i = 0; i < n; ++i) {
        ClassEntry& e = (*list)[i];
        ClassDesc* cd = e.CD();
        if (!cd || !SameText(cd->Category(), category) || !e.IsPublic()) continue;
        classes.Append(1, &cd);
    }
    if (classes.Count() > 1) std::qsort(classes.Addr(0), size_t(classes.Count()), sizeof(ClassDesc*), CompareNames);
}

int ShaderClassList::Count() {
    BuildIfEmpty();
    return classes.Count();
}

int ShaderClassList::IndexOf(Class_ID classID) {
    BuildIfEmpty();
    for (int i = 0; i < classes.Count(); ++i)
        if (classes[i]->ClassID() == classID) return i;
    // 0 is also the index of the first class; a caller that must tell the two apart compares
    // GetClassID(0).
    return 0;
}

Class_ID ShaderClassList::GetClassID(int i) {
    BuildIfEmpty();
    if (i < 0 || i >= classes.Count()) return Class_ID(0xFFFFFFFF, 0xFFFFFFFF);
    return classes[i]->ClassID();
}

const char* ShaderClassList::GetName(int i) {
    BuildIfEmpty();
    if (i < 0 || i >= classes.Count()) return "";
    const char* name = classes[i]->ClassName();
    return name ? name : "";
}

BOOL OMtlRollupCallback::HandleDrop(IRollupPanel*, IRollupPanel*, bool) { return TRUE; }
BOOL OMtlRollupCallback::GetEditObjClassID(SClass_ID&, Class_ID&) { return FALSE; }
BOOL OMtlRollupCallback::HandleOpenAll() { return FALSE; }
BOOL OMtlRollupCallback::HandleCloseAll() { return FALSE; }

OMtlRollupCallback& OMtlRollupCallback::Instance() {
    static OMtlRollupCallback callback;
    return callback;
}
