// The light in a viewport: what one draw pass draws for each light state, in order, with its
// colours and passes; picking; the bounding boxes; the mesh cache; and the target distance that
// display keeps in step.
#include <algorithm>
#include <cmath>
#include <functional>
#include "common/mathconst.h"
#include "host/testing/viewport.h"
#include "host/uicolors.h"
#include "light/view_meshes.h"
#include "render_fixture.h"

namespace {

using Kind = TestGraphicsWindow::Kind;
using Pass = TestGraphicsWindow::Pass;

// Looks the colour up at the time of the call, so expectations follow the host's colour table and
// hold no fixed numbers.
Color UI(int which) { return Color(GetUIColor(which)); }

// Compares a recorded point's x, y and z with r, g and b. The tolerance absorbs float rounding; a
// difference of one step in 255 (about 0.004) still fails.
bool SameColor(const Point3& p, const Color& c) {
    return std::fabs(p.x - c.r) < 1e-5f && std::fabs(p.y - c.g) < 1e-5f && std::fabs(p.z - c.b) < 1e-5f;
}

// The polar angle of a point about -Z, in degrees.
float AngleFromMinusZ(const Point3& p) {
    // Rounding can push the quotient just past 1 or -1, where acos gives NaN, hence the clamp. The
    // point must not be the origin, whose length of 0 would be divided by. Straight down gives 0
    // degrees, sideways 90, straight up 180.
    return RadToDeg(std::acos(std::clamp(-p.z / Length(p), -1.0f, 1.0f)));
}

// Holds one light on one node. The helpers read the light and node members when called, so they
// keep working after a test has called TearDown and SetUp to start again with a fresh light. The
// view member is not rebuilt by that and lasts for the whole test.
class LightDisplayTest : public LightRenderTest {
protected:
    // The base class must be set up first, because the node is added to the light it prepares.
    // Each call overwrites the node pointer, so a pointer copied before a repeated SetUp is stale.
    void SetUp() override {
        LightRenderTest::SetUp();
        node = AddNode("Lamp");
    }
    // Targets go first, while the nodes that lead to them still exist; the base TearDown comes
    // after. A node without a target is passed over.
    void TearDown() override {
        // Target nodes belong to the scene; they go with the nodes that aim at them.
        for (INode* n : lamps())
            if (INode* target = n->GetTarget()) target->DeleteMe();
        LightRenderTest::TearDown();
    }
    // A non-empty extraNodes replaces the default list and does not add to it. A test with more
    // nodes must therefore name the first one too, or that node's target is left behind.
    std::vector<INode*> lamps() { return extraNodes.empty() ? std::vector<INode*>{node} : extraNodes; }

    // Clears the recorded passes first, so the result holds this one draw and nothing from an
    // earlier one. It returns a copy, which a later draw does not change.
    std::vector<Pass> Display(TestViewport& v, int flags = 0) {
        v.window.passes.clear();
        EXPECT_EQ(light->Display(0, node, &v, flags), 0);
        return v.window.passes;
    }
    // Turns a world point into the pixel it falls on in the chosen viewport and picks there. The
    // point is projected by the same viewport that is picked in, since a pixel of one view means
    // nothing in another.
    int Pick(Point3 world, int flags = 0, TestViewport* in = nullptr) {
        TestViewport& v = in ? *in : view;
        IPoint2 p = v.Project(world);
        return light->HitTest(0, node, HITTYPE_POINT, 0, flags, &p, &v);
    }
    // Asks the light for the colour, so the display tests check that a pass uses the colour of its
    // group and item. What those colours are is tested separately.
    Color Item(int group, int item) {
        Color c;
        light->GetDisplayColor(c, group, item, 0);
        return c;
    }
    void Target(BOOL on) { Set(blk_base, bp_target_on, int(on)); }
    // Switches every display item on (none of their show switches).
    void EverythingOn() {
        // Because the show switches stay as they are, a test that calls this still has to choose
        // how the items become visible: by a show switch, the extended display or the cone
        // display.
        Set(blk_focus, fo_focus_on, TRUE);
        Set(blk_common_photon, cp_photon_focus_on, TRUE);
        Set(blk_base, bp_cast_shadows_on, TRUE);
        Set(blk_shadow, sh_focus_on, TRUE);
        Set(blk_atten, at_atten_on, TRUE);
        Set(blk_atten, at_near_on, TRUE);
        Set(blk_atten, at_far_on, TRUE);
        Set(blk_atten, at_decay_mode, int(decay_on));
    }

    INode* node = nullptr;
    std::vector<INode*> extraNodes;
    TestViewport view; // wireframe, looking along +Y; the light shines down the screen
};

// One item drawn: its kind of pass and colour.
struct Drawn {
    const char* what;
    Kind kind;
    Color color;
};

// Runs each case on a fresh light and compares the recorded passes one by one with the expected
// list. Order matters: target line, then cones, ranges, decay, shape and icon where present.
TEST_F(LightDisplayTest, EachLightStateDrawsItsItemsInOrder) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        // A function and not a ready list, because the colours are read from the light and must be
        // those of the light the case has just set up. The table itself is built once, before the
        // first case replaces that light.
        std::function<std::vector<Drawn>()> drawn;
    };
    auto icon = [](Color c) { return Drawn{"icon", Kind::Segments, c}; };
    // Item numbers run on across the three groups: 0 and 1 for focus, 2 and 3 for photons, 4 and 5
    // for shadows. The even number is the hotspot, the odd one the falloff.
    auto cones = [&](std::vector<Drawn>& d) {
        d.push_back({"focus hotspot", Kind::Segments, Item(group_focus, 0)});
        d.push_back({"focus falloff", Kind::Segments, Item(group_focus, 1)});
        d.push_back({"photon hotspot", Kind::Segments, Item(group_photon_focus, 2)});
        d.push_back({"photon falloff", Kind::Segments, Item(group_photon_focus, 3)});
        d.push_back({"shadow hotspot", Kind::Segments, Item(group_shadow_focus, 4)});
        d.push_back({"shadow falloff", Kind::Segments, Item(group_shadow_focus, 5)});
    };
    const Case cases[] = {
        {"a plain omni light: its icon", [] {},
         [&] { return std::vector<Drawn>{icon(UI(COLOR_LIGHT_OBJ))}; }},
        {"the only selected light shows every switched-on item",
         [&] {
             EverythingOn();
             // The node is not selected here, which is why the icon keeps its normal colour below.
             // The extended display flag alone makes the items visible, without their show
             // switches.
             light->SetExtendedDisplay(EXT_DISP_ONLY_SELECTED);
         },
         [&] {
             std::vector<Drawn> d;
             cones(d);
             // The start is drawn before the end, although the end is item 0 and the start item 1.
             // Draw order and item number are separate things, for the far range as well.
             d.push_back({"near start", Kind::Segments, Item(group_near_atten, 1)});
             d.push_back({"near end", Kind::Segments, Item(group_near_atten, 0)});
             d.push_back({"far start", Kind::Segments, Item(group_far_atten, 1)});
             d.push_back({"far end", Kind::Segments, Item(group_far_atten, 0)});
             d.push_back({"decay", Kind::Segments, Item(group_decay, 0)});
             d.push_back(icon(UI(COLOR_LIGHT_OBJ)));
             return d;
         }},
        {"the cone display shows the three focus groups and no range",
         [&] {
             EverythingOn();
             // The same items are on as in the case before, which expects 12 passes. Near start
             // and end, far start and end, and decay drop out here, leaving six cone passes and
             // the icon.
             light->SetConeDisplay(TRUE, FALSE);
         },
         [&] {
             std::vector<Drawn> d;
             cones(d);
             d.push_back(icon(UI(COLOR_LIGHT_OBJ)));
             return d;
         }},
        {"show switches show their own items",
         [&] {
             EverythingOn();
             // Photon and shadow cones, the near range and decay are on as well but have no show
             // switch set, so their absence from the expected list shows that each item needs its
             // own.
             Set(blk_focus, fo_focus_show_on, TRUE);
             Set(blk_atten, at_far_show_on, TRUE);
         },
         [&] {
             return std::vector<Drawn>{{"focus hotspot", Kind::Segments, Item(group_focus, 0)},
                                       {"focus falloff", Kind::Segments, Item(group_focus, 1)},
                                       {"far start", Kind::Segments, Item(group_far_atten, 1)},
                                       {"far end", Kind::Segments, Item(group_far_atten, 0)},
                                       icon(UI(COLOR_LIGHT_OBJ))};
         }},
        {"a shown switch of an item that is off shows nothing",
         [&] {
             // The focus is shown but not switched on. The near range is shown and on, yet depends
             // on the attenuation switch above it, so neither adds a pass.
             Set(blk_focus, fo_focus_show_on, TRUE);
             Set(blk_atten, at_near_show_on, TRUE);
             Set(blk_atten, at_near_on, TRUE); // attenuation itself is off
         },
         [&] { return std::vector<Drawn>{icon(UI(COLOR_LIGHT_OBJ))}; }},
        {"decay mode 1 draws the decay radius",
         [&] {
             Set(blk_atten, at_decay_mode, int(decay_on));
             Set(blk_atten, at_decay_show_on, TRUE);
         },
         [&] {
             // No attenuation switch is set in this case: the decay radius depends on its mode and
             // its own show switch.
             return std::vector<Drawn>{{"decay", Kind::Segments, Item(group_decay, 0)},
                                       icon(UI(COLOR_LIGHT_OBJ))};
         }},
        {"decay mode 2 draws no radius",
         [&] {
             Set(blk_atten, at_decay_mode, int(decay_off));
             Set(blk_atten, at_decay_show_on, TRUE);
         },
         [&] { return std::vector<Drawn>{icon(UI(COLOR_LIGHT_OBJ))}; }},
        {"a disabled light draws black", [&] { Set(blk_base, bp_enabled_on, FALSE); },
         [&] { return std::vector<Drawn>{icon(Color(0.0f, 0.0f, 0.0f))}; }},
        {"a selected light draws in the selection colour, even disabled",
         [&] {
             // Both states are set at once to fix their rank: selection wins over disabled, and
             // disabled wins over the normal light colour.
             Set(blk_base, bp_enabled_on, FALSE);
             NodeTesting::SetSelected(node, true);
         },
         [&] { return std::vector<Drawn>{icon(UI(COLOR_SELECTION))}; }},
        {"an area light draws its shape, then its icon", [&] { SetType(light_disc_area); },
         [&] {
             return std::vector<Drawn>{{"shape", Kind::Segments, UI(COLOR_LIGHT_OBJ)},
                                       icon(UI(COLOR_LIGHT_OBJ))};
         }},
        {"a targeted light draws its target line first", [&] { Target(TRUE); },
         [&] {
             return std::vector<Drawn>{{"target line", Kind::Polyline, UI(COLOR_TARGET_LINE)},
                                       icon(UI(COLOR_LIGHT_OBJ))};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the light of the previous case, or for the first case the one the test framework
        // set up. The SetUp that follows leaves one light standing, which the framework's own
        // TearDown ends after the last case.
        TearDown();
        SetUp();
        c.setup();
        // Must come after the setup, since changed parameters may change the colours that the
        // expected list reads.
        std::vector<Drawn> want = c.drawn();
        std::vector<Pass> passes = Display(view);
        // An assertion that stops the test, because the loop below indexes the passes by the
        // expected count. A wrong count in one case therefore keeps the later cases from running.
        ASSERT_EQ(passes.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].what);
            EXPECT_EQ(passes[i].kind, want[i].kind);
            EXPECT_TRUE(SameColor(passes[i].lineColor, want[i].color));
            if (want[i].kind != Kind::Polyline) {
                // The window's own limits include back-face culling, as the check after the loop
                // shows. The line passes go without it.
                EXPECT_EQ(passes[i].limits, DWORD(GW_WIREFRAME | GW_Z_BUFFER));
            }
        }
        // Drawing leaves the window's limits as they were.
        EXPECT_EQ(view.window.getRndLimits(), DWORD(GW_WIREFRAME | GW_Z_BUFFER | GW_BACKCULL));
    }
}

TEST_F(LightDisplayTest, ConesAndRangesLieAroundTheLight) {
    // A node away from the origin, turned: every item follows the node's transform.
    Matrix3 tm = RotateXMatrix(0.3f);
    // The node is both turned and moved, so a mesh drawn in the wrong space would miss the
    // expected angle and distance.
    tm.SetTrans(Point3(10.0f, 20.0f, 30.0f));
    NodeTesting::SetNodeTM(node, tm);
    Set(blk_focus, fo_focus_on, TRUE);
    Set(blk_focus, fo_focus_show_on, TRUE);
    // The target distance is the cone's length. With a half angle of 30 degrees the far arc passes
    // 40 to the side and about 69.3 down, which is again 80 from the light.
    Set(blk_base, bp_target_distance, 80.0f);
    std::vector<Pass> passes = Display(view);
    // Hotspot, falloff and icon, so index 1 below is the falloff.
    ASSERT_EQ(passes.size(), 3u);
    // The falloff's far arc: 80 x sin 30 from the axis at 80 x cos 30 along it.
    Matrix3 toObject = Inverse(tm);
    float widest = 0.0f;
    for (const Point3& p : passes[1].points) {
        // Recorded points are in world space. The inverse of the node's transform brings them back
        // to the light's own space, where the cone's axis is -Z.
        Point3 local = p * toObject;
        EXPECT_LE(Length(local), 80.0f + 1e-3f);
        widest = std::max(widest, AngleFromMinusZ(local));
    }
    EXPECT_NEAR(widest, 30.0f, 1e-2f);
    EXPECT_EQ(passes[1].transform, tm);
}

TEST_F(LightDisplayTest, RangesAreWholeSpheresWithFocusOffAndCapsOfHalfTheFalloffWithIt) {
    Set(blk_atten, at_atten_on, TRUE);
    Set(blk_atten, at_far_on, TRUE);
    Set(blk_atten, at_far_show_on, TRUE);
    struct Case {
        const char* name;
        BOOL focus;
        // The widest angle from -Z that a drawn point may reach. A whole sphere reaches its upper
        // pole at 180; a cap stops at half the falloff, so 60 gives 30.
        float opening;
    };
    const Case cases[] = {{"focus off", FALSE, 180.0f}, {"focus on, falloff 60", TRUE, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus is switched on without its show switch, so it shapes the ranges but adds no
        // cone passes, and the count stays at three in both cases.
        Set(blk_focus, fo_focus_on, c.focus);
        Set(blk_focus, fo_focus_falloff, 60.0f);
        std::vector<Pass> passes = Display(view);
        ASSERT_EQ(passes.size(), 3u); // far start, far end, icon
        for (int i = 0; i < 2; ++i) {
            // The far range runs from 50 to 100, values the light starts with, as the test sets
            // neither. The node is not moved, so a point's length is its distance from the light.
            float widest = 0.0f, radius = i == 0 ? 50.0f : 100.0f;
            for (const Point3& p : passes[size_t(i)].points) {
                EXPECT_NEAR(Length(p), radius, 1e-3f);
                widest = std::max(widest, AngleFromMinusZ(p));
            }
            EXPECT_NEAR(widest, c.opening, 1e-2f);
        }
    }
}

TEST_F(LightDisplayTest, ShadedViewsAddASolidPassOfSolidItems) {
    Set(blk_focus, fo_focus_on, TRUE);
    Set(blk_focus, fo_focus_show_on, TRUE);
    // The limits a shaded viewport starts with. They are expected again after the draw, and the
    // solid pass is expected to add to them.
    const DWORD shaded = GW_ILLUM | GW_SPECULAR | GW_Z_BUFFER | GW_BACKCULL;
    struct Case {
        const char* name;
        bool shadedView;
        BOOL solid;
        float opacity;
        // Faces are expected when three conditions hold together: a shaded view, the solid switch
        // and an opacity above 0. Each later case breaks one of them.
        bool solidPass;
    };
    const Case cases[] = {
        {"shaded, solid", true, TRUE, 25.0f, true},
        {"wireframe", false, TRUE, 25.0f, false},
        {"opacity 0", true, TRUE, 0.0f, false},
        {"not solid", true, FALSE, 25.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestViewport v(c.shadedView);
        // One light serves all the cases, so each case writes both parameters and does not depend
        // on what the last one left.
        Set(blk_display, dp_fov_solid_on, c.solid);
        Set(blk_display, dp_viewport_opacity, c.opacity);
        std::vector<Pass> passes = Display(v);
        // With faces: hotspot lines, hotspot faces, falloff lines, falloff faces, icon. Without
        // them the two face passes drop out and three remain.
        ASSERT_EQ(passes.size(), c.solidPass ? 5u : 3u);
        if (!c.solidPass) {
            for (const Pass& p : passes)
                EXPECT_EQ(p.kind, Kind::Segments);
            continue;
        }
        // The hotspot: its lines, then its see-through faces in its own colour.
        Color hot = Item(group_focus, 0);
        EXPECT_EQ(passes[0].kind, Kind::Segments);
        EXPECT_EQ(passes[0].limits, DWORD(GW_WIREFRAME | GW_Z_BUFFER));
        const Pass& solid = passes[1];
        EXPECT_EQ(solid.kind, Kind::Triangles);
        // The extra bits are added to the window's own limits and do not replace them. The
        // material must carry the same bits in its shade limit, which is checked below.
        EXPECT_EQ(solid.limits, shaded | 0x6002au);
        EXPECT_TRUE(SameColor(solid.material.Kd, hot));
        EXPECT_EQ(solid.material.Ka, Point3(0.0f, 0.0f, 0.0f));
        // The opacity parameter is a percentage: 25 becomes 0.25 in the material.
        EXPECT_FLOAT_EQ(solid.material.opacity, 0.25f);
        EXPECT_FLOAT_EQ(solid.material.selfIllum, 0.7f);
        EXPECT_EQ(solid.material.shininess, 0.0f);
        EXPECT_EQ(solid.material.shinStrength, 0.0f);
        // Both sides are drawn, so the cone's faces do not vanish when they are seen from within.
        EXPECT_EQ(solid.material.dblSided, 1);
        EXPECT_EQ(solid.material.shadeLimit, 0x6002au);
        EXPECT_EQ(solid.primitives, 48); // every face of the cone
        EXPECT_EQ(passes[3].kind, Kind::Triangles);
        EXPECT_EQ(passes[4].kind, Kind::Segments); // the icon is never solid
        EXPECT_EQ(v.window.getRndLimits(), shaded);
    }
}

TEST_F(LightDisplayTest, TheIconKeepsItsSizeOnScreen) {
    // A node scaled by 3: the icon ignores the scale and takes the view's size of icons.
    NodeTesting::SetNodeTM(node, ScaleMatrix(Point3(3.0f, 3.0f, 3.0f)));
    // Chosen so that the scale comes to exactly 1: 1.8 x 200 / 360. The reach is then 8, where a
    // node scale that leaked in would make it 24.
    view.objectSize = 1.8f;
    std::vector<Pass> passes = Display(view);
    ASSERT_EQ(passes.size(), 1u);
    // s = 1.8 x 200 units / 360: the octahedron's radius 8 becomes 8 s.
    float s = 1.8f * 200.0f / 360.0f, reach = 0.0f;
    for (const Point3& p : passes[0].points)
        reach = std::max(reach, Length(p));
    EXPECT_NEAR(reach, 8.0f * s, 1e-4f);
    Matrix3 tm;
    // The result is the default matrix even though the node is still scaled by 3, so the node's
    // scale is dropped here too.
    light->GetIconTM(0, node, nullptr, tm); // without a view: icon units
    EXPECT_EQ(tm, Matrix3());
}

TEST_F(LightDisplayTest, AFrozenNodesLineKeepsTheWindowsColour) {
    Target(TRUE);
    NodeTesting::SetFrozen(node, true);
    // A colour set before the draw and used nowhere else here. Finding it on the line shows that
    // Display did not set a line colour of its own for a frozen node.
    view.window.setColor(LINE_COLOR, 0.1f, 0.2f, 0.3f);
    std::vector<Pass> passes = Display(view);
    ASSERT_GE(passes.size(), 1u);
    EXPECT_EQ(passes[0].kind, Kind::Polyline);
    EXPECT_EQ(passes[0].lineColor, Point3(0.1f, 0.2f, 0.3f));
}

TEST_F(LightDisplayTest, DisplayKeepsTheNodeRenderable) {
    // Display writes to the node: the switch is off before the draw and on after it. Turning it
    // off on the node therefore does not outlast a redraw.
    node->SetRenderable(FALSE);
    Display(view);
    EXPECT_TRUE(node->Renderable());
}

// Picking ----------------------------------------------------------------------------------------

TEST_F(LightDisplayTest, PicksTakeTheFirstSelectableItemUnderThePoint) {
    // Used both as the cone's length and as the length of the target line. With it the point on
    // the falloff's arc is (50, 0, -86.6), and the line's last tenth starts at a depth of 90.
    const float d = 100.0f;
    // The falloff cone (60 degrees): its far arc passes below the light at depth d cos 30.
    const Point3 onFalloffArc(d * std::sin(kPi / 6), 0.0f, -d * std::cos(kPi / 6));
    const Point3 insideCone(0.0f, 0.0f, -60.0f); // inside both cones, on the target line
    struct Case {
        const char* name;
        std::function<void()> setup;
        Point3 at;
        int flags;
        int hit;
        // What the node reports after the pick: 1 when the target line was hit, 0 for a hit on
        // something else or for none.
        int targetPair;
        bool shadedView = false;
    };
    // Shows the focus cones and sets whether they may be picked. The solid switch and the opacity
    // keep their starting values unless a case changes them.
    auto cone = [&](BOOL selectable) {
        Set(blk_focus, fo_focus_on, TRUE);
        Set(blk_focus, fo_focus_show_on, TRUE);
        Set(blk_display, dp_fov_selectable_on, selectable);
    };
    // The point (20, 0, -70) used below is about 16 degrees off the axis and 73 from the light. It
    // is inside the falloff's 30 degrees and short of its arc at 100, so it lies on the cone's
    // faces but off its lines.
    const Case cases[] = {
        {"the icon", [] {}, Point3(0.0f, 0.0f, 0.0f), 0, 1, 0},
        {"empty space", [] {}, Point3(50.0f, 0.0f, 50.0f), 0, 0, 0},
        {"a drawn cone that is not selectable", [&] { cone(FALSE); }, onFalloffArc, 0, 0, 0},
        {"a selectable cone's line", [&] { cone(TRUE); }, onFalloffArc, 0, 1, 0},
        // In a shaded view a solid cone is picked by its faces; a wire one, or any cone in a
        // wireframe view, only by its lines.
        {"inside a solid cone", [&] { cone(TRUE); }, Point3(20.0f, 0.0f, -70.0f), 0, 1, 0, true},
        {"inside a wire cone",
         [&] {
             cone(TRUE);
             Set(blk_display, dp_fov_solid_on, FALSE);
         },
         Point3(20.0f, 0.0f, -70.0f), 0, 0, 0, true},
        {"inside a solid cone, wireframe view", [&] { cone(TRUE); }, Point3(20.0f, 0.0f, -70.0f), 0, 0, 0},
        {"inside a solid cone at no opacity",
         [&] {
             cone(TRUE);
             Set(blk_display, dp_viewport_opacity, 0.0f);
         },
         Point3(20.0f, 0.0f, -70.0f), 0, 0, 0, true},
        {"the target line near its light", [&] { Target(TRUE); }, Point3(0.0f, 0.0f, -0.8f * d), 0, 1, 1},
        // The last tenth is the target's own.
        {"the target line near its target", [&] { Target(TRUE); }, Point3(0.0f, 0.0f, -0.95f * d), 0, 0, 0},
        {"the line of a target that is not selected, selected only", [&] { Target(TRUE); },
         Point3(0.0f, 0.0f, -0.8f * d), HIT_SELONLY, 0, 0},
        {"the line of a selected target, selected only",
         [&] {
             // With HIT_SELONLY the line counts if its target is selected; the light's own node
             // stays unselected here. The case before differs just in that selection and finds
             // nothing.
             Target(TRUE);
             NodeTesting::SetSelected(node->GetTarget(), true);
         },
         Point3(0.0f, 0.0f, -0.8f * d), HIT_SELONLY, 1, 1},
        // Drawn first, the cone wins over the line it covers.
        {"a solid cone over the target line",
         [&] {
             // Both the cone and the line could answer at this point. The expected pair of 0 tells
             // which one did, as a hit on the line would give 1.
             cone(TRUE);
             Target(TRUE);
         },
         insideCone, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set before the case's own setup, so that a target switched on there is reckoned with
        // this distance.
        Set(blk_base, bp_target_distance, d);
        c.setup();
        TestViewport shaded(true);
        TestViewport& v = c.shadedView ? shaded : view;
        DWORD limits = v.window.getRndLimits();
        EXPECT_EQ(Pick(c.at, c.flags, &v), c.hit);
        EXPECT_EQ(node->GetTargetNodePair(), c.targetPair);
        // Picking may change the limits while it tests items but has to put them back. It must
        // also leave no recorded pass, as nothing is to be drawn on screen.
        EXPECT_EQ(v.window.getRndLimits(), limits);
        EXPECT_TRUE(v.window.passes.empty());
    }
}

TEST_F(LightDisplayTest, APickStopsAtTheFirstItemHit) {
    // Cone and far range overlap below the light; the cone comes first, so the ranges are never
    // even built for the pick.
    Set(blk_focus, fo_focus_on, TRUE);
    Set(blk_focus, fo_focus_show_on, TRUE);
    Set(blk_display, dp_fov_selectable_on, TRUE);
    Set(blk_atten, at_atten_on, TRUE);
    Set(blk_atten, at_far_show_on, TRUE);
    Set(blk_display, dp_far_selectable_on, TRUE);
    Set(blk_base, bp_target_distance, 100.0f);
    // The falloff's far arc lies on the far end's sphere of 100 as well.
    EXPECT_EQ(Pick(Point3(100.0f * std::sin(kPi / 6), 0.0f, -100.0f * std::cos(kPi / 6))), 1);
    // NEVER marks an item that has not been built. The check works because nothing was displayed
    // before the pick; a draw would have filled the cache.
    EXPECT_EQ(light->displayCache.items[item_far_start].valid, NEVER);
    // With the cones out of picking, the far start's rim (a cap of 30 degrees) is reached.
    Set(blk_display, dp_fov_selectable_on, FALSE);
    // The far start has a radius of 50, so its rim is at (25, 0, -43.3). The cones are still shown
    // and cover this place, but they no longer take part in picking.
    EXPECT_EQ(Pick(Point3(50.0f * std::sin(kPi / 6), 0.0f, -50.0f * std::cos(kPi / 6))), 1);
    EXPECT_NE(light->displayCache.items[item_far_start].valid, NEVER);
}

// Boxes ------------------------------------------------------------------------------------------

TEST_F(LightDisplayTest, BoxesHoldEverythingDrawnTheScreenSizedIconIncluded) {
    Matrix3 tm = RotateYMatrix(0.4f) * ScaleMatrix(Point3(1.0f, 1.0f, 1.0f));
    tm.SetTrans(Point3(5.0f, -3.0f, 8.0f));
    NodeTesting::SetNodeTM(node, tm);
    SetType(light_rect_area);
    Set(blk_focus, fo_focus_on, TRUE);
    Set(blk_focus, fo_focus_show_on, TRUE);
    Set(blk_atten, at_atten_on, TRUE);
    Set(blk_atten, at_near_on, TRUE);
    Set(blk_atten, at_near_show_on, TRUE);
    Target(TRUE);
    // The scale is 5 x 200 / 360, about 2.78, so the icon's 24 units become about 66.7. A box made
    // from unscaled icon units would be far too small.
    view.objectSize = 5.0f; // an icon far bigger than its 24 units
    std::vector<Pass> passes = Display(view);
    ASSERT_EQ(passes.size(), 1u + 2u + 2u + 1u + 1u); // line, cones, ranges, shape, icon

    Box3 world, local;
    light->GetWorldBoundBox(0, node, &view, world);
    light->GetLocalBoundBox(0, node, &view, local);
    const float eps = 1e-3f;
    // Points go through a transform and its inverse, so a point on the box's edge may come out
    // slightly beyond it. The margin allows for that.
    auto holds = [eps](const Box3& box, const Point3& p) {
        return p.x >= box.pmin.x - eps && p.x <= box.pmax.x + eps && p.y >= box.pmin.y - eps &&
               p.y <= box.pmax.y + eps && p.z >= box.pmin.z - eps && p.z <= box.pmax.z + eps;
    };
    // The world box is checked with the points as recorded, the local box with the same points
    // taken back into object space.
    Matrix3 toObject = Inverse(node->GetObjectTM(0));
    for (const Pass& pass : passes)
        for (const Point3& p : pass.points) {
            EXPECT_TRUE(holds(world, p));
            EXPECT_TRUE(holds(local, p * toObject));
        }
    // The icon reaches 24 s along -Z from the light.
    float s = 5.0f * 200.0f / 360.0f;
    EXPECT_LE(local.pmin.z, -24.0f * s + eps);
    // A box is enlarged, not reset.
    Box3 grown(Point3(-1000.0f, 0.0f, 0.0f), Point3(-999.0f, 1.0f, 1.0f));
    // The low x of -1000 has to survive, while the high y of 1 has to give way to the light's
    // larger one. The result is the union of the old box and the light.
    light->GetWorldBoundBox(0, node, &view, grown);
    EXPECT_EQ(grown.pmin.x, -1000.0f);
    EXPECT_EQ(grown.pmax.y, world.pmax.y);
}

TEST_F(LightDisplayTest, TheLocalBoxHoldsTheIconAtItsScreenSize) {
    view.objectSize = 5.0f;
    float s = 5.0f * 200.0f / 360.0f;
    Box3 box;
    light->GetLocalBoundBox(0, node, &view, box);
    // The scale is about 2.78, so the octahedron's 8 units reach about 22.2 in each direction.
    EXPECT_NEAR(box.Max().x, 8.0f * s, 1e-4f);
    EXPECT_NEAR(box.Min().z, -8.0f * s, 1e-4f);
}

TEST_F(LightDisplayTest, WithoutAViewTheBoxesTakeTheIconInIconUnits) {
    Box3 box;
    // Without a view there is no screen size to scale by, so the icon counts at its plain 8 units.
    light->GetLocalBoundBox(0, node, nullptr, box);
    EXPECT_EQ(box.Min(), Point3(-8.0f, -8.0f, -8.0f));
    EXPECT_EQ(box.Max(), Point3(8.0f, 8.0f, 8.0f));
}

TEST_F(LightDisplayTest, TheDeformBoxIsTheIconsInIconUnits) {
    SetType(light_directional);
    Box3 box(Point3(-100.0f, -100.0f, -100.0f), Point3(100.0f, 100.0f, 100.0f)); // replaced
    // Unlike the world and local boxes, this one does not grow what it is given: the large
    // starting box is gone afterwards.
    light->GetDeformBBox(0, box, nullptr, FALSE);
    EXPECT_EQ(box.Min(), Point3(-8.0f, -8.0f, -24.0f));
    EXPECT_EQ(box.Max(), Point3(8.0f, 8.0f, 0.0f));
    // The optional matrix is applied to the icon's box: a scale of 2 takes its low corner from
    // (-8, -8, -24) to (-16, -16, -48).
    Matrix3 tm = ScaleMatrix(Point3(2.0f, 2.0f, 2.0f));
    light->GetDeformBBox(0, box, &tm, FALSE);
    EXPECT_EQ(box.Min(), Point3(-16.0f, -16.0f, -48.0f));
}

TEST_F(LightDisplayTest, ALightWithoutAnIconDrawsPicksAndBoundsNone) {
    SetType(5);
    // A type without an icon is expected to leave the mesh pointer null, so drawing, picking and
    // the boxes each have to cope with that.
    ASSERT_EQ(light->displayCache.iconMesh, nullptr);
    EXPECT_TRUE(Display(view).empty());
    EXPECT_EQ(Pick(Point3(0.0f, 0.0f, 0.0f)), 0);
    Box3 box;
    light->GetWorldBoundBox(0, node, &view, box);
    light->GetLocalBoundBox(0, node, &view, box);
    EXPECT_TRUE(box.IsEmpty());
    light->GetDeformBBox(0, box, nullptr, FALSE);
    EXPECT_TRUE(box.IsEmpty());
}

// The cache ---------------------------------------------------------------------------------------

TEST_F(LightDisplayTest, ConesAreRebuiltOnlyForChangedKeys) {
    Set(blk_focus, fo_focus_on, TRUE);
    Set(blk_focus, fo_focus_show_on, TRUE);
    Set(blk_base, bp_target_distance, 100.0f);
    Display(view);
    // References into the light's own cache, so they show what each later draw does to the two
    // meshes.
    CachedItemMesh& hotspot = light->displayCache.items[item_focus_hotspot];
    CachedItemMesh& falloff = light->displayCache.items[item_focus_falloff];
    ASSERT_EQ(hotspot.mesh.getNumVerts(), 56);
    // Marks that only a rebuild wipes out.
    auto mark = [&] {
        // A full cone has 56 vertices. Cut down to 1, a mesh that the next draw reuses stays at 1,
        // and one that it builds again is back at 56.
        hotspot.mesh.setNumVerts(1);
        falloff.mesh.setNumVerts(1);
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        bool hotspotBuilt, falloffBuilt;
    };
    // The steps build on one another, as the light is not reset between them. The distance may
    // drift by a small relative amount before both cones are rebuilt. An angle counts at a small
    // change, and rebuilds its own cone alone.
    const Step steps[] = {
        {"nothing changed", [] {}, false, false},
        {"the distance by a relative 0.00005", [&] { Set(blk_base, bp_target_distance, 100.005f); }, false,
         false},
        {"the distance by a relative 0.001", [&] { Set(blk_base, bp_target_distance, 100.1f); }, true, true},
        {"the hotspot by a little", [&] { Set(blk_focus, fo_focus_hotspot, 20.001f); }, true, false},
        {"the falloff", [&] { Set(blk_focus, fo_focus_falloff, 61.0f); }, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Needed before each step, because a rebuild in the step before has restored the full
        // count.
        mark();
        s.change();
        Display(view);
        EXPECT_EQ(hotspot.mesh.getNumVerts() == 56, s.hotspotBuilt);
        EXPECT_EQ(falloff.mesh.getNumVerts() == 56, s.falloffBuilt);
    }
}

// The target distance ----------------------------------------------------------------------------

// A rollout window with the target distance's spinner and the note beside it, shown through a
// map of the general block.
class GeneralRollout {
public:
    // The map receives a pointer to this object before any window exists. That works because the
    // map reads the window handle when asked and keeps no copy. The note, 1180, is created without
    // the visible style and so starts hidden, while 1014 and 1015 start shown.
    explicit GeneralRollout(IParamBlock2* pb) : map(pb, this) {
        window =
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        for (int id : {1014, 1015})
            CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, HMENU(INT_PTR(id)),
                            nullptr, nullptr);
        CreateWindowExA(0, "STATIC", "dist. ambiguity", WS_CHILD, 0, 0, 10, 10, window, HMENU(INT_PTR(1180)),
                        nullptr, nullptr);
    }
    // Destroying the parent window destroys its child controls too.
    ~GeneralRollout() { DestroyWindow(window); }
    // Reads the control's own style bit. IsWindowVisible would answer no for each control, because
    // the parent window is never shown.
    bool Shown(int id) const { return (GetWindowLongA(GetDlgItem(window, id), GWL_STYLE) & WS_VISIBLE) != 0; }

    class Map : public RecordingMap {
    public:
        Map(IParamBlock2* pb, GeneralRollout* owner) : RecordingMap(pb), owner(owner) {}
        HWND GetHWnd() override { return owner->window; }
        GeneralRollout* owner;
    };
    HWND window = nullptr;
    Map map;
};

class LightTargetDistanceTest : public LightDisplayTest {
protected:
    // Aims a node's target at a point below the node.
    static void PlaceTarget(INode* n, float depth) {
        // The depth is measured along the world's -Z, and the node's own rotation plays no part.
        // The node must already have a target.
        NodeTesting::SetNodeTM(n->GetTarget(),
                               TransMatrix(n->GetNodeTM(0).GetTrans() - Point3(0.0f, 0.0f, depth)));
    }
};

TEST_F(LightTargetDistanceTest, ATargetedLightOfOneNodeWritesItsMeasuredDistance) {
    GeneralRollout rollout(light->Block(blk_base));
    Target(TRUE);
    PlaceTarget(node, 40.0f);
    // The draw itself measures the distance and writes it to the parameter; moving the target
    // alone is not relied on here.
    Display(view);
    EXPECT_NEAR(Float(blk_base, bp_target_distance), 40.0f, 1e-4f);
    EXPECT_TRUE(rollout.Shown(1014));
    EXPECT_TRUE(rollout.Shown(1015));
    EXPECT_FALSE(rollout.Shown(1180));
    // The line runs to the target.
    std::vector<Pass> passes = Display(view);
    ASSERT_EQ(passes[0].kind, Kind::Polyline);
    EXPECT_NEAR(Length(passes[0].points[1] - passes[0].points[0]), 40.0f, 1e-3f);
}

TEST_F(LightTargetDistanceTest, InstancesWriteTheSelectedNodesDistanceOrNoneAndShowTheNote) {
    GeneralRollout rollout(light->Block(blk_base));
    INode* second = AddNode("Lamp2");
    NodeTesting::SetNodeTM(second, TransMatrix(Point3(50.0f, 0.0f, 0.0f)));
    // Both nodes are listed, so that TearDown removes both targets.
    extraNodes = {node, second};
    Set(blk_base, bp_target_distance, 100.0f);
    // The two nodes share one light, so this single switch gives each of them a target, as the
    // assertions below confirm.
    Target(TRUE);
    ASSERT_NE(node->GetTarget(), nullptr);
    ASSERT_NE(second->GetTarget(), nullptr);
    PlaceTarget(node, 40.0f);
    PlaceTarget(second, 70.0f);
    // Neither selected: nothing written, the note instead of the spinner.
    Display(view);
    // The 100 written earlier is still there, although the node that was drawn is 40 from its
    // target.
    EXPECT_NEAR(Float(blk_base, bp_target_distance), 100.0f, 1e-4f);
    EXPECT_FALSE(rollout.Shown(1014));
    EXPECT_FALSE(rollout.Shown(1015));
    EXPECT_TRUE(rollout.Shown(1180));
    // With the second selected, its distance, whichever node is drawn.
    NodeTesting::SetSelected(second, true);
    // The helper draws the first node, whose distance is 40. The value written is 70, so it comes
    // from the selected node and not from the drawn one.
    Display(view);
    EXPECT_NEAR(Float(blk_base, bp_target_distance), 70.0f, 1e-4f);
    EXPECT_TRUE(rollout.Shown(1014));
    EXPECT_FALSE(rollout.Shown(1180));
}

TEST_F(LightTargetDistanceTest, ShowingTheDistanceChangesVisibilityOnly) {
    GeneralRollout rollout(light->Block(blk_base));
    EnableWindow(GetDlgItem(rollout.window, 1014), FALSE); // the general rollout's: target on
    light->ShowTargetDistance(FALSE);
    EXPECT_FALSE(rollout.Shown(1014));
    EXPECT_TRUE(rollout.Shown(1180));
    light->ShowTargetDistance(TRUE);
    EXPECT_TRUE(rollout.Shown(1014));
    EXPECT_FALSE(rollout.Shown(1180));
    // Hiding and showing must leave the disabled state alone, or the spinner would become editable
    // while the target sets its value.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(rollout.window, 1014)));
    // A free light shows the spinner whenever it is drawn.
    light->ShowTargetDistance(FALSE);
    // The light has no target here, so the draw brings back the spinner that was just hidden.
    Display(view);
    EXPECT_TRUE(rollout.Shown(1014));
}

TEST_F(LightTargetDistanceTest, ShowingTheDistanceWithoutARolloutDoesNothing) {
    light->ShowTargetDistance(FALSE); // no map
    GeneralRollout other(static_cast<OLight*>(GetOLightDesc()->Create(FALSE))->Block(blk_base));
    // A rollout is open, but its map shows another light's block. The call must leave that window
    // as it is.
    light->ShowTargetDistance(FALSE); // another light's rollout
    EXPECT_TRUE(other.Shown(1014));
    // This second light was made by hand for the test and does not belong to the fixture, so it is
    // deleted here through its block's owner.
    other.map.block->GetOwner()->DeleteMe();
}

} // namespace
