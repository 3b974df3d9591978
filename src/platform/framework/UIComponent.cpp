/*
 * Opens, stacks, closes and reuses UI forms. OpenUIForm hands out a serial id and either reuses a
 * pooled instance or loads a template, which LoadSucceeded instantiates; both ways end in
 * InternalOpen. A UIGroup keeps its forms front to back, and Refresh works out from that order
 * which are covered or paused and tells their logic. CloseUIForm takes a form out of its group,
 * but its instance becomes reusable only when Update has recycled it.
 */
#include "platform/framework/UIComponent.h"

#include "platform/assets/Asset.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>

namespace Framework {
namespace {

constexpr const char* kCategory = "UI";

} // namespace

// --- form logic ----------------------------------------------------------------------------------------

void UIFormLogic::OnInit(const std::any& /*userData*/) {}

// The form counts as available from here until OnClose, which is what lets OnPause and OnResume
// change its visibility.
void UIFormLogic::OnOpen(const std::any& /*userData*/) {
    m_available = true;
    InternalSetVisible(true);
}

void UIFormLogic::OnClose(bool /*isShutdown*/, const std::any& /*userData*/) {
    InternalSetVisible(false);
    m_available = false;
}

void UIFormLogic::OnPause() {
    // A form that is not open ignores pause and resume, so a late resume cannot show a closed form
    // again.
    if (m_available) {
        InternalSetVisible(false);
    }
}

void UIFormLogic::OnResume() {
    if (m_available) {
        InternalSetVisible(true);
    }
}

void UIFormLogic::OnDepthChanged(int /*uiGroupDepth*/, int depthInUIGroup) {
    if (m_uiForm != nullptr) {
        // Copies the position back to the form, so a subclass that overrides this without calling
        // the base leaves the form's stored depth unchanged.
        m_uiForm->m_depthInUIGroup = depthInUIGroup;
    }
}

void UIFormLogic::InternalSetVisible(bool visible) {
    m_visible = visible;
    gameObject()->SetActive(visible);
}

// --- group ---------------------------------------------------------------------------------------------

UIGroup::UIGroup(std::string name, int depth, Engine::GameObject* object, IUIGroupHelper* helper)
    : m_name(std::move(name)), m_depth(depth), m_object(object), m_helper(helper) {
    if (m_helper != nullptr) {
        m_helper->SetDepth(depth);
    }
}

void UIGroup::SetDepth(int depth) {
    if (depth == m_depth) {
        return;
    }
    m_depth = depth;
    if (m_helper != nullptr) {
        m_helper->SetDepth(depth);
    }
    // The forms get the group depth through OnDepthChanged, so a new depth needs a Refresh to
    // reach them.
    Refresh();
}

UIForm* UIGroup::CurrentUIForm() const {
    // The front of the list is the topmost form; Add and Refocus both insert there.
    return m_forms.empty() ? nullptr : m_forms.front().form;
}

bool UIGroup::HasUIForm(std::string_view assetName) const {
    return GetUIForm(assetName) != nullptr;
}

// The same asset may be open more than once; the search runs from the front, so the topmost one is
// returned.
UIForm* UIGroup::GetUIForm(std::string_view assetName) const {
    for (const Entry& e : m_forms) {
        if (e.form->m_assetName == assetName) {
            return e.form;
        }
    }
    return nullptr;
}

UIForm* UIGroup::GetUIForm(int serialId) const {
    for (const Entry& e : m_forms) {
        if (e.form->m_serialId == serialId) {
            return e.form;
        }
    }
    return nullptr;
}

std::vector<UIForm*> UIGroup::GetAllUIForms() const {
    std::vector<UIForm*> out;
    out.reserve(m_forms.size());
    for (const Entry& e : m_forms) {
        out.push_back(e.form);
    }
    return out;
}

void UIGroup::Add(UIForm* form) {
    m_forms.insert(m_forms.begin(), Entry{form});
}

void UIGroup::Remove(UIForm* form) {
    auto it = std::find_if(m_forms.begin(), m_forms.end(), [form](const Entry& e) { return e.form == form; });
    if (it == m_forms.end()) {
        return;
    }
    UIFormLogic* logic = form->Logic();
    // A form leaves as covered and paused, each reported only if it was not already so. The caller
    // still has to send OnClose and refresh the group.
    if (!it->covered) {
        it->covered = true;
        if (logic != nullptr) {
            logic->OnCover();
        }
    }
    if (!it->paused) {
        it->paused = true;
        if (logic != nullptr) {
            logic->OnPause();
        }
    }
    m_forms.erase(it);
}

void UIGroup::Refocus(UIForm* form, const std::any& userData) {
    auto it = std::find_if(m_forms.begin(), m_forms.end(), [form](const Entry& e) { return e.form == form; });
    if (it == m_forms.end()) {
        return;
    }
    // The entry moves with its covered and paused flags, so the Refresh that follows can tell
    // which of reveal and resume the form still needs.
    Entry entry = *it;
    m_forms.erase(it);
    m_forms.insert(m_forms.begin(), entry);
    if (UIFormLogic* logic = form->Logic()) {
        logic->OnRefocus(userData);
    }
}

// Walks from the top form down and reports only changes of state. With A, B, C from the top and B
// set to pause what it covers, the depths are 3, 2 and 1: A is resumed and revealed, B is resumed
// but covered, and C is covered and paused.
void UIGroup::Refresh() {
    bool pause = false;
    bool cover = false;
    int depth = UIFormCount();
    // A handler may close forms of this group; walk a copy and skip what left.
    const std::vector<Entry> snapshot = m_forms;
    for (const Entry& shot : snapshot) {
        // The flags must be read and written in the live list; the snapshot only supplies the
        // order. A form that has left is skipped before depth is lowered, so it uses up no number.
        auto it = std::find_if(m_forms.begin(), m_forms.end(), [&](const Entry& e) { return e.form == shot.form; });
        if (it == m_forms.end()) {
            continue;
        }
        UIForm* form = it->form;
        UIFormLogic* logic = form->Logic();
        if (logic == nullptr) {
            continue;
        }
        logic->OnDepthChanged(m_depth, depth--);
        // OnDepthChanged may have changed the list and invalidated the iterator, so the entry is
        // looked up again.
        it = std::find_if(m_forms.begin(), m_forms.end(), [&](const Entry& e) { return e.form == form; });
        if (it == m_forms.end()) {
            continue;
        }
        // Once a form above pauses what it covers, the rest down the list are both covered and
        // paused, whatever their own settings.
        if (pause) {
            if (!it->covered) {
                it->covered = true;
                logic->OnCover();
            }
            if (!it->paused) {
                it->paused = true;
                logic->OnPause();
            }
            continue;
        }
        if (it->paused) {
            it->paused = false;
            logic->OnResume();
        }
        // Set only after this form has been resumed, so the setting affects the forms below and
        // not the form itself.
        if (form->PauseCoveredUIForm()) {
            pause = true;
        }
        if (cover) {
            if (!it->covered) {
                it->covered = true;
                logic->OnCover();
            }
        } else {
            if (it->covered) {
                it->covered = false;
                logic->OnReveal();
            }
            // Only the first form that reaches this point is uncovered; later ones take the branch
            // above.
            cover = true;
        }
    }
}

// --- component -----------------------------------------------------------------------------------------

UIComponent::UIComponent() = default;

// Clears the flag shared with the load callbacks, so a load that ends later does not touch this
// object.
UIComponent::~UIComponent() {
    *m_alive = false;
}

void UIComponent::Awake() {
    FrameworkComponent::Awake();
    // The groups live under one full-screen root canvas laid out for the 540 x 960 portrait frame.
    Engine::GameObject* root = Engine::GameObject::Create("UI Form Instances", gameObject());
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0;
    root->AddComponent<Engine::GraphicRaycaster>();
    // AddUIGroup parents its objects to this root, so groups should be added after Awake.
    m_root = root;
}

void UIComponent::OnDestroy() {
    // Set before any handler runs: CloseUIForm then returns early, so an OnClose handler cannot
    // close further forms while this walk goes on.
    m_shuttingDown = true;
    *m_alive = false;
    // Forms hear that the run ends while their objects still exist.
    for (UIForm* form : GetAllLoadedUIForms()) {
        // Only forms that are open hear OnClose, with isShutdown true.
        if (UIFormLogic* logic = form->Logic(); logic != nullptr && logic->Available()) {
            logic->OnClose(true, {});
        }
    }
    m_groups.clear();
    m_instances.clear();
    m_loading.clear();
    FrameworkComponent::OnDestroy();
}

bool UIComponent::AddUIGroup(const std::string& name, int depth) {
    if (name.empty() || HasUIGroup(name)) {
        return false;
    }
    Engine::GameObject* object = Engine::GameObject::Create("UI Group - " + name, m_root.Get());
    object->AddComponent<Engine::RectTransform>()->StretchOverParent();
    // The helper is optional; UIGroup checks for null before passing a depth on.
    IUIGroupHelper* helper = m_helperFactory ? m_helperFactory(*object) : nullptr;
    m_groups.push_back(std::make_unique<UIGroup>(name, depth, object, helper));
    return true;
}

bool UIComponent::HasUIGroup(std::string_view name) const {
    return GetUIGroup(name) != nullptr;
}

UIGroup* UIComponent::GetUIGroup(std::string_view name) const {
    for (const auto& g : m_groups) {
        if (g->Name() == name) {
            return g.get();
        }
    }
    return nullptr;
}

std::vector<UIGroup*> UIComponent::GetAllUIGroups() const {
    std::vector<UIGroup*> out;
    for (const auto& g : m_groups) {
        out.push_back(g.get());
    }
    return out;
}

UIComponent::Instance* UIComponent::FreeInstance(const std::string& assetName) {
    auto it = m_instances.find(assetName);
    if (it == m_instances.end()) {
        return nullptr;
    }
    for (Instance& instance : it->second) {
        // An instance whose object or form has been destroyed stays in the list but is never
        // handed out.
        if (!instance.inUse && instance.object.Get() != nullptr && instance.form.Get() != nullptr) {
            return &instance;
        }
    }
    return nullptr;
}

int UIComponent::OpenUIForm(const std::string& assetName, const std::string& groupName, OpenOptions options) {
    UIGroup* group = GetUIGroup(groupName);
    if (assetName.empty() || group == nullptr) {
        Engine::Log::Error(kCategory, "cannot open form \"" + assetName + "\": no UI group \"" + groupName + "\"");
        return -1;
    }
    // Each accepted request uses up an id, even if its load fails later; -1 means it was refused
    // before loading.
    const int serialId = ++m_serial;
    // A pooled form is open by the time this returns, and it skips OnInit because it went through
    // that when first created.
    if (Instance* free = FreeInstance(assetName)) {
        InternalOpen(serialId, *free, *group, false, options);
        return serialId;
    }
    // Recorded before the load starts, because LoadSucceeded and LoadFailed look the id up here
    // and may run before this method returns.
    m_loading[serialId] = Loading{assetName, groupName, std::move(options)};

    IResourceManager* resources = EditorResource::Helper();
    if (resources == nullptr) {
        // Without the game's resource manager the template is read at once.
        Engine::AssetLoadResult result = Engine::Assets::Load(assetName);
        auto text = std::dynamic_pointer_cast<Engine::TextAsset>(result.asset);
        // Even when this load fails the id is returned; the caller sees that neither
        // IsLoadingUIForm nor HasUIForm knows it.
        text ? LoadSucceeded(serialId, text->text())
             : LoadFailed(serialId, result.error.empty() ? "not a template" : result.error);
        return serialId;
    }
    auto callbacks = std::make_shared<LoadAssetCallbacks>();
    // The callbacks may outlive the component, so they hold a weak reference to its flag. It is
    // expired once the component is gone and false once OnDestroy has run; either way they return
    // before using this.
    std::weak_ptr<bool> alive = m_alive;
    callbacks->success = [this, alive](const std::string&, std::shared_ptr<Engine::Asset> asset, float, void* data) {
        if (alive.expired() || !*alive.lock()) {
            return;
        }
        // The user data is the serial id itself stored in the pointer value, so there is nothing
        // to dereference or free.
        const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(data));
        auto text = std::dynamic_pointer_cast<Engine::TextAsset>(asset);
        text ? LoadSucceeded(id, text->text()) : LoadFailed(id, "the asset is not a template");
    };
    callbacks->failure = [this, alive](const std::string&, LoadResourceStatus, const std::string& error, void* data) {
        if (alive.expired() || !*alive.lock()) {
            return;
        }
        LoadFailed(static_cast<int>(reinterpret_cast<std::intptr_t>(data)), error);
    };
    // Read from the stored entry because options was moved into it above.
    const int priority = m_loading[serialId].options.priority;
    resources->LoadAsset(assetName, nullptr, priority, callbacks,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(serialId)));
    return serialId;
}

void UIComponent::LoadFailed(int serialId, const std::string& error) {
    auto it = m_loading.find(serialId);
    if (it == m_loading.end()) {
        return;
    }
    Engine::Log::Error(kCategory, "form \"" + it->second.assetName + "\" did not load: " + error);
    m_loading.erase(it);
}

void UIComponent::LoadSucceeded(int serialId, const std::string& text) {
    auto it = m_loading.find(serialId);
    if (it == m_loading.end()) {
        return;
    }
    Loading loading = std::move(it->second);
    // Removed before the form is built, so its OnInit and OnOpen handlers already see the id as no
    // longer loading.
    m_loading.erase(it);
    // A form closed while loading is dropped here, before an object is created for it.
    if (loading.cancelled) {
        return;
    }
    UIGroup* group = GetUIGroup(loading.groupName);
    if (group == nullptr) {
        return;
    }
    std::shared_ptr<const Engine::Template> form;
    // Each asset name is parsed successfully once; later loads reuse that template and ignore the
    // text they bring. A failed parse is not stored, so the next request tries again.
    if (auto cached = m_templates.find(loading.assetName); cached != m_templates.end()) {
        form = cached->second;
    } else {
        form = Engine::Template::Parse(text, loading.assetName);
        if (form) {
            m_templates[loading.assetName] = form;
        }
    }
    if (!form) {
        Engine::Log::Error(kCategory, "form \"" + loading.assetName + "\" is not a valid template");
        return;
    }
    Engine::GameObject* object = form->Instantiate(group->HelperObject());
    UIFormLogic* logic = object->GetComponent<UIFormLogic>();
    // The pool and the groups rely on a form having logic, so an object without it is destroyed
    // rather than pooled.
    if (logic == nullptr) {
        Engine::Log::Error(kCategory, "form \"" + loading.assetName + "\" has no form logic on its root");
        Engine::GameObject::Destroy(object);
        return;
    }
    auto* uiForm = object->AddComponent<UIForm>();
    uiForm->m_assetName = loading.assetName;
    // Form and logic are linked both ways before InternalOpen, whose handlers may use either
    // direction.
    uiForm->m_logic = logic;
    logic->m_uiForm = uiForm;
    auto& list = m_instances[loading.assetName];
    list.push_back(Instance{object, uiForm, false});
    InternalOpen(serialId, list.back(), *group, true, loading.options);
}

void UIComponent::InternalOpen(int serialId, Instance& instance, UIGroup& group, bool isNewInstance,
                               const OpenOptions& options) {
    // The instance is used only before the handlers run, because a handler that opens the same
    // asset may grow the list holding it.
    UIForm* form = instance.form.Get();
    instance.inUse = true;
    form->m_serialId = serialId;
    form->m_group = &group;
    form->m_depthInUIGroup = 0;
    form->m_pauseCovered = options.pauseCoveredUIForm;
    form->m_uiLayer = options.uiLayer;
    form->m_uiResponseReturn = options.uiResponseReturn;
    form->m_uiResponseBgClose = options.uiResponseBgClose;
    UIFormLogic* logic = form->Logic();
    // OnInit runs once per instance, OnOpen on every opening. A reused form must therefore reset
    // its per-opening state in OnOpen.
    if (isNewInstance) {
        logic->OnInit(options.userData);
    }
    // Added before OnOpen, so the handler can already find the form by id. Refresh comes last and
    // covers or pauses the forms underneath.
    group.Add(form);
    logic->OnOpen(options.userData);
    group.Refresh();
}

bool UIComponent::IsLoadingUIForm(int serialId) const {
    auto it = m_loading.find(serialId);
    // A cancelled request keeps its entry until the load ends, but no longer counts as loading.
    return it != m_loading.end() && !it->second.cancelled;
}

bool UIComponent::IsLoadingUIForm(std::string_view assetName) const {
    return std::any_of(m_loading.begin(), m_loading.end(),
                       [&](const auto& e) { return !e.second.cancelled && e.second.assetName == assetName; });
}

bool UIComponent::HasUIForm(int serialId) const {
    return GetUIForm(serialId) != nullptr;
}

bool UIComponent::HasUIForm(std::string_view assetName) const {
    return GetUIForm(assetName) != nullptr;
}

UIForm* UIComponent::GetUIForm(int serialId) const {
    for (const auto& g : m_groups) {
        if (UIForm* f = g->GetUIForm(serialId)) {
            return f;
        }
    }
    return nullptr;
}

UIForm* UIComponent::GetUIForm(std::string_view assetName) const {
    for (const auto& g : m_groups) {
        if (UIForm* f = g->GetUIForm(assetName)) {
            return f;
        }
    }
    return nullptr;
}

std::vector<UIForm*> UIComponent::GetAllLoadedUIForms() const {
    std::vector<UIGroup*> groups = GetAllUIGroups();
    // Forms of the deepest-numbered group come first, so depth 5 goes before depth 1. The stable
    // sort keeps groups of equal depth in the order they were added.
    std::stable_sort(groups.begin(), groups.end(), [](UIGroup* a, UIGroup* b) { return a->Depth() > b->Depth(); });
    std::vector<UIForm*> out;
    for (UIGroup* g : groups) {
        for (UIForm* f : g->GetAllUIForms()) {
            out.push_back(f);
        }
    }
    return out;
}

void UIComponent::CloseUIForm(int serialId, const std::any& userData) {
    if (auto it = m_loading.find(serialId); it != m_loading.end()) {
        // The load itself runs on; the mark makes LoadSucceeded discard its result.
        it->second.cancelled = true;
        return;
    }
    if (UIForm* form = GetUIForm(serialId)) {
        CloseUIForm(form, userData);
    }
}

void UIComponent::CloseUIForm(UIForm* form, const std::any& userData) {
    if (form == nullptr || m_shuttingDown) {
        return;
    }
    UIGroup* group = form->m_group;
    // A closed form keeps its group pointer but is no longer listed there, so closing it twice
    // sends no second OnClose.
    if (group == nullptr || group->GetUIForm(form->m_serialId) != form) {
        return;
    }
    // The form hears OnCover and OnPause as needed, then OnClose, and only then does Refresh
    // reveal or resume what lay beneath it.
    group->Remove(form);
    if (UIFormLogic* logic = form->Logic()) {
        logic->OnClose(false, userData);
    }
    group->Refresh();
    // The instance stays marked in use until Update, so opening the same asset in the meantime
    // creates or picks another one.
    m_recycle.emplace_back(form);
}

void UIComponent::CloseAllLoadedUIForms() {
    // The list is a copy, so closing forms does not disturb the walk; one already closed by
    // another form's handler is turned away in CloseUIForm.
    for (UIForm* form : GetAllLoadedUIForms()) {
        CloseUIForm(form);
    }
}

void UIComponent::RefocusUIForm(UIForm* form, const std::any& userData) {
    if (form == nullptr || form->m_group == nullptr) {
        return;
    }
    form->m_group->Refocus(form, userData);
    // Refocus only reorders the list and notifies the form; Refresh then updates depth, cover and
    // pause for the group.
    form->m_group->Refresh();
}

int UIComponent::InstanceCount(std::string_view assetName) const {
    auto it = m_instances.find(assetName);
    if (it == m_instances.end()) {
        return 0;
    }
    // Counts instances in use and idle ones alike, leaving out those whose object has been
    // destroyed.
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const Instance& i) { return i.object.Get() != nullptr; }));
}

void UIComponent::Update() {
    // Closed forms go back to the pool one frame after closing.
    auto recycle = std::move(m_recycle);
    // The batch is taken out first, so a form closed by an OnRecycle handler waits for the next
    // Update.
    m_recycle.clear();
    for (auto& weak : recycle) {
        UIForm* form = weak.Get();
        // A form that its group lists again must not be marked free, or the pool could hand out a
        // form that is open.
        if (form == nullptr || form->m_group == nullptr || form->m_group->GetUIForm(form->m_serialId) == form) {
            continue;
        }
        if (UIFormLogic* logic = form->Logic()) {
            logic->OnRecycle();
        }
        for (auto& [name, list] : m_instances) {
            for (Instance& i : list) {
                if (i.form.Get() == form) {
                    // Freed only after OnRecycle, so the form has finished its cleanup before
                    // FreeInstance can return it.
                    i.inUse = false;
                }
            }
        }
    }
    const float elapse = Engine::Time::deltaTime();
    const float real = Engine::Time::unscaledDeltaTime();
    // Runs over a copy of the open forms, paused and covered ones included, with both the scaled
    // and the unscaled frame time.
    for (UIForm* form : GetAllLoadedUIForms()) {
        if (UIFormLogic* logic = form->Logic()) {
            logic->OnUpdate(elapse, real);
        }
    }
}

} // namespace Framework
