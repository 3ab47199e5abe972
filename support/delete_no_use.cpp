/*
 * Carries out one pruning run, and runs it on a thread of its own. TAutoDeleteNoUse starts its
 * thread while being constructed; the thread builds a TDeleteNoUse with the clock's time, executes
 * it and then sets FFinished, which a timer polls through Finished().
 */
#include "support/delete_no_use.h"

#include "support/delete_dir.h"
#include "support/delete_file.h"

namespace scalink {

int32_t TDeleteNoUse::Execute() const
{
    int32_t fileResult = 0;
    int32_t dirResult = 0;
    if (FSettings.FDeleteTypeSet & DeleteTypeBit(FileType)) {
        try {
            const TDeleteFile deleter(FSettings.FValidDays, FNow);
            fileResult =
                TDeleteFile::DeleteFile(deleter.SearchFile(FSettings.FPath, FSettings.FSearchPattern));
        } catch (...) {
            fileResult = 0;
        }
    }
    if (FSettings.FDeleteTypeSet & DeleteTypeBit(DirType)) {
        try {
            const TDeleteDir deleter(FSettings.FValidDays, FNow);
            dirResult = TDeleteDir::DeleteDir(deleter.SearchDir(FSettings.FPath));
        } catch (...) {
            dirResult = 0;
        }
    }
    // -1 | 0 gives -1, so a failure in either phase shows in the result.
    return fileResult | dirResult;
}

TAutoDeleteNoUse::TAutoDeleteNoUse(THousekeepingSettings Settings, TLogClock Clock)
    : FThread([this, settings = std::move(Settings), clock = std::move(Clock)] {
          try {
              TDeleteNoUse(settings, clock()).Execute();
          } catch (...) {
              // Nothing is reported; the next run tries again.
          }
          FFinished = true;
      })
{
}

TAutoDeleteNoUse::~TAutoDeleteNoUse()
{
    WaitFor();
}

void TAutoDeleteNoUse::WaitFor()
{
    if (FThread.joinable()) FThread.join();
}

}  // namespace scalink
