// What a built module of one class answers the host: its plug-in protocol, its class's
// description, and the host's listing of it alone with the create-save-reload round.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include "host/classdesc.h"
#include "tests/common/host_listing.h"
#include "tests/common/module_protocol.h"

struct SingleClassModule {
    const char* description;
    ULONG version;
    const char* className;
    SClass_ID superClass;
    Class_ID classId;
    const char* category;
    const char* internalName;
};

// Checks the protocol of the loaded module m against e and gives its one class, public and from
// the module; nullptr (a failure) where the module lacks a protocol function or the class.
inline ClassDesc* ExpectSingleClassModule(const ModuleProtocol& m, const SingleClassModule& e) {
    if (!m.HasAll()) {
        ADD_FAILURE() << "the module lacks a protocol function";
        return nullptr;
    }
    EXPECT_STREQ(m.LibDescription(), e.description);
    EXPECT_EQ(m.LibNumberClasses(), 1);
    EXPECT_EQ(m.LibVersion(), e.version);
    EXPECT_EQ(m.CanAutoDefer(), 0u);
    EXPECT_EQ(m.LibClassDesc(1), nullptr);
    EXPECT_EQ(m.LibClassDesc(-1), nullptr);
    ClassDesc* cd = m.LibClassDesc(0);
    if (!cd) {
        ADD_FAILURE() << "no class 0";
        return nullptr;
    }
    EXPECT_EQ(cd->IsPublic(), 1);
    EXPECT_STREQ(cd->ClassName(), e.className);
    EXPECT_EQ(cd->SuperClassID(), e.superClass);
    EXPECT_EQ(cd->ClassID(), e.classId);
    EXPECT_STREQ(cd->Category(), e.category);
    EXPECT_STREQ(cd->InternalName(), e.internalName);
    EXPECT_EQ(cd->HInstance(), m.module);
    return cd;
}

// The host, given the module alone in a folder of that name, loads it, its one class passes the
// round, and it prints text.
inline void ExpectListedAlone(const std::string& module, const char* folder, const std::string& text) {
    HostListing listing = ListAlone(module, folder);
    ASSERT_TRUE(listing.copied);
    EXPECT_EQ(listing.loaded, 1);
    EXPECT_EQ(listing.failed, 0);
    EXPECT_EQ(listing.text, text);
}
