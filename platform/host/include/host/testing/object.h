// Test control: a scene object of any super class (a camera by default), for code that must tell
// its own objects from others.
#pragma once

#include "host/object.h"

class TestObject : public Object {
public:
    static constexpr SClass_ID kCameraSuperClass = 0x20;

    explicit TestObject(SClass_ID superClass = kCameraSuperClass,
                        Class_ID id = Class_ID(0x7e570020, 0x7e570020))
        : superClass(superClass), classID(id) {}
    SClass_ID SuperClassID() override { return superClass; }
    Class_ID ClassID() override { return classID; }
    void GetClassName(TSTR& s) override { s = "TestObject"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }

    SClass_ID superClass;
    Class_ID classID;
};
