/*
 * Keeps one chain of handlers per message type and runs a chain when its type is sent.
 * Registration appends an entry under a fresh id, and removal finds the entry by type and id
 * together. Empty chains are not kept, so a type's key in the map is enough to show that it has
 * handlers.
 */
#include "frame/MessageDispatcher.h"

#include "frame/DebugUtils.h"

MessageDispatcher& MessageDispatcher::Instance() {
    static MessageDispatcher dispatcher;
    return dispatcher;
}

MessageDispatcher::HandlerId MessageDispatcher::RegisterMessageHandler(std::uint32_t iMessageType, Handler handler) {
    if (!handler) {
        return 0;
    }
    // Ids count up from 1 across all types, which leaves 0 free to mean none.
    const HandlerId id = m_nextId++;
    m_chains[iMessageType].push_back({id, std::move(handler)});
    return id;
}

void MessageDispatcher::UnRegisterMessageHandler(std::uint32_t iMessageType, HandlerId handler) {
    auto it = m_chains.find(iMessageType);
    if (it == m_chains.end()) {
        return;
    }
    std::erase_if(it->second, [handler](const Entry& e) { return e.id == handler; });
    if (it->second.empty()) {
        m_chains.erase(it);
    }
}

void MessageDispatcher::SendMessage(std::uint32_t iMessageType, const std::any& arg) {
    auto it = m_chains.find(iMessageType);
    if (it == m_chains.end()) {
        return;
    }
    // A handler may change the chains while it runs.
    const std::vector<Entry> chain = it->second;
    try {
        for (const Entry& entry : chain) {
            // This walks the copy: a handler removed during the send still runs this time, and one
            // added waits for the next send.
            entry.handler(iMessageType, arg);
        }
    } catch (const std::bad_function_call& ex) {
        DebugUtils::Error("MessageDispatcher", std::string("a message handler called an empty callback: ") + ex.what());
    }
}

bool MessageDispatcher::HasHandlers(std::uint32_t iMessageType) const {
    return m_chains.contains(iMessageType);
}
