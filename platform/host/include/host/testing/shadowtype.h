// Test control: a shadow type whose answers the test chooses, its class descriptor, and the
// generators and rollouts it makes, which record what happens to them.
#pragma once

#include <memory>
#include <vector>
#include "host/classdesc.h"
#include "host/shadgen.h"

// Counts shared by every object a test shadow type makes.
struct TestShadowRecord {
    struct Call {
        LightObject* light;
        ObjLightDesc* desc;
        ULONG flags;
    };
    std::vector<Call> generatorCalls; // CreateShadowGenerator, in order
    int generatorsDeleted = 0;        // DeleteThis of the generators
    int dialogsMade = 0;              // CreateShadowParamDlg
    int dialogsDeleted = 0;           // DeleteThis of the rollouts
};

class TestShadowGenerator : public ShadowGenerator {
public:
    explicit TestShadowGenerator(std::shared_ptr<TestShadowRecord> r) : record(std::move(r)) {}
    void DeleteThis() override {
        ++record->generatorsDeleted;
        delete this;
    }
    std::shared_ptr<TestShadowRecord> record;
};

class TestShadowParamDlg : public ShadowParamDlg {
public:
    explicit TestShadowParamDlg(std::shared_ptr<TestShadowRecord> r) : record(std::move(r)) {}
    void DeleteThis() override {
        ++record->dialogsDeleted;
        delete this;
    }
    std::shared_ptr<TestShadowRecord> record;
};

// canDoOmni, stdMapInterface, mapSize and mapRange are the answers of CanDoOmni,
// SupportStdMapInterface, MapSize and GetMapRange; with cloneable false Clone answers nullptr. A
// clone keeps the class, the answers and the record.
class TestShadowType : public ShadowType {
public:
    explicit TestShadowType(Class_ID id = Class_ID(0x7e570010, 0x7e570010),
                            const char* name = "TestShadowType")
        : classID(id), className(name), record(std::make_shared<TestShadowRecord>()) {}

    Class_ID ClassID() override { return classID; }
    void GetClassName(TSTR& s) override { s = className; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    RefTargetHandle Clone(RemapDir& remap) override {
        if (!cloneable) return nullptr;
        auto* copy = new TestShadowType(classID, className);
        copy->canDoOmni = canDoOmni;
        copy->stdMapInterface = stdMapInterface;
        copy->mapSize = mapSize;
        copy->mapRange = mapRange;
        copy->record = record;
        BaseClone(this, copy, remap);
        return copy;
    }
    ShadowParamDlg* CreateShadowParamDlg(Interface*) override {
        ++record->dialogsMade;
        return new TestShadowParamDlg(record);
    }
    ShadowGenerator* CreateShadowGenerator(LightObject* light, ObjLightDesc* desc, ULONG flags) override {
        record->generatorCalls.push_back({light, desc, flags});
        return new TestShadowGenerator(record);
    }
    BOOL CanDoOmni() override { return canDoOmni; }
    BOOL SupportStdMapInterface() override { return stdMapInterface; }
    int MapSize(TimeValue) override { return mapSize; }
    float GetMapRange(TimeValue, Interval&) override { return mapRange; }

    Class_ID classID;
    TSTR className;
    BOOL canDoOmni = FALSE;
    BOOL stdMapInterface = FALSE;
    int mapSize = 0;
    float mapRange = 0.0f;
    bool cloneable = true;
    std::shared_ptr<TestShadowRecord> record;
};

// A descriptor of test shadow types: public or private, with any class id and name. Register it
// with the class directory (and remove its module number again) around a test.
class TestShadowTypeDesc : public ClassDesc2 {
public:
    TestShadowTypeDesc(Class_ID id, const char* name, int isPublic = 1)
        : id(id), name(name), isPublic(isPublic) {}
    int IsPublic() override { return isPublic; }
    void* Create(BOOL) override {
        ++created;
        return new TestShadowType(id, name);
    }
    const char* ClassName() override { return name; }
    SClass_ID SuperClassID() override { return SHADOW_TYPE_CLASS_ID; }
    Class_ID ClassID() override { return id; }
    const char* Category() override { return ""; }

    Class_ID id;
    TSTR name;
    int isPublic;
    int created = 0;
};
