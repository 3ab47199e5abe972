// The whole-label forms of push and pull (data type name "label").
#pragma once

#include "transfer_task.h"

#include <string>

namespace scalink::cli {

// True for the data type name "label" (any letter case).
bool IsWholeLabel(const std::string& dataTypeText);

// push: FileName is the label definition file; pull: FileName is the label number and Extra[0] the
// file to write. Exit codes as RunTransfer's.
int RunWholeLabel(const TransferOptions& options);

}  // namespace scalink::cli
