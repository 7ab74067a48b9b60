// A module with two small classes, one public and one private, whose instances save a value.
#include "host/classdesc.h"
#include "host/ioapi.h"
#include "host/ref.h"
#include "support/module.h"

namespace {

// Each descriptor in kClasses creates Sample objects carrying its own class id, so one instance
// type serves two classes under the super class 0xC10. The module functions at the end give the
// descriptors out by index, and Create is reached through them. An instance writes its int inside
// one chunk and reads it back the same way, so Save and Load must agree on the chunk and on the
// size.
class Sample : public ReferenceTarget {
public:
    explicit Sample(Class_ID id) : id_(id) {}
    Class_ID ClassID() override { return id_; }
    SClass_ID SuperClassID() override { return 0xC10; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    IOResult Save(ISave* s) override {
        s->BeginChunk(0x10);
        ULONG n;
        IOResult r = s->Write(&value, sizeof value, &n);
        s->EndChunk();
        return r;
    }
    IOResult Load(ILoad* l) override {
        // When no chunk can be opened, value keeps what it had.
        if (l->OpenChunk() != IO_OK) return IO_ERROR;
        ULONG n;
        IOResult r = l->Read(&value, sizeof value, &n);
        l->CloseChunk();
        return r;
    }
    int value = 42;

private:
    Class_ID id_;
};

class SampleDesc : public ClassDesc {
public:
    SampleDesc(const char* name, Class_ID id, int pub) : name_(name), id_(id), public_(pub) {}
    int IsPublic() override { return public_; }
    void* Create(BOOL) override { return new Sample(id_); }
    const char* ClassName() override { return name_; }
    SClass_ID SuperClassID() override { return 0xC10; }
    Class_ID ClassID() override { return id_; }
    const char* Category() override { return "Samples"; }

private:
    const char* name_;
    Class_ID id_;
    int public_;
};

SampleDesc g_open("Open Sample", Class_ID(0x11, 0x22), 1);
SampleDesc g_hidden("Hidden Sample", Class_ID(0xabcdef01, 0x2), 0);
ClassDesc* const kClasses[] = {&g_open, &g_hidden};

} // namespace

const char* ModuleDescription() { return "Sample classes"; }
// Must equal the length of kClasses, which ModuleClass indexes directly: valid indices are 0 and
// 1.
int ModuleClassCount() { return 2; }
ClassDesc* ModuleClass(int i) { return kClasses[i]; }
