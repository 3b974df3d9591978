// What the service stand-ins announce: an analytics event to log, analytics ready, the video-ad dialog
// closed and its extra shots, the social messages to show.
#pragma once

#include "platform/framework/GameEvent.h"
#include "services/analytics/AnalyticsEvent.h"

// The game event that carries one analytics event and its properties to the analytics manager.
class TaLogEventArgs : public Framework::GameEventArgsOf<TaLogEventArgs> {
public:
    AnalyticsEvent eventName = AnalyticsEvent::loading;
    AnalyticsProperties properties;

    static TaLogEventArgs* Create(AnalyticsEvent event, AnalyticsProperties props) {
        TaLogEventArgs* e = Acquire();
        e->eventName = event;
        e->properties = std::move(props);
        return e;
    }
    void Clear() override {
        eventName = AnalyticsEvent::loading;
        properties.clear();
    }
};

// Fired when the analytics service has finished starting, and again whenever the application regains focus.
class TaInitFinishEventArgs : public Framework::GameEventArgsOf<TaInitFinishEventArgs> {
public:
    void Clear() override {}
};

// The rewarded-video offer at the level's start has closed.
class WatchVideoFormCloseEventArgs : public Framework::GameEventArgsOf<WatchVideoFormCloseEventArgs> {
public:
    void Clear() override {}
};

// A watched video gave the level `num` more shots.
class GameFormAddBallAdEventArgs : public Framework::GameEventArgsOf<GameFormAddBallAdEventArgs> {
public:
    int num = 0;

    static GameFormAddBallAdEventArgs* Create(int shots) {
        GameFormAddBallAdEventArgs* e = Acquire();
        e->num = shots;
        return e;
    }
    // Left as it was: the pool hands the next user a value it sets itself.
    void Clear() override {}
};

// The social data changed (signed out, friends or requests refreshed); the map's social widgets refresh.
class MainFormRefreshMessageEventArgs : public Framework::GameEventArgsOf<MainFormRefreshMessageEventArgs> {
public:
    void Clear() override {}
};

// The player's social profile arrived (the map shows the player's picture).
class GetMyFBDataEventArgs : public Framework::GameEventArgsOf<GetMyFBDataEventArgs> {
public:
    void Clear() override {}
};

// The friends' levels arrived from the game server (the map shows their heads at those levels).
class FriendsLevelEventArgs : public Framework::GameEventArgsOf<FriendsLevelEventArgs> {
public:
    void Clear() override {}
};

// The friend lists were refilled.
class GetMyFriendDataEventArgs : public Framework::GameEventArgsOf<GetMyFriendDataEventArgs> {
public:
    void Clear() override {}
};

// A social login ended, whatever its outcome (also a login refused before the SDK was ready).
class FacebookLoginEndEventArgs : public Framework::GameEventArgsOf<FacebookLoginEndEventArgs> {
public:
    void Clear() override {}
};
