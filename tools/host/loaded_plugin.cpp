/*
 * Drives one VST 2 plug-in instance through its AEffect. LoadPlugin opens the library and calls
 * the entry point while an EntryScope lets the host callback find this instance's HostContext. It
 * then checks the magic and links the AEffect to the context through effect->user and the
 * registry. The opened_ and resumed_ flags limit effOpen to one call per load and keep
 * effMainsChanged alternating, and Shutdown tears down in the order suspend, effClose, unregister,
 * library close. Every helper goes through Dispatch, which answers 0 once the effect is gone;
 * process calls set the context's level around the plug-in call and then advance its time.
 */
#include "loaded_plugin.h"

#include "host_callback.h"

#include <cstddef>
#include <cstring>

namespace tmx::host {

std::unique_ptr<LoadedPlugin> LoadPlugin(const std::string& path, const LoadOptions& options,
                                         std::string* error) {
    std::unique_ptr<LoadedPlugin> plugin(new LoadedPlugin());
    plugin->path_ = path;
    if (!plugin->library_.Open(path, error)) return nullptr;
    // The context must exist before the entry point runs, because the plug-in may call the host
    // from inside it.
    plugin->context_ = std::make_unique<HostContext>(options.host);

    vst2::AEffect* effect = nullptr;
    {
        // The scope covers only the entry call; after it the callback finds the context by
        // AEffect.
        EntryScope scope(plugin->context_.get());
        effect = plugin->library_.Entry()(HostCallback);
    }
    if (effect == nullptr) {
        if (error != nullptr) *error = "entry point " + plugin->EntryName() + " answered null";
        return nullptr;
    }
    if (effect->magic != vst2::kEffectMagic) {
        // Not an AEffect we can trust with effClose; leave it alone.
        if (error != nullptr) *error = "entry point answered a record without the VstP magic";
        return nullptr;
    }
    plugin->effect_ = effect;
    effect->user = plugin->context_.get();
    // Registered before Start, so host calls made during effOpen already resolve to this context.
    RegisterEffect(effect, plugin->context_.get());
    if (options.start) plugin->Start();
    return plugin;
}

LoadedPlugin::~LoadedPlugin() {
    Shutdown();
}

// effOpen goes out only the first time; a later Start, for example after Suspend, resends the
// rates and resumes.
void LoadedPlugin::Start() {
    if (effect_ == nullptr) return;
    if (!opened_) {
        Dispatch(vst2::effOpen);
        opened_ = true;
    }
    // The rates come from the context, so the values last given to SetSampleRate and SetBlockSize
    // are the ones sent again.
    SetSampleRate(context_->Config().sampleRate);
    SetBlockSize(context_->Config().blockSize);
    Resume();
}

void LoadedPlugin::Suspend() {
    if (effect_ == nullptr || !resumed_) return;
    Dispatch(vst2::effMainsChanged, 0, 0);
    resumed_ = false;
}

void LoadedPlugin::Resume() {
    if (effect_ == nullptr || resumed_) return;
    Dispatch(vst2::effMainsChanged, 0, 1);
    resumed_ = true;
}

void LoadedPlugin::SetSampleRate(double rate) {
    // Stored before the dispatch, so a plug-in asking the host for the rate during
    // effSetSampleRate gets the new value.
    context_->Config().sampleRate = rate;
    Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void LoadedPlugin::SetBlockSize(vst2::int32 frames) {
    context_->Config().blockSize = frames;
    Dispatch(vst2::effSetBlockSize, 0, frames);
}

// A second call does nothing to the plug-in, because effect_ is null after the first one.
void LoadedPlugin::Shutdown() {
    if (effect_ != nullptr) {
        Suspend();
        // The plug-in deletes its instance inside effClose.
        Dispatch(vst2::effClose);
        // Unregistered only after effClose, so host calls that the plug-in makes while closing
        // still find the context.
        UnregisterEffect(effect_);
        effect_ = nullptr;
    }
    opened_ = false;
    library_.Close();
}

vst2::intptr LoadedPlugin::Dispatch(vst2::int32 opcode, vst2::int32 index, vst2::intptr value,
                                    void* ptr, float opt) {
    // A missing effect or dispatcher answers 0, the same as a plug-in that ignores the opcode.
    if (effect_ == nullptr || effect_->dispatcher == nullptr) return 0;
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

TextAnswer LoadedPlugin::QueryText(vst2::int32 opcode, vst2::int32 index) {
    unsigned char buffer[kTextBufferSize + kTextSlack];
    std::memset(buffer, kGuardByte, sizeof buffer);
    TextAnswer result;
    result.answer = Dispatch(opcode, index, 0, buffer, 0.0f);
    // Scans backwards for the last changed byte: a plug-in writing "Gain" and a NUL changes bytes
    // 0..4, so bytesWritten is 5.
    for (int i = static_cast<int>(sizeof buffer) - 1; i >= 0; --i) {
        if (buffer[i] != kGuardByte) {
            result.bytesWritten = i + 1;
            break;
        }
    }
    // The NUL is looked for only among the written bytes; without one, the text is every written
    // byte.
    const void* nul = std::memchr(buffer, 0, static_cast<size_t>(result.bytesWritten));
    result.terminated = nul != nullptr;
    const size_t length = result.terminated
                              ? static_cast<size_t>(static_cast<const unsigned char*>(nul) - buffer)
                              : static_cast<size_t>(result.bytesWritten);
    result.text.assign(reinterpret_cast<const char*>(buffer), length);
    return result;
}

std::optional<vst2::VstParameterProperties> LoadedPlugin::ParamProperties(vst2::int32 index) {
    vst2::VstParameterProperties properties;
    // Zeroed so that fields the plug-in leaves alone read as empty.
    std::memset(&properties, 0, sizeof properties);
    if (Dispatch(vst2::effGetParameterProperties, index, 0, &properties) == 0) return std::nullopt;
    // The last byte of each label is forced to NUL, so a label filled to its full width still ends
    // inside its field.
    properties.label[sizeof properties.label - 1] = '\0';
    properties.shortLabel[sizeof properties.shortLabel - 1] = '\0';
    properties.categoryLabel[sizeof properties.categoryLabel - 1] = '\0';
    return properties;
}

std::string LoadedPlugin::ParamLongName(vst2::int32 index) {
    const auto properties = ParamProperties(index);
    if (properties && properties->label[0] != '\0') return properties->label;
    return ParamName(index).text;
}

float LoadedPlugin::GetParameter(vst2::int32 index) {
    if (effect_ == nullptr || effect_->getParameter == nullptr) return 0.0f;
    return effect_->getParameter(effect_, index);
}

void LoadedPlugin::SetParameter(vst2::int32 index, float value) {
    if (effect_ == nullptr || effect_->setParameter == nullptr) return;
    effect_->setParameter(effect_, index, value);
}

ChunkAnswer LoadedPlugin::GetChunk(bool program) {
    ChunkAnswer result;
    void* data = nullptr;
    // The plug-in stores an address through ptr and returns the size; the bytes are copied at once
    // from that memory.
    result.answer = Dispatch(vst2::effGetChunk, program ? 1 : 0, 0, &data);
    result.pointerSet = data != nullptr;
    // Nothing is copied unless both a non-null address and a positive size came back.
    if (data != nullptr && result.answer > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        result.bytes.assign(bytes, bytes + result.answer);
    }
    return result;
}

vst2::intptr LoadedPlugin::SetChunk(const std::vector<uint8_t>& bytes, bool program) {
    // A private copy: the plug-in may keep reading it during the call only.
    std::vector<uint8_t> copy(bytes);
    return Dispatch(vst2::effSetChunk, program ? 1 : 0, static_cast<vst2::intptr>(copy.size()),
                    copy.empty() ? nullptr : copy.data());
}

vst2::intptr LoadedPlugin::CanDo(const std::string& capability) {
    // A NUL-terminated copy in writable storage, because the ptr argument is not const.
    std::vector<char> text(capability.begin(), capability.end());
    text.push_back('\0');
    return Dispatch(vst2::effCanDo, 0, 0, text.data());
}

vst2::intptr LoadedPlugin::ProcessEvents(const std::vector<vst2::VstMidiEvent>& events) {
    // VstEvents declares two pointers; real blocks carry numEvents of them.
    const size_t pointerCount = events.size() > 2 ? events.size() : 2;
    // With 5 events the block holds the header up to events plus 5 pointers; 0 to 2 events still
    // get room for the two pointers that the struct declares.
    const size_t bytes = offsetof(vst2::VstEvents, events) + pointerCount * sizeof(void*);
    std::vector<unsigned char> storage(bytes, 0);
    // The copies get the type and byteSize the plug-in reads, whatever the caller set, and they
    // live until the dispatch returns.
    std::vector<vst2::VstMidiEvent> copies(events);
    auto* block = reinterpret_cast<vst2::VstEvents*>(storage.data());
    block->numEvents = static_cast<vst2::int32>(events.size());
    block->reserved = 0;
    auto** pointers =
        reinterpret_cast<vst2::VstEvent**>(storage.data() + offsetof(vst2::VstEvents, events));
    for (size_t i = 0; i < copies.size(); ++i) {
        copies[i].type = vst2::kVstMidiType;
        copies[i].byteSize = static_cast<vst2::int32>(sizeof(vst2::VstMidiEvent));
        pointers[i] = reinterpret_cast<vst2::VstEvent*>(&copies[i]);
    }
    return Dispatch(vst2::effProcessEvents, 0, 0, block);
}

std::optional<vst2::ERect> LoadedPlugin::EditorRect() {
    vst2::ERect* rect = nullptr;
    // The plug-in stores a pointer to its own rectangle, and a copy is taken at once.
    if (Dispatch(vst2::effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) return std::nullopt;
    return *rect;
}

bool LoadedPlugin::EditorOpen(void* parentWindow) {
    return Dispatch(vst2::effEditOpen, 0, 0, parentWindow) != 0;
}

bool LoadedPlugin::ProcessReplacing(float** inputs, float** outputs, vst2::int32 frames) {
    if (!CanReplacing()) return false;
    // processingLevel is answered only during the plug-in call; the level is back to user before
    // the time advances.
    context_->SetProcessLevel(context_->Config().processingLevel);
    effect_->processReplacing(effect_, inputs, outputs, frames);
    context_->SetProcessLevel(kProcessLevelUser);
    context_->AdvanceTime(frames);
    return true;
}

bool LoadedPlugin::ProcessDoubleReplacing(double** inputs, double** outputs, vst2::int32 frames) {
    if (!CanDoubleReplacing()) return false;
    context_->SetProcessLevel(context_->Config().processingLevel);
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
    context_->SetProcessLevel(kProcessLevelUser);
    context_->AdvanceTime(frames);
    return true;
}

template <typename Sample>
bool LoadedPlugin::CheckBuffers(PlanarBuffer<Sample>& in, PlanarBuffer<Sample>& out,
                                vst2::int32 frames) const {
    // Buffers may be larger than the plug-in needs; negative frames, or too few channels or
    // frames, refuse the call before the plug-in sees it.
    return effect_ != nullptr && frames >= 0 && in.Channels() >= NumInputs() &&
           out.Channels() >= NumOutputs() && in.Frames() >= frames && out.Frames() >= frames;
}

bool LoadedPlugin::ProcessReplacing(PlanarBuffer<float>& in, PlanarBuffer<float>& out,
                                    vst2::int32 frames) {
    return CheckBuffers(in, out, frames) && ProcessReplacing(in.Pointers(), out.Pointers(), frames);
}

bool LoadedPlugin::ProcessDoubleReplacing(PlanarBuffer<double>& in, PlanarBuffer<double>& out,
                                          vst2::int32 frames) {
    return CheckBuffers(in, out, frames) &&
           ProcessDoubleReplacing(in.Pointers(), out.Pointers(), frames);
}

} // namespace tmx::host
