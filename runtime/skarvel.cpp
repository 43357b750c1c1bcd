#include "runtime/skarvel.h"

#include "platform/platform.h"
#include "runtime/dsp/fft.h"
#include "vst/vest_editor_api.h"

#include <cstring>
#include <new>

TSkarvel::TSkarvel() {
    FftEnsureInit();
    // Room for a chunk of the marker and every slider in both buffers, so
    // that saving and restoring such a chunk allocates nothing (the buffers
    // swap on each restore).
    incomingChunk.reserve(kChunkCapacity);
    ChunkRecord().data.reserve(kChunkCapacity);
}

// Layers tear themselves down in reverse order: images (releasing bitmaps),
// fonts, file records (a named record in write mode is written out), strings,
// the description, values and finally the memory pages.
TSkarvel::~TSkarvel() = default;

void TSkarvel::OnOpen() {
    FreeAll();
    strings.clear();
    lastRedrawClock = 0;
}

void TSkarvel::OnResume() {
    OnInit();
    OnSlider();
}

void TSkarvel::EnsureInit() {
    if (initCount == 0) OnInit();
    ++initCount;
}

void TSkarvel::OnIdle() {
    const double rate = redrawRate;
    if (!(rate > 0.0)) return;
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(platform::MilliClock()) -
                                                 static_cast<uint32_t>(lastRedrawClock));
    if (elapsed > 1000.0 / rate) {
        VeSTRedraw(adapter);
        lastRedrawClock = platform::MilliClock();
    }
}

int32_t TSkarvel::SaveChunk(void** data, bool) {
    CSkarvelFile& record = ChunkRecord();
    record.Reset();
    record.mode = CSkarvelFile::kWrite;
    double marker = kChunkMarker;
    record.TransferValue(marker);
    OnSerialize();
    if (record.data.size() <= 1) return 0;
    if (data) *data = record.data.data();
    return static_cast<int32_t>(record.data.size() * sizeof(float));
}

int32_t TSkarvel::LoadChunk(const void* data, int32_t byteSize, bool) {
    CSkarvelFile& record = ChunkRecord();
    // The chunk is copied before the record is emptied: a host may hand back
    // the very pointer SaveChunk gave it, which points into the record. The
    // two buffers swap, so both keep their capacity for the next restore.
    size_t count = data && byteSize >= 4 ? static_cast<size_t>(byteSize) / sizeof(float) : 0;
    try {
        incomingChunk.resize(count);
    } catch (const std::bad_alloc&) {
        count = 0; // too large to hold: restores nothing
        incomingChunk.clear();
    }
    if (count > 0) std::memcpy(incomingChunk.data(), data, count * sizeof(float));
    record.Reset();
    record.mode = CSkarvelFile::kRead;
    record.data.swap(incomingChunk);
    if (count == 0) return byteSize; // nothing a restore could read
    double marker = 0.0;
    record.TransferValue(marker);
    if (marker != static_cast<double>(kChunkMarker)) return byteSize;
    EnsureInit();
    OnSerialize();
    OnSlider();
    return byteSize;
}
