/*
 * Drives sound and music through Audio without needing a real output: one test forces the silent
 * implementation, the others ask SDL for its dummy driver and skip if even that is not available.
 * Tones are synthesised into WAVE files in the temporary directory, and a log counter checks that
 * trouble is reported without being repeated. Sounds are tracked by the id that PlaySound returns,
 * music only by whether it is playing.
 */
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Counts the log lines of one category while alive.
class LogCounter {
public:
    explicit LogCounter(std::string category) : m_category(std::move(category)) {
        m_token = Log::Subscribe([this](LogLevel level, std::string_view logged, std::string_view) {
            if (logged == m_category) {
                // The conditional selects one of the two members and the increment acts on it. Any
                // level other than Info counts as a problem.
                ++(level == LogLevel::Info ? m_info : m_problems);
            }
        });
    }
    // The callback holds a pointer to this object, so it must be removed before the counters
    // disappear.
    ~LogCounter() { Log::Unsubscribe(m_token); }
    [[nodiscard]] int Problems() const { return m_problems; }

private:
    std::string m_category;
    int m_token = 0;
    int m_info = 0;
    int m_problems = 0;
};

// Writes the lowest bytes first, whatever the machine's own byte order: 22050 is 0x5622 and goes
// out in four bytes as 22 56 00 00.
void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A short 16-bit mono sine as a canonical RIFF/WAVE file.
std::filesystem::path WriteTone(const std::string& name, float seconds) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "plinthra_audio";
    std::filesystem::create_directories(dir);
    auto file = dir / name;
    constexpr std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight-byte header: 36 bytes of format and chunk headers
    // plus two per frame. Half a second is 11025 frames, so 22050 data bytes and a size of 22086.
    PutLe(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, 1, 2); // mono
    PutLe(out, rate, 4);
    // Bytes per second, then bytes per frame, then bits per sample; the three must agree with mono
    // 16-bit data.
    PutLe(out, rate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double sample = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate) * 8000.0;
        // The cast to 16 bits comes first so that a negative sample keeps its two's complement
        // form: -2 is written as FE FF.
        PutLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(sample)) & 0xFFFF, 2);
    }
    return file;
}

std::unique_ptr<Audio> OpenDummyDevice() {
    // The default suite never makes a sound.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return Audio::Create();
}

} // namespace

TEST(AudioSilent, AnswersEveryCallWithOneLogLine) {
    // Subscribed before Create, so a message logged during creation counts towards the single one
    // expected at the end.
    LogCounter log("audio");
    AudioOptions options;
    options.forceNull = true;
    auto audio = Audio::Create(options);
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsNull());
    const auto tone = WriteTone("silent.wav", 0.1f);
    const Audio::SoundId id = audio->PlaySound(tone, 1.0f, true);
    EXPECT_EQ(id, Audio::kNoSound);
    EXPECT_FALSE(audio->IsSoundPlaying(id));
    audio->SetSoundVolume(id, 0.5f);
    audio->StopSound(id);
    audio->StopAllSounds();
    audio->PlayMusic(tone, 1.0f);
    EXPECT_FALSE(audio->IsMusicPlaying());
    audio->SetMusicVolume(0.2f);
    audio->StopMusic();
    EXPECT_EQ(log.Problems(), 1);
}

TEST(AudioDevice, PlaysAndStopsASynthesisedSound) {
    auto audio = OpenDummyDevice();
    ASSERT_NE(audio, nullptr);
    if (audio->IsNull()) {
        GTEST_SKIP() << "no dummy audio device in this SDL";
    }
    const auto tone = WriteTone("pop.wav", 0.2f);
    // Looping keeps the 0.2 second tone from ending by itself before the checks. The single play
    // below is therefore not asserted to be still playing, only to be silent after StopAllSounds.
    const Audio::SoundId looped = audio->PlaySound(tone, 0.8f, true);
    ASSERT_NE(looped, Audio::kNoSound);
    EXPECT_TRUE(audio->IsSoundPlaying(looped));
    audio->SetSoundVolume(looped, 0.1f);
    const Audio::SoundId once = audio->PlaySound(tone, 0.5f);
    ASSERT_NE(once, Audio::kNoSound);
    EXPECT_NE(once, looped);
    audio->StopSound(looped);
    EXPECT_FALSE(audio->IsSoundPlaying(looped));
    audio->StopAllSounds();
    EXPECT_FALSE(audio->IsSoundPlaying(once));
}

TEST(AudioDevice, StaleIdsLeaveTheNextSoundOnTheirChannelAlone) {
    auto audio = OpenDummyDevice();
    ASSERT_NE(audio, nullptr);
    if (audio->IsNull()) {
        GTEST_SKIP() << "no dummy audio device in this SDL";
    }
    const auto tone = WriteTone("loop.wav", 0.2f);
    const Audio::SoundId first = audio->PlaySound(tone, 1.0f, true);
    ASSERT_NE(first, Audio::kNoSound);
    audio->StopSound(first);
    // This sound may land on the channel just freed. Its id must still differ in effect from the
    // old one, so that stopping or muting the first does not touch it.
    const Audio::SoundId second = audio->PlaySound(tone, 1.0f, true);
    ASSERT_NE(second, Audio::kNoSound);
    audio->StopSound(first);
    audio->SetSoundVolume(first, 0.0f);
    EXPECT_TRUE(audio->IsSoundPlaying(second));
    EXPECT_FALSE(audio->IsSoundPlaying(first));
}

TEST(AudioDevice, MusicStartsStopsAndSkipsUnreadableFiles) {
    auto audio = OpenDummyDevice();
    ASSERT_NE(audio, nullptr);
    if (audio->IsNull()) {
        GTEST_SKIP() << "no dummy audio device in this SDL";
    }
    const auto tune = WriteTone("tune.wav", 0.5f);
    audio->PlayMusic(tune, 0.6f);
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->PlayMusic(tune, 0.3f);
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->StopMusic();
    EXPECT_FALSE(audio->IsMusicPlaying());

    // Created only now, so that it counts nothing but the messages about the missing file.
    LogCounter log("audio");
    const auto missing = tune.parent_path() / "missing.wav";
    EXPECT_EQ(audio->PlaySound(missing, 1.0f), Audio::kNoSound);
    EXPECT_EQ(audio->PlaySound(missing, 1.0f), Audio::kNoSound);
    audio->PlayMusic(missing, 1.0f);
    EXPECT_FALSE(audio->IsMusicPlaying());
    // The sound is reported once however often it is asked for; the music once.
    EXPECT_EQ(log.Problems(), 2);
}

TEST(AudioDevice, OnlyOneAudioHoldsTheDevice) {
    auto first = OpenDummyDevice();
    ASSERT_NE(first, nullptr);
    if (first->IsNull()) {
        GTEST_SKIP() << "no dummy audio device in this SDL";
    }
    auto second = Audio::Create();
    EXPECT_TRUE(second->IsNull());
    // The silent object goes first, while the device is still held; once the holder is destroyed
    // too, a new Audio can open the device.
    second.reset();
    first.reset();
    auto again = Audio::Create();
    EXPECT_FALSE(again->IsNull());
}
