/*
 * Keeps an ordered list of savable objects and writes it in two ways. AllSave writes the whole
 * list within one call and is what a loss of focus triggers; SaveAsy starts a routine that spreads
 * the writes over frames and is driven by a repeating timer. Both walk the list from the front, so
 * the object added last is written first. Adding and removing raise m_listVersion, which the
 * routine checks before each write.
 */
#include "playerdata/UserAllDataManager.h"

#include "forms/UIFormStateManger.h"
#include "frame/DebugUtils.h"

#include <algorithm>
#include <exception>

namespace Korvani::Plinthra {
namespace {
constexpr const char* kCategory = "UserData";
} // namespace

void UserAllDataManager::OnCreated() {
    SceneSingleton::OnCreated();
    gameObject()->DontDestroyOnLoad();
    if (auto* states = UIFormStateManger::Instance()) {
        states->Clear();
    }
    _isSavingData = false;
    // Real time: a paused game (time scale 0) is still saved on schedule.
    m_saveTimer = Engine::Timers::Every(
        kSavePeriodSeconds,
        [weak = Engine::WeakRef<UserAllDataManager>(this)] {
            // The reference is weak, so a tick that outlives the manager does nothing.
            if (auto* self = weak.Get()) {
                self->SaveAsy();
            }
        },
        true);
}

void UserAllDataManager::OnDestroyed() {
    SceneSingleton::OnDestroyed();
    m_saveTimer.Cancel();
}

void UserAllDataManager::AddAutoKVSaveToFirst(const std::shared_ptr<KVSaveBase>& save) {
    // Null and duplicates are ignored; a second entry would write the same object twice in a pass.
    if (!save || std::find(m_KVSaves.begin(), m_KVSaves.end(), save) != m_KVSaves.end()) {
        return;
    }
    m_KVSaves.insert(m_KVSaves.begin(), save);
    ++m_listVersion;
}

void UserAllDataManager::RemoveAutoKVSave(const std::shared_ptr<KVSaveBase>& save) {
    auto it = std::find(m_KVSaves.begin(), m_KVSaves.end(), save);
    if (it != m_KVSaves.end()) {
        m_KVSaves.erase(it);
        ++m_listVersion;
    }
}

void UserAllDataManager::AllSave(bool /*flag*/) {
    // Also stops a nested call: an object whose Save calls AllSave would otherwise lock the
    // non-recursive mutex a second time on the same thread.
    if (_isSavingData) {
        return;
    }
    _isSavingData = true;
    try {
        std::lock_guard lock(_Locker);
        // The length is read again at every step: a save may change the list.
        for (std::size_t i = 0; i < m_KVSaves.size(); ++i) {
            // Held for the step, so a save that removes itself stays alive while it writes.
            std::shared_ptr<KVSaveBase> save = m_KVSaves[i];
            if (save) {
                save->Save();
            }
        }
    } catch (const std::exception& e) {
        // The handler stands outside the loop, so the first failing object ends the pass and those
        // behind it wait for the next one.
        DebugUtils::Error(kCategory, std::string("UserAllDataManager.AllSave failed: ") + e.what());
    }
    // Reached after a caught failure too; a flag left set would make later calls return at once.
    _isSavingData = false;
}

void UserAllDataManager::SaveAsy() {
    StartRoutine(SavePass());
}

Engine::Routine UserAllDataManager::SavePass() {
    co_await Engine::NextFrame{};
    // Read after the first wait, so list changes made before this frame still belong to the pass.
    const std::uint64_t version = m_listVersion;
    // A changed list ends the pass, because an index may now mean another object. With A written
    // from the list A, B and C then put in front, index 1 would be A again. Objects not reached
    // wait for the next pass.
    for (std::size_t i = 0; i < m_KVSaves.size() && version == m_listVersion; ++i) {
        std::shared_ptr<KVSaveBase> save = m_KVSaves[i];
        try {
            if (save) {
                save->Save();
            }
        } catch (const std::exception& e) {
            DebugUtils::Error(kCategory, std::string("UserAllDataManager.SaveAsy failed: ") + e.what());
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

void UserAllDataManager::OnApplicationFocus(bool hasFocus) {
    DebugUtils::Debug(kCategory, std::string("hasFocus:") + (hasFocus ? "True" : "False"));
    if (!hasFocus) {
        AllSave(false);
    }
}

} // namespace Korvani::Plinthra
