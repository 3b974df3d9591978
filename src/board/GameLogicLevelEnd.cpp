// The level's end: the win and loss checks, the reward shots, the dialogs and the way back to the map.
#include "board/GameLogic.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/BubbleManager.h"
#include "board/BubbleTypes.h"
#include "board/GameLogicShared.h"
#include "board/LevelManager.h"
#include "forms/MaskForm.h"
#include "forms/SceneLoadManager.h"
#include "frame/DebugUtils.h"
#include "frame/DelayUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SceneId.h"
#include "frame/SoundExtension.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRScene.h"
#include "map/AchievementManager.h"
#include "map/LifeManager.h"
#include "map/SuperStreakManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/SoundComponent.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserDataUploader.h"
#include "playerdata/UserMapData.h"
#include "services/analytics/DataAnalyticsStaticBaseClass.h"
#include "services/social/KVFacebookHelper.h"

#include <algorithm>
#include <array>

namespace Korvani::Plinthra {
using GameLogicShared::PlaySound;
using GameLogicShared::Save;
namespace BT = BubbleTypes;

// --- level end ---

void GameLogic::CheckGameWin() {
    // One verdict is given per level: LevelWin and LevelFail set _levelComplete, so later calls
    // stop here until PurchaseContinue clears it. Until the turn has ended nothing is judged,
    // because removals still running can change the goal count or the shots.
    if (_levelComplete || !m_turn.Ended(BubbleShot)) {
        return;
    }
    // The death bubble is judged before the goal, so a shot that meets the goal and hits one still
    // loses.
    if (_hitDeathBubble) {
        LevelFail();
        return;
    }
    const int G = _levelData.GoalNum;
    const int g = _goalNum;
    const int b = _ballNum;
    const bool H = HasBubble();
    GameTargetType target{};
    try {
        target = _levelData.TargetType();
    } catch (const std::invalid_argument&) {
        // A level whose target cannot be read gets no verdict here, neither win nor loss.
        return;
    }
    if (target == GameTargetType::Pet) {
        // The goal is tested before the shots, so collecting the last pet with the last shot (3 of
        // 3, no shots left) wins. An empty board with 2 of 3 collected loses, since nothing is
        // left to free.
        if (g >= G) {
            LevelWin();
        } else if (b == 0 || !H) {
            LevelFail();
        }
    } else if (target == GameTargetType::Star) {
        // Clearing the board wins even if the goal count is short. The test G > 0 keeps a level
        // with goal 0 from being won at its first check, as 0 >= 0 would hold.
        if (!H) {
            LevelWin();
        } else if (G > 0 && g >= G) {
            LevelWin();
        } else if (b == 0) {
            LevelFail();
        }
    }
}

// Ends one collection that RemoveStar or the animal case of DoRemoveBubble added to the turn. The
// release comes before CheckGameWin, which asks whether the turn has ended.
void GameLogic::SetGoalNum() {
    m_turn.ReleaseCollecting();
    GoalNum(_goalNum + 1);
    CheckGameWin();
}

// Starts the win in stages: after a pause the board drops, then the leftover shots are fired, and
// CheckGameFinish leads on to DoGameWin once the last of them has landed. Global::GameStatus is
// left alone here because CheckGameFinish needs it to be None.
void GameLogic::LevelWin() {
    _levelComplete = _gameWin = true;
    MaskForm::Show();
    SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, true);
    PlaySound(UISoundId::LevelComplete);
    for (int c = 1; c <= _levelData.ColorNum; ++c) {
        m_colors.AddColor(c);
    }
    FireEvent(GameFormGameEndEventArgs::Acquire());
    LevelDelay(
        0.6f,
        [this] {
            // The drop must come first: it sets _winDropBubblesDone, which CheckGameFinish
            // requires, and ShootRestBubbles calls that check at once when no shots are left.
            DropAllBubbles();
            ShootRestBubbles();
        },
        false);
    if (UserMapData* map = Snapshot()) {
        map->Reset();
    }
}

void GameLogic::DropAllBubbles() {
    for (int r = 0; r < static_cast<int>(_bubbleInfo.size()); ++r) {
        for (int c = 0; c < Config::GAME_MAX_COL; ++c) {
            Bubble* b = GetBubble(r, c);
            if (b == nullptr || !b->Alive()) {
                continue;
            }
            // Marked before it leaves, so a second pass over the board skips it.
            b->Alive(false);
            // A bubble whose hide status is off falls; one with another status is removed in
            // place.
            if (b->HideStatus() == BT::StatusOff) {
                DropBubble(b);
            } else {
                DirectRemove(b, "");
            }
        }
    }
    _winDropBubblesDone = true;
}

void GameLogic::ShootRestBubbles() {
    PlaySound(UISoundId::BonusShotsStart);
    m_rewardCount = 0;
    // With no shots left there is no landing to trigger the finish, so it is asked for here.
    if (_ballNum == 0) {
        CheckGameFinish();
        return;
    }
    PlaySound(UISoundId::BonusShotsFly);
    // BackToMain raises the serial, so ticks and landings that belong to an ended level recognise
    // it and do nothing more.
    const std::uint64_t serial = m_levelSerial;
    m_rewardInterval = DelayUtils::Interval(
        0.02f,
        [this, serial] {
            if (serial != m_levelSerial) {
                m_rewardInterval.Dispose();
                return;
            }
            // This skips a single tick and keeps the interval running, so the shot is tried again
            // 0.02 seconds later.
            if (_changingBubble) {
                return;
            }
            if (_ballNum == 0) {
                m_rewardInterval.Dispose();
                return;
            }
            Bubble* shot = RewardShotBubble();
            if (shot == nullptr) {
                m_rewardInterval.Dispose();
                return;
            }
            shot->SetRewardShoot([this, serial](Bubble* landed) {
                if (serial != m_levelSerial) {
                    return;
                }
                m_turn.ReleaseFall();
                // The nth landing pays n times 1000, so three leftover shots bring 1000 + 2000 +
                // 3000 = 6000.
                ++m_rewardCount;
                landed->ShowRewardExplodeScore(m_rewardCount * 1000);
                AddScore(m_rewardCount * 1000);
                PlaySound(UISoundId::BonusShotBurst);
                // Nothing may be falling between two shots as well; CheckGameFinish also asks for
                // a shot count of 0, so an early landing does not end the level.
                if (m_turn.NothingFalling()) {
                    CheckGameFinish();
                }
            });
            m_falling.emplace_back(shot);
            DecreaseBubbleNoWarn();
            FireEvent(GameFormShootLaunchBubbleEventArgs::Acquire());
            // Paired with the ReleaseFall in the landing callback; without it the finish could
            // come while shots are in the air.
            m_turn.AddFall();
            PlaySound(UISoundId::Shoot);
        },
        false);
}

// Hands over the ready bubble and refills the launcher behind it. The launcher object is
// remembered from the ready bubble's parent, so it is still known on a later call that finds no
// ready bubble. The result can be null, and the caller then stops the interval.
Bubble* GameLogic::RewardShotBubble() {
    Bubble* shot = _readyBubble.Get();
    Engine::GameObject* parent = shot != nullptr ? shot->gameObject()->parent() : m_launcher.Get();
    if (shot != nullptr) {
        m_launcher = parent;
    }
    // The launcher takes the next waiting bubble, or a fresh one once the queue is used up.
    if (!LaunchBubble()) {
        if (auto* pool = BubbleManager::Instance()) {
            if (Bubble* fresh = pool->Get(m_launcher.Get())) {
                fresh->Init(nullptr, Config::BUBBLE_RANDOM_FLAG, nullptr);
                _readyBubble = fresh;
            }
        }
    }
    // Left set, this flag would make the interval in ShootRestBubbles skip its ticks.
    _changingBubble = false;
    // Nothing was ready on entry, so the bubble just placed becomes the shot and the launcher is
    // filled a second time.
    if (shot == nullptr) {
        shot = _readyBubble.Get();
        _readyBubble.Reset();
        if (!LaunchBubble()) {
            _readyBubble.Reset();
        }
        _changingBubble = false;
    }
    return shot;
}

void GameLogic::DecreaseBubbleNoWarn() {
    BallNum(_ballNum - 1);
    auto* e = GameFormSetBallNumEventArgs::Acquire();
    e->warn = false;
    FireEvent(e);
}

// Called after the drop and after landings; whichever call finds the last condition met ends the
// level. DoGameWin then changes GameStatus from None, so a further call does nothing.
void GameLogic::CheckGameFinish() {
    if (Global::GameStatus == GameEndType::None && m_turn.NothingFalling() && _levelComplete && _gameWin &&
        _ballNum == 0 && _winDropBubblesDone) {
        DoGameWin();
    }
}

void GameLogic::RefreshStar() {
    // Reaching a threshold exactly earns its star: with thresholds 1000, 2000 and 3000, a score of
    // 2000 gives two stars and 999 gives none.
    star = _score < _levelData.Star1Score   ? 0
           : _score < _levelData.Star2Score ? 1
           : _score < _levelData.Star3Score ? 2
                                            : 3;
}

void GameLogic::DoGameWin() {
    DebugUtils::Info("GameWin", "GameWin:DoGameWin");
    Global::GameStatus = GameEndType::GameWin;
    if (auto* lives = LifeManager::Instance()) {
        lives->AddUserLife(1, false, true);
    }
    RefreshStar();
    DebugUtils::Info("GameWin", "GameWin:star:" + std::to_string(star));
    auto* manager = UserDataManager::Instance();
    auto save = Save();
    const int level = Global::Level;
    // Read before SetLevelStar below writes the new stars; afterwards a first win could not be
    // told from a replay.
    const int before = manager != nullptr ? manager->GetLevelStar(level) : 0;
    const int reached = save != nullptr ? save->Level() : 0;
    // A first clear wins a level at or above the one the player has reached; replays of won levels never
    // raise the level again, whatever their stars.
    const bool firstClear = before <= 0 && level >= std::max(1, reached);
    // Looser than firstClear: a level 7 without stars, won by a player who has reached 9, is a
    // FirstPass but does not count as a first clear.
    FirstPass = before <= 0;
    if (manager != nullptr) {
        manager->SetLevelStar(level, star);
        manager->SetLevelScore(level, _score);
    }
    if (firstClear && save != nullptr) {
        if (auto* streak = SuperStreakManager::Instance()) {
            streak->UpdateSuperStreakReward();
        }
        if (auto* achievements = AchievementManager::Instance()) {
            if (_levelData.TargetType() == GameTargetType::Pet) {
                achievements->UpdateProgress(6, _levelData.GoalNum);
            }
            achievements->UpdateProgress(5, _useSkillNum);
            achievements->UpdateProgress(4, _collectableBubbleNum);
            achievements->UpdateProgress(2, star);
            // Reports the level as it was before the raise below.
            achievements->UpdateProgress(3, save->Level());
        }
        save->Level(std::max(save->Level(), level + 1));
        auto* levels = LevelManager::Instance();
        // Clearing the last level raises the save to one past the maximum, and that value is not
        // submitted.
        if (levels != nullptr && save->Level() <= levels->GetMaxLevel() && !save->FacebookId().empty()) {
            if (auto* facebook = KVFacebookHelper::Instance()) {
                facebook->SubmitCurrentLevel();
            } else {
                DebugUtils::LogError(DebugType::Facebook, "no social-network component: the level is not submitted");
            }
        }
    }
    winEffSerialId = PlaySound(UISoundId::LevelWin);
    MaskForm::Hide();
    DebugUtils::Info("GameWin", "GameWin:ShowGameWinDlg");
    LevelDelay(
        0.6f, [this] { ShowGameWinDlg(); }, true);
    LogFinishLevel(FinishLevelType::win);
    // Uploading follows the writes of stars, score and level.
    if (auto* uploader = UserDataUploader::Instance()) {
        uploader->UploadAllData(false, nullptr);
    }
}

void GameLogic::ShowGameWinDlg() {
    OpenForm(UIFormId::GameWinForm);
}

// Unlike a win, a loss sets GameStatus at once. The mask shown here stays up through the two
// seconds until ShowGameFailDlg hides it.
void GameLogic::LevelFail() {
    Global::GameStatus = GameEndType::GameFail;
    _levelComplete = _gameFail = true;
    MaskForm::Show();
    SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, true);
    FireEvent(GameFormGameEndEventArgs::Acquire());
    PlaySound(UISoundId::LevelFail);
    LevelDelay(
        2.0f, [this] { ShowGameFailDlg(); }, true);
    if (UserMapData* map = Snapshot()) {
        map->Reset();
    }
    if (auto* uploader = UserDataUploader::Instance()) {
        uploader->UploadAllData(false, nullptr);
    }
}

void GameLogic::ShowGameFailDlg() {
    MaskForm::Hide();
    OpenForm(UIFormId::GameFailForm);
}

void GameLogic::PurchaseContinue() {
    MoveLeft5Displayed(false);
    MoveLeft10Displayed(false);
    _levelComplete = false;
    BallNum(_ballNum + 10);
    _changingBubble = false;
    // Left set, CheckGameWin below would fail the level again at once, whatever the ten added
    // shots.
    _hitDeathBubble = false;
    Global::GameStatus = GameEndType::None;
    FireEvent(GameFormPurchaseContinueEventArgs::Acquire());
    CheckGameWin();
    CheckGameFinish();
}

void GameLogic::StopWinSound() {
    if (winEffSerialId > 0) {
        if (GameEntry::Sound != nullptr) {
            (void)GameEntry::Sound->StopSound(winEffSerialId);
        }
        // Cleared so that a second call does not stop the same id again.
        winEffSerialId = -1;
    }
}

void GameLogic::BackToMain() {
    StopWinSound();
    ++m_levelSerial; // the level's pending steps end with it
    m_rewardInterval.Dispose();
    OpenForm(UIFormId::LoadSceneForm);
    CloseForm(UIFormId::GameForm);
    Framework::DataTableComponent* tables = GameEntry::DataTable != nullptr
                                                ? GameEntry::DataTable
                                                : Framework::Components::Get<Framework::DataTableComponent>();
    const auto* table = tables != nullptr ? tables->GetDataTable<DRScene>() : nullptr;
    const DRScene* row = table != nullptr ? table->GetDataRow(static_cast<int>(SceneId::Main)) : nullptr;
    // A missing row stops the scene load alone; the forms are still switched below.
    if (row == nullptr) {
        DebugUtils::LogError(DebugType::Battle, "the scene table has no main scene");
    } else if (auto* loader = SceneLoadManager::Instance()) {
        loader->AsyncLoadScene(row->AssetName(), this, false, LoadSceneMode::Single);
    }
    CloseForm(UIFormId::GameRetryForm);
    // This is not a level delay: the level has just been ended, and the main form has to open
    // after that.
    DelayUtils::Delay(
        0.2f, [this] { OpenForm(UIFormId::MainForm); }, true);
}

void GameLogic::LogFinishLevel(FinishLevelType finishLevel) {
    const double t = Engine::Time::time();
    isPlaying = false;
    // Indexed by the enum's value, so the names must stay in the order of FinishLevelType.
    static constexpr std::array<const char*, 3> kNames{"win", "fail", "quit"};
    DataAnalyticsStaticBaseClass::LogThinkingAnalyticsEvent(
        AnalyticsEvent::finish_level, {{"result", std::string(kNames[static_cast<std::size_t>(finishLevel)])},
                                       {"play_time", t - startTime - static_cast<double>(PauseDuration)},
                                       {"level", std::int64_t{Global::Level}}});
    // Cleared after use: at time 130, with a start at 10 and 20 paused, the event reports 100
    // seconds played.
    PauseDuration = 0.0f;
}

// Sets by hand what CheckGameFinish asks for, skipping the board drop and the reward shots of
// LevelWin. The finish still needs nothing falling and a GameStatus of None.
void GameLogic::Pass() {
    if (_levelComplete) {
        return;
    }
    GoalNum(_levelData.GoalNum);
    _levelComplete = _gameWin = true;
    BallNum(0);
    Score(_levelData.Star3Score);
    _winDropBubblesDone = true;
    CheckGameFinish();
}

} // namespace Korvani::Plinthra
