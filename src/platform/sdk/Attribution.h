// The attribution service as the game sees it: started from its own settings, told the customer user id.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class IAttribution {
public:
    virtual ~IAttribution() = default;

    virtual void Start() = 0;
    [[nodiscard]] virtual bool IsStarted() const = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    [[nodiscard]] virtual std::string CustomerUserId() const = 0;
};

// On the desktop nothing is attributed; the id is kept for whoever asks and written to the log.
class DesktopAttribution : public IAttribution {
public:
    void Start() override { m_started = true; }
    [[nodiscard]] bool IsStarted() const override { return m_started; }
    void SetCustomerUserId(const std::string& id) override;
    [[nodiscard]] std::string CustomerUserId() const override { return m_customerUserId; }

private:
    bool m_started = false;
    std::string m_customerUserId;
};

// For tests: records the calls in order.
class TestAttribution : public IAttribution {
public:
    void Start() override {
        m_started = true;
        calls.emplace_back("start");
    }
    [[nodiscard]] bool IsStarted() const override { return m_started; }
    void SetCustomerUserId(const std::string& id) override {
        m_customerUserId = id;
        calls.emplace_back("customer-user-id");
    }
    [[nodiscard]] std::string CustomerUserId() const override { return m_customerUserId; }

    std::vector<std::string> calls;

private:
    bool m_started = false;
    std::string m_customerUserId;
};

} // namespace Engine
