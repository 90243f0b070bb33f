#include "media/sound.h"

#include "common/read_file.h"
#include "media/layer_state.h"
#include "media/testing.h"
#include "media/wave_file.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <string_view>

namespace {
constexpr int32_t kNumbers = 4096;
// What one sound may take: the file read whole, and the converted samples (about 95 s of
// 44.1 kHz stereo); the game's sounds take well under 1 MB.
constexpr std::size_t kFileLimit = 32u << 20;
constexpr uint64_t kMaxConverted = 16u << 20;
constexpr std::size_t kPiece = 64u << 10;
constexpr std::size_t kTailFrames = 1024;

// One loaded sound: the samples converted to the mixer's format, and the chunk over them.
struct Sound {
    std::vector<uint8_t> samples;
    ChunkPtr chunk;
};

// What the mixer reports per channel; written from the audio thread too.
struct Probe {
    std::atomic<int32_t> starts{0};
    std::atomic<int32_t> cuts{0};
    std::atomic<int64_t> mixed{0};
    std::atomic<int64_t> length{0};
};

bool open = false;
std::vector<std::unique_ptr<Sound>> sounds;
// Fixed, so that the audio thread never sees it move.
Probe probes[kNumbers];

Sound* Find(int32_t number)
{
    if (number < 0 || number >= static_cast<int32_t>(sounds.size())) return nullptr;
    return sounds[number].get();
}

// Counts the bytes mixed since the channel (re)started.
void CountMixed(int channel, void* /*stream*/, int length, void* /*user*/)
{
    if (channel >= 0 && channel < kNumbers) probes[channel].mixed += length;
}

void ChannelDone(int channel)
{
    if (channel < 0 || channel >= kNumbers) return;
    Probe& p = probes[channel];
    if (p.mixed.load() < p.length.load()) ++p.cuts;
}

struct StreamDeleter {
    void operator()(SDL_AudioStream* p) const { SDL_FreeAudioStream(p); }
};

// Bytes of the mixer's format that `frames` frames at `fromRate` become at `toRate`, with room
// for the resampler's rounding; computed in 64 bits so no wave can overflow it.
uint64_t ConvertedBound(uint64_t frames, uint32_t fromRate, int toRate, int frameBytes)
{
    return (frames * static_cast<uint64_t>(toRate) / fromRate + 64) * static_cast<uint64_t>(frameBytes);
}

// Converts the samples to the mixer's own format once, at load. The result is sized from the
// frame count before anything is allocated, refused above kMaxConverted, and converted in
// pieces of kPiece bytes, so a short wave with a low rate cannot make the load take more.
bool Convert(const WaveSound& wave, std::vector<uint8_t>& out)
{
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
    SDL_AudioFormat from = AUDIO_S16LSB;
    if (wave.format == 3) from = AUDIO_F32LSB;
    else if (wave.bitsPerSample == 8) from = AUDIO_U8;
    else if (wave.bitsPerSample == 32) from = AUDIO_S32LSB;
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    const uint64_t frames = wave.samples.size() / wave.blockAlign;
    const uint64_t bound = ConvertedBound(frames + kTailFrames, wave.sampleRate, rate, frameBytes);
    if (bound > kMaxConverted) return false;
    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(from, static_cast<Uint8>(wave.channels), static_cast<int>(wave.sampleRate), format,
                           static_cast<Uint8>(channels), rate));
    if (!stream) return false;
    out.assign(static_cast<std::size_t>(bound), 0);
    std::size_t filled = 0;
    const auto drain = [&] {
        while (SDL_AudioStreamAvailable(stream.get()) > 0 && filled < out.size()) {
            const int got = SDL_AudioStreamGet(stream.get(), out.data() + filled,
                                               static_cast<int>(std::min<std::size_t>(out.size() - filled, kPiece)));
            if (got <= 0) break;
            filled += static_cast<std::size_t>(got);
        }
    };
    for (std::size_t at = 0; at < wave.samples.size(); at += kPiece) {
        const std::size_t n = std::min(kPiece, wave.samples.size() - at);
        if (SDL_AudioStreamPut(stream.get(), wave.samples.data() + at, static_cast<int>(n)) != 0) return false;
        drain();
    }
    // The resampler holds back the last few milliseconds until more input follows: silence
    // pushes them out, and the result is cut to the length the frame count gives.
    const std::vector<uint8_t> silence(kTailFrames * wave.blockAlign, from == AUDIO_U8 ? 0x80 : 0);
    if (SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        return false;
    drain();
    const uint64_t exact = frames * static_cast<uint64_t>(rate) / wave.sampleRate * frameBytes;
    out.resize(static_cast<std::size_t>(std::min<uint64_t>(exact, filled - filled % frameBytes)));
    out.shrink_to_fit();
    return !out.empty();
}

// Reads, parses and converts one wave file; nothing when any step fails, also for want of memory.
std::unique_ptr<Sound> LoadSound(std::string_view fileName)
{
    try {
        const auto bytes = ReadWholeFile(fileName, kFileLimit);
        if (!bytes) return nullptr;
        const auto wave = ParseWave(*bytes);
        if (!wave) return nullptr;
        auto sound = std::make_unique<Sound>();
        if (!Convert(*wave, sound->samples)) return nullptr;
        sound->chunk.reset(Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size())));
        if (!sound->chunk) return nullptr;
        return sound;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
}

int32_t soundStart()
{
    if (open) return 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    Mix_ChannelFinished(ChannelDone);
    open = true;
    return 1;
}

int32_t soundLoad(int32_t number, std::string_view fileName)
{
    if (!open || number < 0 || number >= kNumbers) return 0;
    if (number < static_cast<int32_t>(sounds.size()) && sounds[number]) {
        Mix_HaltChannel(number);
        sounds[number].reset();
    }
    auto sound = LoadSound(fileName);
    if (!sound) return 0;
    if (number >= static_cast<int32_t>(sounds.size())) {
        try {
            sounds.resize(number + 1);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        Mix_AllocateChannels(number + 1);  // one channel per number
    }
    probes[number].starts = 0;
    probes[number].cuts = 0;
    probes[number].mixed = 0;
    probes[number].length = static_cast<int64_t>(sound->samples.size());
    sounds[number] = std::move(sound);
    return 1;
}

int32_t soundPlay(int32_t number)
{
    Sound* sound = Find(number);
    if (!open || sound == nullptr) return 0;
    // Its own channel: a sound still playing is cut off and starts again from the beginning.
    Mix_HaltChannel(number);
    probes[number].mixed = 0;
    Mix_RegisterEffect(number, CountMixed, nullptr, nullptr);
    if (Mix_PlayChannel(number, sound->chunk.get(), 0) < 0) return 0;
    ++probes[number].starts;
    return 1;
}

void SoundsStop()
{
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

SoundProbe soundProbe(int32_t number)
{
    if (Find(number) == nullptr) return {};
    const Probe& p = probes[number];
    return SoundProbe{Mix_Playing(number), p.starts.load(), p.cuts.load(), p.length.load()};
}

int32_t soundChannelsPlaying()
{
    return open ? Mix_Playing(-1) : 0;
}
