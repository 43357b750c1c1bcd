// TMX-2's output, bit for bit: fixed signals through both process paths, in
// Stereo and M/S, with and without channel link, under several settings and
// while parameters move, against checksums recorded once. A different
// checksum is a different compressor.
#include "effects/stereo/tmx2_effect.h"
#include "tests/effects/output_checksum.h"

#include <gtest/gtest.h>

namespace {

using Host = PluginHost<tmx2::TSkarvelEffect>;
using checksum::Case;

// Parameter indices: 0 threshold, 1 attack, 2 release, 3 ratio, 4 knee,
// 5 RMS/peak ratio, 6 RMS time, 7 channel processing, 8 link, 9 output.
const std::vector<checksum::Write> kStereo = {{-1, 0, 0.5f}, {-1, 3, 0.3f}, {-1, 4, 0.25f}};
const std::vector<checksum::Write> kMidSide = {
    {-1, 0, 0.4f}, {-1, 1, 0.1f}, {-1, 2, 0.05f}, {-1, 3, 0.7f}, {-1, 4, 0.5f},
    {-1, 5, 0.3f}, {-1, 6, 0.9f}, {-1, 7, 1.0f},  {-1, 8, 0.6f}, {-1, 9, 0.65f}};
const std::vector<checksum::Write> kLinked = {{-1, 0, 0.6f}, {-1, 8, 1.0f}, {-1, 9, 0.3f}};
// Parameters moving between blocks: blend (peak only, then RMS only between
// two RMS updates), link, the Stereo/M/S switch, knee and release.
const std::vector<checksum::Write> kMoving = {
    {-1, 0, 0.4f},  {-1, 5, 1.0f},  {20, 3, 1.0f},  {40, 5, 0.0f}, {41, 4, 1.0f},
    {60, 7, 1.0f},  {70, 8, 0.5f},  {80, 6, 0.0f},  {95, 5, 0.5f}, {110, 7, 0.0f},
    {130, 2, 1.0f}, {150, 0, 0.0f}, {170, 3, 0.0f}, {190, 1, 1.0f}};

const Case kCases[] = {
    {"defaults, double", {}, true, 0x62859efc59aa507a},
    {"defaults, float", {}, false, 0x666772c7bf7d73c7},
    {"Stereo, double", kStereo, true, 0x13bc1d390b602d36},
    {"Stereo, float", kStereo, false, 0x44215e7715bd6994},
    {"M/S with link, double", kMidSide, true, 0xd1ed23097aeb4089},
    {"M/S with link, float", kMidSide, false, 0x5df99e92eeba6150},
    {"Stereo fully linked, double", kLinked, true, 0x04fcb8ec4533ca52},
    {"Stereo fully linked, float", kLinked, false, 0xa07f1cd5b8619fea},
    {"moving parameters, double", kMoving, true, 0xcd273d5182879849},
    {"moving parameters, float", kMoving, false, 0xbdb365df8800af94},
};

} // namespace

TEST(Tmx2Output, MatchesTheRecordedChecksumsOnEveryPath) {
    checksum::ExpectOnEveryPath<Host>(kCases);
}
