// The lens registry.
#include "lens_registry.h"

#include <mbstring.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "host/interface.h"

namespace {

std::vector<ClassDesc*>& Classes() {
    static std::vector<ClassDesc*> classes;
    return classes;
}

std::vector<ClassDesc*>& Built() {
    if (Classes().empty()) LensRegistry::Build();
    return Classes();
}

ILensBase* NewLens(ClassDesc* cd) {
    auto* anim = static_cast<Animatable*>(cd->Create(FALSE));
    auto* lens = dynamic_cast<ILensBase*>(anim);
    // A class of the category that makes no lens is not one to keep an object of.
    if (anim && !lens) anim->DeleteThis();
    return lens;
}

// The type id of a lens of the class, asked of a lens made for the purpose; -1 when the class
// makes none.
int TypeOfClass(ClassDesc* cd) {
    ILensBase* lens = NewLens(cd);
    if (!lens) return -1;
    int type = lens->GetTypeID();
    lens->DeleteMe();
    return type;
}

} // namespace

void LensRegistry::Build() {
    std::vector<ClassDesc*>& classes = Classes();
    classes.clear();
    SubClassList* list = GetCOREInterface()->GetDllDir().ClassDir().GetClassList(LENS_CLASS_ID);
    if (!list) return;
    for (int i = 0; i < list->Count(ACC_ALL); ++i) {
        ClassDesc* cd = (*list)[i].CD();
        const char* category = cd->Category();
        if (cd->IsPublic() && category && strcmp(category, kLensCategory) == 0) classes.push_back(cd);
    }
    // Class names may share one string buffer: each is copied before the next is asked for.
    std::vector<std::pair<std::string, ClassDesc*>> named;
    for (ClassDesc* cd : classes) {
        const char* name = cd->ClassName();
        named.emplace_back(name ? name : "", cd);
    }
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        return _mbscmp(reinterpret_cast<const unsigned char*>(a.first.c_str()),
                       reinterpret_cast<const unsigned char*>(b.first.c_str())) < 0;
    });
    for (size_t i = 0; i < named.size(); ++i)
        classes[i] = named[i].second;
}

int LensRegistry::Count() { return int(Built().size()); }

ClassDesc* LensRegistry::At(int index) {
    return index >= 0 && index < Count() ? Built()[size_t(index)] : nullptr;
}

const char* LensRegistry::NameAt(int index) {
    ClassDesc* cd = At(index);
    return cd ? cd->ClassName() : nullptr;
}

ClassDesc* LensRegistry::FindByType(int typeId) {
    for (ClassDesc* cd : Built())
        if (TypeOfClass(cd) == typeId) return cd;
    return nullptr;
}

int LensRegistry::IndexOfType(int typeId) {
    for (int i = 0; i < Count(); ++i)
        if (TypeOfClass(At(i)) == typeId) return i;
    return 0;
}

int LensRegistry::TypeAt(int index) {
    ClassDesc* cd = At(index);
    return cd ? TypeOfClass(cd) : -1;
}

ILensBase* LensRegistry::CreateLens(GenCamera* camera, int typeId) {
    ClassDesc* cd = FindByType(typeId);
    ILensBase* lens = cd ? NewLens(cd) : nullptr;
    if (lens) lens->SetCamera(camera);
    return lens;
}
