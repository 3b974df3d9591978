/*
 * Keeps time for named clips on numbered tracks and reports when each one ends. Set and Add calls
 * build entries from the skeleton's clip lengths and place them on a track; Update then feeds
 * scaled frame time to each track in turn. A step is split at clip ends and queued starts, so one
 * long frame can finish a clip, call back and run the next with what is left. Callbacks may change
 * tracks or destroy the component, so state is looked up again after them.
 */
#include "platform/ui/SkeletonAnimation.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

namespace Engine {

const float* SkeletonData::Find(std::string_view name) const {
    auto it = animations.find(name);
    return it != animations.end() ? &it->second : nullptr;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::Make(std::string_view name, bool loop) {
    const float* duration = skeleton ? skeleton->Find(name) : nullptr;
    if (duration == nullptr) {
        Log::Error("UI", "skeleton of \"" + (gameObject() != nullptr ? gameObject()->name() : std::string()) +
                             "\" has no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation = std::string(name);
    e->duration = *duration;
    e->loop = loop;
    return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    auto e = Make(name, loop);
    if (!e) {
        return nullptr;
    }
    Track& t = m_tracks[track];
    // The dropped entries and the replaced one get no completion call; callers still holding them
    // just see their time stop.
    t.queue.clear();
    t.pendingDelay = 0;
    t.current = e;
    return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    auto e = Make(name, loop);
    if (!e) {
        return nullptr;
    }
    Track& t = m_tracks[track];
    if (!t.current && t.queue.empty()) {
        if (delay > 0) {
            // The wait is kept on the track, because there is no previous entry whose time could
            // count it.
            t.pendingDelay = delay;
            t.queue.push_back(e);
        } else {
            t.current = e;
        }
        return e;
    }
    const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
    // After a clip of 2 seconds, a delay of -0.5 gives 1.5: the new entry starts 1.5 seconds into
    // the old one, which is then replaced before its completion is reached.
    e->delay = delay > 0 ? delay : last.duration + delay;
    t.queue.push_back(e);
    return e;
}

void SkeletonAnimation::ClearTrack(int track) {
    m_tracks.erase(track);
}

void SkeletonAnimation::ClearTracks() {
    m_tracks.clear();
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
    auto it = m_tracks.find(track);
    return it != m_tracks.end() ? it->second.current : nullptr;
}

void SkeletonAnimation::Update() {
    Advance(Time::deltaTime() * timeScale);
}

void SkeletonAnimation::Advance(float seconds) {
    // Callbacks can add or erase tracks, which would upset a loop over the map itself; an index
    // erased meanwhile is simply not found later.
    std::vector<int> tracks;
    for (const auto& [index, track] : m_tracks) {
        tracks.push_back(index);
    }
    for (int index : tracks) {
        AdvanceTrack(index, seconds);
    }
}

void SkeletonAnimation::AdvanceTrack(int index, float seconds) {
    const WeakRef<SkeletonAnimation> self(this);
    // Time still to spend in this step. With a 2 second looping clip at 1.5 and a step of 1.0, the
    // first round ends at 2 with 0.5 left, and the second stops at 2.5. Negative time does
    // nothing.
    float left = seconds;
    // A few rounds at most: each takes up a queued entry or a completion.
    for (int guard = 0; guard < 64 && left >= 0; ++guard) {
        auto it = m_tracks.find(index);
        if (it == m_tracks.end()) {
            return;
        }
        Track& t = it->second;
        if (!t.current) {
            if (t.queue.empty()) {
                return;
            }
            if (t.pendingDelay > left) {
                t.pendingDelay -= left;
                return;
            }
            left -= t.pendingDelay;
            t.pendingDelay = 0;
            t.current = t.queue.front();
            t.queue.erase(t.queue.begin());
            continue;
        }
        // Holding a share keeps the entry alive when a callback clears or replaces its track.
        std::shared_ptr<TrackEntry> e = t.current;
        const float before = e->trackTime;
        // How far this entry may run before something happens: its next end or the next entry's start.
        float stop = e->duration > 0 ? (static_cast<float>(e->completions) + 1.0f) * e->duration
                                     : (e->completions == 0 ? 0.0f : 1e30f);
        // A clip that does not loop completes once; afterwards only a queued start can end its
        // turn.
        if (!e->loop && e->completions > 0) {
            stop = 1e30f;
        }
        const float start = t.queue.empty() ? 1e30f : t.queue.front()->delay;
        const float next = std::min(stop, start);
        if (before + left < next) {
            e->trackTime = before + left;
            return;
        }
        left -= next - before;
        e->trackTime = next;
        // Exact comparison works because next is a copy of stop or start. When both are equal, the
        // completion is reported before the switch.
        if (next == stop) {
            ++e->completions;
            if (e->complete) {
                e->complete(*e);
            }
            // Members may be touched only if the callback left this component alive.
            if (!self) {
                return;
            }
            if (onComplete) {
                onComplete(*e);
            }
            if (!self) {
                return;
            }
        }
        auto again = m_tracks.find(index);
        if (again == m_tracks.end() || again->second.current != e) {
            continue; // a callback changed the track
        }
        if (next == start && !again->second.queue.empty()) {
            again->second.current = again->second.queue.front();
            again->second.queue.erase(again->second.queue.begin());
        } else if (!e->loop && e->completions > 0 && again->second.queue.empty()) {
            // Holds its last pose; nothing more happens on this track.
            e->trackTime += left;
            return;
        }
    }
}

} // namespace Engine
