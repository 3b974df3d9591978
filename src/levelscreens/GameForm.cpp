/*
 * Builds the level screen from its template and turns the board's events into what the player
 * sees. OnInit looks up the layers, slots and panels; OnOpen subscribes to the events and calls
 * RefreshUI, which clears the screen and has GameLogic create the attempt's bubbles, and which
 * runs again for each new attempt. A shot goes from ShootBubble through Launch and LaunchNext to
 * the MoveIntoReady routine, and m_launching blocks further shots until that ends. m_levelRound is
 * raised by RefreshUI and OnClose, so a star or animal that lands late can tell that its attempt
 * is over.
 */
#include "levelscreens/GameForm.h"

#include "board/BoardEvents.h"
#include "board/Bubble.h"
#include "board/GameLogic.h"
#include "board/GameTargetType.h"
#include "board/effects/BoardEffects.h"
#include "board/effects/CatDrop.h"
#include "board/effects/ExtraScore.h"
#include "board/effects/GuideLinePoint.h"
#include "board/effects/StarCollect.h"
#include "forms/AddressablePreload.h"
#include "forms/MaskForm.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIFormStateManger.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/DebugUtils.h"
#include "frame/GMConfigManager.h"
#include "frame/GameEntry.h"
#include "frame/Global.h"
#include "frame/SoundExtension.h"
#include "frame/SoundId.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "levelscreens/GameBooster.h"
#include "levelscreens/GameBottomUI.h"
#include "levelscreens/GameSettingWidget.h"
#include "levelscreens/GameSkillBtn.h"
#include "levelscreens/GameTopUI.h"
#include "levelscreens/LevelScreenEvents.h"
#include "map/AchievementBoard.h"
#include "platform/assets/Asset.h"
#include "platform/core/Time.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "playerdata/UserData.h"
#include "playerdata/UserDataManager.h"
#include "playerdata/UserMapData.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace Korvani::Plinthra {

namespace {

// Destroys what an attempt left in a layer. Nodes in keep belong to the template and merely live
// in the same layer. Entries of keep are only compared, so a null one does no harm and callers can
// pass their lookups unchecked, and a null layer is accepted as well.
void EmptyLayer(Engine::GameObject* layer, std::initializer_list<const Engine::GameObject*> keep) {
    if (layer == nullptr) {
        return;
    }
    // Iterates over a copy, so the loop is not disturbed if destroying a child changes the layer's
    // own list.
    const std::vector<Engine::GameObject*> children = layer->children();
    for (Engine::GameObject* child : children) {
        if (std::find(keep.begin(), keep.end(), child) == keep.end() && !child->isDestroying()) {
            // Out of the layer at once, so the board built right after is the layer's only content.
            child->SetActive(false);
            Engine::GameObject::Destroy(child);
        }
    }
}

// The preloaded template `key`; null (logged) without it.
std::shared_ptr<const Engine::Template> LoadTemplate(const char* key) {
    // Null is passed along from step to step, so a missing cache, a missing asset and a failed
    // parse all end in the same log line and the same null.
    auto* cache = AddressablePreload::Instance();
    auto asset = cache != nullptr ? cache->GetAsset<Engine::TextAsset>(key) : nullptr;
    auto made = asset != nullptr ? Engine::Template::Parse(asset->text(), key) : nullptr;
    if (!made) {
        DebugUtils::LogError(DebugType::UI, std::string("the level screen has no template ") + key);
    }
    return made;
}

} // namespace

GameForm* GameForm::Current() {
    if (GameEntry::UI == nullptr) {
        return nullptr;
    }
    // The cast gives null for a null form as well as for a form of another type, so callers have
    // one test to make.
    return dynamic_cast<GameForm*>(UIExtension::GetUIForm(GameEntry::UI, UIFormId::GameForm));
}

void GameForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    Engine::GameObject* root = gameObject();
    m_bubbleLayer = root->FindChild("SafeArea/BubbleNode/Bubble");
    if (Engine::GameObject* layer = m_bubbleLayer.Get()) {
        m_smokeLayer = layer->FindChild("Smoke");
        m_cannonLayer = layer->FindChild("Cannon");
        m_line = layer->FindChild("line");
        if (const auto* rect = layer->GetComponent<Engine::RectTransform>()) {
            // The layer's resting height as the template has it. Scrolling moves the layer up from
            // here, and OnClose and InitMoveBubblesUp put it back, so it has to be read before
            // anything scrolls.
            m_layerStartY = rect->anchoredPosition().y;
        }
    }
    m_bot = root->FindChild("SafeArea/Bot");
    for (int i = 0; i < 4; ++i) {
        m_slots[i] = root->FindChild("SafeArea/BottomFront/Slot" + std::to_string(i));
    }
    m_safeArea = root->FindChild("SafeArea");
    m_left = root->FindChild("SafeArea/Left");
    m_right = root->FindChild("SafeArea/Right");
    if (!m_safeArea || !m_left || !m_right) {
        DebugUtils::LogError(DebugType::UI, "the level screen's template " + AssetName() +
                                                " lacks the safe area or its walls: nothing can be aimed");
    }
    m_pass = root->FindChild("Pass");
    m_effectLayer = root->FindChild("SafeArea/AniNode");
    if (Engine::GameObject* pass = m_pass.Get()) {
        UIHelper::AddButtonListener(pass->GetComponent<Engine::Button>(), [] { GameLogic::Instance()->Pass(); });
    }
    if (!m_bubbleLayer || !m_smokeLayer || !m_cannonLayer || !m_line || !m_bot || !m_slots[0] || !m_slots[1] ||
        !m_slots[2] || !m_slots[3] || !m_pass) {
        DebugUtils::LogError(DebugType::UI,
                             "the level screen's template " + AssetName() +
                                 " lacks a board layer, the bottom line, a shooter slot or the pass button");
    }
    m_levelWin = root->FindChild("SafeArea/LevelWin");
    if (!m_levelWin) {
        DebugUtils::LogError(DebugType::UI, "the level screen's template " + AssetName() + " lacks the win banner");
    }
    m_bg = root->FindChild("SafeArea/bg");
    m_movingMask = root->FindChild("MovingMask");
    m_movingTip = root->FindChild("MovingMask/MovingTip");
    if (Engine::GameObject* tip = m_movingTip.Get()) {
        if (Engine::GameObject* text = tip->FindChild("Text")) {
            UIExpand::SetLocalizationText(text->GetComponent<Engine::Label>(), TextId::kScrollTip);
        }
    }
    if (!m_bg || !m_movingMask || !m_movingTip) {
        DebugUtils::LogError(DebugType::UI, "the level screen's template " + AssetName() +
                                                " lacks the background or the opening scroll's mask and tip");
    }
    m_goalIcon = root->FindChild("SafeArea/Top/Goal/Icon");
    m_animalArea = root->FindChild("SafeArea/AniNode/Target");
    if (Engine::GameObject* bottom = root->FindChild("SafeArea/BottomFront")) {
        m_bottomUI = bottom->AddComponent<GameBottomUI>();
        m_bottomUI->Build();
    }
    if (Engine::GameObject* top = root->FindChild("SafeArea/Top")) {
        m_topUI = top->AddComponent<GameTopUI>();
    }
    if (Engine::GameObject* setting = root->FindChild("Setting")) {
        m_setting = setting->AddComponent<GameSettingWidget>();
    }
    if (!m_goalIcon || !m_animalArea || !m_bottomUI || !m_setting || !m_topUI) {
        DebugUtils::LogError(DebugType::UI, "the level screen's template " + AssetName() +
                                                " lacks the goal icon, the animal area, a panel or the settings");
    }
    // Above everything else of the screen.
    m_achievementBoard = AchievementBoard::Create(root);
    if (!m_achievementBoard) {
        DebugUtils::LogError(DebugType::UI, "the level screen has no achievement toast");
    }
    // These come after the lookups because they use them: each skill button takes the effect
    // layer, the launcher slot and a place in the bottom panel, and the guide line may fall back
    // on the board's line node.
    MakeSkills();
    MakeGuideLine();
}

// Each button is held twice: in m_skills, through which this form calls Init and Stop, and in the
// bottom panel's skillBtn, through which the charge, fill and empty-all events reach it. Without
// the template the loop does not run and both stay empty.
void GameForm::MakeSkills() {
    const auto button = LoadTemplate("GameSkillBtn");
    for (int i = 0; button && i < kSkillCount; ++i) {
        if (Engine::GameObject* slot =
                gameObject()->FindChild("SafeArea/BottomFront/Skills/Slot" + std::to_string(i))) {
            GameSkillBtn* skill = button->Instantiate(slot)->AddComponent<GameSkillBtn>();
            skill->effectLayer = m_effectLayer;
            skill->target = m_slots[0];
            m_skills[i] = skill;
            if (GameBottomUI* bottom = m_bottomUI.Get()) {
                bottom->skillBtn[i] = skill;
            }
        } else {
            DebugUtils::LogError(DebugType::UI, "the level screen lacks skill slot " + std::to_string(i));
        }
    }
}

GameBooster* GameForm::Booster(int index) const {
    const GameBottomUI* bottom = m_bottomUI.Get();
    return bottom != nullptr ? bottom->Booster(index) : nullptr;
}

GameSkillBtn* GameForm::SkillBtn(int index) const {
    return index >= 0 && index < kSkillCount ? m_skills[index].Get() : nullptr;
}

void GameForm::MakeGuideLine() {
    // The dots' component type comes with the board's effects, which may not have been loaded yet.
    BoardEffects::RegisterTemplateTypes();
    m_guideDots.clear();
    m_shownDots = 0;
    const auto point = LoadTemplate("GuideLinePoint");
    // Above the board and below the bottom panel; the board's own line node stands in for an older template.
    Engine::GameObject* parent = gameObject()->FindChild("SafeArea/GuideLineNode");
    if (parent == nullptr) {
        parent = m_line.Get();
    }
    for (int i = 0; point && parent != nullptr && i < Config::GuidelinePointNum; ++i) {
        GuideLinePoint* dot = point->Instantiate(parent)->GetComponent<GuideLinePoint>();
        // Each dot is made from the same template, so once one lacks the component the rest would
        // lack it too and the loop gives up.
        if (dot == nullptr) {
            DebugUtils::LogError(DebugType::UI, "the guide line's dot template has no GuideLinePoint");
            return;
        }
        dot->Init();
        m_guideDots.emplace_back(dot);
    }
}

// The ready bubble's own colour wins over the argument whenever it is above 0, which is why
// callers can pass 0. Type 3 goes with no colour, type 1 with a colour, and type 2 with a colour
// while GuideLineUsed holds. Colours above 5 take the sprite of colour 1: a ready bubble of colour
// 7 with the guide line used ends as SetSprite(1, 2).
void GameForm::RefreshGuideLine(int color) {
    GameLogic* logic = GameLogic::Instance();
    if (const Bubble* ready = logic->ReadyBubble(); ready != nullptr && ready->Color() > 0) {
        color = ready->Color();
    }
    int type = 3;
    if (color > 0) {
        type = logic->GuideLineUsed() ? 2 : 1;
        if (color > 5) {
            color = 1;
        }
    }
    for (const auto& weak : m_guideDots) {
        if (GuideLinePoint* dot = weak.Get()) {
            dot->SetSprite(color, type);
        }
    }
}

void GameForm::ShowExtraScore(int score, Engine::Vec3 pos, float delayTM) {
    Engine::GameObject* layer = m_effectLayer.Get();
    const auto& item = GameLogic::Instance()->extraScore;
    if (layer == nullptr || !item) {
        return;
    }
    Engine::GameObject* made = item->Instantiate(layer);
    made->transform().SetPosition(pos);
    if (ExtraScore* popup = made->GetComponent<ExtraScore>()) {
        popup->ShowExtraScore(score, delayTM);
    } else {
        // Without its component the popup would stay on the effect layer until the next RefreshUI
        // empties it, so it is removed here.
        Engine::GameObject::Destroy(made);
    }
}

Engine::GameObject* GameForm::Slot(int index) const {
    return index >= 0 && index < 4 ? m_slots[index].Get() : nullptr;
}

const char* GameForm::BackgroundFor(int level) {
    // The backgrounds repeat every 45 levels: remainders 0 to 15 give bg2, 16 to 30 give bg3 and
    // 31 to 44 give bg1. Level 20 shows bg3, level 80 (remainder 35) shows bg1, and level 45
    // (remainder 0) is back at bg2.
    const int k = level % 45;
    return k <= 15 ? "bg2" : k > 30 ? "bg1" : "bg3";
}

void GameForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    if (Engine::GameObject* bg = m_bg.Get()) {
        if (auto* image = bg->GetComponent<Engine::Image>()) {
            // Without the art (tests, tools) the plain colour of the template stays.
            (void)image->SetSpriteByKey(BackgroundFor(Global::Level));
        }
    }
    MaskForm::Hide();
    UIExtension::CloseUIForm(GameEntry::UI, UIFormId::LoadSceneForm);
    if (Engine::GameObject* pass = m_pass.Get()) {
        pass->SetActive(GMConfigManager::IsOpen());
    }
    GameLogic* logic = GameLogic::Instance();
    // The form has just been stretched over its group: lay it out before reading where its bottom line is.
    Engine::UiSystem::Layout();
    if (Engine::GameObject* bot = m_bot.Get()) {
        logic->ViewBot = bot->transform().position().y;
    }
    if (GameSettingWidget* setting = m_setting.Get()) {
        setting->Init();
    }
    // The flag is raised inside the routine after its one-frame wait. A close before that stops
    // the routine with the flag still down, so the next opening or resume tries again.
    if (!m_initAdapt) {
        StartRoutine(DoRectAdapt());
    }
    // Cleared before subscribing, so an opening without a close before it does not leave the
    // handlers doubled, which would for example count a star twice.
    m_events.Clear();
    m_events.On<StartGameEventArgs>([this](void*, StartGameEventArgs&) { RefreshUI(); });
    m_events.On<GameFormMoveBubbleEventArgs>([this](void*, GameFormMoveBubbleEventArgs&) { OnMoveBubble(); });
    m_events.On<GameFormShootLaunchBubbleEventArgs>(
        [this](void*, GameFormShootLaunchBubbleEventArgs&) { OnShootLaunchBubble(); });
    m_events.On<GameFormPurchaseContinueEventArgs>(
        [this](void*, GameFormPurchaseContinueEventArgs&) { OnPurchaseContinue(); });
    m_events.On<GameFormUpdateReadyBubbleEventArgs>([this](void*, GameFormUpdateReadyBubbleEventArgs& e) {
        const Bubble* ready = GameLogic::Instance()->ReadyBubble();
        // A ready bubble with no colour of its own (below 1) falls back on the colour the event
        // carries, and both the guide dots and the glow then use that one.
        const int color = ready != nullptr && ready->Color() >= 1 ? ready->Color() : e.color;
        RefreshGuideLine(color);
        if (GameBottomUI* bottom = m_bottomUI.Get()) {
            bottom->UpdateReadyBubbleBg(color);
        }
    });
    m_events.On<GameFormShowExtraScoreEventArgs>(
        [this](void*, GameFormShowExtraScoreEventArgs& e) { ShowExtraScore(e.score, e.pos, e.delayTM); });
    m_events.On<GameFormCollectStarEventArgs>([this](void*, GameFormCollectStarEventArgs& e) { OnCollectStar(e.pos); });
    m_events.On<GameFormCollectAnimalEventArgs>(
        [this](void*, GameFormCollectAnimalEventArgs& e) { OnCollectAnimal(e.pos); });
    m_events.On<GameFormShowMultiRemoveWordEventArgs>(
        [this](void*, GameFormShowMultiRemoveWordEventArgs& e) { ShowMultiRemoveWord(e.word); });
    m_events.On<GameFormWarnLeftEventArgs>([this](void*, GameFormWarnLeftEventArgs&) {
        if (GameBottomUI* bottom = m_bottomUI.Get()) {
            bottom->ShowWarning();
        }
    });
    m_events.On<GameFormShowComboEventArgs>([this](void*, GameFormShowComboEventArgs&) {
        if (GameBottomUI* bottom = m_bottomUI.Get()) {
            bottom->ShowCombo();
        }
    });
    m_events.On<GameFormChargeSkillEventArgs>([this](void*, GameFormChargeSkillEventArgs& e) {
        if (GameBottomUI* bottom = m_bottomUI.Get()) {
            bottom->ChargeSkill(e.color);
        }
    });
    m_events.On<GameFormFillSkillEventArgs>([this](void*, GameFormFillSkillEventArgs& e) {
        if (GameBottomUI* bottom = m_bottomUI.Get()) {
            bottom->FillSkill(e.color);
        }
    });
    m_events.On<GameFormEmptyAllSkillsEventArgs>([this](void*, GameFormEmptyAllSkillsEventArgs&) {
        if (GameBottomUI* bottom = m_bottomUI.Get()) {
            bottom->EmptyAllSkills();
        }
        SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::SkillsEmptied);
    });
    m_events.On<GameFormGameEndEventArgs>([this](void*, GameFormGameEndEventArgs&) { OnGameEnd(); });
    m_events.On<GameFormSetBallNumEventArgs>(
        [this](void*, GameFormSetBallNumEventArgs& e) { SetShootBubbleNum(e.warn); });
    m_events.On<GameFormChangeToThreeBallEventArgs>(
        [this](void*, GameFormChangeToThreeBallEventArgs&) { OnChangeToThreeBall(); });
    m_events.On<GameFormShowPhoenixEventArgs>([this](void*, GameFormShowPhoenixEventArgs&) { OnShowPhoenix(); });
    m_events.On<GameFormBallNumChangeEventArgs>(
        [this](void*, GameFormBallNumChangeEventArgs& e) { OnBallNumChange(e.add, e.pos); });
    m_events.On<GameFormShowDeathEventArgs>([this](void*, GameFormShowDeathEventArgs& e) { OnShowDeath(e.pos); });
    m_events.On<GameFormProcessStartBoostersEventArgs>([this](void*, GameFormProcessStartBoostersEventArgs&) {
        if (GameBottomUI* bottom = m_bottomUI.Get()) {
            bottom->StartProcessStartBoosters();
        }
    });
    // The handlers are in place before the board is built, so an event raised during the building
    // can reach them.
    RefreshUI();
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        bottom->InitBooster();
        bottom->OnOpen();
    }
}

void GameForm::OnClose(bool isShutdown, const std::any& userData) {
    // Dropped before the routines are stopped, so no event can start a new routine in between.
    m_events.Clear();
    ++m_levelRound;
    // Every level starts with its top row in view: the scroll of the level before must not carry over.
    if (Engine::GameObject* layer = m_bubbleLayer.Get()) {
        if (auto* rect = layer->GetComponent<Engine::RectTransform>()) {
            rect->SetAnchoredPosition({rect->anchoredPosition().x, m_layerStartY});
        }
    }
    // A stopped routine never gets to the steps after its wait. What it would have undone at its
    // end is therefore undone by hand below: the scroll's mask, the masks of the slot moves and
    // the launch lock.
    StopAllRoutines();
    if (m_scrollMask) {
        m_scrollMask = false;
        MaskForm::Hide();
    }
    // One Hide for each Show still owed by a MoveIntoSlot3 that was cut short. A run that ends
    // normally lowers the same count itself, so no mask is taken down twice.
    for (; m_slotMoveMasks > 0; --m_slotMoveMasks) {
        MaskForm::Hide();
    }
    if (GameSettingWidget* setting = m_setting.Get()) {
        setting->OnClose();
    }
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        bottom->StopSwitch();
        bottom->OnClose();
    }
    for (const auto& skill : m_skills) {
        if (GameSkillBtn* s = skill.Get()) {
            s->Stop();
        }
    }
    m_flying = false;
    m_guideLineOk = false;
    HideGuideLine();
    if (m_launching) {
        // A move cut short must not leave the shooter locked for the next level.
        m_launching = false;
        GameLogic::Instance()->LaunchBubbleEnd();
    }
    FormBase::OnClose(isShutdown, userData);
}

// Old content is cleared first, then the panels are reset, then the board makes its grid, the
// ready bubble and the waiting one. The steps that read those bubbles, such as the guide dots, the
// glow and the shot counter, have to come after that. Touch goes off at the start and is not given
// back here but at the end of the popups queued by PushForms.
void GameForm::RefreshUI() {
    GameLogic* logic = GameLogic::Instance();
    logic->DisableTouch();
    m_guideLineOk = false;
    m_flying = false;
    HideGuideLine();
    Engine::GameObject* smoke = m_smokeLayer.Get();
    Engine::GameObject* cannon = m_cannonLayer.Get();
    EmptyLayer(smoke, {});
    // The line node and the smoke and cannon layers are children of the bubble layer and have to
    // survive it, so they are kept here and the latter two are emptied on their own. The animal
    // area is kept out of the effect layer's clearing in the same way.
    EmptyLayer(m_bubbleLayer.Get(), {m_line.Get(), smoke, cannon});
    EmptyLayer(cannon, {});
    EmptyLayer(m_animalArea.Get(), {});
    // Effects of the attempt before (phoenix, +2/-2 icons, the death effect) go with it.
    EmptyLayer(m_effectLayer.Get(), {m_animalArea.Get()});
    // Forgotten so that OnShowDeath makes a new effect instead of showing the one just destroyed.
    m_deathEff = nullptr;
    StopRoutine(m_levelWinRun);
    if (Engine::GameObject* banner = m_levelWin.Get()) {
        banner->SetActive(false);
    }
    m_animalCount = 0;
    ++m_levelRound;
    // A restart can come while the opening scroll still runs. Left going, that scroll would move
    // the new board and then fire the event for its end.
    StopRoutine(m_initMoveRun);
    StopRoutine(m_tipRun);
    m_initMoving = false;
    if (Engine::GameObject* mask = m_movingMask.Get()) {
        mask->SetActive(false);
    }
    for (int i = 0; i < kSkillCount; ++i) {
        if (GameSkillBtn* skill = m_skills[i].Get()) {
            skill->Init(i, logic->GetLevelData());
        }
    }
    m_showScore = 0;
    m_showPercent = 0.0f;
    if (logic->GetLevelData().BubbleMap.empty()) {
        // Opened outside a level: nothing to build.
        return;
    }
    if (GameTopUI* top = m_topUI.Get()) {
        top->InitTopUI();
    }
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        // Empties the waiting slots, so it has to run before the board puts new bubbles into them.
        bottom->ResetSlots();
        bottom->StartTurns();
    }
    logic->CreateGameBubbles(m_bubbleLayer.Get(), smoke, cannon);
    logic->CreateShootBubble(Slot(0));
    logic->CreateWaitBubble(Slot(1), Slot(2));
    RefreshGuideLine(0);
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        bottom->ResetGirlAni();
        const Bubble* ready = logic->ReadyBubble();
        bottom->UpdateReadyBubbleBg(ready != nullptr ? ready->Color() : -1);
    }
    SetShootBubbleNum(true);
    InitMoveBubblesUp();
    ShowAchievementToast();
    SoundExtension::PlayBGMMusic(GameEntry::Sound, MusicId::Level);
}

// Picks the unfinished achievement with the highest progress among those at or above
// kToastMinProgress, or null when none qualifies. Finished ones (a ratio of 1 or more) are left
// out, and on equal progress the first in the manager's list wins, as std::max_element keeps the
// first of equals.
AchievementManager::Entry GameForm::NearlyDoneAchievement() {
    auto* manager = AchievementManager::Instance();
    if (manager == nullptr) {
        return nullptr;
    }
    std::vector<AchievementManager::Entry> canShowList;
    for (const AchievementManager::Entry& data : manager->CurrentAchievement()) {
        if (data == nullptr) {
            continue;
        }
        const int group = data->config.Group();
        // Counters that the player cannot push in one level (logins, levels, ...) are never teased here.
        if (group == 1 || group == 3 || group == 7 || group == 8) {
            continue;
        }
        // Group 2 must also be within 3 steps of its target. With a target of 50, progress 46
        // leaves 4 and is skipped whatever its ratio, while 47 goes on to the ratio test.
        if (group == 2 && data->Target() - data->progress > 3) {
            continue;
        }
        const float ratio = data->GetProgress();
        if (ratio >= kToastMinProgress && ratio < 1.0f) {
            canShowList.push_back(data);
        }
    }
    if (canShowList.empty()) {
        return nullptr;
    }
    return *std::max_element(canShowList.begin(), canShowList.end(),
                             [](const auto& a, const auto& b) { return a->GetProgress() < b->GetProgress(); });
}

void GameForm::ShowAchievementToast() {
    AchievementBoard* board = m_achievementBoard.Get();
    if (board == nullptr) {
        return;
    }
    if (AchievementManager::Entry data = NearlyDoneAchievement()) {
        board->Show(data, kToastDelay);
    }
}

// Puts the layer at its resting height and, for a board taller than the screen, starts the scroll
// that brings its lower rows into view. The popups are queued in both cases.
void GameForm::InitMoveBubblesUp() {
    StopRoutine(m_initMoveRun);
    m_initMoving = false;
    Engine::GameObject* layer = m_bubbleLayer.Get();
    auto* rect = layer != nullptr ? layer->GetComponent<Engine::RectTransform>() : nullptr;
    if (rect != nullptr) {
        rect->SetAnchoredPosition({rect->anchoredPosition().x, m_layerStartY});
    }
    GameLogic* logic = GameLogic::Instance();
    // Rows past the eleventh do not fit the screen.
    const int hidden = logic->LvTotalRowNum() - Config::GAME_MAX_ROW + 1;
    auto* states = UIFormStateManger::Instance();
    // If GAME_MAX_ROW is 12, a board of 11 rows gives 0 and stays where it is, while 15 rows give
    // 4 and scroll by four rows.
    if (hidden >= 1 && rect != nullptr) {
        m_initMoving = true;
        // A row is as high as the bubble's diameter less 6, the same height ScrollBubbleLayer
        // uses; the two must agree or later scrolls would no longer land on whole rows. With a
        // diameter of 70 and four hidden rows the target is 4 * 64 = 256 above the resting height.
        m_initBubbleContentPos = m_layerStartY + (logic->BubbleDiameter() - 6.0f) * static_cast<float>(hidden);
        if (Engine::GameObject* mask = m_movingMask.Get()) {
            mask->SetActive(true);
        }
        if (Engine::GameObject* tip = m_movingTip.Get()) {
            auto* manager = UserDataManager::Instance();
            const auto save = manager != nullptr ? manager->GetUserData() : nullptr;
            // The tip is for players up to level 20. Without a save it stays hidden.
            const bool newPlayer = save != nullptr && save->Level() <= 20;
            tip->SetActive(newPlayer);
            StopRoutine(m_tipRun);
            // Made invisible before the fade starts, because FadeTip begins from whatever alpha it
            // finds.
            if (auto* group = tip->GetComponent<Engine::CanvasGroup>()) {
                group->alpha = 0.0f;
            }
            if (newPlayer) {
                m_tipRun = StartRoutine(FadeTip(1.0f, kTipFadeIn));
            }
        }
        StartInitMove(Config::BubbleMoveBackSpeed);
        // Pushed before PushForms adds its own states, so the scroll stands ahead of the notices.
        if (states != nullptr) {
            states->PushState(UIFormStateType::InitMoveBubblesUpState);
        }
    }
    PushForms();
}

void GameForm::StartInitMove(float speed) {
    // One scroll at a time: two routines would both write the layer's position, and each would
    // fire the event for its end.
    StopRoutine(m_initMoveRun);
    m_initMoveRun = StartRoutine(InitMove(speed));
}

// Starts the scroll again at double speed without a jump: InitMove begins at the layer's present
// position, and its target m_initBubbleContentPos has not changed.
void GameForm::SpeedUpInitMove() {
    if (Engine::GameObject* mask = m_movingMask.Get()) {
        mask->SetActive(true);
    }
    StartInitMove(Config::BubbleMoveBackSpeed * 2.0f);
}

// Raises the layer by speed times the frame's time until it reaches m_initBubbleContentPos, with
// std::min keeping a long frame from overshooting. If the layer is missing or already there the
// loop is skipped, but the steps after it still run, so the mask comes down and the event for the
// end is fired in that case too.
Engine::Routine GameForm::InitMove(float speed) {
    Engine::GameObject* layer = m_bubbleLayer.Get();
    auto* rect = layer != nullptr ? layer->GetComponent<Engine::RectTransform>() : nullptr;
    if (rect != nullptr) {
        const Engine::Vec2 from = rect->anchoredPosition();
        float y = from.y;
        while (y < m_initBubbleContentPos) {
            co_await Engine::NextFrame{};
            y = std::min(m_initBubbleContentPos, y + speed * Engine::Time::deltaTime());
            rect->SetAnchoredPosition({from.x, y});
        }
    }
    m_initMoving = false;
    if (Engine::GameObject* mask = m_movingMask.Get()) {
        mask->SetActive(false);
    }
    if (auto* events = Framework::Events()) {
        events->Fire(this, GameFormInitBubbleMoveEventArgs::Acquire());
    }
    StopRoutine(m_tipRun);
    m_tipRun = StartRoutine(FadeTip(0.0f, kTipFadeOut));
}

// Starts from the alpha the tip has now, so a fade-out that interrupts the fade-in goes on from
// the point reached. The time has to be above 0: otherwise the loop does not run and the alpha
// stays as it is.
Engine::Routine GameForm::FadeTip(float to, float time) {
    Engine::GameObject* tip = m_movingTip.Get();
    auto* group = tip != nullptr ? tip->GetComponent<Engine::CanvasGroup>() : nullptr;
    if (group == nullptr) {
        co_return;
    }
    const float from = group->alpha;
    for (float t = 0; t < time;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        group->alpha = from + (to - from) * std::min(t / time, 1.0f);
    }
}

void GameForm::PushForms() {
    Global::SelectStartBooster = !Global::StartBooster.empty();
    auto* states = UIFormStateManger::Instance();
    // With no queue there is no last popup to give touch back after RefreshUI turned it off, so it
    // is turned on here.
    if (states == nullptr) {
        DebugUtils::LogError(DebugType::UI, "no popup queue: the level starts without its notices");
        GameLogic::Instance()->EnableTouch();
        return;
    }
    // Touch stays off until the last of them, the video offer, has ended.
    states->PushState(UIFormStateType::TargetFormState);
    states->PushState(UIFormStateType::GraphTeachFormState);
    states->PushState(UIFormStateType::ProcessStartBoostersState);
    states->PushState(UIFormStateType::TextTeachFormState, false);
    states->PushState(UIFormStateType::WatchVideoFormState);
}

void GameForm::SetShootBubbleNum(bool warn) {
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        bottom->SetShootBubbleNum(GameLogic::Instance()->BallNum(), warn);
    }
}

// Fires the ready bubble at an empty cell and returns whether it did. The shot is refused, with
// nothing changed, when the board forbids it, no bubble is ready, another launch or flight is
// under way, or the target lies outside its row, has no cell or is already taken.
bool GameForm::ShootBubble(int row, int col) {
    GameLogic* logic = GameLogic::Instance();
    // The order of the tests matters: the row's sign is checked before GetColNum is asked for its
    // length, and the column's range before the cell itself is looked up.
    const bool validLine = row >= 0 && col >= 0 && col < GameLogic::GetColNum(row) &&
                           logic->GetCell(row, col) != nullptr && logic->GetBubble(row, col) == nullptr;
    if (!logic->CanUseBooster() || logic->ReadyBubble() == nullptr || m_launching || m_flying || !validLine) {
        return false;
    }
    HideGuideLine();
    m_guideLineOk = false;
    Launch();
    AttachShootBubble(row, col);
    return true;
}

// The caller must have made sure that there is a ready bubble, as it is used here without a test;
// ShootBubble does so.
void GameForm::Launch() {
    GameLogic* logic = GameLogic::Instance();
    Bubble* ready = logic->ReadyBubble();
    if (ready->BubbleType() == "COLOR_BUBBLE" || ready->BubbleType() == "DRAGON_BUBBLE") {
        logic->TeachBoosterUsed = true;
        ready->ClearColorBubbleEffect();
    }
    ready->Alive(true);
    logic->IceBreakEffectPlayed = false;
    SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::Shoot);
    logic->Shoot();
    // Has to come before the two steps that read the shots left: the counter's label, and
    // LaunchNext, which decides from BallNum whether another waiting bubble is due.
    logic->DecreaseBubble();
    SetShootBubbleNum(true);
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        bottom->ShowShootAni();
    }
    if (logic->ThreeBallUsed) {
        ThreeBubbleLaunch(kShootMoveTime);
    } else {
        LaunchBubble(kShootMoveTime);
    }
}

void GameForm::LaunchBubble(float time) {
    LaunchNext(time, false);
}

void GameForm::ThreeBubbleLaunch(float time) {
    LaunchNext(time, true);
}

// Refills the shooter after a shot. The board first makes the next bubble the ready one, then a
// new waiting bubble is created if the shots allow it, and MoveIntoReady slides them into place.
// The glow is hidden at the start and comes back when that routine ends.
void GameForm::LaunchNext(float time, bool threeBall) {
    GameLogic* logic = GameLogic::Instance();
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        bottom->HideReadyBubbleBg();
    }
    // On a refusal no routine starts, so m_launching must not be raised yet: nothing would lower
    // it again before the form closes.
    if (!logic->LaunchBubble()) {
        return;
    }
    m_launching = true;
    Engine::WeakRef<Bubble> waiting;
    // The place in the queue where the newly made bubble is expected. In three-ball mode one
    // bubble is already waiting at index 0, so the new one comes second.
    const std::size_t newSlot = threeBall ? 1 : 0;
    // The shots left have to cover the bubbles already shown. In normal mode one is in the
    // launcher, so a new waiting bubble needs at least 2 shots; in three-ball mode another one
    // waits as well, so it needs at least 3.
    if (logic->BallNum() > (threeBall ? 2 : 1)) {
        logic->CreateWaitBubble(Slot(1), Slot(2));
        // The new bubble stays hidden until the launch has ended.
        if (const std::vector<Bubble*> queue = logic->ShootBubbleList(); queue.size() > newSlot) {
            waiting = queue[newSlot];
            queue[newSlot]->gameObject()->SetActive(false);
        }
    }
    Engine::WeakRef<Bubble> moveUp;
    // In three-ball mode the bubble left at the head of the queue moves up into the first waiting
    // slot while the ready one goes to the launcher. The comparison keeps the new, still hidden
    // bubble out of this move.
    if (const std::vector<Bubble*> queue = logic->ShootBubbleList();
        threeBall && !queue.empty() && queue.front() != waiting.Get()) {
        moveUp = queue.front();
    }
    StartRoutine(MoveIntoReady(logic->ReadyBubble(), waiting, moveUp, time));
}

void GameForm::AttachShootBubble(int row, int col) {
    GameLogic* logic = GameLogic::Instance();
    logic->BubbleShot = false;
    logic->AttachShootBubble(row, col);
    // The cannon layer is moved to the end first and the smoke layer second, so both come after
    // the newly attached bubble in the child order, with the smoke last.
    for (Engine::GameObject* layer : {m_cannonLayer.Get(), m_smokeLayer.Get()}) {
        if (layer != nullptr && layer->parent() != nullptr) {
            layer->SetAsLastSibling();
        }
    }
}

// Slides the ready bubble into the launcher and, in three-ball mode, the first waiting one into
// slot 3. The bubbles are held weakly because the board may destroy them between two frames. With
// nothing to move the time still runs out and the ending is reached, which matters because the
// launch lock is released there.
Engine::Routine GameForm::MoveIntoReady(Engine::WeakRef<Bubble> next, Engine::WeakRef<Bubble> waiting,
                                        Engine::WeakRef<Bubble> moveUp, float time) {
    struct Move {
        Engine::WeakRef<Bubble> bubble;
        Engine::GameObject* slot;
        Engine::Vec3 from;
        float fromScale;
        float toScale;
    };
    std::vector<Move> moves;
    const auto add = [&moves](Bubble* b, Engine::GameObject* slot, float scale) {
        if (b != nullptr && slot != nullptr) {
            // The bubble changes its parent before its position is read, so the start is its
            // offset from the new slot and the move is that offset shrinking to zero: at u = 0.25
            // three quarters of it are left.
            b->gameObject()->SetParent(slot, true);
            moves.push_back({b, slot, b->transform().localPosition, b->transform().localScale.x, scale});
        }
    };
    add(next.Get(), Slot(0), 1.0f);
    add(moveUp.Get(), Slot(3), Config::WaitBubble1Scale);
    for (float t = 0; t < time;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        const float u = std::min(t / time, 1.0f);
        for (const Move& m : moves) {
            // A bubble taken out of its slot meanwhile (a reward shot) is no longer ours to move.
            if (Bubble* b = m.bubble.Get(); b != nullptr && b->gameObject()->parent() == m.slot && !b->Falling()) {
                b->transform().localPosition = m.from * (1.0f - u);
                b->SetScale(m.fromScale + (m.toScale - m.fromScale) * u);
            }
        }
    }
    if (Bubble* w = waiting.Get()) {
        w->gameObject()->SetActive(true);
    }
    // The lock and the board's own launch state end together. OnClose does the same two steps when
    // it stops this routine halfway.
    m_launching = false;
    GameLogic* logic = GameLogic::Instance();
    logic->LaunchBubbleEnd();
    RefreshGuideLine(0);
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        const Bubble* ready = logic->ReadyBubble();
        bottom->UpdateReadyBubbleBg(ready != nullptr ? ready->Color() : -1);
    }
}

void GameForm::OnCollectStar(Engine::Vec3 pos) {
    GameLogic* logic = GameLogic::Instance();
    // The star flies in any level, but it counts in a star level alone. The goal is raised when
    // the star arrives, not when it is collected.
    const bool counts = logic->GetLevelData().TargetType() == GameTargetType::Star;
    Engine::GameObject* layer = m_effectLayer.Get();
    Engine::GameObject* icon = m_goalIcon.Get();
    Engine::GameObject* star = layer != nullptr && logic->starItem ? logic->starItem->Instantiate(layer) : nullptr;
    if (star == nullptr || icon == nullptr) {
        // Nothing to fly: the star still reaches its counter.
        if (star != nullptr) {
            Engine::GameObject::Destroy(star);
        }
        if (counts) {
            logic->SetGoalNum();
            if (GameTopUI* top = m_topUI.Get()) {
                top->SetGoalNum(logic->GoalNum());
            }
        }
        return;
    }
    star->transform().SetPosition(pos);
    StarCollect* flight = star->GetComponent<StarCollect>();
    if (flight == nullptr) {
        flight = star->AddComponent<StarCollect>();
    }
    // A star of an earlier level or one that arrives after the level ended counts nothing.
    const std::uint64_t level = m_levelRound;
    flight->Fly(icon->transform().position(), [this, counts, level] {
        if (counts && level == m_levelRound) {
            GameLogic::Instance()->SetGoalNum();
            if (GameTopUI* top = m_topUI.Get()) {
                top->SetGoalNum(GameLogic::Instance()->GoalNum());
            }
        }
    });
}

void GameForm::OnCollectAnimal(Engine::Vec3 pos) {
    GameLogic* logic = GameLogic::Instance();
    const bool counts = logic->GetLevelData().TargetType() == GameTargetType::Pet;
    // Unlike a star, an animal counts for the goal at once. Just the number on the top panel waits
    // for the landing, so GoalNum may be ahead of what is shown.
    if (counts) {
        logic->SetGoalNum();
    }
    // The counter goes up when the figure lands on the pile.
    const std::uint64_t level = m_levelRound;
    // Handed to the drop, or called directly when there is no area, no template or no drop
    // component, so the panel is brought up to date on those paths too. An animal from an earlier
    // attempt changes nothing.
    const auto landed = [this, counts, level] {
        if (GameTopUI* top = m_topUI.Get(); counts && top != nullptr && level == m_levelRound) {
            top->SetGoalNum(GameLogic::Instance()->GoalNum());
        }
    };
    Engine::GameObject* area = m_animalArea.Get();
    if (area == nullptr || !logic->catDrop) {
        landed();
        return;
    }
    Engine::GameObject* figure = logic->catDrop->Instantiate(area);
    figure->transform().SetPosition(pos);
    if (CatDrop* drop = figure->GetComponent<CatDrop>()) {
        // Side by side from the area's left, wrapping after six.
        const Engine::Vec3 at = area->transform().position();
        const float step = logic->BubbleWorldRadius() > 0.0f ? logic->BubbleWorldRadius() * 2.0f : 0.5f;
        // Six places centred on the area, from 2.5 steps left to 2.5 steps right. With a radius of
        // 0.2 a step is 0.4, so the third figure (count 2) lands 0.2 left of the centre, and the
        // seventh is back at the first place.
        const float x = at.x + step * static_cast<float>(m_animalCount % 6 - 2.5f);
        ++m_animalCount;
        drop->DoDrop(x, at.y, landed);
    } else {
        Engine::GameObject::Destroy(figure);
        landed();
    }
}

void GameForm::OnMoveBubble() {
    // The board raised the mask for this move.
    MaskForm::Hide();
    GameLogic* logic = GameLogic::Instance();
    // Read before the board counts its rows again, as the difference sets the scroll. Going from
    // 15 rows to 13 gives -2, which lets the layer down by two rows. A board that had fewer than
    // GAME_MAX_ROW rows before the move is not scrolled.
    const int before = logic->CurrentRowTotal();
    logic->ResetCurrentRowTotal();
    const int change = logic->CurrentRowTotal() - before;
    if (change != 0 && before >= Config::GAME_MAX_ROW) {
        StartRoutine(ScrollBubbleLayer(change));
    }
}

// Moves the layer by the height of the rows gained or lost, after a short delay. Input is masked
// for the whole time, and m_scrollMask records this so that OnClose can lift the mask if the
// routine is stopped.
Engine::Routine GameForm::ScrollBubbleLayer(int rowChange) {
    MaskForm::Show();
    m_scrollMask = true;
    co_await Engine::Seconds{kScrollDelay};
    Engine::GameObject* layer = m_bubbleLayer.Get();
    auto* rect = layer != nullptr ? layer->GetComponent<Engine::RectTransform>() : nullptr;
    if (rect != nullptr) {
        const float rowHeight = GameLogic::Instance()->BubbleDiameter() - 6.0f;
        const Engine::Vec2 from = rect->anchoredPosition();
        // Never below the resting height. With rows of 64, a layer 128 above its rest that loses
        // three rows would end 64 below it and is held at the rest instead.
        const float to = std::max(m_layerStartY, from.y + static_cast<float>(rowChange) * rowHeight);
        float y = from.y;
        // Comparing floats for equality works here because std::min and std::max return the target
        // itself in the last step, for a move in either direction.
        while (y != to) {
            co_await Engine::NextFrame{};
            const float step = Config::BubbleMoveBackSpeed * Engine::Time::deltaTime();
            y = to > y ? std::min(to, y + step) : std::max(to, y - step);
            rect->SetAnchoredPosition({from.x, y});
        }
        if (auto* manager = UserDataManager::Instance()) {
            if (const auto map = manager->GetUserData()->UserMapData()) {
                // Stored once the layer has arrived, so the save gets the final height and not one
                // from the middle of the move.
                map->bubbleContentPositionY = y;
            }
        }
    }
    m_scrollMask = false;
    MaskForm::Hide();
}

void GameForm::OnPurchaseContinue() {
    // The bought shots need a shooter again: a new ready bubble and the waiting one(s).
    GameLogic* logic = GameLogic::Instance();
    SetShootBubbleNum(true);
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        bottom->ResetGirlAni();
    }
    // Hidden, not destroyed: OnShowDeath can place and show the same effect again if the bought
    // shots run out too.
    if (Engine::GameObject* death = m_deathEff.Get()) {
        death->SetActive(false);
    }
    SoundExtension::RefreshBGMMusicMute(GameEntry::Sound, false);
    logic->CreateShootBubble(Slot(0));
    logic->CreateWaitBubble(Slot(1), Slot(2));
    if (logic->ThreeBallUsed) {
        // The first waiting bubble of three-ball mode sits in its own slot, the next one in slot 2.
        PutFirstWaitingInSlot3();
        // One shot is in the launcher and one waits in slot 3, so a second waiting bubble needs
        // more than two.
        if (logic->BallNum() > 2) {
            logic->CreateWaitBubble(Slot(1), Slot(2));
        }
    }
    RefreshGuideLine(0);
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        const Bubble* ready = logic->ReadyBubble();
        bottom->UpdateReadyBubbleBg(ready != nullptr ? ready->Color() : -1);
    }
}

void GameForm::OnShootLaunchBubble() {
    GameLogic* logic = GameLogic::Instance();
    Bubble* ready = logic->ReadyBubble();
    // With no ready bubble a full launch is needed, with the lock and new waiting bubbles. If
    // there is one, it only has to be moved, and one that is already falling is left alone.
    if (ready == nullptr) {
        if (logic->ThreeBallUsed) {
            ThreeBubbleLaunch(kLaunchMoveTime);
        } else {
            LaunchBubble(kLaunchMoveTime);
        }
    } else if (!ready->Falling()) {
        // The board has already brought the next bubble up for its reward shots; only move it into place.
        StartRoutine(MoveIntoLauncher(ready));
    }
}

Engine::Routine GameForm::MoveIntoLauncher(Engine::WeakRef<Bubble> bubble) {
    Engine::GameObject* slot = Slot(0);
    if (Bubble* b = bubble.Get(); slot != nullptr && b != nullptr) {
        b->gameObject()->SetParent(slot, true);
        const Engine::Vec3 from = b->transform().localPosition;
        for (float t = 0; t < kLaunchMoveTime;) {
            co_await Engine::NextFrame{};
            t += Engine::Time::deltaTime();
            // Fetched again after each wait, because the bubble may have been destroyed in
            // between. Setting it to null on the way out makes the steps after the loop pass over
            // a bubble that is gone or no longer ready.
            b = bubble.Get();
            // A bubble that has left the launcher meanwhile (a reward shot) is the board's again.
            if (b == nullptr || b->Falling() || b != GameLogic::Instance()->ReadyBubble()) {
                b = nullptr;
                break;
            }
            b->transform().localPosition = from * (1.0f - std::min(t / kLaunchMoveTime, 1.0f));
        }
        if (b != nullptr) {
            b->SetScale(1.0f);
            RefreshGuideLine(0);
            if (GameBottomUI* bottom = m_bottomUI.Get()) {
                bottom->UpdateReadyBubbleBg(b->Color());
            }
        }
    }
}

void GameForm::OnGameEnd() {
    Engine::GameObject* banner = m_levelWin.Get();
    if (!GameLogic::Instance()->GameWin() || banner == nullptr) {
        return;
    }
    banner->SetActive(true);
    // The hiding of an earlier banner is stopped first, or it would cut the new banner's time
    // short.
    StopRoutine(m_levelWinRun);
    m_levelWinRun = StartRoutine(HideLevelWin());
}

Engine::Routine GameForm::HideLevelWin() {
    co_await Engine::Seconds{kLevelWinTime};
    if (Engine::GameObject* banner = m_levelWin.Get()) {
        banner->SetActive(false);
    }
}

void GameForm::OnChangeToThreeBall() {
    GameLogic* logic = GameLogic::Instance();
    if (GameBottomUI* bottom = m_bottomUI.Get()) {
        bottom->ShowThreeBallSlots();
    }
    // The bubble already waiting moves over to the first three-ball slot. The mask raised for the
    // move is counted, because the routine that takes it down may be stopped by a close.
    if (const std::vector<Bubble*> queue = logic->ShootBubbleList(); !queue.empty()) {
        MaskForm::Show();
        ++m_slotMoveMasks;
        StartRoutine(MoveIntoSlot3(queue.front()));
    }
    // The second waiting bubble comes at once when the shots allow it.
    if (logic->BallNum() > 2 && logic->ShootBubbleList().size() <= 1) {
        logic->CreateWaitBubble(Slot(1), Slot(2));
    }
}

Engine::Routine GameForm::MoveIntoSlot3(Engine::WeakRef<Bubble> bubble) {
    Engine::Vec3 from{};
    if (Bubble* b = bubble.Get(); b != nullptr && Slot(3) != nullptr) {
        b->gameObject()->SetParent(Slot(3), true);
        from = b->transform().localPosition;
    }
    // Runs for the full time even when the bubble has gone, so the mask raised by
    // OnChangeToThreeBall is still taken down at the end.
    for (float t = 0; t < kThreeBallMoveTime;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        // A bubble launched meanwhile is no longer ours to move.
        if (Bubble* b = bubble.Get(); b != nullptr && b->gameObject()->parent() == Slot(3)) {
            b->transform().localPosition = from * (1.0f - std::min(t / kThreeBallMoveTime, 1.0f));
        }
    }
    if (m_slotMoveMasks > 0) {
        --m_slotMoveMasks;
        MaskForm::Hide();
    }
}

// Puts the first waiting bubble straight into its three-ball place, for refills where the slide of
// MoveIntoSlot3 is not wanted. Does nothing while the queue is empty or the slot is missing.
void GameForm::PutFirstWaitingInSlot3() {
    const std::vector<Bubble*> queue = GameLogic::Instance()->ShootBubbleList();
    if (!queue.empty() && Slot(3) != nullptr) {
        queue.front()->gameObject()->SetParent(Slot(3), false);
        queue.front()->transform().localPosition = {0, 0, 0};
    }
}

void GameForm::OnShowPhoenix() {
    Engine::GameObject* layer = m_effectLayer.Get();
    const auto& item = GameLogic::Instance()->phoenixEff;
    if (layer == nullptr || !item) {
        return;
    }
    StartRoutine(PhoenixFlight(item->Instantiate(layer)));
}

// The target is 250 above the upper edge, taking half the form's height from its centre, with 730
// as a stand-by when the form has no rectangle. The effect rests for 0.4 s and then rises for 3 s,
// so at 1.9 s it is halfway up.
Engine::Routine GameForm::PhoenixFlight(Engine::WeakRef<Engine::GameObject> effect) {
    // It fades in, then rises past the top of the screen.
    const float top = [this] {
        const auto* rect = gameObject()->GetComponent<Engine::RectTransform>();
        return rect != nullptr ? rect->rect().h * 0.5f + 250.0f : 730.0f;
    }();
    float fromY = 0.0f;
    if (Engine::GameObject* e = effect.Get()) {
        fromY = e->transform().localPosition.y;
    }
    for (float t = 0; t < kPhoenixTime;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        Engine::GameObject* e = effect.Get();
        if (e == nullptr) {
            co_return;
        }
        if (t > 0.4f) {
            const float u = std::min((t - 0.4f) / 3.0f, 1.0f);
            e->transform().localPosition.y = fromY + (top - fromY) * u;
        }
    }
    if (Engine::GameObject* e = effect.Get()) {
        Engine::GameObject::Destroy(e);
    }
}

// Shows the gain or loss of shots and brings the shooter's slots into line with the new count.
// With an icon the counter's label waits until BallIconFlight has ended; without one it changes at
// once.
void GameForm::OnBallNumChange(bool add, Engine::Vec3 pos) {
    GameLogic* logic = GameLogic::Instance();
    Engine::GameObject* layer = m_effectLayer.Get();
    if (layer != nullptr && logic->addBallEff) {
        Engine::GameObject* icon = logic->addBallEff->Instantiate(layer);
        icon->SetName(add ? "+2qiu" : "-2qiu");
        icon->transform().SetPosition(pos);
        auto* image = icon->GetComponent<Engine::Image>();
        if (image == nullptr) {
            image = icon->AddComponent<Engine::Image>();
        }
        // The icon crosses the board, so it must not catch the player's taps.
        image->raycastTarget = false;
        (void)image->SetSpriteByKey(add ? "+2qiu" : "-2qiu");
        StartRoutine(BallIconFlight(icon));
    } else {
        SetShootBubbleNum(true);
    }
    const int shots = logic->BallNum();
    if (!add) {
        // The board has already dropped the bubbles the lost shots no longer allow.
        const int firstEmptied = shots <= 0 ? 0 : shots == 1 ? 1 : (shots == 2 && logic->ThreeBallUsed ? 2 : 3);
        // No shots left empties slots 0 to 2, one shot keeps the launcher and empties 1 and 2, and
        // two shots in three-ball mode empty slot 2 alone. In the other cases the loop does not
        // run.
        for (int i = firstEmptied; i < 3; ++i) {
            EmptyLayer(Slot(i), {});
        }
        return;
    }
    // A +2 popped by the last shot finds the launcher empty: without a refill the level could never end.
    if (shots > 0 && logic->ReadyBubble() == nullptr && !logic->ChangingBubble()) {
        logic->CreateShootBubble(Slot(0));
        RefreshGuideLine(0);
    }
    // The limits are those of LaunchNext: a second shot fills the first waiting place, a third the
    // next one in three-ball mode. The queue is read again for the second test, so with three
    // shots and an empty queue both are made in one call.
    if (shots > 1 && logic->ShootBubbleList().empty()) {
        logic->CreateWaitBubble(Slot(1), Slot(2));
        if (logic->ThreeBallUsed) {
            PutFirstWaitingInSlot3();
        }
    }
    if (shots > 2 && logic->ThreeBallUsed && logic->ShootBubbleList().size() <= 1) {
        logic->CreateWaitBubble(Slot(1), Slot(2));
    }
}

// Waits, flies to the shot counter, swells, shrinks away and then updates the counter. If the icon
// is destroyed on the way, the routine ends without touching the label; RefreshUI, which empties
// the icon's layer, sets the label itself.
Engine::Routine GameForm::BallIconFlight(Engine::WeakRef<Engine::GameObject> icon) {
    co_await Engine::Seconds{kBallIconWait};
    Engine::Vec3 from{};
    if (Engine::GameObject* i = icon.Get()) {
        from = i->transform().position();
    }
    const GameBottomUI* bottom = m_bottomUI.Get();
    const Engine::GameObject* counter = bottom != nullptr ? bottom->Counter() : nullptr;
    // Without a counter the target is the icon's own place, so it swells and vanishes where it is
    // and the label update still follows.
    const Engine::Vec3 to = counter != nullptr ? counter->transform().position() : from;
    for (float t = 0; t < kBallIconFly;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        Engine::GameObject* i = icon.Get();
        if (i == nullptr) {
            co_return;
        }
        const float u = std::min(t / kBallIconFly, 1.0f);
        i->transform().SetPosition(from + (to - from) * u);
    }
    for (float t = 0; t < kBallIconSwell + kBallIconShrink;) {
        co_await Engine::NextFrame{};
        t += Engine::Time::deltaTime();
        Engine::GameObject* i = icon.Get();
        if (i == nullptr) {
            co_return;
        }
        // Grows from 1 to 1.5, then falls from 1.5 to 0. The std::min keeps the last frame from
        // running past the end into a negative scale.
        const float scale = t < kBallIconSwell ? 1.0f + 0.5f * t / kBallIconSwell
                                               : 1.5f * (1.0f - std::min((t - kBallIconSwell) / kBallIconShrink, 1.0f));
        i->transform().localScale = {scale, scale, scale};
    }
    if (Engine::GameObject* i = icon.Get()) {
        Engine::GameObject::Destroy(i);
    }
    SetShootBubbleNum(true);
}

void GameForm::OnShowDeath(Engine::Vec3 pos) {
    Engine::GameObject* layer = m_effectLayer.Get();
    const auto& item = GameLogic::Instance()->deathEff;
    // One effect serves the whole attempt: it is made on the first call, then moved and shown
    // again on later ones.
    if (!m_deathEff && layer != nullptr && item) {
        m_deathEff = item->Instantiate(layer);
    }
    if (Engine::GameObject* death = m_deathEff.Get()) {
        death->transform().SetPosition(pos);
        death->SetActive(true);
    }
    SoundExtension::PlayUISound(GameEntry::Sound, UISoundId::DeathBubble);
}

// Lets the shown values run after the board's. The score gains kScoreStep a call and its last step
// lands exactly: with a step of 50 and a score of 120 the panel shows 50, 100, 120. A score that
// has dropped is not followed; RefreshUI sets both shown values back to 0.
void GameForm::UpdateScore() {
    const GameLogic* logic = GameLogic::Instance();
    GameTopUI* top = m_topUI.Get();
    if (m_showScore < logic->Score()) {
        m_showScore = logic->Score() - m_showScore >= kScoreStep ? m_showScore + kScoreStep : logic->Score();
        if (top != nullptr) {
            top->SetScore(m_showScore);
        }
    }
    if (m_showPercent < logic->Percent()) {
        m_showPercent += kPercentStep;
        if (top != nullptr) {
            top->SetScorePercent(m_showPercent);
        }
    }
}

void GameForm::OnResume() {
    FormBase::OnResume();
    if (!m_initAdapt) {
        StartRoutine(DoRectAdapt());
    }
}

Engine::Routine GameForm::DoRectAdapt() {
    if (m_initAdapt) {
        co_return;
    }
    // The safe area takes its place in its first frame.
    co_await Engine::NextFrame{};
    m_initAdapt = true;
    const Engine::RectTransform* form = Engine::RectOf(gameObject());
    const Engine::RectTransform* safe = Engine::RectOf(m_safeArea.Get());
    GameBottomUI* bottom = m_bottomUI.Get();
    if (form == nullptr || safe == nullptr || bottom == nullptr) {
        co_return;
    }
    // Half of the height the safe area leaves out: a form 1600 high with a safe area of 1440 gives
    // 80. When the safe area fills the form the result is 0 and the panel is left as the template
    // has it.
    const float offset = (form->size().y - safe->size().y) / 2.0f;
    if (offset > 0.0f) {
        bottom->RectAdapt(offset);
    }
}

// Adds up the time the app spends in the background during a level. Paused at 100 s and back at
// 130 s, PauseDuration grows by 30. A start time of 0 is taken as no pause noted, and a return
// while no level is being played adds nothing.
void GameForm::OnApplicationPause(bool paused) {
    GameLogic* logic = GameLogic::Instance();
    const auto now = static_cast<float>(Engine::Time::time());
    if (paused) {
        logic->PauseStartTime = now;
    } else if (logic->IsPlaying() && logic->PauseStartTime != 0.0f) {
        logic->PauseDuration += now - logic->PauseStartTime;
    }
}

} // namespace Korvani::Plinthra
