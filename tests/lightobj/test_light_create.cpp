// Placing a light with the mouse: the sequences of presses, drags, moves and clicks, the light
// each leaves, and the prompts on the way.
#include <memory>
#include <string>
#include <vector>
#include "host/control.h"
#include "host/testing/animate.h"
#include "host/testing/refholder.h"
#include "host/testing/viewport.h"
#include "light/olight_create.h"
#include "light/resource.h"
#include "render_fixture.h"
#include "support/module.h"

namespace {

// One mouse event: a press or release (point), or a move.
struct Event {
    enum Kind { Point, Move } kind;
    IPoint2 at;
    int flags = 0;
};

// A null from GetString becomes an empty string, since building a std::string from a null pointer
// is undefined.
std::string Text(int id) {
    const char* s = GetString(id);
    return s ? s : "";
}

// Each test plays events through a fresh driver, then reads the result from the light's parameter
// blocks, the driver's node and the prompts recorded since SetUp.
class LightCreateTest : public LightRenderTest {
protected:
    void SetUp() override {
        LightRenderTest::SetUp();
        ClearPrompts();
        keeper.ReplaceReference(0, light); // the light outlives the node the driver makes
    }
    void TearDown() override {
        // The driver is still null when a loop calls TearDown before its first Play. The target is
        // reached through the driver's node, so it has to go before the driver is reset.
        if (driver && driver->node)
            if (INode* target = driver->node->GetTarget()) target->DeleteMe();
        // The driver goes while keeper still holds the light; only afterwards is that reference
        // dropped.
        driver.reset();
        keeper.ReplaceReference(0, nullptr, false);
        ClearPrompts();
        LightRenderTest::TearDown();
    }
    // Plays the events; the answer of the last.
    int Play(const std::vector<Event>& events) {
        // Replacing the driver does not delete the previous run's target, so tests that play
        // repeatedly call TearDown in between.
        driver = std::make_unique<CreationDriver>(&view, light);
        int result = CREATE_CONTINUE;
        // Events keep going after a CREATE_STOP, and only the last answer is returned, so an
        // earlier stop would not show here. An empty list gives CREATE_CONTINUE.
        for (const Event& e : events)
            result = e.kind == Event::Point ? driver->Point(e.at, e.flags) : driver->Move(e.at, e.flags);
        return result;
    }
    // The world point of a pixel on the view's construction plane.
    Point3 World(IPoint2 pixel) {
        // PlanePoint answers in the plane's own coordinates; multiplying by the construction
        // matrix takes them to world space, where node positions are compared.
        Matrix3 plane;
        view.GetConstructionTM(plane);
        return view.PlanePoint(pixel) * plane;
    }

    TestViewport view; // 2 pixels per unit, 200 units wide: the target limit is 2 units, 4 pixels
    std::unique_ptr<CreationDriver> driver;
    TestRefHolder keeper;
};

const IPoint2 P(100, 200);    // the press
const IPoint2 D(120, 192);    // 10 units right of it and 4 up
const IPoint2 Q(160, 120);    // far from both
const IPoint2 Near(103, 200); // 3 pixels, 1.5 units: beyond a click, inside the target limit

TEST_F(LightCreateTest, MouseSequencesMakeTheirLights) {
    // The light's expected position is given as a pixel and converted with World. The prompts are
    // the complete list in order, so an extra or repeated one fails the row.
    struct Case {
        const char* name;
        std::vector<Event> events;
        int type;
        BOOL targeted;
        IPoint2 lightAt;
        std::vector<int> prompts;
    };
    // A click is two Points at one pixel, the press and the release; the last Point in a row is
    // the click that ends creation. A dragged area light sits midway between press and release:
    // (100,200) and (120,192) give (110,196). The click that ends an area light shows a prompt
    // once more, hence TARGET_AREA_MOVE twice after a single move, whereas the one that ends an
    // omni or a spot adds none.
    const Case cases[] = {
        {"click, click on the spot: omni",
         {{Event::Point, P}, {Event::Point, P}, {Event::Point, P}},
         light_omni,
         FALSE,
         P,
         {IDS_PROMPT_PRESSED, IDS_PROMPT_POINT_RELEASED}},
        {"click, move, click: a spot aimed at the second point",
         {{Event::Point, P}, {Event::Point, P}, {Event::Move, Q}, {Event::Point, Q}},
         light_spot,
         TRUE,
         P,
         {IDS_PROMPT_PRESSED, IDS_PROMPT_POINT_RELEASED, IDS_PROMPT_SPOT_MOVE}},
        {"a move past the click tolerance inside the target limit stays free",
         {{Event::Point, P}, {Event::Point, P}, {Event::Move, Near}, {Event::Point, Near}},
         light_omni,
         FALSE,
         P,
         {IDS_PROMPT_PRESSED, IDS_PROMPT_POINT_RELEASED}},
        {"moving away and back: omni again",
         {{Event::Point, P}, {Event::Point, P}, {Event::Move, Q}, {Event::Move, P}, {Event::Point, P}},
         light_omni,
         FALSE,
         P,
         {IDS_PROMPT_PRESSED, IDS_PROMPT_POINT_RELEASED, IDS_PROMPT_SPOT_MOVE, IDS_PROMPT_OMNI_MOVE}},
        {"a drag, then a click on the release: a free area light",
         {{Event::Point, P}, {Event::Move, D}, {Event::Point, D}, {Event::Point, D}},
         light_rect_area,
         FALSE,
         IPoint2(110, 196),
         {IDS_PROMPT_PRESSED, IDS_PROMPT_AREA_DRAG, IDS_PROMPT_AREA_RELEASED, IDS_PROMPT_FREE_AREA_MOVE}},
        {"a drag, then a click elsewhere: a targeted area light",
         {{Event::Point, P}, {Event::Move, D}, {Event::Point, D}, {Event::Move, Q}, {Event::Point, Q}},
         light_rect_area,
         TRUE,
         IPoint2(110, 196),
         {IDS_PROMPT_PRESSED, IDS_PROMPT_AREA_DRAG, IDS_PROMPT_AREA_RELEASED, IDS_PROMPT_TARGET_AREA_MOVE,
          IDS_PROMPT_TARGET_AREA_MOVE}},
        {"a drag back within two pixels: omni again, at the last drag's centre",
         {{Event::Point, P},
          {Event::Move, D},
          {Event::Move, IPoint2(101, 201)},
          {Event::Point, IPoint2(101, 201)},
          {Event::Point, IPoint2(101, 201)}},
         light_omni,
         FALSE,
         IPoint2(110, 196),
         {IDS_PROMPT_PRESSED, IDS_PROMPT_AREA_DRAG, IDS_PROMPT_OMNI_DRAG, IDS_PROMPT_POINT_RELEASED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the scene for each row. The framework's own SetUp came before the first pass
        // and its TearDown follows the last, so the calls stay paired.
        TearDown();
        SetUp();
        EXPECT_EQ(Play(c.events), CREATE_STOP);
        EXPECT_EQ(Int(blk_base, bp_type), c.type);
        EXPECT_EQ(Int(blk_base, bp_target_on), c.targeted);
        EXPECT_EQ(light->targetState, c.targeted);
        // Fatal, because the lines below dereference the node.
        ASSERT_NE(driver->node, nullptr);
        ExpectNear(World(c.lightAt), driver->node->GetNodeTM(0).GetTrans());
        INode* target = driver->node->GetTarget();
        EXPECT_EQ(target != nullptr, bool(c.targeted));
        if (target) {
            // Every targeted row ends with its click at Q, so the target is expected there.
            ExpectNear(World(Q), target->GetNodeTM(0).GetTrans());
        }
        std::vector<std::string> want;
        for (int id : c.prompts)
            want.push_back(Text(id));
        EXPECT_EQ(PromptsShown(), want);
    }
}

TEST_F(LightCreateTest, ADragSpansTheRectangleAndCtrlASquareAboutThePress) {
    struct Case {
        const char* name;
        int flags;
        Point3 size;
        IPoint2 lightAt;
    };
    // D is 10 units right of P and 4 up. Plain, those are the rectangle's sides and the light sits
    // at its centre. With Ctrl the press is the centre and the larger reach, 10, extends to both
    // sides, giving 20. In both rows the z scale equals the y scale.
    const Case cases[] = {
        {"plain", 0, Point3(10.0f, 4.0f, 4.0f), IPoint2(110, 196)},
        {"with Ctrl", MOUSE_CTRL, Point3(20.0f, 20.0f, 20.0f), P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The closing click carries no Ctrl, yet the square is still expected: the size is settled
        // by the release.
        Play({{Event::Point, P}, {Event::Move, D, c.flags}, {Event::Point, D, c.flags}, {Event::Point, D}});
        EXPECT_EQ(Int(blk_base, bp_type), light_rect_area);
        EXPECT_FLOAT_EQ(Float(blk_area, ar_x_scale), c.size.x);
        EXPECT_FLOAT_EQ(Float(blk_area, ar_y_scale), c.size.y);
        EXPECT_FLOAT_EQ(Float(blk_area, ar_z_scale), c.size.z);
        ExpectNear(World(c.lightAt), driver->node->GetNodeTM(0).GetTrans());
    }
}

TEST_F(LightCreateTest, SettingALightFreeKeepsTheDistanceOfItsLastTarget) {
    Play({{Event::Point, P}, {Event::Point, P}, {Event::Move, Q}});
    ASSERT_NE(driver->node->GetTarget(), nullptr);
    // The handle is kept instead of the pointer, because the node should be gone by the time it is
    // looked up.
    ULONG targetHandle = driver->node->GetTarget()->GetHandle();
    driver->Move(P);
    EXPECT_EQ(driver->Point(P), CREATE_STOP);
    EXPECT_EQ(Int(blk_base, bp_target_on), FALSE);
    EXPECT_EQ(GetCOREInterface()->GetINodeByHandle(targetHandle), nullptr);
    // From P to Q is 60 pixels across and 80 up, or 30 and 40 units, so the distance kept is 50.
    EXPECT_NEAR(Float(blk_base, bp_target_distance), Length(World(Q) - World(P)), 1e-3f);
}

// Calls the callback's proc directly, without the driver, so that single messages and point
// numbers can be tried.
TEST_F(LightCreateTest, TheFirstMovesPreviewTheSnapAndOtherMessagesWait) {
    auto* cb = static_cast<OLightCreateCallBack*>(light->GetCreateMouseCallBack());
    EXPECT_EQ(cb->light, light);
    Matrix3 mat = TransMatrix(Point3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cb->proc(&view, MOUSE_FREEMOVE, 0, 0, P, mat), CREATE_CONTINUE);
    EXPECT_EQ(view.previews, 1);
    EXPECT_EQ(CurrentPrompt(), Text(IDS_PROMPT_START));
    for (int msg : {int(MOUSE_DBLCLICK), int(MOUSE_INIT), int(MOUSE_UNINIT), 7})
        EXPECT_EQ(cb->proc(&view, msg, 0, 0, P, mat), CREATE_CONTINUE) << msg;
    // Point number 3 leaves the matrix alone, unlike point 0 below, which is the press. These
    // checks come first because the press overwrites mat.
    EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 3, 0, P, mat), CREATE_CONTINUE);
    EXPECT_EQ(mat, TransMatrix(Point3(1.0f, 2.0f, 3.0f))); // none of them touched the matrix
    EXPECT_EQ(cb->proc(&view, MOUSE_ABORT, 1, 0, P, mat), CREATE_ABORT);
    // A press puts the light on the plane under the mouse.
    EXPECT_EQ(cb->proc(&view, MOUSE_POINT, 0, 0, P, mat), CREATE_CONTINUE);
    // The matrix and startPoint are in construction plane coordinates, so they are compared with
    // PlanePoint directly and not through World.
    EXPECT_EQ(mat, TransMatrix(view.PlanePoint(P)));
    EXPECT_EQ(cb->startScreen, P);
    EXPECT_EQ(cb->startPoint, view.PlanePoint(P));
    // The host's defaults for the rest.
    EXPECT_EQ(cb->override(5), 5);
    EXPECT_TRUE(cb->StartNewCreation());
    EXPECT_FALSE(cb->TolerateOrthoMode());
}

TEST_F(LightCreateTest, EveryWriteIsAtTimeZero) {
    // With animation on and the time away from 0, a write at the current time would leave a key at
    // 100.
    GetCOREInterface()->SetTime(100);
    AnimateOn();
    Play({{Event::Point, P}, {Event::Move, D}, {Event::Point, D}, {Event::Point, D}});
    AnimateOff();
    EXPECT_FLOAT_EQ(Float(blk_area, ar_x_scale), 10.0f); // a write at 100 would have kept the old value at 0
    Control* c = light->Block(blk_area)->GetController(ar_x_scale);
    // Having no controller passes too: the value was then never animated.
    if (c) {
        for (int k = 0; k < c->NumKeys(); ++k)
            EXPECT_EQ(c->GetKeyTime(k), 0);
    }
    // The interface is shared, so the time is put back for the tests that follow.
    GetCOREInterface()->SetTime(0);
}

TEST_F(LightCreateTest, ThePromptsReadWithTheirExactSpacing) {
    struct Row {
        int id;
        const char* text;
    };
    // The ids are literal numbers, so a renumbered string fails as well as a reworded one. The
    // spacing is deliberately uneven: 30066 has no spaces before its comma, and 30069 has "prev"
    // without the full stop that 30064 and 30068 have.
    const Row rows[] = {
        {30062, "[START] => Click: OMNI/SPOT  ,  Drag: AREA"},
        {30063, "Release: OMNI/SPOT  ,  Drag: AREA"},
        {30064, "Release: AREA  ,  Ctrl: SQUARE  ,  Move to prev. point: OMNI/SPOT"},
        {30065, "Release: OMNI  ,  Drag: AREA  ,  Ctrl+Drag: SQUARE"},
        {30066, "Move: TARGET AREA,  Click: FREE AREA"},
        {30067, "Move: SPOT  ,  Click: OMNI"},
        {30068, "Click: SPOT  ,  Move to prev. point: OMNI"},
        {30069, "Click: TARGET AREA  ,  Move to prev point: FREE AREA"},
        {30070, "Click: OMNI  ,  Move: SPOT"},
        {30071, "Click: FREE AREA  ,  Move: TARGET AREA"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Text(r.id), r.text) << r.id;
}

} // namespace
