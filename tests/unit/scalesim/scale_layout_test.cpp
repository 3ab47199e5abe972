// How the emulator program lays its scales out from the command line: addresses, ports, and the
// layouts it refuses.
#include "tools/scalesim/scale_layout.h"

#include <gtest/gtest.h>

namespace scalink::sim {
namespace {

std::string Text(const std::vector<TScalePlace>& places)
{
    std::string text;
    for (const TScalePlace& place : places) text += (text.empty() ? "" : ", ") + PlaceText(place);
    return text;
}

TEST(ScaleLayout, PlacesAndRefusals)
{
    struct Case {
        TScaleLayout layout;
        const char* places;  // nullptr: refused, with this in the reason
        const char* reason;
    };
    const auto layout = [](std::vector<std::string> scales, int count = 0, int step = 0, uint16_t udp = 7001,
                           uint16_t tcp = 7002, std::string first = "127.0.0.11") {
        return TScaleLayout{std::move(scales), count, std::move(first), udp, tcp, step};
    };
    const Case cases[] = {
        {layout({}), "127.0.0.11:7001 (TCP 7002)", nullptr},
        {layout({}, 2, 0, 7001, 7002, "127.0.1.255"), "127.0.1.255:7001 (TCP 7002), 127.0.2.0:7001 (TCP 7002)", nullptr},
        {layout({"127.0.0.5"}, 2, 0, 8001, 9001, "127.0.0.20"),
         "127.0.0.5:8001 (TCP 9001), 127.0.0.20:8001 (TCP 9001), 127.0.0.21:8001 (TCP 9001)", nullptr},
        // One address, ports apart: the --count scales share --first.
        {layout({}, 3, 10, 17011, 17012, "127.0.0.1"),
         "127.0.0.1:17011 (TCP 17012), 127.0.0.1:17021 (TCP 17022), 127.0.0.1:17031 (TCP 17032)", nullptr},
        // A port given with the address wins; the step counts every scale in order.
        {layout({"127.0.0.1:20000", "127.0.0.1"}, 1, 2, 7001, 7002, "127.0.0.1"),
         "127.0.0.1:20000 (TCP 20001), 127.0.0.1:7003 (TCP 7004), 127.0.0.1:7005 (TCP 7006)", nullptr},
        {layout({"127.0.0.1:65534"}), "127.0.0.1:65534 (TCP 65535)", nullptr},
        // Without a TCP port of its own the TCP port follows the UDP port.
        {layout({"127.0.0.1"}, 1, 5, 9000, 0, "127.0.0.1"), "127.0.0.1:9000 (TCP 9001), 127.0.0.1:9005 (TCP 9006)", nullptr},

        {layout({"127.0.0.1:65535"}), nullptr, "127.0.0.1:65535"},
        {layout({"127.0.0.1:0"}), nullptr, "127.0.0.1:0"},
        {layout({"127.0.0.1:70x"}), nullptr, "127.0.0.1:70x"},
        {layout({"127.0.0.1:"}), nullptr, "127.0.0.1:"},
        {layout({"127.0.0:7001"}), nullptr, "not an IPv4 address"},
        {layout({}, 2, 0, 7001, 7002, "nowhere"), nullptr, "--first"},
        {layout({}, 3, 0, 7001, 7002, "127.255.255.254"), nullptr, "past the end"},
        {layout({}, 3, 30000, 7001, 7002, "127.0.0.1"), nullptr, "past 65535"},
        {layout({"127.0.0.1", "127.0.0.1"}), nullptr, "share UDP port 7001"},
        {layout({"127.0.0.1:7001", "127.0.0.1"}, 0, 0, 8001, 7002), nullptr, "share TCP port 7002"},
        {layout({"127.0.0.1:7001"}, 1, 0, 7001, 7002, "127.0.0.1"), nullptr, "share UDP port 7001"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto places = LayOutScales(c.layout, &error);
        const std::string what = c.layout.Scales.empty() ? c.layout.First : c.layout.Scales.front();
        if (c.places) {
            ASSERT_TRUE(places.has_value()) << what << ": " << error;
            EXPECT_EQ(Text(*places), c.places) << what;
        } else {
            EXPECT_FALSE(places.has_value()) << what << ": " << (places ? Text(*places) : "");
            EXPECT_NE(error.find(c.reason), std::string::npos) << what << ": " << error;
        }
    }
}

}  // namespace
}  // namespace scalink::sim
