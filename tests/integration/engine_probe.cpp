/*
 * Supplies the scripted probe item that the engine builds for a registered data type, and the
 * callback that records every progress report. The item finds its TTaskProbe in the exec
 * parameters' user data. While it is constructed it can run the clock set, the record-count
 * request and the file-deletion request, and it stores what it sees. The download steps log each
 * call under the probe's lock and follow SendAt and Verdicts before falling back to the default
 * packet and answer check. OnProgress appends a TReport and wakes WaitForCode.
 * ProbeItemRegistration registers the class for as long as the object lives.
 */
#include "integration/engine_probe.h"

#include "items/item_factory.h"
#include "protocol/sttp_frame.h"
#include "sdk/sttp_protocol.h"
#include "sdk/custom_protocol.h"
#include "support/stream.h"

#include <algorithm>
#include <chrono>

namespace scalink::test {

namespace {

// Download: the scripted steps; upload: an empty upload; delete: the base behaviour.
class TProbeItem : public TSDKSttpCustomItem {
public:
    explicit TProbeItem(TSDKTaskContext* SttpProtocol) : TSDKSttpCustomItem(SttpProtocol)
    {
        InitFields();
        const TSKDExecParams& params = ExecParams();
        // The user data must point at a TTaskProbe; a derived host has to be passed as TTaskProbe*
        // so that this cast lands on the right object.
        FProbe = static_cast<TTaskProbe*>(params.UserData);
        // Only Down_GetSendData reads FTotal; an upload leaves it at 0.
        FTotal = params.ProcType == ptUp ? 0 : FProbe->Total;
        if (FProbe->SyncClock) {
            // The exchange with the scale runs before the lock is taken, so the probe's lock is
            // never held while the item waits for an answer.
            const bool synchronized = SynchronizeTime();
            std::lock_guard lock(FProbe->Lock);
            FProbe->ClockResult = synchronized;
        }
        if (FProbe->DeleteTaskFile) SttpProtocol->SetDelFileStream(true);
        if (FProbe->CountRecords) {
            TMyBytes counts = GetUPDataCount();
            std::lock_guard lock(FProbe->Lock);
            FProbe->Counts = std::move(counts);
        }
        std::lock_guard lock(FProbe->Lock);
        FProbe->SeenFileCodePage = params.FileCodePage;
        // -1 marks a missing stream, which keeps the default -2 free to mean that the item was
        // never constructed.
        FProbe->SeenFileStreamSize = params.FileStream ? params.FileStream->Size() : -1;
    }

    TSDKSttpSendResult Down_GetSendData(int32_t Index, TMyBytes& Data) override
    {
        std::optional<TSDKSttpSendResult> scripted;
        {
            std::lock_guard lock(FProbe->Lock);
            FProbe->SendIndexes.push_back(Index);
            // Taken at send time rather than in the constructor, so it records the device number
            // the task uses while sending.
            FProbe->SeenDeviceNo = FDeviceNo;
            const auto it = FProbe->SendAt.find(Index);
            if (it != FProbe->SendAt.end()) scripted = it->second;
        }
        // The end check comes before the script. For example, with Total 3 the scripted srNext at
        // 0, 1 and 2 are returned, and index 3 reports (0, 3, 3) and exits. A SendAt entry at or
        // above Total is never used.
        if (Index >= FTotal) {
            DoProgress(SDK_OK, static_cast<uint32_t>(Index), static_cast<uint32_t>(FTotal));
            return srExit;
        }
        if (scripted) return *scripted;
        // Param is the index cut to 16 bits, and the single data byte is its low byte.
        Data = Package(kProbeCmd, static_cast<uint16_t>(Index), TMyBytes{static_cast<uint8_t>(Index)});
        return srContinue;
    }

    TSDKSttpRecvCheck Down_SetRecvData(int32_t Index, const TMyBytes& Data) override
    {
        {
            std::lock_guard lock(FProbe->Lock);
            FProbe->Answers.emplace_back(Index, Data);
            // Verdicts are used one per answer, from the front. Once they are used up, every later
            // answer gets the base check.
            if (!FProbe->Verdicts.empty()) {
                const TSDKSttpRecvCheck verdict = FProbe->Verdicts.front();
                FProbe->Verdicts.erase(FProbe->Verdicts.begin());
                return verdict;
            }
        }
        return ConfirmAnswer(Index, Data, kCmdSuccess);
    }

    TSDKSttpSendResult Up_GetSendData(int32_t Index, TMyBytes& Data) override
    {
        return UploadStep(Index, Data, kProbeCmd);
    }

private:
    TTaskProbe* FProbe = nullptr;
};

const TSDKSttpCustomItemClass kProbeItemClass = ItemClassOf<TProbeItem>();

}  // namespace

void SDK_CALL TTaskProbe::OnProgress(uint32_t Code, uint32_t Index, uint32_t Total, void* UserData)
{
    auto* probe = static_cast<TTaskProbe*>(UserData);
    {
        std::lock_guard lock(probe->Lock);
        // The StopRequested snapshot lets tests tell reports made after a stop request from
        // earlier ones, and the thread id shows which thread reported.
        probe->Reports.push_back(
            TReport{Code, Index, Total, std::this_thread::get_id(), probe->StopRequested.load()});
    }
    // Notified after the lock is released, so a woken waiter does not block again on the same
    // mutex.
    probe->Changed.notify_all();
}

std::vector<TReport> TTaskProbe::ReportsCopy() const
{
    std::lock_guard lock(Lock);
    return Reports;
}

std::vector<uint32_t> TTaskProbe::Codes() const
{
    std::lock_guard lock(Lock);
    std::vector<uint32_t> codes;
    for (const TReport& r : Reports) codes.push_back(r.Code);
    return codes;
}

bool TTaskProbe::WaitForCode(uint32_t Code, int TimeoutMs) const
{
    std::unique_lock lock(Lock);
    // The predicate scans every report, so a code that already arrived returns true at once
    // without waiting.
    return Changed.wait_for(
        lock, std::chrono::milliseconds(TimeoutMs), [&] {
            return std::any_of(Reports.begin(), Reports.end(),
                               [&](const TReport& r) { return r.Code == Code; });
        });
}

ProbeItemRegistration::ProbeItemRegistration(int32_t DataType) : FDataType(DataType)
{
    RegisterItemClass(FDataType, &kProbeItemClass);
}

// Registers nullptr under the same data type, so an override such as one on type 0 ends with the
// test that made it.
ProbeItemRegistration::~ProbeItemRegistration() { RegisterItemClass(FDataType, nullptr); }

}  // namespace scalink::test
