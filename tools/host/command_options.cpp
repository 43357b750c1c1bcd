/*
 * Defines, for each vsthost command, the value options and switches its parser accepts and whether
 * it takes --param. It also defines the usage text shown for help. Each command passes its set to
 * ParseCommandLine, which rejects as unknown any option name missing from it. Only gen-signal
 * refuses --param.
 */
#include "command_options.h"

namespace tmx::host {

// Each entry lists value options first, then switches, then whether --param is allowed.
const CommandOptions kInfoOptions = {{"rate", "block"}, {}, true};
const CommandOptions kRenderOptions = {{"block"}, {"double", "remix"}, true};
const CommandOptions kChunkOptions = {{}, {"program"}, true};
const CommandOptions kBenchOptions = {{"seconds", "block", "rate", "runs"}, {"double"}, true};
const CommandOptions kEditorOptions = {{"redraws", "mouse"}, {}, true};
const CommandOptions kWindowOptions = {{"seconds", "mouse"}, {}, true};
const CommandOptions kGenSignalOptions = {{"channels", "seconds", "rate"}, {}, false};

// Changing an option set above needs the matching change in this text, and the reverse.
const char kUsage[] =
    "usage:\n"
    "  vsthost PLUGIN.so info [--rate R] [--block N] [--param I=V ...]\n"
    "  vsthost PLUGIN.so render IN.wav OUT.wav [--param I=V ...] [--block N] [--double]\n"
    "                          [--remix]\n"
    "  vsthost PLUGIN.so chunk save FILE [--param I=V ...] [--program]\n"
    "  vsthost PLUGIN.so chunk load FILE [--program]\n"
    "  vsthost PLUGIN.so bench [--seconds S] [--block N] [--rate R] [--runs K] [--double]\n"
    "                          [--param I=V ...]\n"
    "  vsthost PLUGIN.so editor OUT.png [--redraws N] [--mouse SCRIPT] [--param I=V ...]\n"
    "  vsthost PLUGIN.so window [--seconds S] [--mouse SCRIPT] [--param I=V ...]\n"
    "  vsthost gen-signal OUT.wav [--channels C] [--seconds S] [--rate R]\n"
    "  vsthost --help\n"
    "PLUGIN.so: the plug-in's path (a bare name is the file in the current folder).\n"
    "--param I=V: parameter index I from 0, value V from 0 to 1.\n"
    "SCRIPT: steps separated by ';': move X,Y [BUTTON...], press X,Y [BUTTON...],\n"
    "  release X,Y [BUTTON...], wait N; BUTTON is left, middle, right, shift,\n"
    "  control or alt. More in tools/host/README.md.\n";

} // namespace tmx::host
