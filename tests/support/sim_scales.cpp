/*
 * Gives tests short time-outs, passed on through SetTimeOutParams, and a scale's numeric address
 * as UTF-16 text through AddrToText.
 */
#include "support/sim_scales.h"

#include "support/ip_address.h"


namespace scalink::test {

TSDKTimeOutParams ShortTimeOuts()
{
    TSDKTimeOutParams params;
    params.SyncTimeOut = 300;
    params.SyncTryCount = 2;
    params.GetDeviceTimeOut = 200;
    params.GetDeviceTryCount = 2;
    params.GetParamTryCount = 5;
    params.FileTimeOut = 300;
    return params;
}

void UseShortTimeOuts() { SetTimeOutParams(ShortTimeOuts()); }

std::u16string TestScales::Address16(size_t index) const { return AddrToText(Addr(index)); }

}  // namespace scalink::test
