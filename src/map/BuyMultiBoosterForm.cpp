/*
 * Turns one booster's comma-separated sizes and discounts into priced rows and sells the one that
 * is tapped. OnOpen takes the table row from userData, BuildRows makes a widget for each valid
 * bundle, and its button calls Buy with the bundle's index in the table. Buy works the price out
 * again through GetBundle, so the shown and the charged price come from the same calculation. The
 * table row is borrowed, not copied, and must stay valid while the form is open. Buying and
 * dismissing share one closing flag, so whichever comes first shuts out the other.
 */
#include "map/BuyMultiBoosterForm.h"

#include "board/BoosterManager.h"
#include "forms/AddressableManager.h"
#include "forms/UIExpand.h"
#include "forms/UIExtension.h"
#include "forms/UIHelper.h"
#include "frame/DebugUtils.h"
#include "frame/GameEntry.h"
#include "frame/TextId.h"
#include "frame/UIFormId.h"
#include "frame/datatable/DRBooster.h"
#include "map/MapEvents.h"
#include "platform/assets/Asset.h"
#include "platform/framework/DataTable.h"
#include "platform/templates/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "playerdata/UserDataManager.h"
#include "services/analytics/AnalyticsSenders.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace Korvani::Plinthra {
namespace {

constexpr const char* kRowTemplate = "BuyBoosterItem";
// Rows stack down from the top of the content, this far apart.
constexpr float kRowPitch = 110.0f;

// A cell's comma-separated entries, empty ones kept; none for an empty cell.
std::vector<std::string_view> Split(std::string_view cell) {
    // The entries are views into the cell's text, which must outlive them. "1,,3" gives "1", ""
    // and "3", and "5," gives "5" and "".
    std::vector<std::string_view> entries;
    if (cell.empty()) {
        return entries;
    }
    while (true) {
        const std::size_t comma = cell.find(',');
        // With no comma left, the count is npos and substr takes the whole remainder as the last
        // entry.
        entries.push_back(cell.substr(0, comma));
        if (comma == std::string_view::npos) {
            return entries;
        }
        cell = cell.substr(comma + 1);
    }
}

// Accepts a cell entry only if all of it is one int. Empty text, a leading space or plus sign,
// trailing characters and values beyond int give no result, so "10" parses but "10 " and "10%" do
// not.
std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace

int BuyMultiBoosterForm::BundleCount(const DRBooster& row) {
    const auto counts = Split(row.BuyCount());
    const auto discounts = Split(row.BuyDiscount());
    // Zero means either two empty lists or lists of different lengths; BuildRows tells them apart.
    return counts.size() == discounts.size() ? static_cast<int>(counts.size()) : 0;
}

std::optional<BuyMultiBoosterForm::Bundle> BuyMultiBoosterForm::GetBundle(const DRBooster& row, int index) {
    const auto counts = Split(row.BuyCount());
    const auto discounts = Split(row.BuyDiscount());
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // value.
    if (counts.size() != discounts.size() || index < 0 || static_cast<std::size_t>(index) >= counts.size()) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(index);
    const auto count = Whole(counts[at]);
    const auto discount = Whole(discounts[at]);
    if (!count || !discount || *count < 1 || *discount < 0 || *discount > 100 || row.Price() < 0) {
        DebugUtils::LogError(DebugType::UI, "booster " + std::to_string(row.Id()) + " bundle " + std::to_string(index) +
                                                " has a broken size, discount or price");
        return std::nullopt;
    }
    // A bundle times a unit price fits 64 bits, but not times a percentage too: take the hundreds first.
    const std::int64_t full = std::int64_t{*count} * row.Price();
    // The percentage still to be paid, 0 to 100 after the checks above.
    const std::int64_t keep = 100 - *discount;
    // Gives the same result as multiplying first and dividing once. For 5 boosters at 90 with 15
    // percent off, full is 450 and keep is 85: 4 * 85 is 340, 50 * 85 / 100 is 42, and the price
    // is 382, rounded down from 382.5.
    const std::int64_t price = full / 100 * keep + full % 100 * keep / 100;
    // Must come before the cast to int below, which could not hold a larger price.
    if (price > std::numeric_limits<std::int32_t>::max()) {
        DebugUtils::LogError(DebugType::UI, "booster " + std::to_string(row.Id()) + " bundle " + std::to_string(index) +
                                                " costs more than a save can hold");
        return std::nullopt;
    }
    // The discount text is copied into the bundle, so it does not depend on the views made here.
    return Bundle{*count, static_cast<int>(price), std::string(discounts[at]), *discount};
}

int BuyMultiBoosterForm::configId() const noexcept {
    // Zero stands for a form opened without a booster.
    return m_config != nullptr ? m_config->Id() : 0;
}

void BuyMultiBoosterForm::OnInit(const std::any& userData) {
    FormBase::OnInit(userData);
    auto* refs = GetComponent<Engine::TemplateInstance>();
    if (refs == nullptr) {
        return;
    }
    m_aniNode = refs->Child("Ani");
    m_gold.Find(*refs);
    m_title = refs->Child<Engine::Label>("Ani/Bg/TitleBg/Title");
    m_tip = refs->Child<Engine::Label>("Ani/Bg/Tip");
    m_content = refs->Child("Ani/Bg/Content");
    m_closeBtn = refs->Child<Engine::Button>("Ani/Bg/BtnClose");
    UIHelper::AddButtonListener(m_closeBtn.Get(), [this] { OnClickCloseBtn(); });
}

void BuyMultiBoosterForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    m_closing = false;
    m_config = nullptr;
    // any_cast matches the stored type exactly, so a pointer to const and a plain pointer need
    // separate attempts. Any other content leaves the row null.
    if (const auto* constRow = std::any_cast<const DRBooster*>(&userData)) {
        m_config = *constRow;
    } else if (const auto* plainRow = std::any_cast<DRBooster*>(&userData)) {
        m_config = *plainRow;
    }
    if (m_config == nullptr) {
        DebugUtils::Log(DebugType::UI, "booster shop opened without a booster row: it sells nothing");
    }
    UIHelper::GetUpDlgInAction(m_aniNode.Get(), [this] { m_gold.Pop(); });
    if (m_config != nullptr) {
        UIExpand::SetLocalizationText(m_title.Get(), m_config->Name());
        UIExpand::SetLocalizationText(m_tip.Get(), m_config->Desc());
    }
    // Puts the counter into its hidden, stopped state before this opening starts listening.
    m_gold.Hide();
    m_gold.Stop();
    BuildRows();
    m_gold.Listen();
}

void BuyMultiBoosterForm::BuildRows() {
    // Drops what an earlier opening left, before the null check, so a form without a booster shows
    // no old rows.
    m_rowBtns.clear();
    UIHelper::DestroyAllChildren(m_content.Get());
    if (m_config == nullptr) {
        return;
    }
    const int rows = BundleCount(*m_config);
    // A filled size list with no usable rows means the lists differ in length; an empty one just
    // has nothing to sell and gets no message.
    if (rows == 0 && !m_config->BuyCount().empty()) {
        DebugUtils::LogError(DebugType::UI, "booster " + std::to_string(m_config->Id()) +
                                                ": its bundle sizes and discounts do not pair up");
    }
    // The template is loaded only when there is a row to build, so its absence is reported only
    // when it matters.
    const auto asset = rows > 0 ? AddressableManager::LoadSys<Engine::TextAsset>(kRowTemplate) : nullptr;
    const auto made = asset != nullptr ? Engine::Template::Parse(asset->text(), kRowTemplate) : nullptr;
    if (rows > 0 && made == nullptr) {
        DebugUtils::LogError(DebugType::UI, "the booster shop has no row template");
        return;
    }
    const auto counts = Split(m_config->BuyCount());
    // Counts the rows actually placed, while i follows the table. If bundle 1 of three is skipped,
    // bundles 0 and 2 sit at 0 and -110 with no gap between them.
    int shown = 0;
    for (int i = 0; i < rows; ++i) {
        const auto bundle = GetBundle(*m_config, i);
        if (!bundle) {
            continue; // not sold; GetBundle said why
        }
        Engine::GameObject* row = made->Instantiate(m_content.Get());
        auto* refs = row != nullptr ? row->GetComponent<Engine::TemplateInstance>() : nullptr;
        if (refs == nullptr) {
            continue;
        }
        row->SetActive(true);
        if (auto* rect = row->GetComponent<Engine::RectTransform>()) {
            rect->SetAnchoredPosition({0, -kRowPitch * static_cast<float>(shown)});
        }
        // The native size is applied only after the sprite was set, as it depends on that sprite.
        if (auto* icon = refs->Child<Engine::Image>("Booster");
            icon != nullptr && icon->SetSpriteByKey(m_config->Icon())) {
            icon->SetNativeSize();
        }
        SetActive(refs->Child("SaleBg"), bundle->discountText != "0");
        SetText(refs->Child<Engine::Label>("Num"), std::string(counts[static_cast<std::size_t>(i)]));
        SetText(refs->Child<Engine::Label>("Btn/Text"), std::to_string(bundle->price));
        UIExpand::SetLocalizationText(refs->Child<Engine::Label>("SaleBg/Sale"), TextId::kDiscount,
                                      {bundle->discountText});
        auto* button = refs->Child<Engine::Button>("Btn");
        // Captures the table index, not the screen position, because Buy looks the bundle up in
        // the table. After a skipped bundle the two differ.
        UIHelper::AddButtonListener(button, [this, i] { Buy(i); });
        m_rowBtns.emplace_back(button);
        ++shown;
    }
}

bool BuyMultiBoosterForm::Buy(int bundleIndex) {
    // Buy is public, so it makes its own checks instead of relying on the buttons.
    if (m_closing || m_config == nullptr) {
        return false;
    }
    const auto bundle = GetBundle(*m_config, bundleIndex);
    if (!bundle) {
        return false;
    }
    // Payment comes first. When it is refused, nothing is given and the closing flag stays clear,
    // so the player can pick another bundle.
    if (!UserDataManager::Instance()->AddGold(-bundle->price, true)) {
        DebugUtils::Log(DebugType::UI, "too few diamonds for booster " + std::to_string(m_config->Id()));
        return false;
    }
    // Set once the payment has gone through, so a second tap cannot pay again.
    m_closing = true;
    // Kept in a local because it is still needed for the analytics after Close.
    const DRBooster* row = m_config;
    BoosterManager::Instance()->AddBooster(row->Id(), bundle->count);
    if (auto* events = Framework::Events()) {
        auto* e = BuyBoosterEventArgs::Acquire();
        e->configId = row->Id();
        events->Fire(this, e);
    }
    // The boosters are already paid for and added, so a failure here is only logged and the
    // purchase still counts.
    if (!UIExtension::OpenUIForm(GameEntry::UI, UIFormId::PurchaseSuccessForm)) {
        DebugUtils::Log(DebugType::UI, "the goods-received dialog could not be opened");
    }
    Close(true);
    AnalyticsSenders::RecBuy(row->ItemName(), bundle->count, bundle->price);
    return true;
}

void BuyMultiBoosterForm::OnClickCloseBtn() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    // The counter is hidden and stopped before the exit animation, not left running until OnClose.
    m_gold.Hide();
    m_gold.Stop();
    Engine::WeakRef<BuyMultiBoosterForm> self = this;
    // The form can be gone when the animation ends, so the callback holds it weakly.
    UIHelper::GetUpDlgOutAction(m_aniNode.Get(), [self] {
        if (BuyMultiBoosterForm* form = self.Get()) {
            form->Close();
        }
    });
}

void BuyMultiBoosterForm::OnClose(bool isShutdown, const std::any& userData) {
    FormBase::OnClose(isShutdown, userData);
    // Pairs with Listen in OnOpen. Stop is repeated here because a purchase closes the form
    // without passing through OnClickCloseBtn.
    m_gold.Unlisten();
    m_gold.Stop();
}

} // namespace Korvani::Plinthra
