#include "media/sound.h"

#include "common/read_file.h"
#include "media/layer_state.h"
#include "media/testing.h"
#include "media/wave_convert.h"
#include "media/wave_file.h"

#include <atomic>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace {
constexpr int32_t kNumbers = 4096;
// What one sound may take: the file read whole (at most 32 MiB) beside its conversion's working
// buffer (at most 64 MiB, wave_convert.h), so a load holds at most 96 MiB at once and a loaded
// sound at most 16 MiB; the game's sounds take well under 1 MB.
constexpr std::size_t kFileLimit = 32u << 20;

// One loaded sound: the samples converted to the mixer's format, and the chunk over them.
struct Sound {
    ConvertedSamples samples;
    ChunkPtr chunk;
};

// What the mixer reports per channel; written from the audio thread too.
struct Probe {
    std::atomic<int32_t> starts{0};
    std::atomic<int32_t> cuts{0};
    std::atomic<int64_t> mixed{0};
    std::atomic<int64_t> length{0};
};

bool mixerOpen = false;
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

// Reads, parses and converts one wave file; nothing when any step fails, also for want of memory.
std::unique_ptr<Sound> LoadSound(std::string_view fileName)
{
    try {
        const auto bytes = ReadWholeFile(fileName, kFileLimit);
        if (!bytes) return nullptr;
        const auto wave = ParseWave(*bytes);
        if (!wave) return nullptr;
        MixerFormat mixer;
        if (Mix_QuerySpec(&mixer.rate, &mixer.format, &mixer.channels) == 0) return nullptr;
        auto sound = std::make_unique<Sound>();
        sound->samples = ConvertWave(*wave, mixer);
        if (!sound->samples.bytes) return nullptr;
        sound->chunk.reset(Mix_QuickLoad_RAW(sound->samples.bytes.get(), static_cast<Uint32>(sound->samples.size)));
        if (!sound->chunk) return nullptr;
        return sound;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
}

int32_t soundStart()
{
    if (mixerOpen) return 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    Mix_ChannelFinished(ChannelDone);
    mixerOpen = true;
    return 1;
}

int32_t soundLoad(int32_t number, std::string_view fileName)
{
    if (!mixerOpen || number < 0 || number >= kNumbers) return 0;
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
    probes[number].length = static_cast<int64_t>(sound->samples.size);
    sounds[number] = std::move(sound);
    return 1;
}

int32_t soundPlay(int32_t number)
{
    Sound* sound = Find(number);
    if (!mixerOpen || sound == nullptr) return 0;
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
    if (!mixerOpen) return;
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

std::vector<uint8_t> soundSamples(int32_t number)
{
    const Sound* sound = Find(number);
    if (sound == nullptr) return {};
    const uint8_t* bytes = sound->samples.bytes.get();
    return std::vector<uint8_t>(bytes, bytes + sound->samples.size);
}

SoundProbe soundProbe(int32_t number)
{
    if (Find(number) == nullptr) return {};
    const Probe& p = probes[number];
    return SoundProbe{Mix_Playing(number), p.starts.load(), p.cuts.load(), p.length.load()};
}

int32_t soundChannelsPlaying()
{
    return mixerOpen ? Mix_Playing(-1) : 0;
}
