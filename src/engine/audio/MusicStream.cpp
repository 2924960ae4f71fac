#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <cstring>

namespace engine {

MusicStream::MusicStream(std::unique_ptr<MusicDecoder> decoder, std::size_t aheadBytes)
    : decoder_(std::move(decoder)), ahead_(std::max<std::size_t>(aheadBytes, 1)) {}

void MusicStream::play(bool loop) {
    loop_ = loop;
    paused_ = false;
    aheadEnd_ = 0;
    aheadTaken_ = 0;
    playing_ = decoder_->rewind();
}

void MusicStream::stop() {
    playing_ = false;
    paused_ = false;
}

void MusicStream::setPaused(bool paused) {
    paused_ = paused && playing_;
}

std::size_t MusicStream::fill(std::uint8_t* out, std::size_t bytes) {
    if (!playing_ || paused_) {
        return 0;
    }
    std::size_t written = 0;
    while (written < bytes) {
        if (aheadTaken_ == aheadEnd_ && !decodeAhead()) {
            playing_ = false;
            break;
        }
        const std::size_t piece = std::min(bytes - written, aheadEnd_ - aheadTaken_);
        std::memcpy(out + written, ahead_.data() + aheadTaken_, piece);
        aheadTaken_ += piece;
        written += piece;
    }
    return written;
}

// The buffer filled again from the decoder, across the song's end when it loops; false when the
// song has ended (a looping song that yields nothing from its start has ended too).
bool MusicStream::decodeAhead() {
    aheadTaken_ = 0;
    aheadEnd_ = 0;
    bool rewound = false;
    while (aheadEnd_ < ahead_.size()) {
        const std::size_t got =
            decoder_->read(ahead_.data() + aheadEnd_, ahead_.size() - aheadEnd_);
        if (got > 0) {
            aheadEnd_ += got;
            rewound = false;
            continue;
        }
        if (!loop_ || rewound || !decoder_->rewind()) {
            break;
        }
        rewound = true;
    }
    return aheadEnd_ > 0;
}

}  // namespace engine
