// The plug-in host's inventory: loads every module of a folder, checks its protocol, registers
// its classes in the class directory, and lists modules and classes in a fixed line format:
//   module <file> "<description>" version 0x<8 hex> classes <n>
//     class (0x<8 hex>, 0x<8 hex>) super 0x<hex> "<class name>" category "<category>" public|private
#pragma once

#include <ostream>
#include <string>
#include <vector>
#include <windows.h>
#include "host/classid.h"

class ClassDesc;

class PluginInventory {
public:
    PluginInventory() = default;
    PluginInventory(const PluginInventory&) = delete;
    PluginInventory& operator=(const PluginInventory&) = delete;
    // Forgets the classes and unloads the modules, last loaded first.
    ~PluginInventory();

    // Loads the modules (*.dlt, *.dlo, *.dlv, *.dlu) of `folder` in file-name order and writes
    // their lines to out. A module that fails to load or answers another LibVersion is
    // reported, unloaded and skipped. Answers the number of modules accepted.
    int LoadFolder(const std::string& folder, std::ostream& out);

    // Creates one instance of every registered class, saves it into a scene file in
    // `sceneFolder`, loads it back (which must give an object that saves the same scene again)
    // and reports each step; answers the number of classes that failed. A utility, which the
    // module keeps as its one instance, is created only.
    int CreateAll(const std::string& sceneFolder, std::ostream& out);

    struct Module {
        std::string file;
        HMODULE handle;
        int dllNumber;
        std::vector<ClassDesc*> classes;
    };
    const std::vector<Module>& Modules() const { return modules_; }

private:
    bool LoadModule(const std::string& folder, const std::string& file, std::ostream& out);
    std::vector<Module> modules_;
    int nextDll_ = 0;
};

// A class id as the listing writes it: (0x<8 hex>, 0x<8 hex>).
std::string ClassIdText(Class_ID id);

// The folder `plugins` beside the running program.
std::string DefaultPluginFolder();
