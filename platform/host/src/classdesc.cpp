// Class descriptors and the class directory.
#include "host/classdesc.h"

#include <algorithm>
#include <cstring>

ClassDesc::~ClassDesc() = default;
ClassDesc2::~ClassDesc2() = default;

// Counts a class when the mask has the bit for its own kind, so a mask with both ACC_PUBLIC and
// ACC_PRIVATE counts the whole list and a mask with neither gives 0.
int SubClassList::Count(int accType) const {
    int n = 0;
    for (const ClassEntry& e : entries_) {
        bool pub = e.IsPublic() != 0;
        if ((pub && (accType & ACC_PUBLIC)) || (!pub && (accType & ACC_PRIVATE))) ++n;
    }
    return n;
}

// Returns the index of the first match, or -1. RemoveDll shifts later entries, so an index does
// not outlive a removal.
int SubClassList::FindClass(Class_ID id) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].ClassID() == id) return int(i);
    return -1;
}

int SubClassList::FindClass(const char* className) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (className && strcmp(entries_[i].CD()->ClassName(), className) == 0) return int(i);
    return -1;
}

void SubClassList::RemoveDll(int dllNumber) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const ClassEntry& e) { return e.DllNumber() == dllNumber; }),
                   entries_.end());
}

SubClassList* ClassDirectory::GetClassList(SClass_ID superID) {
    for (auto& l : lists_)
        if (l->SuperID() == superID) return l.get();
    return nullptr;
}

ClassDesc* ClassDirectory::FindClass(SClass_ID superID, Class_ID id) {
    SubClassList* list = GetClassList(superID);
    if (!list) return nullptr;
    int i = list->FindClass(id);
    return i < 0 ? nullptr : (*list)[i].CD();
}

// Refuses a null descriptor and a class ID already present under the same superclass; the same ID
// under another superclass is accepted. The list for a superclass is created with its first class.
bool ClassDirectory::AddClass(ClassDesc* cd, int dllNumber) {
    if (!cd || FindClass(cd->SuperClassID(), cd->ClassID())) return false;
    SubClassList* list = GetClassList(cd->SuperClassID());
    if (!list) {
        lists_.push_back(std::make_unique<SubClassList>(cd->SuperClassID()));
        list = lists_.back().get();
    }
    list->Add(cd, dllNumber);
    return true;
}

// Lists that become empty stay in the directory, so GetClassList still finds them.
void ClassDirectory::RemoveDll(int dllNumber) {
    for (auto& l : lists_)
        l->RemoveDll(dllNumber);
}
