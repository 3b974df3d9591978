// The language-table ids the game's code shows, by purpose.
#pragma once

namespace Korvani::Plinthra::TextId {

// Each number is a row key for UtilityToolsComponent::ReadLanguageconfig, which returns an empty
// string when the table lacks the row, so a mistyped id gives blank text and no error. A new id
// must also be added by hand to kAll below, since nothing ties the two lists together at compile
// time.
inline constexpr int kPlay = 100001;
inline constexpr int kSelectBoosters = 100002;
// The numbering jumps from 100002 to 100023 here and has more gaps further down, so the ids cannot
// be walked as one numeric range. A loop over them has to go through kAll.
inline constexpr int kHardLevel = 100023;
inline constexpr int kLevel = 100024;
// The caption above the current level's number on the map.
inline constexpr int kMapLevelCaption = 190001;
// The captions of the settings panel's music and sound switches.
inline constexpr int kMusicCaption = 190002;
// The 1900xx ids stand between 100024 and 100025, here and in kAll, so neither list is in numeric
// order. A binary search over kAll would miss entries unless a copy is sorted first.
inline constexpr int kSoundCaption = 190003;
// From here to kTutorialCollectStars the ids run without a gap, 100025 to 100047, so a new text
// placed among them has to take its number from elsewhere.
inline constexpr int kGoalFreeAnimals = 100025;
inline constexpr int kGoalCollectStars = 100026;
inline constexpr int kScore = 100027;
inline constexpr int kNext = 100028;
inline constexpr int kOutOfShotsTitle = 100029;
inline constexpr int kOutOfShotsTip = 100030;
inline constexpr int kBuy = 100031;
inline constexpr int kRetryTip = 100032;
inline constexpr int kRetry = 100033;
inline constexpr int kQuitLevelTitle = 100034;
inline constexpr int kKeepPlaying = 100035;
inline constexpr int kQuit = 100036;
inline constexpr int kQuitLevelTip = 100037;
// kOk, kStreakStartOk (100120) and kDeleteAccountOk (122033) are three separate rows. Rewording
// one leaves the other two as they were, so choose the id by its place of use, not by the word.
inline constexpr int kOk = 100038;
// Both titles come before both tips here, so a title's tip is two ids on: 100039 goes with 100041
// and 100040 with 100042. The purchase pair below differs, with its tip one id on.
inline constexpr int kSkillUnlockedTitle = 100039;
inline constexpr int kBoosterUnlockedTitle = 100040;
inline constexpr int kSkillUnlockedTip = 100041;
inline constexpr int kBoosterUnlockedTip = 100042;
inline constexpr int kPurchaseSuccessTitle = 100043;
inline constexpr int kPurchaseSuccessTip = 100044;
inline constexpr int kDiscount = 100045;
inline constexpr int kTutorialFreeAnimals = 100046;
inline constexpr int kTutorialCollectStars = 100047;
inline constexpr int kPictureTutorialTitle = 100081;
// ReadLanguageconfig returns one row per call, so getting both the start and the end takes two
// calls, and a missing row blanks just its own half.
inline constexpr int kExtraShotsTipStart = 100082;
inline constexpr int kExtraShotsTipEnd = 100083;
inline constexpr int kWatchVideo = 100084;
inline constexpr int kExtraShotsTitle = 100085;
inline constexpr int kScrollTip = 100086;
// 100087 to 100098 have no name in this list. Look in the table itself before giving one of those
// numbers to a new text, as a row may already use it.
inline constexpr int kFree = 100099;
// In the four title and tip pairs from here to kRateTip the tip is one above its title, as in
// 100100 and 100101. Button texts sit between some of the pairs, so the pairs themselves are not
// evenly spaced.
inline constexpr int kEpisodeStartTitle = 100100;
inline constexpr int kEpisodeStartTip = 100101;
inline constexpr int kHavingFunTitle = 100102;
inline constexpr int kHavingFunTip = 100103;
inline constexpr int kNotReally = 100104;
inline constexpr int kYes = 100105;
inline constexpr int kFeedbackTitle = 100106;
inline constexpr int kFeedbackTip = 100107;
inline constexpr int kLater = 100108;
inline constexpr int kSend = 100109;
inline constexpr int kRateTitle = 100110;
inline constexpr int kRateTip = 100111;
inline constexpr int kRateNow = 100112;
inline constexpr int kCatName = 100117;
inline constexpr int kPrincessName = 100118;
inline constexpr int kDragonName = 100119;
inline constexpr int kStreakStartOk = 100120;
inline constexpr int kStreakStartTitle = 100121;
inline constexpr int kStreakStartRule1 = 100122;
inline constexpr int kStreakStartRule2 = 100123;
inline constexpr int kStreakStartDescription = 100124;
inline constexpr int kStreakTitle = 100125;
inline constexpr int kStreakCurrent = 100126;
inline constexpr int kStreakRewardTip = 100127;
// The three win texts are consecutive, so 100128 plus 0 to 2 stays inside them. An offset of 3
// gives 100131, which is kStreakMapDescription, so a computed id needs its upper bound checked.
inline constexpr int kStreakWin1 = 100128;
inline constexpr int kStreakWin2 = 100129;
inline constexpr int kStreakWin3 = 100130;
inline constexpr int kStreakMapDescription = 100131;
inline constexpr int kStreakWonDescription = 100132;
inline constexpr int kStreakLostDescription = 100133;
inline constexpr int kStreakPlay = 100134;
// The matching kStreakWarningTitle is 100248, far from this 100135, so neither can be worked out
// from the other.
inline constexpr int kStreakWarningTip = 100135;
inline constexpr int kGiveUp = 100136;
inline constexpr int kContinue = 100137;
inline constexpr int kStreakRewardsAtStake = 100138;
inline constexpr int kStreakRewardsAtStakeContinue = 100139;
inline constexpr int kSuperStreak = 100140;
inline constexpr int kLivesFull = 100143;
inline constexpr int kLifeShopTip = 100144;
inline constexpr int kLifeShopUnlimited = 100145;
inline constexpr int kLifeShopFull = 100146;
inline constexpr int kLifeShopTitle = 100147;
inline constexpr int kNextLifeIn = 100148;
inline constexpr int kAskFriends = 100149;
inline constexpr int kLifeShopRefill = 100150;
inline constexpr int kLotteryTitle = 100154;
inline constexpr int kLotteryTip = 100155;
inline constexpr int kClaim = 100156;
inline constexpr int kLotteryUnlimitedLives = 100157;
inline constexpr int kLotteryMinutes = 100158;
inline constexpr int kLotteryDiamondsPrefix = 100159;
// The plural name has the lower id, 100160, and the singular has 100161. Pick between them by name
// rather than by adding the amount to an id.
inline constexpr int kLotteryDiamonds = 100160;
inline constexpr int kLotteryDiamond = 100161;
// The four tab ids are unbroken, 100167 to 100170. Inserting a tab text between them would mean
// renumbering rows in the table as well as here.
inline constexpr int kTabMessages = 100167;
inline constexpr int kTabFriends = 100168;
inline constexpr int kTabAchievements = 100169;
inline constexpr int kTabSettings = 100170;
inline constexpr int kLivesAlreadyFull = 100192;
inline constexpr int kClaimed = 100193;
inline constexpr int kSpin = 100194;
inline constexpr int kNotifications = 100195;
inline constexpr int kQuitGameTitle = 100196;
inline constexpr int kConnectGoogle = 100201;
inline constexpr int kContactUs = 100203;
inline constexpr int kNetworkError = 100204;
inline constexpr int kFacebookLinked = 100205;
inline constexpr int kLoginSuccessTitle = 100206;
inline constexpr int kConnectingTitle = 100207;
inline constexpr int kConnectingMessage = 100208;
// One title without a provider's name stands beside two messages that have one:
// kFacebookLoginFailed at 100210 and kAppleLoginFailed at 100251.
inline constexpr int kLoginFailedTitle = 100209;
inline constexpr int kFacebookLoginFailed = 100210;
inline constexpr int kLogOut = 100211;
inline constexpr int kConnectPromptTitle = 100212;
// Three consecutive tips, 100213 to 100215. The next number, 100216, is already
// kInviteFriendsTitle, so a fourth tip could not follow on in sequence.
inline constexpr int kConnectPromptTip1 = 100213;
inline constexpr int kConnectPromptTip2 = 100214;
inline constexpr int kConnectPromptTip3 = 100215;
inline constexpr int kInviteFriendsTitle = 100216;
inline constexpr int kAskForLives = 100217;
inline constexpr int kSelectAll = 100218;
inline constexpr int kAskLifeMessage = 100219;
inline constexpr int kConnectTip = 100220;
inline constexpr int kEmptyTip = 100221;
inline constexpr int kNoFriendsYet = 100222;
inline constexpr int kNoMessages = 100223;
inline constexpr int kSendLifeMessage = 100224;
inline constexpr int kSendToAll = 100225;
inline constexpr int kYou = 100227;
inline constexpr int kPlayAgainstFriends = 100228;
inline constexpr int kInvite = 100229;
inline constexpr int kHighScores = 100230;
inline constexpr int kAccept = 100233;
inline constexpr int kAsksForLife = 100234;
inline constexpr int kSentYouLife = 100235;
inline constexpr int kCannotTakeLife = 100236;
inline constexpr int kNotifyOneLife = 100237;
inline constexpr int kNotifyFullLives = 100238;
// Four play reminders, 100239 to 100242, run straight into the three reward reminders, 100243 to
// 100245. A random pick by offset must use 0 to 3 here and 0 to 2 there: offset 4 from this id
// would already give kNotifyRemindReward2's neighbour, kNotifyRemindReward1.
inline constexpr int kNotifyRemindPlay1 = 100239;
inline constexpr int kNotifyRemindPlay2 = 100240;
inline constexpr int kNotifyRemindPlay3 = 100241;
inline constexpr int kNotifyRemindPlay4 = 100242;
inline constexpr int kNotifyRemindReward1 = 100243;
inline constexpr int kNotifyRemindReward2 = 100244;
inline constexpr int kNotifyRemindReward3 = 100245;
inline constexpr int kFreeBooster = 100247;
inline constexpr int kStreakWarningTitle = 100248;
inline constexpr int kConnectFacebook = 100250;
inline constexpr int kAppleLoginFailed = 100251;
// The update texts lie in two number blocks: the title is 120018, while the content and the button
// are 660010 and 660011.
inline constexpr int kUpdateTitle = 120018;
inline constexpr int kDeleteAccountOk = 122033;
inline constexpr int kDeleteAccountTitle = 122039;
inline constexpr int kDeleteAccountContent = 122040;
inline constexpr int kDeleteAccountCancel = 122041;
inline constexpr int kDeleteAccountConfirm = 122042;
inline constexpr int kDeleteAccountTip = 122043;
// 122044 is skipped between the tip and this id, so the account texts do not form one closed range
// either.
inline constexpr int kDeleteAccountInProgress = 122045;
inline constexpr int kUpdateContent = 660010;
inline constexpr int kUpdateButton = 660011;

// Every id above, for the check that the table has each one written.
inline constexpr int kAll[] = {
    kPlay,
    kSelectBoosters,
    kHardLevel,
    kLevel,
    kMapLevelCaption,
    kMusicCaption,
    kSoundCaption,
    kGoalFreeAnimals,
    kGoalCollectStars,
    kScore,
    kNext,
    kOutOfShotsTitle,
    kOutOfShotsTip,
    kBuy,
    kRetryTip,
    kRetry,
    kQuitLevelTitle,
    kKeepPlaying,
    kQuit,
    kQuitLevelTip,
    kOk,
    kSkillUnlockedTitle,
    kBoosterUnlockedTitle,
    kSkillUnlockedTip,
    kBoosterUnlockedTip,
    kPurchaseSuccessTitle,
    kPurchaseSuccessTip,
    kDiscount,
    kTutorialFreeAnimals,
    kTutorialCollectStars,
    kPictureTutorialTitle,
    kExtraShotsTipStart,
    kExtraShotsTipEnd,
    kWatchVideo,
    kExtraShotsTitle,
    kScrollTip,
    kFree,
    kEpisodeStartTitle,
    kEpisodeStartTip,
    kHavingFunTitle,
    kHavingFunTip,
    kNotReally,
    kYes,
    kFeedbackTitle,
    kFeedbackTip,
    kLater,
    kSend,
    kRateTitle,
    kRateTip,
    kRateNow,
    kCatName,
    kPrincessName,
    kDragonName,
    kStreakStartOk,
    kStreakStartTitle,
    kStreakStartRule1,
    kStreakStartRule2,
    kStreakStartDescription,
    kStreakTitle,
    kStreakCurrent,
    kStreakRewardTip,
    kStreakWin1,
    kStreakWin2,
    kStreakWin3,
    kStreakMapDescription,
    kStreakWonDescription,
    kStreakLostDescription,
    kStreakPlay,
    kStreakWarningTip,
    kGiveUp,
    kContinue,
    kStreakRewardsAtStake,
    kStreakRewardsAtStakeContinue,
    kSuperStreak,
    kLivesFull,
    kLifeShopTip,
    kLifeShopUnlimited,
    kLifeShopFull,
    kLifeShopTitle,
    kNextLifeIn,
    kAskFriends,
    kLifeShopRefill,
    kLotteryTitle,
    kLotteryTip,
    kClaim,
    kLotteryUnlimitedLives,
    kLotteryMinutes,
    kLotteryDiamondsPrefix,
    kLotteryDiamonds,
    kLotteryDiamond,
    kTabMessages,
    kTabFriends,
    kTabAchievements,
    kTabSettings,
    kLivesAlreadyFull,
    kClaimed,
    kSpin,
    kNotifications,
    kQuitGameTitle,
    kConnectGoogle,
    kContactUs,
    kNetworkError,
    kFacebookLinked,
    kLoginSuccessTitle,
    kConnectingTitle,
    kConnectingMessage,
    kLoginFailedTitle,
    kFacebookLoginFailed,
    kLogOut,
    kConnectPromptTitle,
    kConnectPromptTip1,
    kConnectPromptTip2,
    kConnectPromptTip3,
    kInviteFriendsTitle,
    kAskForLives,
    kSelectAll,
    kAskLifeMessage,
    kConnectTip,
    kEmptyTip,
    kNoFriendsYet,
    kNoMessages,
    kSendLifeMessage,
    kSendToAll,
    kYou,
    kPlayAgainstFriends,
    kInvite,
    kHighScores,
    kAccept,
    kAsksForLife,
    kSentYouLife,
    kCannotTakeLife,
    kNotifyOneLife,
    kNotifyFullLives,
    kNotifyRemindPlay1,
    kNotifyRemindPlay2,
    kNotifyRemindPlay3,
    kNotifyRemindPlay4,
    kNotifyRemindReward1,
    kNotifyRemindReward2,
    kNotifyRemindReward3,
    kFreeBooster,
    kStreakWarningTitle,
    kConnectFacebook,
    kAppleLoginFailed,
    kUpdateTitle,
    kDeleteAccountOk,
    kDeleteAccountTitle,
    kDeleteAccountContent,
    kDeleteAccountCancel,
    kDeleteAccountConfirm,
    kDeleteAccountTip,
    kDeleteAccountInProgress,
    kUpdateContent,
    kUpdateButton,
};

} // namespace Korvani::Plinthra::TextId
