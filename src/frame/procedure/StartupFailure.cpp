/*
 * Turns a failed load into one message per run and a way to quit. Report logs, then tries a dialog
 * built from a template; if that cannot be shown, or the caller rules it out, it falls back to a
 * native box and quits at once. The run is remembered by its session number, which Reported
 * compares with the current one, so nothing has to be reset between runs.
 */
#include "frame/procedure/StartupFailure.h"

#include "forms/AssetKeyLoadHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/UtilityToolsComponent.h"
#include "platform/assets/Asset.h"
#include "platform/core/Application.h"
#include "platform/framework/UIComponent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/sdk/NativeMessageBox.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Korvani::Plinthra::StartupFailure {
namespace {

constexpr int kDamagedFilesText = 100990;
constexpr int kQuitText = 100036;
constexpr const char* kTemplateKey = "Assets/Plinthra/UI/UIForms/DamagedFilesForm.json";
constexpr const char* kNativeTitle = "Plinthra";
constexpr const char* kNativeText = "The game's files are damaged. Please reinstall Plinthra.";

// The run that reported, so a new run (a test's next boot) starts clean.
std::uint64_t& ReportedSession() {
    // Zero means that nothing has been reported yet, which is why Reported tests for it
    // separately.
    static std::uint64_t session = 0;
    return session;
}

// Held weakly: the scene owns the dialog, and Dialog gives null once the object is gone.
Engine::WeakRef<Engine::GameObject>& DialogRef() {
    static Engine::WeakRef<Engine::GameObject> dialog;
    return dialog;
}

void NativeBoxAndQuit() {
    Engine::NativeMessageBox::ShowError(kNativeTitle, kNativeText);
    Engine::Application::Quit();
}

// The dialog's logic: the texts from the language table, and a quit button.
class DamagedFilesForm : public Engine::Behaviour {
public:
    void Start() override {
        auto* refs = GetComponent<Engine::TemplateInstance>();
        if (refs == nullptr) {
            return;
        }
        // An empty result selects the built-in English text below, so the message is never blank.
        std::string text = UtilityToolsComponent::ReadLanguageconfig(kDamagedFilesText);
        if (auto* title = refs->Reference<Engine::Label>("titleText")) {
            title->SetText(kNativeTitle);
        }
        if (refs->referencePaths.contains("subtitleText")) {
            if (auto* subtitle = refs->Reference<Engine::Label>("subtitleText")) {
                subtitle->SetText({});
            }
        }
        if (auto* content = refs->Reference<Engine::Label>("contentText")) {
            content->SetText(text.empty() ? kNativeText : text);
        }
        if (auto* quit = refs->Reference<Engine::Button>("confirmButton")) {
            if (auto* label = quit->gameObject()->FindChild("ConfirmButtonText")) {
                if (auto* l = label->GetComponent<Engine::Label>()) {
                    l->SetText(UtilityToolsComponent::ReadLanguageconfig(kQuitText));
                }
            }
            quit->AddListener([] { Engine::Application::Quit(); });
        }
    }
};

bool ShowDialog() {
    static bool registered = false;
    if (!registered) {
        // The component name must be registered before the template is instantiated, and the
        // static flag keeps that to once per process.
        registered = true;
        Engine::TemplateComponents::Register("DamagedFilesForm",
                                             [](Engine::GameObject& o, const nlohmann::json&, Engine::TemplateBuild&,
                                                const std::string&) { o.AddComponent<DamagedFilesForm>(); });
    }
    Framework::UIComponent* ui = GameEntry::UI;
    Engine::GameObject* root = ui != nullptr ? ui->InstanceRoot() : nullptr;
    auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(AssetKeyLoadHelper::LoadRoleModel(kTemplateKey));
    auto dialog = asset ? Engine::Template::Parse(asset->text(), kTemplateKey) : nullptr;
    // Without a UI root or a parsed template nothing is created, and false sends Report to the
    // native box.
    if (root == nullptr || !dialog) {
        return false;
    }
    Engine::GameObject* shown = dialog->Instantiate(root);
    DialogRef() = shown;
    return shown != nullptr;
}

} // namespace

void Report(const std::string& what, bool needsNativeBox) {
    // Logged ahead of the check below: three tables failing in one run give three log lines but
    // one message to the player.
    DebugUtils::LogError(DebugType::DataTable, "start-up could not load " + what + "; the game's files are damaged");
    if (Reported()) {
        return;
    }
    // Stored before the dialog is built, so a further report raised while building it is only
    // logged.
    ReportedSession() = Engine::Runtime::Session();
    // With needsNativeBox set, ShowDialog is not tried at all.
    if (needsNativeBox || !ShowDialog()) {
        NativeBoxAndQuit();
    }
}

bool Reported() noexcept {
    return ReportedSession() != 0 && ReportedSession() == Engine::Runtime::Session();
}

Engine::GameObject* Dialog() noexcept {
    return DialogRef().Get();
}

} // namespace Korvani::Plinthra::StartupFailure
