#pragma once
// Analytics parameter values: text, 32-bit integer, 32-bit float, exact decimal or bool, kept in
// the order they were added (names unique within one event).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tavo::Analytics {

// An exact base-10 number: mantissa × 10^-scale.
struct Decimal {
    int64_t mantissa = 0;
    uint8_t scale = 0;

    // "12.50", "-3", "0.001"; throws std::invalid_argument for anything else.
    static Decimal Parse(std::string_view text);
    std::string ToString() const;
    bool operator==(const Decimal& o) const;
};

using AnalyticsValue = std::variant<std::string, int32_t, float, Decimal, bool>;

class AnalyticsParams {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    // Throws std::invalid_argument when the name is already present.
    void Add(std::string name, AnalyticsValue value);
    const AnalyticsValue* Find(std::string_view name) const;
    bool Remove(std::string_view name);
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

}  // namespace Tavo::Analytics
