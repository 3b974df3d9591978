/*
 * Runs the base form's opening first and then stops the music through the sound extension.
 */
#include "forms/LoadSceneForm.h"

#include "frame/GameEntry.h"
#include "frame/SoundExtension.h"

namespace Korvani::Plinthra {

void LoadSceneForm::OnOpen(const std::any& userData) {
    FormBase::OnOpen(userData);
    SoundExtension::StopMusic(GameEntry::Sound);
}

} // namespace Korvani::Plinthra
