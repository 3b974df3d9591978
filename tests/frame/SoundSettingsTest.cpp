/*
 * Checks how sound groups, their stored settings and the player's two switches act on each other.
 * Tests boot the game past launch, change state through SoundExtension or LGlobaData, and read it
 * back from the groups, the playing sounds, the Setting component or the file on disk. Tests of
 * what survives a restart boot twice on one data folder, and the first boot must be destroyed
 * before the second begins. One test plays a winning shot on a board and inspects the record of UI
 * sounds.
 */
#include "board/LevelData.h"
#include "frame/GameComponents.h"
#include "frame/GameEndType.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/LoadedTables.h"
#include "frame/SoundExtension.h"
#include "frame/datatable/DRMusic.h"
#include "frame/datatable/DRUISound.h"
#include "platform/core/Time.h"
#include "platform/framework/SettingComponent.h"
#include "platform/framework/SoundComponent.h"
#include "playerdata/UserDataManager.h"
#include "support/BoardHarness.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Korvani::Plinthra;
using Plinthra::Test::GameHarness;
using Plinthra::Test::HarnessOptions;

namespace {

// The game booted past its launch procedure, with the shipped sound tables loaded.
struct SoundBoot {
    // The steps come before the tables because loading goes through GameEntry::DataTable, which is
    // not set until the first frame has run. The options are taken by value, so a test can pass
    // the same ones to a second boot.
    explicit SoundBoot(HarnessOptions options = {}) : h(options) {
        h.Step(3);
        Plinthra::Test::LoadCompiledTable<DRUISound>();
        Plinthra::Test::LoadCompiledTable<DRMusic>();
    }
    GameHarness h;
};

TEST(SoundSettings, AFreshInstallHasTheDefaultGroupSettings) {
    SoundBoot boot;
    auto* setting = GameEntry::Setting;
    auto* sound = GameEntry::Sound;
    ASSERT_NE(setting, nullptr);
    ASSERT_NE(sound, nullptr);
    const std::pair<const char*, float> groups[] = {{"Music", 0.3f}, {"Sound", 1.0f}, {"UISound", 1.0f}};
    for (const auto& [group, volume] : groups) {
        const std::string name = group;
        // The fallbacks here and on the next check, -1 and true, differ from the expected values,
        // so a pass means launch really stored the setting.
        EXPECT_FLOAT_EQ(setting->GetFloat("Setting." + name + "Volume", -1.0f), volume) << name;
        EXPECT_FALSE(setting->GetBool("Setting." + name + "Muted", true)) << name;
        EXPECT_FLOAT_EQ(sound->GetSoundGroup(name)->volume, volume) << name;
        EXPECT_FALSE(sound->GetSoundGroup(name)->mute) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(boot.h.dataDir() / "Plinthra.dat"));
}

TEST(SoundSettings, MusicSwitchMutesTheMusicGroupAndIsStored) {
    HarnessOptions options;
    options.dataDir = GameHarness::MakeTempDir("plinthra-sound");
    // Keeps the folder when the first harness goes, so the second start finds its files. The test
    // then has to remove it itself.
    options.keepDataDir = true;
    {
        SoundBoot boot(options);
        GameEntry::LGlobaData->ChangeMusicSetting(false);
        // A switched-off music setting does not stop the track from starting: it gets a serial id
        // and loops, in a muted group.
        std::optional<int> track = SoundExtension::PlayBGMMusic(GameEntry::Sound, 1);
        ASSERT_TRUE(track.has_value());
        EXPECT_TRUE(GameEntry::Sound->GetSoundGroup("Music")->mute);
        EXPECT_TRUE(GameEntry::Setting->GetBool("Setting.MusicMuted"));
        const Framework::PlayingSound* playing = GameEntry::Sound->GetPlayingSound(*track);
        ASSERT_NE(playing, nullptr);
        EXPECT_EQ(playing->group, "Music");
        EXPECT_TRUE(playing->params.loop);
        EXPECT_EQ(playing->file.filename(), "MapTheme.wav");
        EXPECT_TRUE(std::filesystem::exists(playing->file)) << playing->file;

        // An unknown row leaves the current track playing.
        EXPECT_FALSE(SoundExtension::PlayBGMMusic(GameEntry::Sound, 999).has_value());
        // The lookup has to fail before the running track is touched, so both the remembered id
        // and the sound itself are unchanged.
        EXPECT_EQ(SoundExtension::MusicSerialId(), track);
        EXPECT_NE(GameEntry::Sound->GetPlayingSound(*track), nullptr);

        GameEntry::LGlobaData->ChangeMusicSetting(true);
        SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, true); // an ad silences the music regardless
        EXPECT_TRUE(GameEntry::Sound->GetSoundGroup("Music")->mute);
        // Passing false lets the switch decide again, and it is on at this point, so the group is
        // heard.
        SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, false);
        EXPECT_FALSE(GameEntry::Sound->GetSoundGroup("Music")->mute);
        SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, false);
        // Ends the first run with the switch off and the group refreshed, so the last stored mute
        // is true for the second start to read.
        GameEntry::LGlobaData->ChangeMusicSetting(false);
        SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, false);
    }
    SoundBoot again(options);
    EXPECT_TRUE(GameEntry::Setting->GetBool("Setting.MusicMuted"));
    EXPECT_TRUE(GameEntry::Sound->GetSoundGroup("Music")->mute); // applied again at launch
    std::filesystem::remove_all(options.dataDir);
}

TEST(SoundSettings, SoundSwitchPlaysUISoundsSilentlyWithoutMutingTheGroup) {
    SoundBoot boot;
    GameEntry::LGlobaData->ChangeAudioSetting(false);
    // Playing still succeeds with the switch off and gives a real id; only the volume of this one
    // sound is zero.
    const int id = SoundExtension::PlayUISound(GameEntry::Sound, 1, {}, true);
    ASSERT_GT(id, 0);
    const Framework::PlayingSound* playing = GameEntry::Sound->GetPlayingSound(id);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->group, "UISound");
    EXPECT_EQ(playing->params.volumeInSoundGroup, 0.0f);
    EXPECT_FALSE(GameEntry::Sound->GetSoundGroup("UISound")->mute);
    EXPECT_FALSE(GameEntry::Setting->GetBool("Setting.UISoundMuted", false));

    GameEntry::LGlobaData->ChangeAudioSetting(true);
    const int audible = SoundExtension::PlayUISound(GameEntry::Sound, 1, {}, true);
    EXPECT_GT(GameEntry::Sound->GetPlayingSound(audible)->params.volumeInSoundGroup, 0.0f);
    // An unknown row is reported as 0 here, whereas the music call reports it with an empty
    // optional.
    EXPECT_EQ(SoundExtension::PlayUISound(GameEntry::Sound, 9999), 0);
}

// The settings buttons: the music switch mutes the group "Music" (and so its stored setting), the sound switch
// only silences new UI sounds; both are written into the save and come back from it on the next start.
TEST(SoundSettings, SwitchButtonsAreSavedAndActDifferently) {
    HarnessOptions options;
    options.dataDir = GameHarness::MakeTempDir("plinthra-switch");
    options.keepDataDir = true;
    {
        SoundBoot boot(options);
        LGlobalDataComponent* global = GameEntry::LGlobaData;
        auto save = UserDataManager::Instance()->GetUserData();
        boot.h.Step(); // the save scheduler it brings starts
        // The presses below flip the current value, so the expected results hold only if both
        // switches start on.
        ASSERT_TRUE(global->OpenMusic() && global->OpenAudio());

        // With an argument the call changes the running game alone, and the save keeps its old
        // value.
        global->ChangeMusicSetting(false); // for this run only
        EXPECT_FALSE(global->OpenMusic());
        EXPECT_TRUE(save->MusicOn());
        // Needed before the button press: from off, the press would switch the music on instead of
        // off.
        global->ChangeMusicSetting(true);

        // Without an argument the call flips the current value and writes it into the save.
        global->ChangeMusicSetting(); // the music button
        // The checks on the group and its stored mute come after this refresh, which applies the
        // switch to the group.
        SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, false);
        EXPECT_FALSE(global->OpenMusic());
        EXPECT_FALSE(save->MusicOn());
        EXPECT_TRUE(GameEntry::Sound->GetSoundGroup("Music")->mute);
        EXPECT_TRUE(GameEntry::Setting->GetBool("Setting.MusicMuted"));

        global->ChangeAudioSetting(); // the sound button
        EXPECT_FALSE(global->OpenAudio());
        EXPECT_FALSE(save->SoundOn());
        EXPECT_FALSE(GameEntry::Sound->GetSoundGroup("UISound")->mute);
        // The fallback is true, so reading false shows that the stored value is there and was not
        // changed by the sound button.
        EXPECT_FALSE(GameEntry::Setting->GetBool("Setting.UISoundMuted", true));
        const int id = SoundExtension::PlayUISound(GameEntry::Sound, 1);
        ASSERT_GT(id, 0);
        EXPECT_EQ(GameEntry::Sound->GetPlayingSound(id)->params.volumeInSoundGroup, 0.0f);

        global->ChangeMusicSetting(); // pressed again: back on
        SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, false);
        EXPECT_TRUE(save->MusicOn());
        EXPECT_FALSE(GameEntry::Sound->GetSoundGroup("Music")->mute);
        // A third press leaves the music off. Ending on on would prove nothing, since that is also
        // how a fresh save starts.
        global->ChangeMusicSetting();
        boot.h.SetFocus(false); // the save is written on focus loss
        boot.h.Step();
    }
    SoundBoot again(options);
    // Fetches the save before the switches are read, as their values are kept in it.
    UserDataManager::Instance()->GetUserData();
    EXPECT_FALSE(GameEntry::LGlobaData->OpenMusic());
    EXPECT_FALSE(GameEntry::LGlobaData->OpenAudio());
    std::filesystem::remove_all(options.dataDir);
}

TEST(SoundSettings, GroupChangesAreStoredOnlyForExistingGroups) {
    SoundBoot boot;
    // The number of stored names shows that the two calls below, one with an empty group name and
    // one with an unknown name, add no setting.
    const std::size_t before = GameEntry::Setting->Helper().GetAllSettingNames().size();
    SoundExtension::Mute(GameEntry::Sound, "", true);
    SoundExtension::SetVolume(GameEntry::Sound, "Nope", 0.5f);
    EXPECT_EQ(GameEntry::Setting->Helper().GetAllSettingNames().size(), before);

    SoundExtension::SetVolume(GameEntry::Sound, "UISound", 0.25f);
    // "Sound" and "UISound" are separate groups with separate keys, so one gets a mute and the
    // other a volume without mixing.
    SoundExtension::Mute(GameEntry::Sound, "Sound", true);
    EXPECT_FLOAT_EQ(GameEntry::Setting->GetFloat("Setting.UISoundVolume"), 0.25f);
    EXPECT_TRUE(GameEntry::Setting->GetBool("Setting.SoundMuted"));
    EXPECT_FLOAT_EQ(GameEntry::Sound->GetSoundGroup("UISound")->volume, 0.25f);
}

TEST(SoundSettings, StoppedMusicFadesOutAndIsForgotten) {
    SoundBoot boot;
    std::optional<int> first = SoundExtension::PlayBGMMusic(GameEntry::Sound, 1);
    std::optional<int> second = SoundExtension::PlayBGMMusic(GameEntry::Sound, 3);
    ASSERT_TRUE(first && second);
    // Only one music id is remembered, so starting row 3 replaces the id of row 1.
    EXPECT_EQ(SoundExtension::MusicSerialId(), second);
    SoundExtension::StopMusic(GameEntry::Sound);
    // The id is dropped at once, while the sound itself may still be fading; it is checked only
    // after 1.2 seconds.
    EXPECT_FALSE(SoundExtension::MusicSerialId().has_value());
    boot.h.StepSeconds(1.2f);
    EXPECT_EQ(GameEntry::Sound->GetPlayingSound(*second), nullptr);
}

} // namespace

namespace Korvani::Plinthra {
namespace {

// The winning shot of a small level, with the sound switch on and off: the pops come before the win, each
// once the shot is fired, and at the row's volume only with the switch on.
TEST(PlayedUISounds, AWinningShotPlaysItsPopsThenTheWin) {
    constexpr int kBubblePop = 4;
    constexpr int kLevelWin = 18;
    struct Case {
        const char* name;
        bool soundOn;
        float volume;
    };
    // With the switch off the same sounds must still be recorded, in the same order, but at volume
    // 0.
    for (const Case& c : {Case{"sound on", true, 1.0f}, Case{"sound off", false, 0.0f}}) {
        SCOPED_TRACE(c.name);
        ::Plinthra::Test::BoardHarness board;
        ASSERT_TRUE(board.ready());
        ASSERT_TRUE(board.EnterBoard(
            ::Plinthra::Test::BoardHarness::Fixture({{1, 1, 0, 0, 0, 3}, {102}}, {1, 1, 1}, "Pet", 1, 1)));
        ASSERT_NE(GameEntry::LGlobaData, nullptr);
        // Set after the board is entered, because the component belongs to the game that the board
        // harness has booted.
        GameEntry::LGlobaData->ChangeAudioSetting(c.soundOn);
        // Taken just before the shot as the lower limit for the record, which can also hold sounds
        // from entering the board. It must come from the same clock as the recorded times.
        const double firedAt = Engine::Time::unscaledTime();
        board.Shoot(0, 2);
        ASSERT_TRUE(board.game().StepUntil([] { return Global::GameStatus == GameEndType::GameWin; }, 600));
        // The win status can be set before its sound is played, so a little more time is given
        // before the record is read.
        board.game().Step(2);

        std::vector<SoundExtension::PlayedUISound> afterShot;
        for (const auto& played : SoundExtension::PlayedUISounds()) {
            if (played.time >= firedAt) {
                afterShot.push_back(played);
            }
        }
        // Gives an iterator to the earliest sound with this id, or end(). The iterators stay valid
        // because the vector is not changed after this point.
        const auto first = [&afterShot](int id) {
            return std::find_if(afterShot.begin(), afterShot.end(),
                                [id](const SoundExtension::PlayedUISound& p) { return p.uiSoundId == id; });
        };
        const auto pop = first(kBubblePop);
        const auto win = first(kLevelWin);
        ASSERT_NE(pop, afterShot.end()) << "the match pops";
        ASSERT_NE(win, afterShot.end()) << "the level is won";
        // The position must be strictly earlier, but the time may be equal, since two sounds
        // played in one frame can share a time.
        EXPECT_LT(pop - afterShot.begin(), win - afterShot.begin());
        EXPECT_LE(pop->time, win->time);
        // The win sound must be played exactly once, while the number of pops is left open.
        EXPECT_EQ(std::count_if(afterShot.begin(), afterShot.end(),
                                [](const SoundExtension::PlayedUISound& p) { return p.uiSoundId == kLevelWin; }),
                  1);
        EXPECT_FLOAT_EQ(pop->volume, c.volume);
        EXPECT_FLOAT_EQ(win->volume, c.volume);
        // Starts at 1 because each entry is compared with the one before it.
        for (std::size_t i = 1; i < afterShot.size(); ++i) {
            EXPECT_LE(afterShot[i - 1].time, afterShot[i].time) << "oldest first";
        }
    }
}

} // namespace
} // namespace Korvani::Plinthra

// Several sound settings changed in one frame reach "Plinthra.dat" together when that frame ends, and come
// back on the next start.
TEST(SoundSettings, ChangesOfOneFrameAreStoredTogetherWhenItEnds) {
    HarnessOptions options;
    options.dataDir = GameHarness::MakeTempDir("plinthra-sound-frame");
    options.keepDataDir = true;
    const auto file = options.dataDir / "Plinthra.dat";
    // Opens the file anew on each call to see what is on disk at that moment; a file that cannot
    // be opened gives an empty string.
    const auto read = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    {
        SoundBoot boot(options);
        // Lets writes still waiting from start-up finish, so that the text read next is a stable
        // base for comparison.
        boot.h.Step(2);
        const std::string before = read();
        // Without this, two failed reads would compare as equal and the check in the middle of the
        // frame would pass for nothing.
        ASSERT_FALSE(before.empty());
        SoundExtension::SetVolume("Music", 0.7f);
        SoundExtension::Mute("Sound", true);
        SoundExtension::SetVolume("UISound", 0.4f);
        EXPECT_EQ(read(), before) << "nothing is written in the middle of the frame";
        boot.h.Step();
        EXPECT_NE(read(), before) << "the frame's changes are written when it ends";
        EXPECT_FALSE(GameEntry::Setting->savePending());
        // No step follows, so this change reaches the file only if shutting down writes what is
        // still pending.
        SoundExtension::Mute("Music", true); // changed in the last frame of the run
    }
    SoundBoot again(options);
    // The fallback values in these checks differ from the expected ones, so a setting that was not
    // stored fails instead of passing by default.
    EXPECT_FLOAT_EQ(GameEntry::Setting->GetFloat("Setting.MusicVolume", -1.0f), 0.7f);
    EXPECT_TRUE(GameEntry::Setting->GetBool("Setting.SoundMuted", false));
    EXPECT_FLOAT_EQ(GameEntry::Setting->GetFloat("Setting.UISoundVolume", -1.0f), 0.4f);
    EXPECT_TRUE(GameEntry::Setting->GetBool("Setting.MusicMuted", false)) << "a change as the run ends is kept";
    std::filesystem::remove_all(options.dataDir);
}
