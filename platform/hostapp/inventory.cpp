// Loading and listing plug-in modules, and the create-save-load round of every class.
#include "inventory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include "host/interface.h"
#include "host/scene.h"
#include "host/utilobj.h"
#include "support/module.h"

namespace {

typedef const char* (*LibDescriptionFn)();
typedef int (*LibNumberClassesFn)();
typedef ClassDesc* (*LibClassDescFn)(int);
typedef ULONG (*LibVersionFn)();

// A missing export comes back as null. The cast is unchecked, so Fn must match the function the
// module really exports.
template <class Fn> Fn Proc(HMODULE h, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(h, name)));
}

// The width is a minimum, padded with zeros: Hex(0x2a, 8) gives 0x0000002a and Hex(0x2a, 1) gives
// 0x2a. A 32-bit value needs at most 11 characters with its prefix and terminator, so the buffer
// is large enough.
std::string Hex(ULONG v, int width) {
    char buf[16];
    snprintf(buf, sizeof buf, "0x%0*lx", width, (unsigned long)v);
    return buf;
}

// Compares the last four characters in lower case, so Glow.DLT passes as well. The characters go
// to tolower as unsigned because negative values are not valid there.
bool HasPluginExtension(const std::string& name) {
    static const char* const kExtensions[] = {".dlt", ".dlo", ".dlv", ".dlu"};
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(tolower(c)); });
    return std::find_if(std::begin(kExtensions), std::end(kExtensions),
                        [&](const char* e) { return ext == e; }) != std::end(kExtensions);
}

// Answers bare file names without the folder, or an empty list when the search finds nothing. The
// sort compares characters by code, so B.dlt comes before a.dlt; this order decides the order of
// loading and the module numbers.
std::vector<std::string> PluginFiles(const std::string& folder) {
    std::vector<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && HasPluginExtension(found.cFileName))
            files.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(files.begin(), files.end());
    return files;
}

// Streaming a null character pointer is undefined, so texts that come from modules pass through
// here first.
const char* Text(const char* s) { return s ? s : ""; }

} // namespace

PluginInventory::~PluginInventory() {
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
        // The classes must leave the directory before the library is freed, since their
        // descriptors came from the module and may not outlive it.
        dir.RemoveDll(it->dllNumber);
        FreeLibrary(it->handle);
    }
}

// Checks in stages: the library loads, all four entry points exist, the version matches. Only then
// are the module's classes asked for, and a refused module is freed at once and uses up no module
// number.
bool PluginInventory::LoadModule(const std::string& folder, const std::string& file, std::ostream& out) {
    std::string path = folder + "\\" + file;
    HMODULE h = LoadLibraryA(path.c_str());
    if (!h) {
        out << "module " << file << " not loaded: error " << GetLastError() << "\n";
        return false;
    }
    auto version = Proc<LibVersionFn>(h, "LibVersion");
    auto description = Proc<LibDescriptionFn>(h, "LibDescription");
    auto count = Proc<LibNumberClassesFn>(h, "LibNumberClasses");
    auto classDesc = Proc<LibClassDescFn>(h, "LibClassDesc");
    if (!version || !description || !count || !classDesc) {
        out << "module " << file << " refused: it lacks the plug-in entry points\n";
        FreeLibrary(h);
        return false;
    }
    ULONG v = version();
    if (v != kLibVersion) {
        out << "module " << file << " refused: LibVersion " << Hex(v, 8) << ", this host needs "
            << Hex(kLibVersion, 8) << "\n";
        FreeLibrary(h);
        return false;
    }

    Module m{file, h, nextDll_++, {}};
    // Null descriptors are left out of m.classes, while the listing prints the module's own count,
    // so the two can differ.
    int n = count();
    for (int i = 0; i < n; ++i)
        if (ClassDesc* cd = classDesc(i)) m.classes.push_back(cd);
    out << "module " << file << " \"" << Text(description()) << "\" version " << Hex(v, 8) << " classes " << n
        << "\n";
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (ClassDesc* cd : m.classes) {
        out << "  class " << ClassIdText(cd->ClassID()) << " super " << Hex(cd->SuperClassID(), 1) << " \""
            << Text(cd->ClassName()) << "\" category \"" << Text(cd->Category()) << "\" "
            << (cd->IsPublic() ? "public" : "private") << "\n";
        // A duplicate id is only reported: the descriptor stays in m.classes and the module still
        // counts as accepted.
        if (!dir.AddClass(cd, m.dllNumber))
            out << "  class " << Text(cd->ClassName()) << " not registered: duplicate id\n";
    }
    modules_.push_back(std::move(m));
    return true;
}

int PluginInventory::LoadFolder(const std::string& folder, std::ostream& out) {
    int accepted = 0;
    for (const std::string& file : PluginFiles(folder))
        accepted += LoadModule(folder, file, out);
    return accepted;
}

// Each object is saved to memory and to a file, loaded back from the file and saved to memory
// again; the two byte sequences must be equal. A failure is counted and the loop goes on to the
// next class.
int PluginInventory::CreateAll(const std::string& sceneFolder, std::ostream& out) {
    int failed = 0;
    int n = 0;
    for (const Module& m : modules_) {
        for (ClassDesc* cd : m.classes) {
            Class_ID id = cd->ClassID();
            out << "  instance " << ClassIdText(id) << " \"" << Text(cd->ClassName()) << "\":";
            // A utility is the module's own instance, no scene object: it is neither saved nor deleted.
            if (cd->SuperClassID() == UTILITY_CLASS_ID) {
                bool made = GetCOREInterface()->CreateInstance(cd->SuperClassID(), id) != nullptr;
                out << (made ? " created, a utility: not saved\n" : " FAILED to create\n");
                failed += made ? 0 : 1;
                continue;
            }
            // The pointer is taken as an Animatable without a check, which is why utilities have
            // to be handled before this point.
            auto* anim = static_cast<Animatable*>(GetCOREInterface()->CreateInstance(cd->SuperClassID(), id));
            if (!anim) {
                out << " FAILED to create\n";
                ++failed;
                continue;
            }
            out << " created";
            if (!anim->IsRefTarget()) {
                out << ", not a reference target: not saved\n";
                continue;
            }
            auto* target = static_cast<ReferenceTarget*>(anim);
            // The number rises only for objects that get as far as saving, so the first file is
            // ostrelhost-0.scn and no name repeats within a call.
            std::string path = sceneFolder + "\\ostrelhost-" + std::to_string(n++) + ".scn";
            ChunkWriter saved;
            if (SaveScene(&saved, {target}) != IO_OK || SaveSceneFile(path.c_str(), {target}) != IO_OK) {
                out << ", FAILED to save\n";
                target->DeleteMe();
                ++failed;
                continue;
            }
            out << ", saved";
            std::vector<ReferenceTarget*> loaded;
            TSTR error;
            IOResult r = LoadSceneFile(path.c_str(), loaded, &error);
            // The file and the original go before the result is examined, so none of the exits
            // below has to clean them up. The comparison needs only the bytes held in saved.
            DeleteFileA(path.c_str());
            target->DeleteMe();
            // The order of these tests matters: loaded[0] is read only once the list is known to
            // hold exactly one entry, and its class id only when that entry is not null.
            if (r != IO_OK || loaded.size() != 1 || !loaded[0] || loaded[0]->ClassID() != id) {
                out << ", FAILED to load: " << (r != IO_OK ? error.data() : "another object came back")
                    << "\n";
                for (ReferenceTarget* t : loaded)
                    if (t) t->DeleteMe();
                ++failed;
                continue;
            }
            // What loaded is the object that was saved: it saves the same scene again.
            ChunkWriter again;
            // The second save needs the loaded object alive, so the result is kept in same and the
            // object deleted before it is reported.
            bool same = SaveScene(&again, loaded) == IO_OK && again.Bytes() == saved.Bytes();
            loaded[0]->DeleteMe();
            if (!same) {
                out << ", loaded, FAILED: it saves differently once loaded\n";
                ++failed;
                continue;
            }
            out << ", loaded\n";
        }
    }
    return failed;
}

std::string ClassIdText(Class_ID id) { return "(" + Hex(id.PartA(), 8) + ", " + Hex(id.PartB(), 8) + ")"; }

// A program at C:\host\app.exe gives C:\host\plugins; a path without any slash gives .\plugins,
// relative to the current directory.
std::string DefaultPluginFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    size_t slash = dir.find_last_of("\\/");
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    return dir + "\\plugins";
}
