// A module with one entry point and one resource section, for the loader's tests.
extern "C" __attribute__((visibility("default"))) int ProbeAnswer() {
    return 42;
}

[[gnu::used, gnu::section(".qm_probe")]] const char kProbeResource[] = "probe resource";
