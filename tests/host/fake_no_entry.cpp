// A shared object that loads fine but has no VST entry point.
extern "C" __attribute__((visibility("default"))) int tmx_fake_no_entry_marker() {
    return 42;
}
