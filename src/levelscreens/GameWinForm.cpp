/*
 * Runs the dialog for a won level. OnInit binds the nodes and buttons, OnOpen resets what an
 * earlier opening left behind and slides the panel in, and the end of the slide's first leg starts
 * the score count-up and the star sequences. The dialog is left by a button or by a main form
 * refresh event; both paths share m_closing, so only the first of them arranges the return to the
 * map. Slide, count-up and star callbacks can fire after the dialog has gone, so they hold weak
 * references and look them up before use.
 */
#include "levelscreens/GameWinForm.h"

#include "board/BoosterManager.h"
#include "board/GameLogic.h"
#include "board/LevelManager.h"
#include "forms/AddressablePreload.h"
#include "forms/UIExpand.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SoundId.h"
#include "frame/TextId.h"
#include "frame/datatable/DRLevel.h"
#include "platform/assets/Asset.h"
#include "platform/framework/DataTable.h"
#include "platform/templates/Template.h"
#include "platform/timer/Timers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "playerdata/PlayerDataEvents.h"

#include "services/social/FBRankPanel.h"

#include <cmath>
#include <string>

namespace Korvani::Plinthra {

// Rounding up keeps the count within its ticks: 1010 / 20 = 50.5 becomes 51, and twenty steps give
// 1020, which the count-up cuts back to 1010. Rounding down would stop at 1000. A score of 0 gives
// a step of 0, which does no harm because the first tick already finds the target reached.
int GameWinForm::CountUpStep(int score) {
    return static_cast<int>(std::ceil(static_cast<float>(score) / static_cast<float>(kCountUpTicks)));
}

void GameWinForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    // Without a template instance nothing is bound, and the later methods work with empty
    // references.
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_rankNode = refs->Child("Ani/RankNode");
    m_rankPanel = refs->Child<FBRankPanel>("Ani/RankNode");
    m_nextBtn = refs->Child<Engine::Button>("Ani/Bg/BtnNext");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    m_difficultNode = refs->Child("Ani/Bg/Difficult");
    m_level = refs->Child<Engine::Label>("Ani/Bg/lvbg/EnterLevel");
    m_finalScore = refs->Child<Engine::Label>("Ani/Bg/EnterGame/ScoreBg/Score");
    for (int i = 0; i < 3; ++i) {
        m_enterStar.at(i) = refs->Child("Ani/Bg/EnterGame/starimgbg/EnterDlgStar" + std::to_string(i + 1));
    }
    m_light = refs->Child("Ani/Bg/EnterGame/Light");
    // Both buttons lead to the same handler, so going on and closing take the same way out.
    UIHelper::AddButtonListener(m_nextBtn.Get(), [this] { OnClickCloseBtn(); });
    UIHelper::AddButtonListener(
        m_closeBtn.Get(), [this] { OnClickCloseBtn(); }, false);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/BtnNext/StartBtnLabel"), TextId::kNext);
    UIExpand::SetLocalizationText(refs->Child<Engine::Label>("Ani/Bg/EnterGame/ScoreBg/ScoreTitleBg/ScoreTitle"),
                                  TextId::kScore);
    if (m_nextBtn.Get() != nullptr) {
        UIHelper::GetButtonStandbyAction(m_nextBtn->gameObject());
    }
    auto* cache = AddressablePreload::Instance();
    auto asset = cache != nullptr ? cache->GetAsset<Engine::TextAsset>("GameWinStar") : nullptr;
    // The template is parsed once here and instantiated for each burst. If the preloaded asset is
    // missing, it stays null and ShowStarEffect returns null.
    m_starEff = asset != nullptr ? Engine::Template::Parse(asset->text(), "GameWinStar") : nullptr;
    if (!m_starEff) {
        DebugUtils::LogError(DebugType::UI, "the win dialog has no GameWinStar effect");
    }
}

Engine::GameObject* GameWinForm::ShowStarEffect(Engine::GameObject* parent) {
    if (!m_starEff || parent == nullptr) {
        return nullptr;
    }
    Engine::GameObject* made = m_starEff->Instantiate(parent);
    // The timer holds a weak reference, so nothing happens if the burst was already destroyed with
    // its parent. Callers must not keep the returned pointer past kStarEffectLife.
    Engine::WeakRef<Engine::GameObject> ref = made;
    Engine::Timers::After(kStarEffectLife, [ref] {
        if (Engine::GameObject* o = ref.Get()) {
            Engine::GameObject::Destroy(o);
        }
    });
    return made;
}

void GameWinForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    const auto* levels = GameEntry::DataTable != nullptr ? GameEntry::DataTable->GetDataTable<DRLevel>() : nullptr;
    m_config = levels != nullptr ? levels->GetDataRow(Global::Level) : nullptr;
    // A missing row is not fatal: the level is then shown as an ordinary one, with its number
    // taken from Global::Level.
    if (m_config == nullptr) {
        DebugUtils::Log(DebugType::UI, "win dialog: level " + std::to_string(Global::Level) + " has no table row");
    }
    SetText(m_finalScore.Get(), "0");

    const bool ordinary = m_config == nullptr || m_config->Hard() == 1;
    if (Engine::GameObject* mark = m_difficultNode.Get()) {
        mark->SetActive(!ordinary);
    }
    UIExpand::SetLocalizationText(m_level.Get(), ordinary ? TextId::kLevel : TextId::kHardLevel,
                                  {m_config != nullptr ? m_config->Id() : Global::Level});
    for (std::size_t i = 0; i < m_enterStar.size(); ++i) {
        // Killed before the star is hidden, or a delayed callback from an earlier opening could
        // show it again.
        m_starSeq.at(i).Kill();
        if (Engine::GameObject* starNode = m_enterStar.at(i).Get()) {
            starNode->SetActive(false);
        }
    }

    if (Engine::GameObject* glow = m_light.Get()) {
        // The glow's turn repeats without end, so the former one is removed before a new one
        // starts; otherwise each opening would add another.
        Engine::Tweens::Kill(glow);
        glow->transform().localRotation = 0;
        Engine::Tweens::RotateLocal(glow, -359, 20, Engine::RotateMode::FastBeyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart);
    }

    // The old slide goes first, because its callback would start a second count-up.
    m_formAni.Kill();
    Engine::GameObject* ani = m_aniNode.Get();
    Engine::GameObject* rank = m_rankNode.Get();
    Engine::Tweens::Kill(ani);
    Engine::Tweens::Kill(rank);
    if (rank != nullptr) {
        rank->transform().localPosition = {0, 300, 0};
    }
    if (ani != nullptr) {
        // The panel comes from the left at -720, overshoots to 18, swings back to -4 and settles
        // at 0, in 0.16 + 0.12 + 0.08 = 0.36 seconds. The callback sits after the first leg, so
        // the score and stars start while the panel is still settling.
        ani->transform().localPosition = {-720, 0, 0};
        Engine::WeakRef<GameWinForm> self = this;
        m_formAni = Engine::Tweens::NewSequence(ani);
        m_formAni.Append(Engine::Tweens::MoveLocalX(ani, 18, kSlideInFirst));
        m_formAni.AppendCallback([self] {
            if (GameWinForm* form = self.Get()) {
                form->StartScoreAndStars();
            }
        });
        m_formAni.Append(Engine::Tweens::MoveLocalX(ani, -4, 0.12f));
        m_formAni.Append(Engine::Tweens::MoveLocalX(ani, 0, 0.08f));
    } else {
        // With no panel to slide, the score and stars start at once instead of not at all.
        StartScoreAndStars();
    }

    // Clearing before subscribing keeps a reopened dialog from handling one event twice.
    m_events.Clear();
    m_events.On<MainFormRefreshEventArgs>(
        [this](void* sender, MainFormRefreshEventArgs& e) { FBLoginSucc(sender, e); });
}

void GameWinForm::StartScoreAndStars() {
    const GameLogic* logic = GameLogic::Instance();
    const int target = logic->Score();
    // The record is shared because it must outlive this call. Each opening gets its own, so counts
    // from two openings do not mix.
    auto count = std::make_shared<CountUp>();
    count->step = CountUpStep(target);
    Engine::WeakRef<Engine::Label> label = m_finalScore;
    // The timer's action holds the record; the pulses only look it up, so it goes once the timer stops.
    count->timer = DelayUtils::Interval(
        kCountUpTick,
        [count, label, target] {
            // A pulse of 0.02 + 0.02 seconds fills a whole 0.04 second tick, so the last one may
            // still be running; two at once would both write the label's scale.
            count->pulse.Kill();
            // Covers a score of 0 as well: the timer stops on its first tick and the label keeps
            // the 0 written by OnOpen.
            if (count->score >= target) {
                count->timer.Dispose();
                return;
            }
            Engine::Label* text = label.Get();
            Engine::GameObject* node = text != nullptr ? text->gameObject() : nullptr;
            // The record owns this pulse, so a strong reference in the pulse's callback would make
            // the two keep each other alive.
            std::weak_ptr<CountUp> record = count;
            count->pulse = Engine::Tweens::NewSequence(node);
            if (node != nullptr) {
                count->pulse.Append(Engine::Tweens::Scale(node, 1.05f, 0.02f));
            }
            count->pulse.AppendCallback([record, label, target] {
                const auto state = record.lock();
                if (!state) {
                    return;
                }
                // The number grows when the label is at its largest, not on the tick itself. For
                // 1010 it runs 51, 102 and so on to 969, and the next step of 1020 is cut to 1010.
                state->score += state->step;
                if (state->score >= target) {
                    state->score = target;
                    state->timer.Dispose();
                }
                if (Engine::Label* shown = label.Get()) {
                    shown->SetText(std::to_string(state->score));
                }
            });
            if (node != nullptr) {
                count->pulse.Append(Engine::Tweens::Scale(node, 1.0f, 0.02f));
            }
        },
        false);

    const int stars = logic->Star();
    constexpr std::array<UISoundId, 3> kSounds = {UISoundId::WinStar1, UISoundId::WinStar2, UISoundId::WinStar3};
    for (int i = 0; i < 3; ++i) {
        // The first star shows for every win, even one below the first threshold.
        if (i > 0 && stars < i + 1) {
            continue;
        }
        Engine::WeakRef<Engine::GameObject> starNode = m_enterStar.at(static_cast<std::size_t>(i));
        Engine::WeakRef<GameWinForm> self = this;
        Engine::Sequence& sequence = m_starSeq.at(static_cast<std::size_t>(i));
        sequence.Kill();
        sequence = Engine::Tweens::NewSequence(starNode.Get());
        if (i > 0) {
            // The stars follow one another: the first at once, the second after 0.4 seconds and
            // the third after 0.8.
            sequence.AppendInterval(0.4f * static_cast<float>(i));
        }
        sequence.AppendCallback([self, starNode, sound = kSounds.at(static_cast<std::size_t>(i))] {
            // Dialog and star are checked separately: the sound needs the form, while showing the
            // star needs only its own node.
            if (GameWinForm* form = self.Get()) {
                form->PlayUISound(sound);
            }
            if (Engine::GameObject* shown = starNode.Get()) {
                shown->SetActive(true);
            }
        });
    }
}

void GameWinForm::OnClickCloseBtn() {
    if (m_closing) {
        return;
    }
    // Set before anything is queued, so a second tap or a refresh event during the closing finds
    // it and returns.
    m_closing = true;
    UIFormStateManger* queue = UIFormStateManger::Instance();
    if (queue != nullptr) {
        queue->PushState(UIFormStateType::SuperStreakFormState);
    }
    BoosterManager::Instance()->UnlockBooster(Global::Level, true);
    if (queue != nullptr) {
        queue->PushState(UIFormStateType::ShowInterstitialAdState, true);
        // The return to the map is pushed after the streak and the interstitial.
        queue->PushState(UIFormStateType::BackToMainState);
    } else {
        DebugUtils::LogError(DebugType::UI, "no popup queue: back to the map at once");
        // Without a queue the streak and interstitial states are skipped, but the booster unlock
        // above has still been made and the player still gets back to the map.
        GameLogic::Instance()->BackToMain();
    }
    Close();
}

// The way out when the main form refreshes while the dialog is open. It queues only the return to
// the map, with no streak or interstitial state, and passes false to UnlockBooster where the
// button path passes true.
void GameWinForm::FBLoginSucc(void*, Framework::GameEventArgs&) {
    if (m_closing) {
        return;
    }
    m_closing = true;
    BoosterManager::Instance()->UnlockBooster(Global::Level, false);
    if (UIFormStateManger* queue = UIFormStateManger::Instance()) {
        queue->PushState(UIFormStateType::BackToMainState);
    } else {
        GameLogic::Instance()->BackToMain();
    }
    Close();
}

void GameWinForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // The handler captures this, so the subscription must not outlast the open dialog. The
    // count-up is not stopped here; it ends by itself and writes the label only while that exists.
    m_events.Clear();
    if (LevelManager* levels = LevelManager::Existing()) {
        levels->GetFriendsScoreCallFail(nullptr);
    }
}

} // namespace Korvani::Plinthra
