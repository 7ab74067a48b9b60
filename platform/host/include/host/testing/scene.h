// Test control: scene nodes, lights and a shade context of the host's own renderers.
#pragma once

#include <atomic>
#include <cmath>
#include <vector>
#include "host/interface.h"
#include "host/node.h"
#include "host/shadectx.h"

// A new node with that name under the root node, as the user makes one.
HOSTAPI INode* CreateSceneNode(const char* name);

// The user's edits of nodes: moving a node under another (never under its own descendant), the
// node transform and object offset, and selecting or deselecting a node.
class NodeTesting {
public:
    static void SetSelected(INode* node, bool on) { node->SetSelected(on); }
    static void AttachChild(INode* parent, INode* child) { parent->AttachChild(child); }
    static void SetNodeTM(INode* node, const Matrix3& tm) { node->SetNodeTM(0, tm); }
    static void SetObjectOffset(INode* node, const Matrix3& offset) { node->SetObjectOffset(offset); }
    static void SetFrozen(INode* node, bool on) { node->frozen_ = on; }
};

// Makes nodes under the root node and deletes them again when it goes.
class TestNodeScene {
public:
    TestNodeScene() = default;
    TestNodeScene(const TestNodeScene&) = delete;
    TestNodeScene& operator=(const TestNodeScene&) = delete;
    ~TestNodeScene() {
        for (INode* n : nodes_)
            if (GetCOREInterface()->GetINodeByHandle(n->GetHandle()) == n) n->DeleteMe();
    }
    INode* Add(const char* name, Point3 position = Point3(0.0f, 0.0f, 0.0f)) {
        INode* n = CreateSceneNode(name);
        NodeTesting::SetNodeTM(n, TransMatrix(position));
        nodes_.push_back(n);
        return n;
    }

private:
    std::vector<INode*> nodes_;
};

// An omni light at a position or a directional light along a direction. Illuminate answers
// FALSE when the light lies behind the normal (N.L <= 0) or when it is shadowed and the context
// receives shadows; otherwise the colour, the unit direction to the light, N.L and N.L as the
// diffuse coefficient. Render threads may share one light: it counts its calls atomically.
class TestLight : public LightDesc {
public:
    static TestLight* Omni(Point3 position, Color color) {
        auto* l = new TestLight;
        l->position = position;
        l->color = color;
        return l;
    }
    // direction: the way the light travels.
    static TestLight* Directional(Point3 direction, Color color) {
        auto* l = new TestLight;
        l->directional = true;
        l->direction = Normalize(direction);
        l->color = color;
        return l;
    }

    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& c, Point3& dir, float& dot_nl,
                    float& diffuseCoef) override {
        ++calls;
        if (shadowed && sc.shadow) return FALSE;
        dir = directional ? -direction : Normalize(position - sc.P());
        dot_nl = normal % dir;
        if (dot_nl <= 0.0f) return FALSE;
        c = color;
        diffuseCoef = dot_nl;
        return TRUE;
    }
    Point3 LightPosition() override { return position; }

    Point3 position{0.0f, 0.0f, 0.0f};
    Point3 direction{0.0f, 0.0f, -1.0f};
    Color color{1.0f, 1.0f, 1.0f};
    bool directional = false;
    bool shadowed = false;
    std::atomic<int> calls{0};
};

// A shade context of the host's scanline renderer or material editor: every value is a plain
// member the test sets. Its class id differs from the engine's.
class TestShadeContext : public ShadeContext {
public:
    static constexpr Class_ID kClassID{0x7e570002, 0x7e570002};

    TestShadeContext() {
        ambientLight = Color(0.0f, 0.0f, 0.0f);
        globContext = &global;
    }
    Class_ID ClassID() override { return kClassID; }
    BOOL InMtlEditor() override { return inMtlEditor; }
    LightDesc* Light(int n) override {
        return n >= 0 && n < int(lights.size()) ? lights[size_t(n)] : nullptr;
    }
    TimeValue CurTime() override { return time; }
    INode* Node() override { return node; }
    int NodeID() override { return node ? int(node->GetHandle()) : -1; }
    Point3 Normal() override { return normal; }
    void SetNormal(Point3 n) override { normal = n; }
    Point3 OrigNormal() override { return origNormal; }
    Point3 GNormal() override { return gNormal; }
    Point3 V() override { return view; }
    void SetView(Point3 v) override { view = v; }
    void SetIOR(float v) override { ior = v; }
    float GetIOR() override { return ior; }
    Point3 CamPos() override { return camPos; }
    Point3 P() override { return point; }
    Point3 UVW(int) override { return uvw; }
    void GetBGColor(Color& bg, Color& transp, BOOL) override {
        bg = background;
        transp = backgroundTransp;
    }
    INT_PTR Execute(int cmd, ULONG_PTR, ULONG_PTR, ULONG_PTR) override {
        executed.push_back(cmd);
        return 0;
    }
    // Object space is objectTM's; camera and world space are the context's own.
    Point3 PointTo(const Point3& p, RefFrame to) override {
        return to == REF_OBJECT ? p * Inverse(objectTM) : p;
    }
    Point3 PointFrom(const Point3& p, RefFrame from) override {
        return from == REF_OBJECT ? p * objectTM : p;
    }
    Point3 VectorTo(const Point3& v, RefFrame to) override {
        return to == REF_OBJECT ? VectorTransform(Inverse(objectTM), v) : v;
    }
    Point3 VectorFrom(const Point3& v, RefFrame from) override {
        return from == REF_OBJECT ? VectorTransform(objectTM, v) : v;
    }

    // Adds a light (owned by the test) and counts it in nLights.
    void AddLight(LightDesc* l) {
        lights.push_back(l);
        nLights = int(lights.size());
    }

    BOOL inMtlEditor = FALSE;
    TimeValue time = 0;
    INode* node = nullptr;
    Point3 point{0.0f, 0.0f, 0.0f};
    Point3 normal{0.0f, 0.0f, 1.0f};
    Point3 origNormal{0.0f, 0.0f, 1.0f};
    Point3 gNormal{0.0f, 0.0f, 1.0f};
    Point3 view{0.0f, 0.0f, -1.0f};
    Point3 camPos{0.0f, 0.0f, 10.0f};
    Point3 uvw{0.0f, 0.0f, 0.0f};
    Matrix3 objectTM; // the sample's object space to the context's space
    float ior = 1.0f;
    Color background, backgroundTransp;
    std::vector<LightDesc*> lights;
    std::vector<int> executed;
    RenderGlobalContext global;
};
