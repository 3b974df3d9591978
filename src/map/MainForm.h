// The level map (form 230): a root screen, so the back key sends it the back event.
#pragma once

#include "forms/FormBase.h"

namespace Korvani::Plinthra {

class MainForm : public FormBase {};

} // namespace Korvani::Plinthra
