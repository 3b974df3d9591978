// The booster shop (form 119), opened with the `DRBooster` row of a booster whose stock ran out. It sells
// the row's bundles for diamonds; a purchase adds the stock and fires `BuyBoosterEventArgs`.
#pragma once

#include "forms/CommonTipsForm.h"

#include <optional>

namespace Korvani::Plinthra {

class DRBooster;

class BuyMultiBoosterForm : public CommonTipsForm {
public:
    struct Bundle {
        int count = 0;
        int price = 0;
    };
    // Bundle `index` of the row: its size from "BuyCount" and its price from "BuyPrice" when given, else the
    // unit price times the size less "BuyDiscount" percent. A row without bundles sells one at its price.
    // Empty when the row has no such bundle or its numbers are broken.
    [[nodiscard]] static std::optional<Bundle> GetBundle(const DRBooster& row, int index);

    void OnOpen(const std::any& userData) override;
    void ConfirmButtonClicked() override { Buy(0); }
    void CancelButtonClicked() override { Close(); }

    // Spends the bundle's price and adds its boosters; true when bought. Too few diamonds buy nothing.
    bool Buy(int bundleIndex);

    [[nodiscard]] int configId() const noexcept { return m_configId; }

private:
    void RefreshTexts();

    int m_configId = 0;
    bool m_bought = false;
};

} // namespace Korvani::Plinthra
