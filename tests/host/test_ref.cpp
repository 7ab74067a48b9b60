// The reference graph: links, auto-delete, notifications, deletion and cloning.
#include <gtest/gtest.h>

#include "fixtures/refobjects.h"

namespace {

using Names = std::vector<std::string>;

class RefGraph : public ::testing::Test {
protected:
    TestTarget* Make(const std::string& name, int refs = 2) { return new TestTarget(log, name, refs); }
    RefLog log;
};

TEST_F(RefGraph, ReplaceReferenceLinksTargetAndDependent) {
    TestTarget* a = Make("a");
    TestTarget* t = Make("t");
    ASSERT_EQ(REF_SUCCEED, a->ReplaceReference(1, t));
    EXPECT_EQ(t, a->GetReference(1));
    ASSERT_EQ(1, t->NumDependents());
    EXPECT_EQ(a, t->GetDependent(0));
    EXPECT_EQ(1, a->FindRef(t));
    a->DeleteMe();
    EXPECT_EQ((Names{"t", "a"}), log.deleted);
}

TEST_F(RefGraph, IndexOutsideTheReferencesFails) {
    TestTarget* a = Make("a", 1);
    TestTarget* t = Make("t");
    EXPECT_EQ(REF_FAIL, a->ReplaceReference(1, t));
    EXPECT_EQ(REF_FAIL, a->ReplaceReference(-1, t));
    EXPECT_EQ(0, t->NumDependents());
    t->DeleteMe();
    a->DeleteMe();
}

TEST_F(RefGraph, ReplacedTargetWithoutDependentsIsDeletedOnce) {
    TestTarget* a = Make("a");
    TestTarget* old = Make("old");
    a->ReplaceReference(0, old);
    a->ReplaceReference(0, Make("new"));
    EXPECT_EQ((Names{"old"}), log.deleted);
    a->DeleteReference(0);
    EXPECT_EQ((Names{"old", "new"}), log.deleted);
    EXPECT_EQ(nullptr, a->GetReference(0));
    a->DeleteMe();
}

TEST_F(RefGraph, ReplaceWithoutDelOldKeepsTheOldTarget) {
    TestTarget* a = Make("a");
    TestTarget* old = Make("old");
    a->ReplaceReference(0, old);
    a->ReplaceReference(0, Make("new"), false);
    EXPECT_TRUE(log.deleted.empty());
    EXPECT_EQ(0, old->NumDependents());
    old->DeleteMe();
    a->DeleteMe();
}

TEST_F(RefGraph, SharedTargetLivesUntilItsLastDependentLetsGo) {
    TestTarget* a = Make("a");
    TestTarget* b = Make("b");
    TestTarget* t = Make("t");
    a->ReplaceReference(0, t);
    b->ReplaceReference(0, t);
    a->ReplaceReference(1, t); // two references from one maker count twice
    EXPECT_EQ(3, t->NumDependents());
    a->DeleteMe();
    EXPECT_EQ((Names{"a"}), log.deleted);
    b->DeleteReference(0);
    EXPECT_EQ((Names{"a", "t"}), log.deleted);
    b->DeleteMe();
}

TEST_F(RefGraph, TargetThatOverridesAutoDeleteSurvives) {
    TestTarget* a = Make("a");
    TestTarget* t = Make("t");
    t->locked = true;
    a->ReplaceReference(0, t);
    a->DeleteMe();
    EXPECT_EQ((Names{"a"}), log.deleted);
    t->locked = false;
    t->DeleteMe();
}

TEST_F(RefGraph, ReferenceThatWouldCloseALoopIsRefused) {
    TestTarget* a = Make("a");
    TestTarget* b = Make("b");
    TestTarget* c = Make("c");
    a->ReplaceReference(0, b);
    b->ReplaceReference(0, c);
    EXPECT_EQ(REF_FAIL, c->ReplaceReference(0, a));
    EXPECT_EQ(REF_FAIL, a->ReplaceReference(1, a));
    EXPECT_EQ(nullptr, c->GetReference(0));
    a->DeleteMe();
    EXPECT_EQ((Names{"c", "b", "a"}), log.deleted);
}

TEST_F(RefGraph, NotificationsPropagateUpTheDependents) {
    TestTarget* top = Make("top");
    TestTarget* mid = Make("mid");
    TestTarget* leaf = Make("leaf");
    top->ReplaceReference(0, mid);
    mid->ReplaceReference(0, leaf);
    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    // Each level hears the target it refers to, not the one that changed first.
    EXPECT_EQ((Names{"mid <- leaf 0x50", "top <- mid 0x50"}), log.heard);
    top->DeleteMe();
}

TEST_F(RefGraph, StopAndNoPropagateEndTheChain) {
    TestTarget* top = Make("top");
    TestTarget* mid = Make("mid");
    TestTarget* leaf = Make("leaf");
    top->ReplaceReference(0, mid);
    mid->ReplaceReference(0, leaf);
    mid->stop = true;
    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ((Names{"mid <- leaf 0x50"}), log.heard);
    mid->stop = false;
    log.heard.clear();
    leaf->NotifyDependents(FOREVER, PART_ALL, 0x211, NOTIFY_ALL, false);
    EXPECT_EQ((Names{"mid <- leaf 0x211"}), log.heard);
    top->DeleteMe();
}

TEST_F(RefGraph, SuperClassMaskSelectsDependents) {
    TestTarget* mtl = Make("mtl");
    TestTarget* light = Make("light");
    light->superClass = 0x30;
    TestTarget* t = Make("t");
    mtl->ReplaceReference(0, t);
    light->ReplaceReference(0, t);
    t->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, 0x30);
    EXPECT_EQ((Names{"light <- t 0x50"}), log.heard);
    log.heard.clear();
    t->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_MASK_ANY);
    EXPECT_EQ(2u, log.heard.size());
    mtl->DeleteMe();
    light->DeleteMe();
}

TEST_F(RefGraph, DeletingATargetTellsItsDependentsAndClearsTheirReferences) {
    TestTarget* a = Make("a");
    TestTarget* b = Make("b");
    TestTarget* t = Make("t");
    a->ReplaceReference(0, t);
    b->ReplaceReference(1, t);
    t->DeleteMe();
    EXPECT_EQ((Names{"a <- t 0x20", "b <- t 0x20"}), log.heard);
    EXPECT_EQ(nullptr, a->GetReference(0));
    EXPECT_EQ(nullptr, b->GetReference(1));
    EXPECT_EQ((Names{"t"}), log.deleted);
    a->DeleteMe();
    b->DeleteMe();
}

TEST_F(RefGraph, DeletingAMakerCascadesThroughOrphanedTargets) {
    TestTarget* a = Make("a");
    TestTarget* b = Make("b");
    TestTarget* c = Make("c");
    TestTarget* keep = Make("keep");
    a->ReplaceReference(0, b);
    b->ReplaceReference(0, c);
    b->ReplaceReference(1, keep);
    keep->locked = true;
    a->DeleteMe();
    EXPECT_EQ((Names{"c", "b", "a"}), log.deleted);
    EXPECT_EQ(0, keep->NumDependents());
    keep->locked = false;
    keep->DeleteMe();
}

TEST_F(RefGraph, CloneThroughRemapDirCopiesSharedTargetsOnce) {
    // a -> b -> d and a -> c -> d: the copy shares one copy of d.
    TestTarget* a = Make("a");
    TestTarget* b = Make("b");
    TestTarget* c = Make("c");
    TestTarget* d = Make("d");
    a->ReplaceReference(0, b);
    a->ReplaceReference(1, c);
    b->ReplaceReference(0, d);
    c->ReplaceReference(0, d);

    auto* copy = static_cast<TestTarget*>(CloneRefHierarchy(a));
    ASSERT_NE(nullptr, copy);
    auto* b2 = static_cast<TestTarget*>(copy->GetReference(0));
    auto* c2 = static_cast<TestTarget*>(copy->GetReference(1));
    EXPECT_EQ("b'", b2->Name());
    EXPECT_EQ("c'", c2->Name());
    EXPECT_EQ(b2->GetReference(0), c2->GetReference(0));
    EXPECT_EQ("d'", static_cast<TestTarget*>(b2->GetReference(0))->Name());
    EXPECT_NE(d, b2->GetReference(0));
    EXPECT_EQ(2, d->NumDependents());

    copy->DeleteMe();
    EXPECT_EQ(4u, log.deleted.size());
    a->DeleteMe();
    EXPECT_EQ(8u, log.deleted.size());
}

TEST_F(RefGraph, RemapDirAnswersEarlierMappings) {
    RemapDir* remap = NewRemapDir();
    TestTarget* a = Make("a");
    TestTarget* b = Make("b");
    remap->AddEntry(a, b);
    EXPECT_EQ(b, remap->CloneRef(a));
    EXPECT_EQ(nullptr, remap->CloneRef(nullptr));
    remap->DeleteThis();
    a->DeleteMe();
    b->DeleteMe();
    EXPECT_EQ(2u, log.deleted.size());
}

TEST_F(RefGraph, MakerDestroyedDirectlyLetsGoOfItsTargets) {
    TestTarget* a = Make("a");
    TestTarget* t = Make("t");
    a->ReplaceReference(0, t);
    delete a;
    EXPECT_EQ((Names{"a", "t"}), log.deleted);
}

} // namespace
