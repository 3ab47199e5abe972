// Ready-made handlers for commands whose scale side is nothing but an acknowledgement, and for
// tests that need a scale to answer one request several times.
#pragma once

#include "tools/scalesim/handler_table.h"

namespace scalink::sim {

// Answers the success command with the request's Param.
TSimHandler AckHandler();

// Answers `stale` times with the success command for Param - 1 (an answer to an older packet),
// then once with the request's Param. All answers go out for the one request.
TSimHandler StaleThenAckHandler(int stale);

// A success answer for another Param than the request's.
TMyBytes SuccessForParam(const TSimScale& scale, const TSimRequest& request, uint16_t param);

}  // namespace scalink::sim
