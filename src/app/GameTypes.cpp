/*
 * Fills the tables through which the rest of the game finds its classes without naming them in
 * code. Forms and plain components are entered under a text name for the templates, popup states
 * under an enum value with a factory, and back key answers under the form's type.
 * RegisterGameTypes is the only way in and runs the four groups once per process. It has to run
 * before the first template that names one of these types is read or the first state is asked for.
 * A new form, component or state needs its line here as well as its class.
 */
#include "app/GameTypes.h"

#include "forms/BackToMainState.h"
#include "forms/ButtonClickEvent.h"
#include "forms/DialogForm.h"
#include "forms/FormTemplateTypes.h"
#include "forms/LoadSceneForm.h"
#include "forms/LoadingForm.h"
#include "forms/MaskForm.h"
#include "forms/TipForm.h"
#include "forms/UIFormStateManger.h"
#include "frame/GMPWForm.h"
#include "frame/GMUI.h"
#include "frame/UtilityToolsComponent.h"
#include "levelscreens/BoosterUnlockFormState.h"
#include "levelscreens/EnterForm.h"
#include "levelscreens/EnterFormState.h"
#include "levelscreens/GameFailForm.h"
#include "levelscreens/GameForm.h"
#include "levelscreens/GameQuitForm.h"
#include "levelscreens/GameRetryForm.h"
#include "levelscreens/GameRetryFormState.h"
#include "levelscreens/GameWinForm.h"
#include "levelscreens/GraphTeachFormState.h"
#include "levelscreens/GuideForm.h"
#include "levelscreens/HavingFunFormState.h"
#include "levelscreens/InitMoveBubblesUpState.h"
#include "levelscreens/LevelNoticeForms.h"
#include "levelscreens/ProcessStartBoostersState.h"
#include "levelscreens/StartBoosterTray.h"
#include "levelscreens/TargetFormState.h"
#include "levelscreens/TextTeachForm.h"
#include "levelscreens/TextTeachFormState.h"
#include "map/AchievementBoard.h"
#include "map/BuyBoosterForm.h"
#include "map/BuyLifeForm.h"
#include "map/BuyMultiBoosterForm.h"
#include "map/FeedbackForm.h"
#include "map/ForceUpdateFrom.h"
#include "map/LevelBtn.h"
#include "map/LotteryForm.h"
#include "map/LotteryFormState.h"
#include "map/MainForm.h"
#include "map/MainLockNodeState.h"
#include "map/MainRefreshAchievementState.h"
#include "map/MainRefreshUserPosState.h"
#include "map/PurchaseSuccessForm.h"
#include "map/QuitForm.h"
#include "map/RateForm.h"
#include "map/SettingPanel.h"
#include "map/SideMenuButton.h"
#include "map/SidePanel.h"
#include "map/StoryForm.h"
#include "map/SuperStreakForm.h"
#include "map/SuperStreakFormState.h"
#include "map/SuperStreakQuitForm.h"
#include "map/SuperStreakStartForm.h"
#include "map/SuperStreakStartFormState.h"
#include "playerdata/AccountLoginFailForm.h"
#include "playerdata/AccountLoginSuccessForm.h"
#include "playerdata/DelAccountForm.h"
#include "playerdata/DelAccountInProcessForm.h"
#include "playerdata/DelAccountTipsForm.h"
#include "playerdata/GoogleConnectingForm.h"
#include "playerdata/LoginForm.h"
#include "services/ads/ShowInterstitialAdState.h"
#include "services/ads/WatchVideoForm.h"
#include "services/ads/WatchVideoFormState.h"
#include "services/social/ConnectFacebookForm.h"
#include "services/social/ConnectFacebookFormState.h"
#include "services/social/FBRankPanel.h"
#include "services/social/FacebookConnectingForm.h"
#include "services/social/InviteFriendForm.h"
#include "services/social/MessagePanel.h"
#include "services/social/SocialPanel.h"

#include <memory>

namespace Korvani::Plinthra {
namespace {

using FormTemplateTypes::RegisterForm;
using FormTemplateTypes::RegisterPlain;

// Ties an enum value to a factory for T. Registering creates no state: the lambda captures nothing
// and makes a fresh T, owned by the caller, each time it is called. T therefore needs a
// constructor that takes no arguments, and data that must outlast one state object cannot live in
// its fields.
template <class T> void State(UIFormStateType type) {
    UIFormStateManger::RegisterState(type, [] { return std::make_unique<T>(); });
}

// The text is the name a template uses, and here it always equals the class name. The compiler
// does not tie the two together: after a class is renamed, the old text still compiles and
// templates still depend on it, so change the text and the templates together. That holds for
// unusual spellings such as ForceUpdateFrom too.
void RegisterForms() {
    // The base class has an entry of its own, so a template can name FormBase directly where no
    // special form class is needed.
    RegisterForm<FormBase>("FormBase");
    RegisterForm<DialogForm>("DialogForm");
    RegisterForm<TipForm>("TipForm");
    RegisterForm<LoadingForm>("LoadingForm");
    RegisterForm<LoadSceneForm>("LoadSceneForm");
    RegisterForm<GameForm>("GameForm");
    RegisterForm<GuideForm>("GuideForm");
    RegisterForm<TextTeachForm>("TextTeachForm");
    RegisterForm<TargetForm>("TargetForm");
    RegisterForm<GraphTeachForm>("GraphTeachForm");
    RegisterForm<BoosterUnlockForm>("BoosterUnlockForm");
    RegisterForm<EpisodeStartForm>("EpisodeStartForm");
    RegisterForm<HavingFunForm>("HavingFunForm");
    RegisterForm<GameWinForm>("GameWinForm");
    RegisterForm<GameFailForm>("GameFailForm");
    RegisterForm<GameRetryForm>("GameRetryForm");
    RegisterForm<GameQuitForm>("GameQuitForm");
    RegisterForm<EnterForm>("EnterForm");
    RegisterForm<MainForm>("MainForm");
    RegisterForm<StoryForm>("StoryForm");
    RegisterForm<ForceUpdateFrom>("ForceUpdateFrom");
    RegisterForm<QuitForm>("QuitForm");
    RegisterForm<RateForm>("RateForm");
    RegisterForm<FeedbackForm>("FeedbackForm");
    RegisterForm<SuperStreakQuitForm>("SuperStreakQuitForm");
    RegisterForm<SuperStreakStartForm>("SuperStreakStartForm");
    RegisterForm<SuperStreakForm>("SuperStreakForm");
    RegisterForm<LotteryForm>("LotteryForm");
    RegisterForm<BuyMultiBoosterForm>("BuyMultiBoosterForm");
    RegisterForm<BuyBoosterForm>("BuyBoosterForm");
    RegisterForm<PurchaseSuccessForm>("PurchaseSuccessForm");
    RegisterForm<BuyLifeForm>("BuyLifeForm");
    RegisterForm<GMPWForm>("GMPWForm");
    RegisterForm<LoginForm>("LoginForm");
    RegisterForm<AccountLoginSuccessForm>("AccountLoginSuccessForm");
    RegisterForm<AccountLoginFailForm>("AccountLoginFailForm");
    RegisterForm<GoogleConnectingForm>("GoogleConnectingForm");
    RegisterForm<FacebookConnectingForm>("FacebookConnectingForm");
    RegisterForm<ConnectFacebookForm>("ConnectFacebookForm");
    RegisterForm<InviteFriendForm>("InviteFriendForm");
    RegisterForm<DelAccountForm>("DelAccountForm");
    RegisterForm<DelAccountTipsForm>("DelAccountTipsForm");
    RegisterForm<DelAccountInProcessForm>("DelAccountInProcessForm");
    RegisterForm<WatchVideoForm>("WatchVideoForm");
}

// Enters the component classes that templates may attach to their nodes, under the same rule for
// names as the forms.
void RegisterComponents() {
    // The qualifier is needed: this function has the same name, and without it the call would find
    // itself and recurse without end. The shared component types are registered there, so the list
    // below holds only what this function adds to them.
    FormTemplateTypes::RegisterComponents();
    // MaskForm goes in as a plain component in spite of its name; it does not pass through
    // RegisterForm as the forms above do.
    RegisterPlain<MaskForm>("MaskForm");
    RegisterPlain<ButtonClickEvent>("ButtonClickEvent");
    RegisterPlain<GMUI>("GMUI");
    RegisterPlain<SettingPanel>("SettingPanel");
    RegisterPlain<AchievementItemNode>("AchievementItemNode");
    RegisterPlain<AchievementBoard>("AchievementBoard");
    RegisterPlain<AchievementItem>("AchievementItem");
    RegisterPlain<AchievementPanel>("AchievementPanel");
    RegisterPlain<SocialPanel>("SocialPanel");
    RegisterPlain<MessageSocialProfile>("MessageSocialProfile");
    RegisterPlain<FBRankPanel>("FBRankPanel");
    RegisterPlain<RankFriendProfile>("RankFriendProfile");
    RegisterPlain<MessagePanel>("MessagePanel");
    RegisterPlain<MessageProfile>("MessageProfile");
    RegisterPlain<FriendProfile>("FriendProfile");
    RegisterPlain<LevelBtn>("LevelBtn");
    RegisterPlain<StartBoosterTray>("StartBoosterTray");
    RegisterPlain<SidePanel>("SidePanel");
    // This class registers itself through its own static function instead of RegisterPlain, so
    // changes to how templates handle it belong in SideMenuButton.
    SideMenuButton::RegisterTemplateType("SideMenuButton");
}

// Each line pairs a class with the enum value of the same name. The two are written separately and
// nothing compares them, so a line copied for a new state with only one half changed still
// compiles and ties the wrong class to the value.
void RegisterStates() {
    State<BackToMainState>(UIFormStateType::BackToMainState);
    State<BoosterUnlockFormState>(UIFormStateType::BoosterUnlockFormState);
    State<TargetFormState>(UIFormStateType::TargetFormState);
    State<InitMoveBubblesUpState>(UIFormStateType::InitMoveBubblesUpState);
    State<GraphTeachFormState>(UIFormStateType::GraphTeachFormState);
    State<ProcessStartBoostersState>(UIFormStateType::ProcessStartBoostersState);
    State<WatchVideoFormState>(UIFormStateType::WatchVideoFormState);
    State<TextTeachFormState>(UIFormStateType::TextTeachFormState);
    State<HavingFunFormState>(UIFormStateType::HavingFunFormState);
    State<GameRetryFormState>(UIFormStateType::GameRetryFormState);
    State<EnterFormState>(UIFormStateType::EnterFormState);
    State<MainLockNodeState>(UIFormStateType::MainLockNodeState);
    State<MainRefreshUserPosState>(UIFormStateType::MainRefreshUserPosState);
    State<SuperStreakStartFormState>(UIFormStateType::SuperStreakStartFormState);
    State<SuperStreakFormState>(UIFormStateType::SuperStreakFormState);
    State<LotteryFormState>(UIFormStateType::LotteryFormState);
    State<MainRefreshAchievementState>(UIFormStateType::MainRefreshAchievementState);
    State<ShowInterstitialAdState>(UIFormStateType::ShowInterstitialAdState);
    State<ConnectFacebookFormState>(UIFormStateType::ConnectFacebookFormState);
}

// The answers are set by form class, not by template name, so they do not depend on the names
// registered above. A form without a line here gets no answer from this function.
void RegisterBackKeyAnswers() {
    // Tutorials first: they sit over a root screen and keep the key from it.
    UtilityToolsComponent::SetBackKeyAnswer<GuideForm>(BackKeyAnswer::Ignore);
    UtilityToolsComponent::SetBackKeyAnswer<TextTeachForm>(BackKeyAnswer::Ignore);
    // The root screens share one answer, BackEvent, where the tutorials above have Ignore. With a
    // GuideForm open over the GameForm, the guide's line is the one meant to count, so a new
    // tutorial belongs above this line.
    UtilityToolsComponent::SetBackKeyAnswer<GameForm>(BackKeyAnswer::BackEvent);
    UtilityToolsComponent::SetBackKeyAnswer<MainForm>(BackKeyAnswer::BackEvent);
    UtilityToolsComponent::SetBackKeyAnswer<StoryForm>(BackKeyAnswer::BackEvent);
}

} // namespace

void RegisterGameTypes() {
    // Lives as long as the process, so a second caller, such as a test that sets the game up
    // again, returns at once and nothing is entered twice. It is a plain bool without a lock, so
    // the calls should come from one thread.
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work and not after it, so a call that came back here during the registration
    // would return instead of starting over.
    done = true;
    RegisterForms();
    RegisterComponents();
    RegisterStates();
    RegisterBackKeyAnswers();
}

} // namespace Korvani::Plinthra
