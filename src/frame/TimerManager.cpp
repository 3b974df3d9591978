#include "frame/TimerManager.h"

namespace Korvani::Plinthra {

void TimerManager::OnInit() {}

void TimerManager::Close() {}

} // namespace Korvani::Plinthra
