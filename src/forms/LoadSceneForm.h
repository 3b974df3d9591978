// The scene-change screen: open from the start of a scene load until the next screen closes it by id; no
// close request, back key or tap closes it.
#pragma once

#include "forms/FormBase.h"

namespace Korvani::Plinthra {

class LoadSceneForm : public FormBase {
public:
    void OnOpen(const std::any& userData) override;
    void OnClickCloseBtn() override {}
};

} // namespace Korvani::Plinthra
