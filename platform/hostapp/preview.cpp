// Finding the class, rendering it in the sample slot and writing the picture.
#include "preview.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include "host/interface.h"
#include "host/mtl.h"
#include "host/sampleslot.h"
#include "inventory.h"

namespace {

// The sizes are compared first because std::equal reads as many characters from b as a has. Case
// is ignored, as Windows does for file names.
bool SameFileName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return tolower(x) == tolower(y); });
}

// Base 0 lets the prefix choose the base: 0x10 is 16, 010 is 8 and 10 is ten. The whole text must
// be used up, so 12z is refused, and value is set only on success.
bool ParseWord(const std::string& text, ULONG& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    unsigned long v = strtoul(text.c_str(), &end, 0);
    if (*end) return false;
    value = ULONG(v);
    return true;
}

// "0x68253c74, 0x1fb72cd0", with or without brackets.
bool ParseClassId(std::string text, Class_ID& id) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '(' || c == ')' || c == ' '; }),
        text.end());
    // Splits at the first comma. A second comma would end up in the last part, where ParseWord
    // refuses it.
    size_t comma = text.find(',');
    ULONG a, b;
    if (comma == std::string::npos || !ParseWord(text.substr(0, comma), a) ||
        !ParseWord(text.substr(comma + 1), b))
        return false;
    id = Class_ID(a, b);
    return true;
}

// The first descriptor in module order that matches by name or by id wins. Text that does not
// parse as an id leaves byId false, so the unset id is never compared.
ClassDesc* FindClass(const PluginInventory::Module& module, const std::string& name) {
    Class_ID id;
    bool byId = ParseClassId(name, id);
    for (ClassDesc* cd : module.classes)
        if ((cd->ClassName() && name == cd->ClassName()) || (byId && cd->ClassID() == id)) return cd;
    return nullptr;
}

std::string Describe(ClassDesc* cd) {
    return std::string("\"") + (cd->ClassName() ? cd->ClassName() : "") + "\" " + ClassIdText(cd->ClassID());
}

} // namespace

int RunPreview(const PreviewRequest& request, std::ostream& out, std::ostream& err) {
    size_t slash = request.module.find_last_of("\\/");
    // For mods\glow.dlt the folder is mods and the file glow.dlt; a bare glow.dlt is looked for in
    // the default folder.
    std::string folder = slash == std::string::npos ? DefaultPluginFolder() : request.module.substr(0, slash);
    std::string file = slash == std::string::npos ? request.module : request.module.substr(slash + 1);

    // The inventory unloads its modules when it goes out of scope, so the descriptor and the
    // material must not be used beyond this function. The listing is held back and shown only if
    // the requested module is not among those accepted.
    PluginInventory inventory;
    std::ostringstream listing;
    inventory.LoadFolder(folder, listing);
    const auto& modules = inventory.Modules();
    auto module = std::find_if(modules.begin(), modules.end(),
                               [&](const PluginInventory::Module& m) { return SameFileName(m.file, file); });
    if (module == modules.end()) {
        err << "ostrelhost: module " << file << " was not loaded from " << folder << "\n" << listing.str();
        return 1;
    }
    ClassDesc* cd = FindClass(*module, request.className);
    if (!cd) {
        err << "ostrelhost: module " << module->file << " has no class " << request.className << "\n";
        return 1;
    }
    if (cd->SuperClassID() != MATERIAL_CLASS_ID) {
        // A separate stream keeps the hexadecimal setting from staying on err and changing the
        // numbers printed later.
        std::ostringstream super;
        super << std::hex << cd->SuperClassID();
        err << "ostrelhost: " << Describe(cd) << " is not a material (super class 0x" << super.str()
            << "): only materials have a sample to render\n";
        return 1;
    }
    auto* anim =
        static_cast<Animatable*>(GetCOREInterface()->CreateInstance(cd->SuperClassID(), cd->ClassID()));
    // A null anim also casts to null, so the one test below covers both a failed creation and an
    // object of another type. Only the second leaves something to delete.
    Mtl* mtl = dynamic_cast<Mtl*>(anim);
    if (!mtl) {
        err << "ostrelhost: " << Describe(cd) << " could not be created as a material\n";
        if (anim && anim->IsRefTarget())
            static_cast<ReferenceTarget*>(anim)->DeleteMe();
        else if (anim)
            anim->DeleteThis();
        return 1;
    }
    SampleSlot slot(request.size);
    SampleResult result = slot.Render(mtl);
    // The material is no longer needed once rendered: the message is read from result and the
    // picture from slot.
    mtl->DeleteMe();
    if (!result.rendered) {
        err << "ostrelhost: " << result.message << "\n";
        return 1;
    }
    if (!slot.SaveBMP(request.output.c_str())) {
        err << "ostrelhost: cannot write " << request.output << "\n";
        return 1;
    }
    out << "preview of " << Describe(cd) << " written to " << request.output << ", " << slot.Size() << " x "
        << slot.Size() << " pixels\n";
    // This check comes after the file is written, so the picture with its marked pixels is there
    // to look at even though the answer is 1.
    if (result.nonFinitePixels) {
        err << "ostrelhost: " << result.nonFinitePixels << " pixels came out non-finite (marked magenta)\n";
        return 1;
    }
    return 0;
}
