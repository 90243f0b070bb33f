#include "media/sound.h"

#include "media/layer_state.h"
#include "common/read_file.h"
#include "media/testing.h"
#include "media/wave_file.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace {
constexpr int32_t kNumbers = 4096;
constexpr std::size_t kFileLimit = 64u << 20;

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

// Converts the samples to the mixer's own format once, at load.
bool Convert(const WaveSound& wave, std::vector<uint8_t>& out)
{
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
    SDL_AudioFormat from = AUDIO_S16LSB;
    if (wave.format == 3) from = AUDIO_F32LSB;
    else if (wave.bitsPerSample == 8) from = AUDIO_U8;
    else if (wave.bitsPerSample == 32) from = AUDIO_S32LSB;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(wave.channels), static_cast<int>(wave.sampleRate), format,
                          static_cast<Uint8>(channels), rate) < 0)
        return false;
    if (wave.samples.size() > static_cast<std::size_t>(INT32_MAX / std::max(cvt.len_mult, 1))) return false;
    cvt.len = static_cast<int>(wave.samples.size());
    out.assign(static_cast<std::size_t>(cvt.len) * cvt.len_mult, 0);
    std::copy(wave.samples.begin(), wave.samples.end(), out.begin());
    if (cvt.needed) {
        cvt.buf = out.data();
        if (SDL_ConvertAudio(&cvt) != 0) return false;
        out.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    return !out.empty();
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
    const auto bytes = ReadWholeFile(fileName, kFileLimit);
    if (!bytes) return 0;
    const auto wave = ParseWave(*bytes);
    if (!wave) return 0;
    auto sound = std::make_unique<Sound>();
    if (!Convert(*wave, sound->samples)) return 0;
    sound->chunk.reset(Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size())));
    if (!sound->chunk) return 0;
    if (number >= static_cast<int32_t>(sounds.size())) {
        Mix_AllocateChannels(number + 1);  // one channel per number
        sounds.resize(number + 1);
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
