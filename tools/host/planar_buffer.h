// Audio as the VST process calls want it: one array per channel plus the
// array of channel pointers. Sized once; Resize reallocates and zeroes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tmx::host {

template <typename Sample> class PlanarBuffer {
  public:
    PlanarBuffer() = default;
    PlanarBuffer(int channels, int frames) { Resize(channels, frames); }
    PlanarBuffer(const PlanarBuffer& other) { *this = other; }
    PlanarBuffer& operator=(const PlanarBuffer& other) {
        if (this != &other) {
            data_ = other.data_;
            frames_ = other.frames_;
            RebuildPointers();
        }
        return *this;
    }

    void Resize(int channels, int frames) {
        frames_ = frames > 0 ? frames : 0;
        data_.assign(channels > 0 ? static_cast<size_t>(channels) : 0,
                     std::vector<Sample>(static_cast<size_t>(frames_), Sample(0)));
        RebuildPointers();
    }
    void Clear() {
        for (auto& channel : data_)
            std::fill(channel.begin(), channel.end(), Sample(0));
    }

    int Channels() const { return static_cast<int>(data_.size()); }
    int Frames() const { return frames_; }
    Sample* Channel(int channel) { return data_[static_cast<size_t>(channel)].data(); }
    const Sample* Channel(int channel) const { return data_[static_cast<size_t>(channel)].data(); }
    std::vector<Sample>& ChannelVector(int channel) { return data_[static_cast<size_t>(channel)]; }
    const std::vector<Sample>& ChannelVector(int channel) const {
        return data_[static_cast<size_t>(channel)];
    }
    // The pointer array handed to a process call; never null, even for 0 channels.
    Sample** Pointers() { return pointers_.data(); }

  private:
    void RebuildPointers() {
        pointers_.assign(data_.size() + 1, nullptr);
        for (size_t c = 0; c < data_.size(); ++c)
            pointers_[c] = data_[c].data();
    }

    std::vector<std::vector<Sample>> data_;
    std::vector<Sample*> pointers_{nullptr};
    int frames_ = 0;
};

} // namespace tmx::host
