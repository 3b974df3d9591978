// The base of managers that are plain objects, made on first use and kept for the whole run.
#pragma once

#include "platform/scene/Runtime.h"

#include <memory>
#include <mutex>

template <class T> class Singleton {
public:
    static T* Instance() {
        std::lock_guard lock(Lock());
        auto& slot = Slot();
        // A new run in the same process (tests) gets a fresh manager.
        if (!slot.instance || slot.session != Engine::Runtime::Session()) {
            slot.instance.reset();
            slot.instance.reset(new T());
            slot.session = Engine::Runtime::Session();
        }
        return slot.instance.get();
    }

protected:
    Singleton() = default;

private:
    struct Holder {
        std::unique_ptr<T> instance;
        std::uint64_t session = 0;
    };
    static Holder& Slot() {
        static Holder holder;
        return holder;
    }
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
};
