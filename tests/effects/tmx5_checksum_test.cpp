// TMX-5's output, bit for bit: fixed signals through both process paths, in
// both channel orders, under several settings and while parameters move,
// against checksums recorded once. A different checksum is a different
// compressor.
#include "effects/surround/tmx5_effect.h"
#include "tests/effects/output_checksum.h"

#include <gtest/gtest.h>

namespace {

using Host = PluginHost<tmx5::TSkarvelEffect>;
using checksum::Case;

// Parameter indices: 0-3 thresholds, 4 attack, 5 release, 6 ratio, 7 knee,
// 8 RMS/peak ratio, 9 RMS time, 10 channel mode, 11-14 outputs.
const std::vector<checksum::Write> kSmpte = {
    {-1, 0, 0.5f}, {-1, 1, 0.8f}, {-1, 2, 0.2f}, {-1, 3, 0.65f}};
const std::vector<checksum::Write> kFilm = {
    {-1, 0, 0.3f},  {-1, 1, 0.9f},  {-1, 2, 0.0f},  {-1, 3, 1.0f},   {-1, 4, 0.05f},
    {-1, 5, 0.02f}, {-1, 6, 0.6f},  {-1, 7, 0.3f},  {-1, 8, 0.8f},   {-1, 9, -0.5f},
    {-1, 10, 1.0f}, {-1, 11, 0.7f}, {-1, 12, 0.4f}, {-1, 13, 0.55f}, {-1, 14, 0.9f}};
// Parameters moving between blocks: ratio, blend (peak only, then RMS only
// between two RMS updates), knee, RMS time and the channel order.
const std::vector<checksum::Write> kMoving = {
    {-1, 0, 0.4f},  {-1, 8, 1.0f},  {20, 6, 1.0f}, {40, 8, 0.0f},   {41, 7, 1.0f},
    {60, 10, 1.0f}, {80, 9, 1.0f},  {95, 8, 0.5f}, {110, 10, 0.0f}, {130, 5, 1.0f},
    {150, 0, 0.0f}, {170, 6, 0.0f}, {190, 4, 1.0f}};

const Case kCases[] = {
    {"defaults, double", {}, true, 0xa55d2094e46d1104},
    {"defaults, float", {}, false, 0x35d9bd0052b04781},
    {"SMPTE ITU thresholds, double", kSmpte, true, 0x0a8ea8804035cc74},
    {"SMPTE ITU thresholds, float", kSmpte, false, 0x4bbb05d06a7786c8},
    {"FILM, every slider, double", kFilm, true, 0xfb81cbc33d94bfcc},
    {"FILM, every slider, float", kFilm, false, 0xb4253cee761f194e},
    {"moving parameters, double", kMoving, true, 0x277487f67b694beb},
    {"moving parameters, float", kMoving, false, 0x2ed9ca7ee1b3c8f2},
};

} // namespace

TEST(Tmx5Output, MatchesTheRecordedChecksumsOnEveryPath) {
    checksum::ExpectOnEveryPath<Host>(kCases);
}
