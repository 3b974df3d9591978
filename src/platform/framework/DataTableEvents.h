// The framework's data-table load events: a table was read, or could not be; each carries the table's
// row type, its asset path and the user data of the call that started the load.
#pragma once

#include "platform/framework/GameEvent.h"

#include <string>

namespace Framework {

class LoadDataTableSuccessEventArgs : public GameEventArgsOf<LoadDataTableSuccessEventArgs> {
public:
    std::string DataRowType;
    std::string DataTableAssetName;
    float Duration = 0;
    void* UserData = nullptr;
    void Clear() override {
        DataRowType.clear();
        DataTableAssetName.clear();
        Duration = 0;
        UserData = nullptr;
    }
};

class LoadDataTableFailureEventArgs : public GameEventArgsOf<LoadDataTableFailureEventArgs> {
public:
    std::string DataRowType;
    std::string DataTableAssetName;
    std::string ErrorMessage;
    void* UserData = nullptr;
    void Clear() override {
        DataRowType.clear();
        DataTableAssetName.clear();
        ErrorMessage.clear();
        UserData = nullptr;
    }
};

} // namespace Framework
