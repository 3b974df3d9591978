// The game's utility component on the entry object: the back key, texts by language-table id, the tip toast.
#pragma once

#include "platform/framework/FrameworkComponent.h"

namespace Korvani::Plinthra {

class UtilityToolsComponent : public Framework::FrameworkComponent {};

} // namespace Korvani::Plinthra
