// Stands for an IDE's executable in the process (loaded as "EVC.EXE"); its
// version resource comes from the embedded section.
extern "C" __attribute__((visibility("default"))) int HostIdentityLoaded() {
    return 1;
}
