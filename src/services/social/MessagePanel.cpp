/*
 * Builds the message rows, keeps them in step with the social data and settles the tapped ones.
 * Create makes the panel and Bind hooks it to the refresh event, but the list stays empty until
 * the first Refresh. Refresh throws the old rows away and makes new ones from the two message maps
 * of KVFacebookHelper, handing each row its data through Init. A tap enters at OnClick and
 * branches on the row's send flag. A settled row destroys its own object and then has the helper
 * drop the message, so the row and the stored message go together.
 */
#include "services/social/MessagePanel.h"

#include "forms/UIExpand.h"
#include "forms/UIHelper.h"
#include "frame/Config.h"
#include "frame/TextId.h"
#include "frame/UtilityToolsComponent.h"
#include "map/LifeManager.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "playerdata/AccountDialogs.h"
#include "playerdata/NetworkChecker.h"
#include "playerdata/UserAllDataManager.h"
#include "playerdata/UserDataManager.h"
#include "services/ServiceEvents.h"
#include "services/analytics/AnalyticsSenders.h"
#include "services/social/KVFacebookHelper.h"
#include "services/social/SocialLists.h"
#include "services/social/SocialReplies.h"

namespace Korvani::Plinthra {
using SocialLists::At;
using SocialLists::LoadTemplate;

// The widgets are looked up by path on each call and not cached, so the paths here must match the
// node names in the template. The result is null when the node or its component is absent.
Engine::Label* MessageProfile::messageText() const {
    return At<Engine::Label>(gameObject(), "Message");
}
Engine::Label* MessageProfile::buttonText() const {
    return At<Engine::Label>(gameObject(), "Button/Text");
}
Engine::Button* MessageProfile::button() const {
    return At<Engine::Button>(gameObject(), "Button");
}
Engine::Image* MessageProfile::head() const {
    return At<Engine::Image>(gameObject(), "Frame/Head");
}

void MessageProfile::Init(const std::string& id, const std::string& request, bool sent) {
    friendId = id;
    messageId = request;
    send = sent;
    // The listener captures this and reads the fields at tap time, so one binding serves later
    // Init calls too. Without the flag a second Init would add a second listener and one tap would
    // act twice.
    if (!m_bound) {
        m_bound = true;
        UIHelper::AddButtonListener(button(), [this] { OnClick(); });
    }
    auto* facebook = KVFacebookHelper::Instance();
    const std::string name = facebook != nullptr ? facebook->GetPlayerName(id) : std::string();
    if (Engine::Label* text = messageText()) {
        text->SetText(name + UtilityToolsComponent::ReadLanguageconfig(send ? kSentText : kAskedText));
    }
    // The flag tells that the life is already on its way to the player: true offers to accept it,
    // false offers to send one.
    UIExpand::SetLocalizationText(buttonText(), send ? kAcceptText : kSendText);
    if (Engine::Image* kind = At<Engine::Image>(gameObject(), "Kind")) {
        (void)kind->SetSpriteByKey("heart_small");
    }
    if (facebook != nullptr) {
        facebook->GetPictureFromUrl(head(), facebook->GetPlayerHead(id));
    }
}

// Both branches need the network, so the check comes first; when it fails the row stays and can be
// tapped again.
void MessageProfile::OnClick() {
    if (!NetworkChecker::CheckNetworkConnection(false)) {
        AccountDialogs::OpenDialogForm(TextId::kNetworkError);
        return;
    }
    if (send) {
        TakeLife();
    } else {
        SendLifeBack();
    }
}

void MessageProfile::TakeLife() {
    auto* manager = UserDataManager::Instance();
    auto* lives = LifeManager::Instance();
    auto* facebook = KVFacebookHelper::Instance();
    if (manager == nullptr || lives == nullptr || facebook == nullptr) {
        return;
    }
    auto save = manager->GetUserData();
    // A life that could not be added (full, or an unlimited period running) stays offered, never lost.
    if (save->Life() >= Config::LifeTotal || save->UnlimitedLife()) {
        AccountDialogs::OpenDialogForm(kLivesFullText);
        return;
    }
    // The life is added and saved before the row and its message go, so leaving early above
    // changes nothing and the offer can be taken later.
    lives->AddUserLife(1, false, true);
    // The request goes only once the life is written.
    if (auto* writer = UserAllDataManager::Instance()) {
        writer->AllSave();
    }
    AnalyticsSenders::ReceiveLife();
    // The id is copied out because friendId belongs to the row, which is destroyed before
    // RemoveMessage needs it.
    const std::string id = friendId;
    Engine::GameObject::Destroy(gameObject());
    facebook->RemoveMessage(id, true);
}

// The row goes only after a reply that has text, no error and no cancel flag. An error or an empty
// reply opens the network dialog, a cancelled one ends quietly, and in both cases the request
// stays listed.
void MessageProfile::SendLifeBack() {
    auto* facebook = KVFacebookHelper::Instance();
    if (facebook == nullptr) {
        return;
    }
    // A Refresh may replace this row before the reply comes, so the callback holds a weak
    // reference and its own copy of the id. The message is then removed even when the row is
    // already gone.
    facebook->SendLife({friendId}, [self = Engine::WeakRef<MessageProfile>(this),
                                    id = friendId](const Engine::AppRequestResult& result) {
        if (!result.error.empty() || result.rawText.empty()) {
            AccountDialogs::OpenDialogForm(TextId::kNetworkError);
            return;
        }
        if (SocialReplies::ReadCancelled(result.rawText)) {
            return;
        }
        AnalyticsSenders::SendLife(false);
        if (auto* row = self.Get()) {
            Engine::GameObject::Destroy(row->gameObject());
        }
        if (auto* helper = KVFacebookHelper::Instance()) {
            helper->RemoveMessage(id, false);
        }
    });
}

MessagePanel* MessagePanel::Create(Engine::GameObject* parent) {
    MessagePanel* panel = SocialLists::CreatePanel<MessagePanel>(parent, "no message list template \"MessagePanel\"");
    if (panel != nullptr) {
        panel->Bind();
    }
    return panel;
}

void MessagePanel::Bind() {
    if (auto* refs = GetComponent<Engine::TemplateInstance>()) {
        m_content = refs->Reference("content");
    }
    // The handler captures the raw panel pointer, which is why OnDestroy has to clear the
    // subscriptions.
    m_subscriptions.On<MainFormRefreshMessageEventArgs>([this](void*, MainFormRefreshMessageEventArgs&) { Refresh(); });
}

void MessagePanel::OnDestroy() {
    m_subscriptions.Clear();
}

std::vector<MessageProfile*> MessagePanel::Rows() const {
    std::vector<MessageProfile*> rows;
    if (Engine::GameObject* content = m_content.Get()) {
        for (Engine::GameObject* child : content->children()) {
            // Rows being destroyed no longer show their component.
            if (auto* row = child->GetComponent<MessageProfile>()) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

// Without content or helper the old rows stay as they are. Once past that check they are cleared,
// so a row template that fails to load leaves the list empty.
void MessagePanel::Refresh() {
    Engine::GameObject* content = m_content.Get();
    auto* facebook = KVFacebookHelper::Instance();
    if (content == nullptr || facebook == nullptr) {
        return;
    }
    UIHelper::DestroyAllChildren(content);
    auto row = LoadTemplate(MessageProfile::kTemplate);
    if (!row) {
        return;
    }
    int index = 0;
    for (const bool send : {true, false}) {
        for (const auto& [friendId, requestId] : send ? facebook->SendLifeMessages() : facebook->AskLifeMessages()) {
            // The index moves on only when a row was made, so a failed one leaves no gap and the
            // final index is the true row count. With 2 sent lives and 1 ask the indices are 0, 1
            // and 2, and the content becomes 3 * 104 = 312 high.
            if (auto* item = SocialLists::AddRow<MessageProfile>(*row, content, index, kRowPitch)) {
                ++index;
                item->Init(friendId, requestId, send);
            }
        }
    }
    SocialLists::FitContent(content, static_cast<std::size_t>(index), kRowPitch);
}

} // namespace Korvani::Plinthra
