/*
 * Answers version fields by name and joins them into display texts. Every lookup goes through
 * VersionInfoField, which reads the built-in table unless a test has put an override in its place,
 * so the joined texts follow the override too.
 */
#include "version_info.h"

#include <utility>

#include "version_strings.h"

namespace {

const VersionInfoTable& BuiltIn() {
    static const VersionInfoTable table = {
        {"ProductName", DURNELL_PRODUCT_NAME},       {"ProductVersion", DURNELL_PRODUCT_VERSION},
        {"PrivateBuild", DURNELL_PRIVATE_BUILD},     {"Comments", DURNELL_COMMENTS},
        {"LegalCopyright", DURNELL_LEGAL_COPYRIGHT},
    };
    return table;
}

struct Override {
    // Kept apart from table, so that an override without a table can stand for a program with no
    // version information at all.
    bool active = false;
    std::optional<VersionInfoTable> table;
};

Override& TestOverride() {
    static Override o;
    return o;
}

}  // namespace

std::optional<std::string> VersionInfoField(const std::string& name) {
    const Override& o = TestOverride();
    // A null table means that every field is missing. An override replaces the built-in table
    // whole: a name it lacks is not looked up there.
    const VersionInfoTable* table = o.active ? (o.table ? &*o.table : nullptr) : &BuiltIn();
    if (table == nullptr) return std::nullopt;
    const auto it = table->find(name);
    if (it == table->end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> VersionText() {
    const auto privateBuild = VersionInfoField("PrivateBuild");
    const auto productVersion = VersionInfoField("ProductVersion");
    // One missing part drops the whole text; "1.2" and "7" would give "1.2 (7)".
    if (!privateBuild || !productVersion) return std::nullopt;
    return *productVersion + " (" + *privateBuild + ")";
}

std::optional<std::string> ProductAndVersion() {
    const auto version = VersionText();
    const auto productName = VersionInfoField("ProductName");
    if (!version || !productName) return std::nullopt;
    return *productName + " " + *version;
}

void SetVersionInfoForTesting(std::optional<VersionInfoTable> table) {
    TestOverride() = Override{true, std::move(table)};
}

void RestoreVersionInfo() { TestOverride() = Override{}; }
