// The descriptor bases of the engine-using modules' main classes.
#include <gtest/gtest.h>

#include "support/qmclassdesc.h"

namespace {

// Two small descriptors, one on each base, are queried through references to the base classes, so
// the answers show what each base forwards or leaves at its default. This one supplies an internal
// name and an instance handle; the other supplies neither.
class LightLikeDesc : public QMClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Sample"; }
    SClass_ID SuperClassID() override { return 0x30; }
    Class_ID ClassID() override { return Class_ID(1, 2); }
    const char* Category() override { return "Test"; }
    const char* GetInternalName() override { return "sample_light"; }
    // A made-up handle that is only compared, never used to reach a module.
    HINSTANCE GetHInstance() override { return reinterpret_cast<HINSTANCE>(0x1234); }
    CStr GetOwnerNotice() override { return CStr("notice"); }
};

class BasicLikeDesc : public QMClassDesc {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Basic"; }
    SClass_ID SuperClassID() override { return 0xC00; }
    Class_ID ClassID() override { return Class_ID(3, 4); }
    const char* Category() override { return "Test"; }
    CStr GetOwnerNotice() override { return CStr("basic notice"); }
};

TEST(QMClassDesc2, HostQueriesForwardToTheConcreteDescriptor) {
    LightLikeDesc d;
    // InternalName and HInstance are not overridden in LightLikeDesc, so the expected values can
    // only arrive through the forwarding in its base.
    ClassDesc& host = d;
    EXPECT_STREQ("sample_light", host.InternalName());
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(0x1234), host.HInstance());
    QMBaseClassDesc& about = d;
    EXPECT_FLOAT_EQ(1.0f, about.GetVersion());
    EXPECT_STREQ("Nov 17 2006", about.GetBuildDate());
    EXPECT_EQ(0x23281500u, about.GetMaxVersion());
    EXPECT_STREQ("notice", about.GetOwnerNotice());
}

TEST(QMClassDesc, KeepsTheHostDefaultsAndAnswersTheSame) {
    BasicLikeDesc d;
    ClassDesc& host = d;
    // With no overrides for these two queries, null is the expected answer, while the version data
    // below matches that of the other base.
    EXPECT_EQ(nullptr, host.InternalName());
    EXPECT_EQ(nullptr, host.HInstance());
    EXPECT_FLOAT_EQ(1.0f, d.GetVersion());
    EXPECT_STREQ("Nov 17 2006", d.GetBuildDate());
    EXPECT_EQ(0x23281500u, d.GetMaxVersion());
}

} // namespace
