// The tables of a module's parameter blocks and the checks its block-table tests make against
// them: each block's identity in the rollout order, each parameter's definition, and the
// controls the rows name in their blocks' templates.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>
#include "host/iparamb2.h"
#include "host/iparamm2.h"
#include "support/module.h"
#include "tests/common/block_rows.h"

// A string of the module's string table (empty where there is none).
inline std::string ModuleString(int id) {
    char text[256] = "";
    LoadStringA(hInstance, UINT(id), text, sizeof text);
    return text;
}

struct BlockRow {
    BlockID id;
    const char* name;
    int refNo;
    int dlgTemplate;
    int titleId;
    const char* title;
    int rollupFlags;
    bool highlightProc;
};

struct ParamRow {
    BlockID block;
    ParamID id;
    const char* name;
    ParamType2 type;
    int flags;
    const char* label;
    float value; // default of numbers and switches
    Color color; // default of colours and points
    bool hasRange;
    double low, high; // wide enough for the integer ranges
    int refNo, subTex;
    ControlType2 ctrl;
    std::vector<int> ctrlIds;
    EditSpinnerType spin; // spinners
    float step;
};

// Block i of cd and of mtl against b, with its parameters in the order of the rows; gives the
// block's descriptor (nullptr, a failure, where mtl has no such block).
template <class M, class Rows>
ParamBlockDesc2* ExpectBlockIdentity(ClassDesc2* cd, M* mtl, int i, const BlockRow& b, const Rows& rows) {
    IParamBlock2* pb = mtl->GetParamBlockByID(b.id);
    if (!pb) {
        ADD_FAILURE() << "no block " << int(b.id);
        return nullptr;
    }
    EXPECT_EQ(mtl->GetParamBlock(i), pb);
    ParamBlockDesc2* d = pb->GetDesc();
    EXPECT_EQ(cd->GetParamBlockDesc(i), d) << "descriptors in the rollout order";
    EXPECT_STREQ(d->int_name, b.name);
    EXPECT_EQ(d->flags, P_AUTO_CONSTRUCT | P_AUTO_UI);
    EXPECT_EQ(d->ref_no, b.refNo);
    EXPECT_EQ(mtl->GetReference(b.refNo), pb);
    EXPECT_EQ(pb->GetOwner(), mtl);
    EXPECT_EQ(d->dlg_template, b.dlgTemplate);
    EXPECT_EQ(d->title, b.titleId);
    EXPECT_EQ(ModuleString(d->title), b.title);
    EXPECT_EQ(d->rollup_flags, b.rollupFlags);
    int count = 0;
    for (const ParamRow& r : rows)
        if (r.block == b.id) {
            EXPECT_EQ(pb->IndextoID(count++), r.id) << "declaration order";
        }
    EXPECT_EQ(pb->NumParams(), count);
    return d;
}

// r's parameter of mtl against r; a map parameter's reference is empty. Gives the definition
// (nullptr, a failure, where the block answers another id).
template <class M> const ParamDef* ExpectParamMatchesRow(M* mtl, const ParamRow& r) {
    IParamBlock2* pb = mtl->GetParamBlockByID(r.block);
    const ParamDef& d = pb->GetParamDef(r.id);
    if (d.ID != r.id) {
        ADD_FAILURE() << "the block answers " << d.ID << " for " << r.id;
        return nullptr;
    }
    EXPECT_STREQ(d.int_name, r.name);
    EXPECT_EQ(d.type, r.type);
    EXPECT_EQ(d.flags, r.flags);
    EXPECT_STREQ(pb->GetLocalName(r.id), r.label);
    EXPECT_EQ(d.ref_no, r.refNo);
    EXPECT_EQ(d.sub_texmap, r.subTex);
    if (r.type == TYPE_POINT3)
        EXPECT_EQ(pb->GetPoint3(r.id), Point3(r.color.r, r.color.g, r.color.b));
    else
        ExpectDefault(pb, r.id, r.value, r.color);
    if (r.type == TYPE_TEXMAP) EXPECT_EQ(mtl->GetReference(r.refNo), nullptr);
    EXPECT_EQ(d.has_range, r.hasRange);
    if (d.has_range == r.hasRange) {
        if (r.hasRange && r.type == TYPE_INT) {
            EXPECT_EQ(d.range_low.i, int(r.low));
            EXPECT_EQ(d.range_high.i, int(r.high));
        } else if (r.hasRange) {
            EXPECT_EQ(d.range_low.f, float(r.low));
            EXPECT_EQ(d.range_high.f, float(r.high));
        }
        EXPECT_EQ(d.ctrl_type, r.ctrl);
        EXPECT_EQ(d.ctrl_IDs, r.ctrlIds);
        if (r.ctrl == TYPE_SPINNER) {
            EXPECT_EQ(d.spin_type, r.spin);
            EXPECT_EQ(d.scale, r.step);
        }
        if (r.ctrl == TYPE_INTLISTBOX) {
            EXPECT_TRUE(d.list_items.empty()) << "the rollout fills its lists";
        }
    }
    return &d;
}

// Every control the rows name is in its block's template.
template <class Blocks, class Rows>
void ExpectBoundControlsInTemplates(const Blocks& blocks, const Rows& rows) {
    HWND parent =
        CreateWindowA("STATIC", "", WS_OVERLAPPED, 0, 0, 400, 700, nullptr, nullptr, nullptr, nullptr);
    for (const BlockRow& b : blocks) {
        SCOPED_TRACE(b.name);
        HWND dlg = CreateDialogParamA(hInstance, MAKEINTRESOURCEA(b.dlgTemplate), parent, nullptr, 0);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) continue;
        for (const ParamRow& r : rows) {
            if (r.block != b.id) continue;
            for (int id : r.ctrlIds)
                EXPECT_NE(GetDlgItem(dlg, id), nullptr) << r.name << " control " << id;
        }
        DestroyWindow(dlg);
    }
    DestroyWindow(parent);
}
