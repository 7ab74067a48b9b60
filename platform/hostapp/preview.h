// ostrelhost --preview: one class of a module rendered in the material editor's sample slot and
// written as a 32-bit BMP file.
#pragma once

#include <ostream>
#include <string>

struct PreviewRequest {
    // The module file; without a folder, the one in the default plug-in folder. Every module of
    // its folder is loaded, as the host loads its plug-ins, so that classes of other modules that
    // it creates exist.
    std::string module;
    // The class: its name as the module lists it, or its id as "0x<hex>, 0x<hex>" (brackets and
    // spaces allowed).
    std::string className;
    std::string output;
    int size;
};

// Writes the picture and answers 0; answers 1 with the reason on err when the module or class
// is missing, the class is not a material, the material fails to render or the file cannot be
// written, and also when pixels came out non-finite (the picture is written, those pixels
// marked).
int RunPreview(const PreviewRequest& request, std::ostream& out, std::ostream& err);
