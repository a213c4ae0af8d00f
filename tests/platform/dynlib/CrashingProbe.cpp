#include <cstdlib>

// A module whose constructor ends the process: a loader that runs it has
// let code of a refused module run.
namespace {
[[maybe_unused]] const int kCrash = (std::abort(), 0);
}  // namespace

extern "C" __attribute__((visibility("default"))) int CrashingProbeAnswer() {
    return kCrash;
}
