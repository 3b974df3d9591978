// The popup queue: states wait first in, first out, each under its type and user-data key (a push that
// duplicates a pending one is dropped), and run one at a time, only while the game is in its main
// procedure, at most one start a frame. It survives scene loads.
#pragma once

#include "forms/UIFormState.h"
#include "forms/UIFormStateType.h"
#include "frame/SceneSingleton.h"

#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Korvani::Plinthra {

class UIFormStateManger : public SceneSingleton<UIFormStateManger> {
public:
    using Factory = std::function<std::unique_ptr<UIFormState>()>;

    void PushState(UIFormStateType type, std::any userData = {});
    // Drops every pending state and its key; a running state is left alone.
    void Clear();

    [[nodiscard]] UIFormState* CurrState() const noexcept { return currState.get(); }
    [[nodiscard]] std::size_t PendingCount() const noexcept { return m_StateList.size(); }
    [[nodiscard]] bool HasPending(const std::string& key) const { return m_StateDict.contains(key); }
    [[nodiscard]] static std::string KeyOf(UIFormStateType type, const std::any& userData);
    // The types of the states started so far, oldest first; only the last kStartedKept are kept.
    static constexpr std::size_t kStartedKept = 64;
    [[nodiscard]] const std::deque<UIFormStateType>& StartedStates() const noexcept { return m_started; }

    // The state class of a type; the game registers its states before its first scene, tests may add their own.
    static void RegisterState(UIFormStateType type, Factory factory);

    void Update() override;

protected:
    void OnCreated() override;

private:
    friend class UIFormState;
    void Release(UIFormState& state);
    void RunNext();

    std::unique_ptr<UIFormState> currState;
    std::map<std::string, UIFormState*> m_StateDict;
    std::deque<std::pair<std::string, std::unique_ptr<UIFormState>>> m_StateList;
    // States that ended inside one of their own calls; freed on the next frame.
    std::vector<std::unique_ptr<UIFormState>> m_finished;
    int m_unhashable = 0;
    std::deque<UIFormStateType> m_started;
};

} // namespace Korvani::Plinthra
