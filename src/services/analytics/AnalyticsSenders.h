// The analytics reports that dialogs send at their moments, in one place so every sender names its item,
// amount and price the same way. Each one only reports; it changes nothing in the game.
#pragma once

#include <string>

namespace AnalyticsSenders {

inline constexpr const char* kFullLifeItem = "FullLife";
inline constexpr const char* kContinueItem = "Purchase10BubbleContinue";

// rec_buy, after the diamonds were spent (never for something given free).
void RecBuy(const std::string& item, int amount, int price);
// rec_buy for `amount` of a booster row, bought for `price` diamonds (a pack's price for a pack).
void RecBuyBooster(int boosterId, int amount, int price);
// rec_buy for a full refill of lives: the most lives there can be, each at the price of one.
void RecBuyFullLife();
// rec_buy for the five more shots that continue a failed level.
void RecBuyContinue();
// rec_use for a booster used in or at the start of a level (never for a use given free by a tutorial).
void RecUse(int boosterId);
// no_life_level: the map opened the next level by itself with no life left, so the life shop opens.
void NoLifeLevel(int level);
// invite: the invite dialog's confirm has sent the requests.
void Invite();
// send_life: one life sent to one friend, or to every friend in the list.
void SendLife(bool toAll);
// receive_life: a received life was accepted and added.
void ReceiveLife();

} // namespace AnalyticsSenders
