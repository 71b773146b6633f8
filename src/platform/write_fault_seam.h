// The fault-injection seam of the file functions (defined in write_support.cpp): tests make a
// stage of writing a file fail with a system error of their choice.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Where writing a file can fail: a write, the flush of an output, the flush of a new file to the
// disk (before it is closed and put in place), the close of an output, putting a new file in
// place, the flush of its folder to the disk after that (a failure there is not reported: the
// file is in place), a copy of the bytes. In a group of files also: exchanging two names (a
// file system that cannot fails with EINVAL; asked again where a trial exchange is undone), the
// hidden hard link that keeps an earlier target's old file while the group is put in place, the
// copy of that old file made where the file system can do neither, and giving such a target its
// old text back.
enum class WriteStage {
  Write, Flush, Sync, Close, Rename, SyncFolder, Copy, Exchange, Link, KeepCopy, Restore
};

// A fault-injection seam for tests: asked at each stage with the host path of the target, it
// returns the system error (an errno value) the stage fails with, or 0 to let it run. Empty: none.
using WriteFaults = std::function<int(WriteStage stage, const std::string& hostTarget)>;
void SetWriteFaults(WriteFaults faults);

}  // namespace platform
