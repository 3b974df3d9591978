// The maker's country-code plug-in, asked once when the start scene is built; the code is only logged.
#pragma once

#include "frame/SceneSingleton.h"

#include <string>

namespace Korvani::Plinthra {

class KorvaniPlugins : public SceneSingleton<KorvaniPlugins> {
public:
    [[nodiscard]] const std::string& CountryCode() const noexcept { return countryCode; }

protected:
    void OnCreated() override;

private:
    std::string countryCode = "IV";
};

} // namespace Korvani::Plinthra
