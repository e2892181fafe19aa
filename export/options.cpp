/*
 * Turns the command line into an ExportOptions in two stages. The getopt_long loop converts each
 * option and checks its range alone; the checks that need the whole command line, such as first
 * plus count, wait until the loop ends. Each failure puts its reason in the error string and
 * returns false.
 */
#include "export/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "maps/orbit.h"

namespace {

// 65535 hundredths times 10; 655355 would already round up to 65536, which 16 bits cannot hold.
constexpr int kMaxDelayMs = 655350;  // a GIF delay is 16 bits of hundredths

// These letters are just the codes getopt_long returns; its short option string lists none, so -o
// is not accepted.
enum Option { kOutput = 'o', kFirst = 'f', kCount = 'c', kEvery = 'e', kDelay = 'd', kHelp = 'h' };

// A whole decimal number in [low, high], or false with the reason in `error`.
bool ParseWhole(const char* name, const char* text, long low, long high, int* value, std::string* error) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x. It signals
    // overflow through errno alone, which is why errno is cleared beforehand.
    if (*text == '\0' || *end != '\0' || errno == ERANGE || text[0] == ' ' || text[0] == '+') {
        *error = std::string("--") + name + " takes a whole number, not '" + text + "'";
        return false;
    }
    // Negative numbers get this far, so "-5" is answered with the allowed range.
    if (parsed < low || parsed > high) {
        *error = std::string("--") + name + " must be from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", not " + text;
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

}  // namespace

// The sweep length and the defaults are spelled out by hand here, so changing them in code means
// changing this text too.
const char* ExportUsage() {
    return "Usage: vantreel-export --output FILE [--first N] [--count N] [--every K] [--delay MS]\n"
           "Writes frames of Vantreel's rate sweep (2000 frames, rate 0 to just under 4)\n"
           "as an animated two-colour GIF.\n"
           "\n"
           "  --output FILE  the GIF to write (required); replaced only once complete\n"
           "  --first N      sweep index of the first frame, 0 to 1999 (default 0)\n"
           "  --count N      sweep frames to cover from there (default: the rest of the sweep)\n"
           "  --every K      keep every K-th of them (default 1)\n"
           "  --delay MS     time per GIF frame in milliseconds (default 16); GIF counts\n"
           "                 hundredths of a second, so it is rounded to the nearest one\n"
           "  --help         show this text\n"
           "\n"
           "Exit status: 0 done, 1 the file could not be written, 2 bad input.\n";
}

bool ParseExportOptions(int argc, char** argv, ExportOptions* options, std::string* error) {
    static const option kLongOptions[] = {
        {"output", required_argument, nullptr, kOutput},
        {"first", required_argument, nullptr, kFirst},
        {"count", required_argument, nullptr, kCount},
        {"every", required_argument, nullptr, kEvery},
        {"delay", required_argument, nullptr, kDelay},
        {"help", no_argument, nullptr, kHelp},
        {nullptr, 0, nullptr, 0},
    };
    *options = ExportOptions{};
    // The default count depends on --first, which may come after --count, so it is settled after
    // the loop.
    bool countGiven = false;
    optind = 0;  // restart getopt's scan (glibc), so that parsing can be repeated
    opterr = 0;  // the caller reports errors
    int code = 0;
    // A leading ':' makes a missing argument distinguishable from an unknown option.
    while ((code = getopt_long(argc, argv, ":", kLongOptions, nullptr)) != -1) {
        bool ok = true;
        switch (code) {
            case kOutput:
                options->output = optarg;
                break;
            case kFirst:
                ok = ParseWhole("first", optarg, 0, kSweepLength - 1, &options->first, error);
                break;
            case kCount:
                ok = ParseWhole("count", optarg, 1, kSweepLength, &options->count, error);
                countGiven = true;
                break;
            case kEvery:
                ok = ParseWhole("every", optarg, 1, kSweepLength, &options->every, error);
                break;
            case kDelay:
                ok = ParseWhole("delay", optarg, 0, kMaxDelayMs, &options->delayMs, error);
                break;
            // Returns before the required --output is checked, so --help works alone; a bad option
            // ahead of it still fails first.
            case kHelp:
                options->help = true;
                return true;
            // getopt_long has already stepped past the option, so it stands at optind - 1.
            case ':':
                *error = std::string(argv[optind - 1]) + " needs a value";
                return false;
            default:
                *error = std::string("unknown option ") + argv[optind - 1];
                return false;
        }
        if (!ok) {
            return false;
        }
    }
    if (optind < argc) {
        *error = std::string("unexpected argument '") + argv[optind] + "'";
        return false;
    }
    // Catches an explicitly empty name as well as a missing option.
    if (options->output.empty()) {
        *error = "--output FILE is required";
        return false;
    }
    // With --first 1500 the default count is 500, while --count 600 would reach frame 2099 and is
    // refused.
    if (!countGiven) {
        options->count = kSweepLength - options->first;
    } else if (options->first + options->count > kSweepLength) {
        *error = "frames " + std::to_string(options->first) + " to " +
                 std::to_string(options->first + options->count - 1) +
                 " run past the sweep's last frame, 1999";
        return false;
    }
    return true;
}
