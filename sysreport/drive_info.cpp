/*
 * Builds a list of drive records by walking the drive letters up to Z and keeping those that are
 * present and of a selected type. Refresh brackets the walk with loading and releasing the kernel
 * library, and hands each accepted letter to Describe, which gathers the sizes, directory flags
 * and volume data. The system is reached through the DriveSource, which the list points to but
 * does not own, so it must outlive later refreshes.
 */
#include "drive_info.h"

#include "byte_count.h"

namespace {

struct DriveTypeRow {
    UINT type;
    uint32_t selection;
    const char* name;
};
const DriveTypeRow kDriveTypes[] = {
    {kDriveRemovable, kSelectRemovable, "Removable drive"},
    {kDriveFixed, kSelectFixed, "Fixed drive"},
    {kDriveNetwork, kSelectNetwork, "Network drive"},
    {kDriveCdRom, kSelectCdRom, "CD-ROM drive"},
};

// Null means either a type outside the table or one whose selection bit is off; Refresh skips the
// drive in both cases.
const DriveTypeRow* SelectedType(UINT type, uint32_t selection) {
    for (const DriveTypeRow& row : kDriveTypes)
        if (row.type == type) return (selection & row.selection) ? &row : nullptr;
    return nullptr;
}

const int kSizePrecision = 2;

std::string RootOf(char letter) { return std::string(1, letter) + ":\\"; }

} // namespace

DriveList::DriveList(uint32_t selection, DriveSource& source) : source_(&source) { Refresh(selection); }

void DriveList::Refresh(uint32_t selection) {
    if (!source_->LoadKernel()) return;
    // Asked while the library is loaded; the one answer serves the whole walk.
    bool hasFreeSpaceEx = source_->HasFreeSpaceEx();
    DWORD present = source_->QueryLogicalDrives();
    drives_.clear();
    char first = (selection & kSelectRemovable) ? 'A' : 'C';
    for (char letter = first; letter <= 'Z'; ++letter) {
        // Bit 0 is A:, so a mask of 12 means C: and D:.
        if (!(present & (1u << (letter - 'A')))) continue;
        const DriveTypeRow* row = SelectedType(source_->QueryDriveType(RootOf(letter)), selection);
        if (!row) continue;
        DriveInfo drive = Describe(letter, hasFreeSpaceEx);
        drive.SetType(int(row->type));
        drive.SetTypeName(row->name);
        drives_.push_back(drive);
    }
    source_->ReleaseKernel();
}

DriveInfo DriveList::Describe(char letter, bool hasFreeSpaceEx) {
    DriveInfo drive;
    std::string root = RootOf(letter);
    drive.SetRoot(root);

    if (hasFreeSpaceEx) {
        uint64_t total = 0, free = 0;
        if (source_->QueryFreeSpaceEx(root, total, free)) {
            drive.SetTotal(FormatByteCount(int64_t(total), kSizePrecision));
            drive.SetFree(FormatByteCount(int64_t(free), kSizePrecision));
        } else {
            drive.SetTotal("0");
            drive.SetFree("0");
        }
    } else {
        // The counts start at zero, so a failed query shows "0.00 bytes", unlike the bare "0"
        // above.
        ClusterCounts counts;
        uint64_t total = 0, free = 0;
        if (source_->QueryFreeSpace(root, counts)) {
            // Widened before multiplying: 8 sectors of 512 bytes times 1048576 clusters is 4 GB,
            // which 32 bits cannot hold.
            uint64_t cluster = uint64_t(counts.sectorsPerCluster) * counts.bytesPerSector;
            total = uint64_t(counts.totalClusters) * cluster;
            free = uint64_t(counts.freeClusters) * cluster;
        }
        drive.SetTotal(FormatByteCount(int64_t(total), kSizePrecision));
        drive.SetFree(FormatByteCount(int64_t(free), kSizePrecision));
    }

    int number = letter - 'A' + 1;
    drive.SetCurrent(source_->QueryCurrentDrive() == number);
    std::string system = source_->QuerySystemDirectory();
    std::string windows = source_->QueryWindowsDirectory();
    drive.SetSystem(!system.empty() && system[0] == letter);
    drive.SetWindows(!windows.empty() && windows[0] == letter);

    std::string fileSystem;
    DWORD serial = 0;
    // On failure the record keeps its defaults, "Unknown" and serial 0, and the drive is still
    // listed.
    if (source_->QueryVolume(root, fileSystem, serial)) {
        drive.SetFileSystem(fileSystem);
        drive.SetSerial(serial);
    }
    return drive;
}
