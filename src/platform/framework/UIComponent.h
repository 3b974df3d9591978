// The framework's form manager: forms are opened by asset name into named groups with depths, made once from
// their template (loaded through the resource manager) and reused after closing; within a group the newest
// form is on top, and a form that pauses covered forms hides the ones beneath it.
#pragma once

#include "platform/framework/FrameworkComponent.h"
#include "platform/scene/Object.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class Template;
} // namespace Engine

namespace Framework {

class UIForm;
class UIGroup;
class UIComponent;

// The logic of a form: the component on a form's root that the form object drives.
class UIFormLogic : public Engine::Behaviour {
public:
    [[nodiscard]] UIForm* uiForm() const noexcept { return m_uiForm; }
    [[nodiscard]] bool Available() const noexcept { return m_available; }
    [[nodiscard]] bool Visible() const noexcept { return m_available && m_visible; }

    // Once per form object, before its first opening.
    virtual void OnInit(const std::any& userData);
    virtual void OnRecycle() {}
    // Marks the form available and shows it.
    virtual void OnOpen(const std::any& userData);
    // Hides the form and marks it unavailable.
    virtual void OnClose(bool isShutdown, const std::any& userData);
    // Hidden while paused, shown again on resume (both only while available).
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const std::any& /*userData*/) {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);
    virtual void InternalSetVisible(bool visible);

private:
    friend class UIForm;
    friend class UIComponent;
    UIForm* m_uiForm = nullptr;
    bool m_available = false;
    bool m_visible = false;
};

// The framework's form object, on the root of every form instance.
class UIForm : public Engine::Behaviour {
public:
    [[nodiscard]] int SerialId() const noexcept { return m_serialId; }
    [[nodiscard]] const std::string& UIFormAssetName() const noexcept { return m_assetName; }
    [[nodiscard]] UIGroup* uiGroup() const noexcept { return m_group; }
    [[nodiscard]] int DepthInUIGroup() const noexcept { return m_depthInUIGroup; }
    [[nodiscard]] bool PauseCoveredUIForm() const noexcept { return m_pauseCovered; }
    [[nodiscard]] UIFormLogic* Logic() const noexcept { return m_logic.Get(); }
    // The maker's per-form values, given when the form is opened.
    [[nodiscard]] int UILayer() const noexcept { return m_uiLayer; }
    [[nodiscard]] int UIResponseReturn() const noexcept { return m_uiResponseReturn; }
    [[nodiscard]] int UIResponseBgClose() const noexcept { return m_uiResponseBgClose; }

private:
    friend class UIComponent;
    friend class UIGroup;
    friend class UIFormLogic;
    std::string m_assetName;
    int m_serialId = 0;
    UIGroup* m_group = nullptr;
    int m_depthInUIGroup = 0;
    bool m_pauseCovered = false;
    int m_uiLayer = 0;
    int m_uiResponseReturn = 0;
    int m_uiResponseBgClose = 0;
    Engine::WeakRef<UIFormLogic> m_logic;
};

// What a group's object carries for the game: it hears the group's depth.
class IUIGroupHelper {
public:
    virtual ~IUIGroupHelper() = default;
    virtual void SetDepth(int depth) = 0;
};

class UIGroup {
public:
    UIGroup(std::string name, int depth, Engine::GameObject* object, IUIGroupHelper* helper);

    [[nodiscard]] const std::string& Name() const noexcept { return m_name; }
    [[nodiscard]] int Depth() const noexcept { return m_depth; }
    void SetDepth(int depth);
    [[nodiscard]] Engine::GameObject* HelperObject() const noexcept { return m_object.Get(); }
    [[nodiscard]] IUIGroupHelper* Helper() const noexcept { return m_helper; }

    [[nodiscard]] int UIFormCount() const noexcept { return static_cast<int>(m_forms.size()); }
    [[nodiscard]] UIForm* CurrentUIForm() const;
    [[nodiscard]] bool HasUIForm(std::string_view assetName) const;
    [[nodiscard]] UIForm* GetUIForm(std::string_view assetName) const;
    [[nodiscard]] UIForm* GetUIForm(int serialId) const;
    // Top-most first.
    [[nodiscard]] std::vector<UIForm*> GetAllUIForms() const;

private:
    friend class UIComponent;
    struct Entry {
        UIForm* form;
        bool paused = true;
        bool covered = true;
    };
    void Add(UIForm* form);
    void Remove(UIForm* form);
    void Refocus(UIForm* form, const std::any& userData);
    // Depths, pausing and covering after a change: the newest form is on top.
    void Refresh();

    std::string m_name;
    int m_depth;
    Engine::WeakRef<Engine::GameObject> m_object;
    IUIGroupHelper* m_helper;
    std::vector<Entry> m_forms; // top-most first
};

class UIComponent : public FrameworkComponent {
public:
    // Makes the helper of a new group on its object (the game's group helper); none: a plain group.
    using GroupHelperFactory = std::function<IUIGroupHelper*(Engine::GameObject& groupObject)>;

    UIComponent();
    ~UIComponent() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The root the groups hang under (a full-screen root canvas).
    [[nodiscard]] Engine::GameObject* InstanceRoot() const noexcept { return m_root.Get(); }
    void SetGroupHelperFactory(GroupHelperFactory factory) { m_helperFactory = std::move(factory); }

    bool AddUIGroup(const std::string& name, int depth);
    [[nodiscard]] bool HasUIGroup(std::string_view name) const;
    [[nodiscard]] UIGroup* GetUIGroup(std::string_view name) const;
    [[nodiscard]] std::vector<UIGroup*> GetAllUIGroups() const;

    struct OpenOptions {
        int priority = 0;
        bool pauseCoveredUIForm = false;
        std::any userData;
        int uiLayer = 0;
        bool isAutoOpen = false;
        int uiResponseReturn = 0;
        int uiResponseBgClose = 0;
    };
    // The serial id of this opening, or -1 (logged) when the group does not exist. A free instance of the
    // asset opens at once; otherwise the template is loaded first and the form opens when it arrives.
    int OpenUIForm(const std::string& assetName, const std::string& groupName, OpenOptions options);

    [[nodiscard]] bool IsLoadingUIForm(int serialId) const;
    [[nodiscard]] bool IsLoadingUIForm(std::string_view assetName) const;
    [[nodiscard]] bool HasUIForm(int serialId) const;
    [[nodiscard]] bool HasUIForm(std::string_view assetName) const;
    [[nodiscard]] UIForm* GetUIForm(int serialId) const;
    [[nodiscard]] UIForm* GetUIForm(std::string_view assetName) const;
    // Every open form, group by group (the deepest group first), top-most first within a group.
    [[nodiscard]] std::vector<UIForm*> GetAllLoadedUIForms() const;

    // Closes an open form (its OnClose runs) or cancels an opening that is still loading.
    void CloseUIForm(int serialId, const std::any& userData = {});
    void CloseUIForm(UIForm* form, const std::any& userData = {});
    void CloseAllLoadedUIForms();
    // Brings an open form to the top of its group.
    void RefocusUIForm(UIForm* form, const std::any& userData = {});

    // Instances kept for reuse (open or closed), for tests and diagnostics.
    [[nodiscard]] int InstanceCount(std::string_view assetName) const;

private:
    struct Instance {
        Engine::WeakRef<Engine::GameObject> object;
        Engine::WeakRef<UIForm> form;
        bool inUse = false;
    };
    struct Loading {
        std::string assetName;
        std::string groupName;
        OpenOptions options;
        bool cancelled = false;
    };
    void LoadSucceeded(int serialId, const std::string& text);
    void LoadFailed(int serialId, const std::string& error);
    void InternalOpen(int serialId, Instance& instance, UIGroup& group, bool isNewInstance, const OpenOptions& options);
    [[nodiscard]] Instance* FreeInstance(const std::string& assetName);

    Engine::WeakRef<Engine::GameObject> m_root;
    std::vector<std::unique_ptr<UIGroup>> m_groups;
    std::map<std::string, std::vector<Instance>, std::less<>> m_instances;
    std::map<int, Loading> m_loading;
    std::map<std::string, std::shared_ptr<const Engine::Template>, std::less<>> m_templates;
    std::vector<Engine::WeakRef<UIForm>> m_recycle;
    GroupHelperFactory m_helperFactory;
    int m_serial = 0;
    bool m_shuttingDown = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Framework
