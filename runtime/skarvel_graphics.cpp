/*
 * Loads an indexed image from its embedded resource or its registered file. The map lookup creates
 * the record, and a non-null handle marks an attempted load. After a failed load the handle stays
 * set with size 0, so that index is never tried again.
 */
#include "platform/module_paths.h"
#include "runtime/skarvel.h"
#include "vst/bitmaps.h"

ImageRecord& CSkarvelGraphics::GetImage(int32_t index) {
    ImageRecord& record = images[index];
    if (record.handle) return record; // loaded before, or its one attempt failed
    const auto name = imageNames.find(index);
    if (name == imageNames.end()) return record; // asked again at the next use

    record.width = record.height = 0.0;
    record.handle = VeSTNewBitmap();
    if (VeSTLoadBitmapResource(record.handle, index)) {
        record.width = VeSTBitmapWidth(record.handle);
        record.height = VeSTBitmapHeight(record.handle);
        return record;
    }
    // The file load starts on a fresh handle rather than the one the resource attempt used.
    VeSTFreeBitmap(record.handle);
    record.handle = VeSTNewBitmap();
    const std::string path = ModuleRelativePath(name->second);
    if (VeSTLoadBitmapFile(record.handle, path.c_str())) {
        record.width = VeSTBitmapWidth(record.handle);
        record.height = VeSTBitmapHeight(record.handle);
        return record;
    }
    DebugLog("Unable to load: " + path);
    return record;
}
