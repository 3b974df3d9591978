// The first-run story screen (form 141): a root screen, so the back key sends it the back event.
#pragma once

#include "forms/FormBase.h"

namespace Korvani::Plinthra {

class StoryForm : public FormBase {};

} // namespace Korvani::Plinthra
