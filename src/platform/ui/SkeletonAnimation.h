// Stands in for a skeletal animation: the skeleton's named clips with their lengths, played on numbered
// tracks (set now, or queued after the current one), with a completion call at each clip's end. It keeps
// time only; the node shows whatever picture it was given.
#pragma once

#include "platform/scene/Behaviour.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SkeletonData {
    std::map<std::string, float, std::less<>> animations; // name -> seconds

    [[nodiscard]] const float* Find(std::string_view name) const;
};

struct TrackEntry {
    std::string animation;
    float duration = 0;
    bool loop = false;
    float delay = 0;     // queued entries: seconds after the previous one started
    float trackTime = 0; // seconds since this entry started
    int completions = 0;
    std::function<void(TrackEntry&)> complete; // at each end (each round of a looping entry)
};

class SkeletonAnimation : public Behaviour {
public:
    std::shared_ptr<const SkeletonData> skeleton;
    float timeScale = 1.0f;
    // Every completion of every entry, after the entry's own.
    std::function<void(TrackEntry&)> onComplete;

    // Plays at once on a track, dropping what was queued there. An unknown name is logged; nullptr.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the track's last entry. delay > 0: that long after it starts; delay <= 0: at its end plus
    // delay. On an empty track it plays at once (after a positive delay).
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    [[nodiscard]] std::shared_ptr<TrackEntry> GetCurrent(int track) const;

    void Update() override;
    void Advance(float seconds);

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
        float pendingDelay = 0; // an empty track's first entry waits this long
    };
    [[nodiscard]] std::shared_ptr<TrackEntry> Make(std::string_view name, bool loop);
    void AdvanceTrack(int index, float seconds);

    std::map<int, Track> m_tracks;
};

} // namespace Engine
