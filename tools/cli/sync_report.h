// How a sync's outcome per scale is shown: lines for people, one JSON document for scripts.
#pragma once

#include "sync_scale.h"

#include <ostream>
#include <string>

namespace scalink::cli {

const char* SyncStatusText(SyncStatus status);

// "127.0.0.11: sent 200 rows, deleted 100 PLUs, 19700 unchanged" and the differences a verify found,
// a line each.
void PrintSyncOutcome(std::ostream& out, const std::string& address, const SyncKind& kind, const SyncOutcome& outcome);

// {"address":..,"status":..,"code":..,"message":..,"warnings":[..],"device_no":..,"full":..,
//  "sent":..,"to_send":..,"deleted":..,"to_delete":..,"unchanged":..,"attempts":..,
//  "verify":{"missing":[..],"extra":[..],"changed":[{"lfcode":..,"fields":[{"name","file","scale"}]}]}}
void PrintSyncJson(std::ostream& out, const std::string& address, const SyncOutcome& outcome, int attempts);

}  // namespace scalink::cli
