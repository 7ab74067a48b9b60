// The named test shaders and their blocks. Each class descriptor comes before the blocks that
// name it.
#include "named_shaders.h"

#include <string>
#include <utility>
#include "materials/advanced/shared/shader_clone.h"

// The loading flag is ignored: the constructor makes the blocks in either case.
void* NamedShaderDesc::Create(BOOL) { return new NamedShader(this); }

RefTargetHandle NamedShader::Clone(RemapDir& remap) {
    // The copy gets the same descriptor, so it has the same class and names, and a change to
    // hiddenBlock or hiddenParam reaches both shaders.
    return CloneShaderReferences(this, new NamedShader(desc), remap);
}

namespace {

// Names every parameter through its shader's descriptor.
class NameAccessor : public PBAccessor {
public:
    // One accessor serves all the blocks: the owner leads to its descriptor, and that to the name.
    // An owner of another class, or an id without a name, gives an empty string.
    TSTR GetLocalName(ReferenceMaker* owner, ParamID id, int) override {
        auto* s = dynamic_cast<NamedShader*>(owner);
        const char* name = s ? s->desc->nameOf(id) : nullptr;
        return TSTR(name ? name : "");
    }
};
NameAccessor names;

// N has the host ask the accessor for the name, which is why the local name in the blocks is 0. A
// parameter with N but not A, such as "fixed", cannot be animated.
constexpr int A = P_ANIMATABLE, N = P_COMPUTED_NAME;

template <size_t K> const char* FromTable(const char* const (&table)[K], ParamID id) {
    // K is deduced from the table, so the limit follows its length: kBaseA has six names, id 5
    // gives "Fixed", and ids 6 and -1 give nullptr.
    return id >= 0 && size_t(id) < K ? table[id] : nullptr;
}

const char* const kBaseA[] = {"Alpha", "Beta", "Gamma", "Mode", "Flag", "Fixed"};
// "alpha" and "BETA" differ from base A's names in case and stand at ids 1 and 3 instead of 0 and
// 1, so a match by name cannot be mistaken for a match by id.
const char* const kBaseB[] = {"Delta", "alpha", "Epsilon", "BETA", "Zeta", "Eta"};
const char* const kBaseC[] = {"GAMMA"};
const char* const kChecked[] = {"Kept", "Skipped", "Hidden"};
const char* const kHighA[] = {"Shine", "Level", "Soft"};
const char* const kHighB[] = {"LEVEL", "shine", "Fresh"};

const char* Numbered(ParamID id) {
    // The strings are static so that the returned pointer stays valid after the call. Each is
    // filled on first use and not changed again.
    static std::string text[130];
    if (id < 0 || id >= 130) return nullptr;
    if (text[id].empty()) text[id] = "P" + std::to_string(id);
    return text[id].c_str();
}

const char* ManyName(ParamID id) { return id == 0 ? kLongName : Numbered(id); }

// Argument k of a block of animatable floats: field k % 10 of parameter k / 10, each named by
// the shader.
template <size_t K> auto FloatField() {
    // K = 23 is field 3 of parameter 2, its flags. The branches return different types, which
    // compiles only because if constexpr drops those not taken; each argument thus reaches the
    // block's constructor with the type it expects there.
    constexpr size_t field = K % 10;
    if constexpr (field == 0)
        return ParamID(K / 10);
    else if constexpr (field == 1)
        return nullptr; // no internal name
    else if constexpr (field == 2)
        return TYPE_FLOAT;
    else if constexpr (field == 3)
        return A | N;
    else if constexpr (field == 4)
        return 0; // the local name is computed
    else if constexpr (field == 5)
        return p_default;
    else if constexpr (field == 6)
        return 0.5f;
    else if constexpr (field == 7)
        return p_accessor;
    else if constexpr (field == 8)
        return static_cast<PBAccessor*>(&names);
    else
        return p_end;
}

// A block of count floats, ids 0 .. count-1.
template <size_t... K> std::unique_ptr<ParamBlockDesc2> Floats(ClassDesc2* desc, std::index_sequence<K...>) {
    // The sequence must have ten entries for each parameter. The last p_end closes the block,
    // after the one that closes the last parameter.
    return std::make_unique<ParamBlockDesc2>(BlockID(0), "floats", 0, desc, P_AUTO_CONSTRUCT, 0,
                                             FloatField<K>()..., p_end);
}

} // namespace

// The text is 117 characters long; keep it above 99, or the name no longer has to be cut.
const char* const kLongName =
    "A parameter whose name is longer than any row can hold: the manager keeps the first "
    "ninety-nine characters of it only";

// clang-format off
NamedShaderDesc baseADesc("Base A", 0x7e57a001, 1, [](ParamID id) { return FromTable(kBaseA, id); });
// Statics of one file are built in the order they are defined, so baseADesc and names are complete
// when this constructor gets their addresses. The ids index kBaseA.
static ParamBlockDesc2 baseABlock(
    0, "base_a", 0, &baseADesc, P_AUTO_CONSTRUCT, 0,
    0, "alpha", TYPE_FLOAT,     A | N, 0, p_default, 0.5f, p_range, 0.0f, 10.0f, p_accessor, &names, p_end,
    1, "beta",  TYPE_RGBA,      A | N, 0, p_default, Color(0.1f, 0.2f, 0.3f), p_accessor, &names, p_end,
    2, "gamma", TYPE_PCNT_FRAC, A | N, 0, p_default, 0.25f, p_range, 0.0f, 2.0f,
        p_ui, TYPE_SPINNER, EDITTYPE_INT, 1001, 1002, 0.5f, p_accessor, &names, p_end,
    3, "mode",  TYPE_INT,       A | N, 0, p_default, 1, p_accessor, &names, p_end,
    4, "flag",  TYPE_BOOL,      A | N, 0, p_default, 1, p_accessor, &names, p_end,
    5, "fixed", TYPE_FLOAT,     N,     0, p_default, 1.0f, p_accessor, &names, p_end,
    p_end);

NamedShaderDesc baseAReorderedDesc("Base A Reordered", 0x7e57a002, 1, [](ParamID id) { return FromTable(kBaseA, id); });
// The order of the list differs from the ids: the first parameter is id 2, so code that takes a
// position for an id would name it "Alpha" instead of "Gamma".
static ParamBlockDesc2 baseAReorderedBlock(
    0, "base_a2", 0, &baseAReorderedDesc, P_AUTO_CONSTRUCT, 0,
    2, "gamma", TYPE_PCNT_FRAC, A | N, 0, p_default, 0.25f, p_accessor, &names, p_end,
    0, "alpha", TYPE_FLOAT,     A | N, 0, p_default, 0.5f, p_accessor, &names, p_end,
    1, "beta",  TYPE_RGBA,      A | N, 0, p_default, Color(0.1f, 0.2f, 0.3f), p_accessor, &names, p_end,
    p_end);

NamedShaderDesc baseBDesc("Base B", 0x7e57a003, 1, [](ParamID id) { return FromTable(kBaseB, id); });
// The float defaults all differ, so a value shows which parameter it came from. "beta" is a float
// here but a colour in base A.
static ParamBlockDesc2 baseBBlock(
    0, "base_b", 0, &baseBDesc, P_AUTO_CONSTRUCT, 0,
    0, "delta",   TYPE_FLOAT, A | N, 0, p_default, 2.0f, p_accessor, &names, p_end,
    1, "alpha",   TYPE_FLOAT, A | N, 0, p_default, 3.0f, p_accessor, &names, p_end,
    2, "epsilon", TYPE_RGBA,  A | N, 0, p_default, Color(0.9f, 0.9f, 0.9f), p_accessor, &names, p_end,
    3, "beta",    TYPE_FLOAT, A | N, 0, p_default, 4.0f, p_accessor, &names, p_end,
    4, "zeta",    TYPE_FLOAT, A | N, 0, p_default, 5.0f, p_accessor, &names, p_end,
    5, "eta",     TYPE_FLOAT, A | N, 0, p_default, 6.0f, p_accessor, &names, p_end,
    p_end);

NamedShaderDesc baseCDesc("Base C", 0x7e57a004, 1, [](ParamID id) { return FromTable(kBaseC, id); });
static ParamBlockDesc2 baseCBlock(
    0, "base_c", 0, &baseCDesc, P_AUTO_CONSTRUCT, 0,
    0, "gamma", TYPE_PCNT_FRAC, A | N, 0, p_default, 0.75f, p_accessor, &names, p_end,
    p_end);

// The 2 is what NumParamBlocks answers, so it has to match the number of blocks below.
NamedShaderDesc checkedDesc("Checked", 0x7e57a005, 2, [](ParamID id) { return FromTable(kChecked, id); });
static ParamBlockDesc2 checkedBlock0(
    0, "checked_0", 0, &checkedDesc, P_AUTO_CONSTRUCT, 0,
    0, "kept",    TYPE_FLOAT, A | N, 0, p_default, 1.0f, p_accessor, &names, p_end,
    1, "skipped", TYPE_FLOAT, A | N, 0, p_default, 1.0f, p_accessor, &names, p_end,
    p_end);
// The id goes on from block 0 because nameOf and the hiddenParam test see the id without its
// block; a second id 0 here would be named "Kept".
static ParamBlockDesc2 checkedBlock1(
    1, "checked_1", 0, &checkedDesc, P_AUTO_CONSTRUCT, 1,
    2, "hidden",  TYPE_FLOAT, A | N, 0, p_default, 1.0f, p_accessor, &names, p_end,
    p_end);

NamedShaderDesc fortyDesc("Forty", 0x7e57a006, 1, Numbered);
static std::unique_ptr<ParamBlockDesc2> fortyBlock = Floats(&fortyDesc, std::make_index_sequence<40 * 10>());

// Ids run from 0 to 129, the limit in Numbered; a longer block needs a larger table there, or its
// further parameters have no name.
NamedShaderDesc manyDesc("Many", 0x7e57a007, 1, ManyName);
static std::unique_ptr<ParamBlockDesc2> manyBlock = Floats(&manyDesc, std::make_index_sequence<130 * 10>());

NamedShaderDesc highADesc("High A", 0x7e57a011, 1, [](ParamID id) { return FromTable(kHighA, id); });
static ParamBlockDesc2 highABlock(
    0, "high_a", 0, &highADesc, P_AUTO_CONSTRUCT, 0,
    0, "shine", TYPE_RGBA,      A | N, 0, p_default, Color(1.0f, 1.0f, 1.0f), p_accessor, &names, p_end,
    1, "level", TYPE_PCNT_FRAC, A | N, 0, p_default, 0.5f, p_accessor, &names, p_end,
    2, "soft",  TYPE_FLOAT,     A | N, 0, p_default, 0.1f, p_accessor, &names, p_end,
    p_end);

NamedShaderDesc highBDesc("High B", 0x7e57a012, 1, [](ParamID id) { return FromTable(kHighB, id); });
// "level" and "shine" have changed ids against High A, and "shine" is a float instead of a colour.
static ParamBlockDesc2 highBBlock(
    0, "high_b", 0, &highBDesc, P_AUTO_CONSTRUCT, 0,
    0, "level", TYPE_PCNT_FRAC, A | N, 0, p_default, 0.9f, p_accessor, &names, p_end,
    1, "shine", TYPE_FLOAT,     A | N, 0, p_default, 7.0f, p_accessor, &names, p_end,
    2, "fresh", TYPE_FLOAT,     A | N, 0, p_default, 8.0f, p_accessor, &names, p_end,
    p_end);

NamedShaderDesc highA2Desc("High A2", 0x7e57a013, 1, [](ParamID id) { return FromTable(kHighA, id); });
// Names, ids and types are High A's but the defaults are zero or black, so a value kept across the
// change stands out: "level" is 0.5 in High A and 0 in a new High A2.
static ParamBlockDesc2 highA2Block(
    0, "high_a2", 0, &highA2Desc, P_AUTO_CONSTRUCT, 0,
    0, "shine", TYPE_RGBA,      A | N, 0, p_default, Color(0.0f, 0.0f, 0.0f), p_accessor, &names, p_end,
    1, "level", TYPE_PCNT_FRAC, A | N, 0, p_default, 0.0f, p_accessor, &names, p_end,
    2, "soft",  TYPE_FLOAT,     A | N, 0, p_default, 0.0f, p_accessor, &names, p_end,
    p_end);
// clang-format on
