// The reference graph: links, auto-delete, notifications, deletion and cloning.
#include <gtest/gtest.h>

#include "fixtures/refobjects.h"
#include "host/testing/leaks.h"

namespace {

using Names = std::vector<std::string>;

// The targets of a test write their deletions and the messages they hear into one log, in order.
// GoogleTest builds a new fixture for each test, so the log starts empty. The targets are plain
// pointers: each must go through DeleteMe or along with its last dependent.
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
    // The reference from a was the last one to t, so t goes too, and it is logged before its
    // maker.
    a->DeleteMe();
    EXPECT_EQ((Names{"t", "a"}), log.deleted);
}

// With one slot, 0 is the sole valid index. A refused call leaves t without a dependent, so
// deleting a would not take it along and the test deletes both.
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
    // Once the new target is in the slot, the old one has no dependents left and deletes itself.
    // DeleteReference does the same to the new one, and the log shows that "old" is not deleted a
    // second time.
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
    // The last argument, false, keeps the old target alive with no dependents, so the test has to
    // delete it. The new one goes with its maker.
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
    // This gives up two of the three references; the one from b still keeps t alive until
    // DeleteReference takes the count to zero.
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

// With a -> b -> c in place, c -> a would close a loop of three and a -> a a loop of one. A
// refusal leaves the slot empty, and the chain can still be deleted from its head.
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

// A log entry names the hearer, the target it heard from and the message in hexadecimal;
// REFMSG_CHANGE appears as 0x50.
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
    // A stopping dependent still hears and logs the message itself; it just keeps it from those
    // above, so top hears nothing.
    mid->stop = true;
    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ((Names{"mid <- leaf 0x50"}), log.heard);
    mid->stop = false;
    log.heard.clear();
    // The final false turns propagation off in the call itself: direct dependents such as mid hear
    // the message, and theirs do not.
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
    // The mask 0x30 matches the super class given to light, so mtl is passed over although it
    // refers to the same target.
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
    // Deletion does not travel upwards: a and b survive, hear message 0x20 in the order they were
    // linked, and find their slots empty.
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
    // The lock makes keep refuse to go with its last dependent. It still loses that dependent, so
    // its count is 0 after the cascade.
    keep->locked = true;
    a->DeleteMe();
    EXPECT_EQ((Names{"c", "b", "a"}), log.deleted);
    EXPECT_EQ(0, keep->NumDependents());
    keep->locked = false;
    keep->DeleteMe();
}

// Copies carry the original's name with a prime added. Both branches must arrive at the same d',
// and d keeps its two dependents because no copy refers back to an original. That makes four
// deletions for the copy and eight in all.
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
    // The entry makes CloneRef(a) answer b instead of copying a. DeleteThis frees the map alone; a
    // and b are still there to be deleted afterwards.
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
    // Plain delete skips DeleteMe, so the maker is logged first and then lets go of its target.
    // After DeleteMe the order is the other way round.
    delete a;
    EXPECT_EQ((Names{"a", "t"}), log.deleted);
}

// Chains as deep as a scene can hold: every operation walks them without one nested call per
// link, however the chain was built.
constexpr int kChainLength = 30000;

// The flag chooses the building order. From the head, each new target is still alone while the
// chain grows above its maker; from the tail, the chain below the target grows. The search for
// loops so meets long chains on either side.
class LongChain : public RefGraph, public ::testing::WithParamInterface<bool> {
protected:
    // links[i] refers to links[i + 1]; built from the head down, or from the tail up.
    std::vector<TestTarget*> Build() {
        std::vector<TestTarget*> links;
        for (int i = 0; i < kChainLength; ++i)
            links.push_back(Make("c" + std::to_string(i), 1));
        bool fromTheHead = GetParam();
        for (int k = 0; k < kChainLength - 1; ++k) {
            // For the tail, k = 0 gives 29998, which links the last pair, and k = 29998 gives 0.
            int i = fromTheHead ? k : kChainLength - 2 - k;
            // EXPECT rather than ASSERT, because ASSERT returns without a value and Build has to
            // return the chain.
            EXPECT_EQ(REF_SUCCEED, links[size_t(i)]->ReplaceReference(0, links[size_t(i) + 1]));
        }
        return links;
    }
};

// The live count is taken before Build, so it must come back to the same number. Each link is the
// last dependent of the next, which lets one DeleteMe empty the chain, from c29999 up to c0. The
// pointers in links are stale afterwards.
TEST_P(LongChain, DeletingTheHeadDeletesEveryLinkDeepestFirst) {
    int before = LiveAnimatables();
    std::vector<TestTarget*> links = Build();
    links.front()->DeleteMe();
    ASSERT_EQ(size_t(kChainLength), log.deleted.size());
    EXPECT_EQ("c" + std::to_string(kChainLength - 1), log.deleted.front());
    EXPECT_EQ("c0", log.deleted.back());
    EXPECT_EQ(before, LiveAnimatables());
}

// Walks the copy along slot 0 and compares each name with its original's. Copy and original share
// no link, so deleting both heads logs 60000 deletions.
TEST_P(LongChain, CloningCopiesEveryLink) {
    std::vector<TestTarget*> links = Build();
    auto* copy = static_cast<TestTarget*>(CloneRefHierarchy(links.front()));
    ASSERT_NE(nullptr, copy);
    int length = 0;
    for (auto* at = copy; at; at = static_cast<TestTarget*>(at->GetReference(0))) {
        EXPECT_EQ(links[size_t(length)]->Name() + "'", at->Name());
        ++length;
    }
    EXPECT_EQ(kChainLength, length);
    copy->DeleteMe();
    links.front()->DeleteMe();
    EXPECT_EQ(size_t(2 * kChainLength), log.deleted.size());
}

TEST_P(LongChain, ChangeOfTheTailReachesTheHead) {
    std::vector<TestTarget*> links = Build();
    links.back()->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    // Everyone but the tail itself hears the change once, nearest first, so the head's entry comes
    // last.
    ASSERT_EQ(size_t(kChainLength - 1), log.heard.size());
    EXPECT_EQ("c0 <- c1 0x50", log.heard.back());
    links.front()->DeleteMe();
}

TEST_P(LongChain, LinkFromTheTailToTheHeadIsRefused) {
    std::vector<TestTarget*> links = Build();
    EXPECT_EQ(REF_FAIL, links.back()->ReplaceReference(0, links.front()));
    // Link 7500 already reaches link 15000 further down, so this reference would close a loop as
    // well, though it touches neither end.
    EXPECT_EQ(REF_FAIL, links[kChainLength / 2]->ReplaceReference(0, links[kChainLength / 4]));
    // Points c0 straight at c29999. The old target c1 loses its last dependent and takes
    // everything down to c29998 with it, 29998 links. The tail survives because the new reference
    // is in place before the old one is let go.
    EXPECT_EQ(REF_SUCCEED, links.front()->ReplaceReference(0, links.back()));
    EXPECT_EQ(size_t(kChainLength - 2), log.deleted.size()); // the links in between lost their head
    links.front()->DeleteMe();
}

INSTANTIATE_TEST_SUITE_P(BuiltFrom, LongChain, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "TheHead" : "TheTail";
                         });

// One maker with a reference in each of many slots: letting go of them costs nothing per slot,
// whether the slots share one target or each holds its own.
TEST_F(RefGraph, AMakerWithManyReferencesLetsGoOfThemAll) {
    // Large enough to show a cost per slot: searching all slots again for each one would take
    // 200000 * 200000 = 4 * 10^10 steps.
    constexpr int kSlots = 200000;
    struct Case {
        const char* what;
        bool shared;
    };
    for (const Case& c :
         {Case{"one target in every slot", true}, Case{"a target of its own per slot", false}}) {
        SCOPED_TRACE(c.what);
        // Both cases run in one test and share its log, so the second has to start from an empty
        // one.
        log.deleted.clear();
        int before = LiveAnimatables();
        TestTarget* maker = Make("maker", kSlots);
        TestTarget* shared = c.shared ? Make("shared", 0) : nullptr;
        for (int i = 0; i < kSlots; ++i)
            ASSERT_EQ(REF_SUCCEED, maker->ReplaceReference(i, shared ? shared : Make("t", 0)));
        if (shared) {
            EXPECT_EQ(kSlots, shared->NumDependents());
        }
        maker->DeleteMe();
        // The shared case deletes the maker and one target; the other deletes the maker and 200000
        // targets.
        EXPECT_EQ(size_t(c.shared ? 2 : kSlots + 1), log.deleted.size());
        EXPECT_EQ("maker", log.deleted.back());
        EXPECT_EQ(before, LiveAnimatables());
    }
}

TEST_F(RefGraph, ACloneThatSharesATargetLeavesNoCopyOfIt) {
    // a -> b -> c, and a's copy shares b instead of copying it.
    TestTarget* a = Make("a");
    TestTarget* b = Make("b");
    TestTarget* c = Make("c");
    a->ReplaceReference(0, b);
    b->ReplaceReference(0, c);
    a->shares = true;
    int before = LiveAnimatables();
    auto* copy = static_cast<TestTarget*>(CloneRefHierarchy(a));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(b, copy->GetReference(0));
    // The three originals are already in before, so the one extra object is the copy of a. It
    // shares b, which therefore outlives copy->DeleteMe and goes with a.
    EXPECT_EQ(before + 1, LiveAnimatables());
    EXPECT_EQ((Names{"b'", "c'"}), log.deleted); // the copies made ahead went again
    copy->DeleteMe();
    a->DeleteMe();
}

// A maker that, when its target goes, tries to refer to that target again in its other slot.
class Clinger : public TestTarget {
public:
    using TestTarget::TestTarget;
    RefResult NotifyRefChanged(Interval i, RefTargetHandle hTarget, PartID& part,
                               RefMessage message) override {
        // Tried before the base class handles the message, while slot 0 has not been cleared yet
        // by this handler.
        if (message == REFMSG_TARGET_DELETED) relinked = ReplaceReference(1, hTarget);
        return TestTarget::NotifyRefChanged(i, hTarget, part, message);
    }
    // Starts as REF_INVALID, so a REF_FAIL in the test shows that the attempt was made and
    // refused, not skipped.
    RefResult relinked = REF_INVALID;
};

TEST_F(RefGraph, ATargetBeingDeletedTakesNoNewDependent) {
    auto* clinger = new Clinger(log, "clinger");
    TestTarget* t = Make("t");
    clinger->ReplaceReference(0, t);
    t->DeleteMe();
    EXPECT_EQ(REF_FAIL, clinger->relinked);
    EXPECT_EQ(nullptr, clinger->GetReference(0));
    EXPECT_EQ(nullptr, clinger->GetReference(1));
    clinger->DeleteMe();
}

} // namespace
