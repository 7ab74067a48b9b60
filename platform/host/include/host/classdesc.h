// Class descriptors, through which the host lists and creates a module's classes, and the class
// directory that holds the descriptors of every loaded module, one list per super class.
#pragma once

#include <memory>
#include <vector>
#include "host/classid.h"
#include "host/interval.h"
#include "host/strings.h"

class Animatable;
class IAutoEParamDlg;
class IAutoMParamDlg;
class IMtlParams;
class IRendParams;
class Interface;
class IParamMap2;
class ParamBlockDesc2;
class ReferenceMaker;
class ReferenceTarget;
class SpecialFX;
typedef short BlockID;
typedef short MapID;
namespace hostui {
class AutoEParamDlg;
class AutoMParamDlg;
class ParamMap;
} // namespace hostui

class HOSTAPI ClassDesc {
public:
    virtual ~ClassDesc();
    virtual int IsPublic() = 0;
    // A new instance; loading is true when the host will load the instance's data next.
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual const char* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const char* Category() = 0;
    virtual BOOL OkToCreate(Interface* /*i*/) { return TRUE; }
    virtual void ResetClassParams(BOOL /*fileReset*/) {}
    // The class's script name; nullptr when the class has none.
    virtual const char* InternalName() { return nullptr; }
    virtual HINSTANCE HInstance() { return nullptr; }
    // The create panel's button of the class: a class that makes its objects its own way starts
    // (a command mode, host/cmdmode.h) and answers nonzero; 0 leaves the creation to the host,
    // which places the new object with its creation procedure. EndCreate stops it again.
    virtual int BeginCreate(Interface* /*i*/) { return 0; }
    virtual int EndCreate(Interface* /*i*/) { return 0; }
};

// The descriptor form that carries the class's parameter-block descriptors. Each static
// ParamBlockDesc2 that names the class adds itself here, in the order of construction; define the
// class descriptor before its block descriptors, in the same file, so that the list exists first.
class HOSTAPI ClassDesc2 : public ClassDesc {
public:
    ~ClassDesc2() override;

    int NumParamBlockDescs() const { return int(pbDescs_.size()); }
    ParamBlockDesc2* GetParamBlockDesc(int i) const;
    // The first descriptor with that block id (two descriptors of one class may share an id).
    ParamBlockDesc2* GetParamBlockDescByID(BlockID id) const;
    ParamBlockDesc2* GetParamBlockDescByName(const char* name) const;

    // Makes a block for every descriptor with P_AUTO_CONSTRUCT and makes it the owner's
    // reference that the descriptor names.
    void MakeAutoParamBlocks(ReferenceMaker* owner);
    // Resets the owner's blocks of this class to their defaults; callSetHandlers runs each
    // parameter's accessor Set with its default, updateUI invalidates the descriptors' UI.
    void Reset(ReferenceMaker* owner, BOOL updateUI = TRUE, BOOL callSetHandlers = TRUE);
    // Narrows valid to the interval over which every value of the owner's blocks of this class
    // holds at t (animated parameters, and whatever their accessors' Get narrows).
    void GetValidity(ReferenceMaker* owner, TimeValue t, Interval& valid);

    // The material-editor rollouts of obj's blocks whose descriptors have P_AUTO_UI, as one
    // dialog (host/iparamm2.h); nullptr when there are none. The dialog is the class's open one
    // until it is deleted.
    virtual IAutoMParamDlg* CreateParamDlgs(HWND hwMtlEdit, IMtlParams* imp, ReferenceTarget* obj);
    IAutoMParamDlg* GetMParamDlg() const { return mParamDlg_; }
    // The render-effects dialog's rollouts of obj's blocks whose descriptors have P_AUTO_UI, as
    // one dialog (host/iparamm2.h), made even when there are none; nullptr without ip or obj.
    // The dialog is the class's open one until it is deleted.
    virtual IAutoEParamDlg* CreateParamDialogs(IRendParams* ip, SpecialFX* obj);
    IAutoEParamDlg* GetEParamDlg() const { return eParamDlg_; }
    // The command-panel rollouts of obj's P_AUTO_UI blocks: made, or when kept from the previous
    // object of the class pointed at obj's blocks. A descriptor's flag mask, when not 0, shows its
    // rollout only for edit flags that share a bit with it. EndEditParams removes them with
    // END_EDIT_REMOVEUI and keeps them otherwise.
    void BeginEditParams(Interface* ip, ReferenceMaker* obj, ULONG flags, Animatable* prev);
    void EndEditParams(Interface* ip, ReferenceMaker* obj, ULONG flags, Animatable* next);
    // Opens or closes the rollouts of the class's maps as the user left them when maps of the same
    // descriptors and ids last went.
    virtual void RestoreRolloutState();

private:
    friend class ParamBlockDesc2;
    friend class hostui::AutoEParamDlg; // forgets itself here when deleted
    friend class hostui::AutoMParamDlg;
    friend class hostui::ParamMap;
    // Each block descriptor that names the class adds itself when it is built and goes when it goes.
    void AddParamBlockDesc(ParamBlockDesc2* pbd);
    void RemoveParamBlockDesc(ParamBlockDesc2* pbd);
    // The parameter maps keep the open dialog and the rollout states here.
    void SetMParamDlg(IAutoMParamDlg* dlg) { mParamDlg_ = dlg; }
    void SaveRolloutState(const ParamBlockDesc2* desc, MapID id, bool inMtlEditor, bool open);
    // 1 open, 0 closed, -1 not known.
    int SavedRolloutState(const ParamBlockDesc2* desc, MapID id, bool inMtlEditor) const;

    struct RolloutState {
        const ParamBlockDesc2* desc;
        MapID id;
        bool inMtlEditor;
        bool open;
    };
    std::vector<ParamBlockDesc2*> pbDescs_;
    IAutoMParamDlg* mParamDlg_ = nullptr;
    IAutoEParamDlg* eParamDlg_ = nullptr;
    std::vector<IParamMap2*> cpMaps_; // of BeginEditParams
    std::vector<RolloutState> rolloutStates_;
};

enum : int { ACC_PUBLIC = 1, ACC_PRIVATE = 2, ACC_ALL = 3 };

// One class of the directory; answers from its descriptor.
class HOSTAPI ClassEntry {
public:
    ClassEntry(ClassDesc* cd, int dllNumber) : cd_(cd), dll_(dllNumber) {}
    ClassDesc* CD() const { return cd_; }
    int DllNumber() const { return dll_; }
    int IsPublic() const { return cd_->IsPublic(); }
    Class_ID ClassID() const { return cd_->ClassID(); }
    SClass_ID SuperClassID() const { return cd_->SuperClassID(); }
    TSTR ClassName() const { return TSTR(cd_->ClassName()); }
    TSTR Category() const { return TSTR(cd_->Category()); }

private:
    ClassDesc* cd_;
    int dll_;
};

// The classes of one super class, in the order they were added.
class HOSTAPI SubClassList {
public:
    explicit SubClassList(SClass_ID superID) : super_(superID) {}
    SClass_ID SuperID() const { return super_; }
    // Number of entries of the given access (ACC_PUBLIC, ACC_PRIVATE or ACC_ALL).
    int Count(int accType) const;
    // Entry i of all entries, public and private.
    ClassEntry& operator[](int i) { return entries_[size_t(i)]; }
    int FindClass(Class_ID id) const;
    int FindClass(const char* className) const;

private:
    friend class ClassDirectory;
    void Add(ClassDesc* cd, int dllNumber) { entries_.emplace_back(cd, dllNumber); }
    void RemoveDll(int dllNumber);
    SClass_ID super_;
    std::vector<ClassEntry> entries_;
};

class HOSTAPI ClassDirectory {
public:
    ClassDirectory() = default;
    ClassDirectory(const ClassDirectory&) = delete;
    ClassDirectory& operator=(const ClassDirectory&) = delete;

    // nullptr when no class of that super class is known.
    SubClassList* GetClassList(SClass_ID superID);
    ClassDesc* FindClass(SClass_ID superID, Class_ID id);
    // Adds a descriptor; refuses (false) one whose super class and class id are already known.
    bool AddClass(ClassDesc* cd, int dllNumber = -1);
    // Forgets every class of one module.
    void RemoveDll(int dllNumber);
    int Count() const { return int(lists_.size()); }
    SubClassList& operator[](int i) { return *lists_[size_t(i)]; }

private:
    std::vector<std::unique_ptr<SubClassList>> lists_;
};

// The loaded modules' directory; here it only carries the class directory.
class HOSTAPI DllDir {
public:
    DllDir() = default;
    DllDir(const DllDir&) = delete;
    DllDir& operator=(const DllDir&) = delete;
    ClassDirectory& ClassDir() { return classes_; }

private:
    ClassDirectory classes_;
};
