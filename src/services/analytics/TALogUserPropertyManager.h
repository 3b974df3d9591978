// Keeps the analytics service's common user properties in step with the player save.
#pragma once

#include "frame/SceneSingleton.h"

class TALogUserPropertyManager : public SceneSingleton<TALogUserPropertyManager> {
public:
    // Reads the save; the common property set the service receives is empty.
    void TALogCommonPropertys();

protected:
    void OnCreated() override;
};
