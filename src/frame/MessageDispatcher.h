// Routes typed messages to chains of handlers. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class MessageDispatcher {
public:
    using Handler = std::function<void(std::uint32_t messageType, const std::any& arg)>;
    // Identifies a registered handler for UnRegisterMessageHandler; 0 means none.
    using HandlerId = std::uint64_t;

    static MessageDispatcher& Instance();

    // Appends the handler to the chain of the type; a missing handler registers nothing and gives 0.
    HandlerId RegisterMessageHandler(std::uint32_t iMessageType, Handler handler);
    // An emptied chain is removed.
    void UnRegisterMessageHandler(std::uint32_t iMessageType, HandlerId handler);
    // Calls the chain of the type in order. A call of an empty callback inside a handler is reported;
    // other failures reach the caller.
    void SendMessage(std::uint32_t iMessageType, const std::any& arg = {});

    [[nodiscard]] bool HasHandlers(std::uint32_t iMessageType) const;

private:
    MessageDispatcher() = default;

    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::map<std::uint32_t, std::vector<Entry>> m_chains;
    HandlerId m_nextId = 1;
};
