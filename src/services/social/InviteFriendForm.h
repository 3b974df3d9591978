// The form for choosing friends to ask for lives (form 148): every friend chosen at first, a select-all
// switch, and OK that sends the ask to the chosen ones.
#pragma once

#include "forms/FormBase.h"
#include "platform/scene/Behaviour.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

// One friend of the form.
class FriendProfile : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "FriendProfile";
    using SelectCallback = std::function<void(const std::string& id, bool chosen)>;

    // Makes the row ready for a friend and leaves it unselected; it can be called again to show
    // another one.
    void Init(const std::string& friendId, const std::map<std::string, std::string>& profile, SelectCallback callback);
    void OnClick();
    // Sets the mark and tells the form; OnClick and the form's select-all both go through it.
    void Select(bool chosen);
    [[nodiscard]] bool IsSelected() const;
    [[nodiscard]] const std::string& Id() const noexcept { return id; }
    [[nodiscard]] Engine::Button* selectButton() const;
    [[nodiscard]] Engine::Label* nameText() const;

private:
    std::string id;
    // May be empty: Select tests it before the call.
    SelectCallback selectCallback;
    // Set by the first Init, so that later ones do not add the click listener again.
    bool m_bound = false;
};

class InviteFriendForm : public FormBase {
public:
    static constexpr int kTitleText = 100216;
    static constexpr int kOkText = 100217;
    static constexpr int kSelectAllText = 100218;
    // Height step of the list. AddRow and FitContent must get the same value, or the content would
    // not match its rows.
    static constexpr float kRowPitch = 96.0f;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;
    void OnClickOk();
    void OnClickSelectAll();

    [[nodiscard]] const std::vector<std::string>& SelectList() const noexcept { return selectList; }
    // The rows that still exist, in list order.
    [[nodiscard]] std::vector<FriendProfile*> Items() const;
    [[nodiscard]] Engine::Button* okButton() const noexcept { return m_okButton.Get(); }
    [[nodiscard]] Engine::Button* selectAllButton() const noexcept { return m_selectAllButton.Get(); }
    [[nodiscard]] bool SelectAllShown() const;

private:
    void Refresh();
    void AddRows();
    void OnSelect(const std::string& friendId, bool chosen);
    void RefreshButtons();

    // Ids of the chosen friends in the order they were chosen, without duplicates; this is what
    // OnClickOk sends.
    std::vector<std::string> selectList;
    // Weak because the rows are children of the content node, which can destroy them.
    std::vector<Engine::WeakRef<FriendProfile>> items;
    // Filled in OnOpen and cleared in OnClose, so a closed form gets no friend events.
    Framework::EventSubscriptions m_friendsEvents;
    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::GameObject> m_content;
    // Both the picture and the state of select-all: SelectAllShown reads whether it is active.
    Engine::WeakRef<Engine::GameObject> m_checkmark;
    Engine::WeakRef<Engine::Button> m_okButton;
    Engine::WeakRef<Engine::Button> m_closeButton;
    Engine::WeakRef<Engine::Button> m_selectAllButton;
};

} // namespace Korvani::Plinthra
