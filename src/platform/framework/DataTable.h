// The framework's data tables: typed rows read once from a binary table asset (through the resource
// manager), kept for the whole run and found by their integer id. The data-table component owns the tables.
#pragma once

#include "platform/core/TypeName.h"
#include "platform/framework/FrameworkComponent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Framework {

class DataRowBase {
public:
    virtual ~DataRowBase() = default;
    [[nodiscard]] virtual int Id() const noexcept = 0;
    // Reads the row's columns from one record; false when the record is malformed.
    [[nodiscard]] virtual bool ParseDataRow(std::span<const std::uint8_t> data) = 0;
};

class DataTableBase {
public:
    DataTableBase(std::string rowTypeName, std::string name);
    virtual ~DataTableBase();
    DataTableBase(const DataTableBase&) = delete;
    DataTableBase& operator=(const DataTableBase&) = delete;

    [[nodiscard]] const std::string& rowTypeName() const noexcept { return m_rowTypeName; }
    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    // The row type, with ".name" when the table has a name; what log lines call the table.
    [[nodiscard]] std::string fullName() const;
    [[nodiscard]] bool IsLoaded() const noexcept { return m_loaded; }
    [[nodiscard]] virtual std::size_t Count() const noexcept = 0;

    // Asks the resource manager for the asset and parses it when it arrives; the end is the framework's
    // load-data-table success or failure event with `userData`.
    void ReadData(const std::string& dataTableAssetName, int priority, void* userData);

    // Parses a whole binary table file. On any error (a malformed record or row, a duplicate id) no row is
    // kept, the table is not loaded and `error` says why.
    [[nodiscard]] bool ParseData(std::span<const std::uint8_t> bytes, std::string* error);

protected:
    [[nodiscard]] virtual std::unique_ptr<DataRowBase> NewRow() const = 0;
    virtual void TakeRows(std::vector<std::unique_ptr<DataRowBase>> rows) = 0;

private:
    void Finish(const std::string& assetName, bool ok, const std::string& error, void* userData);

    std::string m_rowTypeName;
    std::string m_name;
    bool m_loaded = false;
    // Callbacks of a load in flight check this before touching the table.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

template <class T> class DataTable final : public DataTableBase {
public:
    explicit DataTable(std::string name) : DataTableBase(Engine::TypeName<T>(), std::move(name)) {}

    // The row with this id, or null.
    [[nodiscard]] const T* GetDataRow(int id) const {
        auto it = m_byId.find(id);
        return it != m_byId.end() ? it->second : nullptr;
    }
    [[nodiscard]] bool HasDataRow(int id) const { return m_byId.contains(id); }
    [[nodiscard]] std::size_t Count() const noexcept override { return m_rows.size(); }
    // Every row, in table order.
    [[nodiscard]] std::vector<const T*> GetAllDataRows() const {
        std::vector<const T*> all;
        all.reserve(m_rows.size());
        for (const auto& r : m_rows) {
            all.push_back(r.get());
        }
        return all;
    }

protected:
    [[nodiscard]] std::unique_ptr<DataRowBase> NewRow() const override { return std::make_unique<T>(); }
    void TakeRows(std::vector<std::unique_ptr<DataRowBase>> rows) override {
        m_rows.clear();
        m_byId.clear();
        m_rows.reserve(rows.size());
        for (auto& r : rows) {
            m_rows.emplace_back(static_cast<T*>(r.release()));
            m_byId.emplace(m_rows.back()->Id(), m_rows.back().get());
        }
    }

private:
    std::vector<std::unique_ptr<T>> m_rows;
    std::unordered_map<int, const T*> m_byId;
};

class DataTableComponent : public FrameworkComponent {
public:
    template <class T> DataTable<T>* CreateDataTable(const std::string& name = {}) {
        if (DataTable<T>* existing = GetDataTable<T>(name)) {
            return existing;
        }
        auto table = std::make_unique<DataTable<T>>(name);
        DataTable<T>* raw = table.get();
        m_tables.emplace(Key{std::type_index(typeid(T)), name}, std::move(table));
        return raw;
    }
    template <class T> [[nodiscard]] DataTable<T>* GetDataTable(const std::string& name = {}) const {
        auto it = m_tables.find(Key{std::type_index(typeid(T)), name});
        return it != m_tables.end() ? static_cast<DataTable<T>*>(it->second.get()) : nullptr;
    }
    template <class T> [[nodiscard]] bool HasDataTable(const std::string& name = {}) const {
        return GetDataTable<T>(name) != nullptr;
    }
    [[nodiscard]] std::vector<DataTableBase*> GetAllDataTables() const;
    [[nodiscard]] std::size_t Count() const noexcept { return m_tables.size(); }

private:
    using Key = std::pair<std::type_index, std::string>;
    std::map<Key, std::unique_ptr<DataTableBase>> m_tables;
};

} // namespace Framework
