// The booster shop (form 119), opened with the `DRBooster` row of a booster whose stock ran out. It sells
// the row's bundles for diamonds, one row each; a purchase adds the stock, fires `BuyBoosterEventArgs`
// and opens the goods-received dialog.
#pragma once

#include "forms/FormBase.h"
#include "map/ShopGoldCounter.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Korvani::Plinthra {

class DRBooster;

class BuyMultiBoosterForm : public FormBase {
public:
    struct Bundle {
        int count = 0;
        int price = 0;
        // The discount as the table writes it; "0" shows no sale badge.
        std::string discountText;
        int discount = 0;
    };
    // Bundle `index` of the row: its size from "BuyCount" and the unit price times the size less the
    // "BuyDiscount" percent, rounded down. Empty, with a log line, when the two lists do not pair up or the
    // bundle's numbers are out of range (size at least 1, discount 0 to 100, a price that fits).
    [[nodiscard]] static std::optional<Bundle> GetBundle(const DRBooster& row, int index);
    // The number of entries of "BuyCount" when it pairs up with "BuyDiscount", else 0.
    [[nodiscard]] static int BundleCount(const DRBooster& row);

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnClickCloseBtn() override;

    // Spends the bundle's price and adds its boosters; true when bought. Too few diamonds buy nothing.
    bool Buy(int bundleIndex);

    [[nodiscard]] int configId() const noexcept;
    // The shown rows' buy buttons, in table order (a row that failed is left out).
    [[nodiscard]] const std::vector<Engine::WeakRef<Engine::Button>>& rowButtons() const noexcept { return m_rowBtns; }
    [[nodiscard]] Engine::GameObject* content() const noexcept { return m_content.Get(); }
    [[nodiscard]] Engine::Button* closeButton() const noexcept { return m_closeBtn.Get(); }
    [[nodiscard]] const ShopGoldCounter& counter() const noexcept { return m_gold; }

private:
    void BuildRows();

    Engine::WeakRef<Engine::GameObject> m_aniNode;
    Engine::WeakRef<Engine::Label> m_title;
    Engine::WeakRef<Engine::Label> m_tip;
    Engine::WeakRef<Engine::GameObject> m_content;
    Engine::WeakRef<Engine::Button> m_closeBtn;
    ShopGoldCounter m_gold;
    const DRBooster* m_config = nullptr;
    std::vector<Engine::WeakRef<Engine::Button>> m_rowBtns;
    // A second tap while the dialog leaves must not buy or close twice.
    bool m_closing = false;
};

} // namespace Korvani::Plinthra
