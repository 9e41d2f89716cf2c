/*
 * Closes the device when the answer is yes, after playing the choosing sound; with any other
 * result it just goes back through OnBack.
 */
#include "states/menu/MSDialogConfirmExitApp.h"

#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "device/VuzDevice.h"
#include "states/GameSounds.h"

const char* MSDialogConfirmExitApp::m_szClassName = "MSDialogConfirmExitApp";

void MSDialogConfirmExitApp::DoAction(int result, int)
{
    if (result != RESULT_YES) {
        OnBack();
        return;
    }
    CSoundManager::GetSingleton()->PlaySound(CHOOSE_SOUND, 0, true);
    if (vuz::VuzDevice* device = Root::GetSingleton()->m_device)
        device->closeDevice();
}
