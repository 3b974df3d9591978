// The start-booster tutorial overlay; while it is the top-most form that answers the back key, back does nothing.
#pragma once

#include "forms/FormBase.h"

namespace Korvani::Plinthra {

class GuideForm : public FormBase {};

} // namespace Korvani::Plinthra
