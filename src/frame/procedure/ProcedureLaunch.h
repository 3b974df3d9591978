// The entrance procedure: the clock, the language, the resource variant, the sound settings and the service
// kits; then Splash on its first update.
#pragma once

#include "frame/procedure/ProcedureBase.h"
#include "platform/framework/Language.h"

#include <string>

namespace Korvani::Plinthra {

class ProcedureLaunch : public ProcedureBase {
public:
    [[nodiscard]] bool UseNativeDialog() const override { return true; }
    void OnEnter(Framework::ProcedureOwner& owner) override;
    void OnUpdate(Framework::ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;

    // The resource variant of a language: the four supported ones have their own, any other "zh-cn".
    [[nodiscard]] static std::string VariantOf(Framework::Language language);

private:
    static void InitLanguageSettings();
    static void InitCurrentVariant();
    static void InitSoundSettings();
};

} // namespace Korvani::Plinthra
