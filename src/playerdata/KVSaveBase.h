// The interface of the objects that the save scheduler writes: store the current state, take the stored
// state back, and a keyed read that an implementation may refuse.
#pragma once

#include <any>
#include <string>

namespace Korvani::Plinthra {

class KVSaveBase {
public:
    virtual ~KVSaveBase() = default;

    // Writes the current state to the object's storage; a failure is thrown to the caller.
    virtual void Save() = 0;
    // Replaces the state by the stored one; true when it was read.
    [[nodiscard]] virtual bool Recover() = 0;

    template <class T> [[nodiscard]] T Read(const std::string& key) { return std::any_cast<T>(ReadValue(key)); }

protected:
    KVSaveBase() = default;
    KVSaveBase(const KVSaveBase&) = default;
    KVSaveBase& operator=(const KVSaveBase&) = default;

    [[nodiscard]] virtual std::any ReadValue(const std::string& key) = 0;
};

} // namespace Korvani::Plinthra
