/*
 * Looks up version fields by name, first in the generated strings and then in tables put in their
 * place, and checks the version text and title composed from them. A replacement table stays in
 * force for the process until RestoreVersionInfo, so a test that sets one has to restore at its
 * end. The checks in between are EXPECTs, which carry on after a failure and so still reach the
 * restore.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "version_info.h"
#include "version_strings.h"

namespace {

TEST(VersionInfo, AnswersTheGeneratedStrings) {
    EXPECT_EQ(VersionInfoField("ProductName"), std::string(DURNELL_PRODUCT_NAME));
    EXPECT_EQ(VersionInfoField("ProductVersion"), std::string(DURNELL_PRODUCT_VERSION));
    EXPECT_EQ(VersionInfoField("PrivateBuild"), std::string(DURNELL_PRIVATE_BUILD));
    EXPECT_EQ(VersionInfoField("Comments"), std::string(DURNELL_COMMENTS));
    EXPECT_EQ(VersionInfoField("LegalCopyright"), std::string(DURNELL_LEGAL_COPYRIGHT));
    EXPECT_EQ(VersionInfoField("FileDescription"), std::nullopt);
    EXPECT_EQ(VersionInfoField(""), std::nullopt);
}

// A test table replaces the generated strings as a whole: PrivateBuild is absent here although the
// build has one. Passing nullopt means no version information at all and does not undo the
// replacement; only RestoreVersionInfo does.
TEST(VersionInfo, TestTableAndAbsence) {
    SetVersionInfoForTesting(VersionInfoTable{{"ProductName", "Calc"}, {"ProductVersion", "2, 2, 2, 0"}});
    EXPECT_EQ(VersionInfoField("ProductName"), std::string("Calc"));
    EXPECT_EQ(VersionInfoField("PrivateBuild"), std::nullopt);

    SetVersionInfoForTesting(std::nullopt);
    EXPECT_EQ(VersionInfoField("ProductName"), std::nullopt);

    RestoreVersionInfo();
    EXPECT_EQ(VersionInfoField("ProductName"), std::string(DURNELL_PRODUCT_NAME));
}

// One version text for the title, the About box, the report and --version: the product version
// and the private build, or none when either is missing.
TEST(VersionInfo, VersionTextAndTitleFromTheStrings) {
    const struct {
        const char* name;
        std::optional<VersionInfoTable> table;
        std::optional<std::string> version, title;
    } cases[] = {
        {"every string",
         VersionInfoTable{{"ProductName", "Calc"}, {"ProductVersion", "2.2.2.0"}, {"PrivateBuild", "110"}},
         "2.2.2.0 (110)", "Calc 2.2.2.0 (110)"},
        {"no private build", VersionInfoTable{{"ProductName", "Calc"}, {"ProductVersion", "2.2.2.0"}}, std::nullopt,
         std::nullopt},
        {"no product name", VersionInfoTable{{"ProductVersion", "2.2.2.0"}, {"PrivateBuild", "110"}}, "2.2.2.0 (110)",
         std::nullopt},
        {"no version information", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round replaces the previous table completely, so one restore after the loop is
        // enough.
        SetVersionInfoForTesting(c.table);
        EXPECT_EQ(VersionText(), c.version);
        EXPECT_EQ(ProductAndVersion(), c.title);
    }
    RestoreVersionInfo();
    EXPECT_EQ(ProductAndVersion(),
              std::string(DURNELL_PRODUCT_NAME) + " " + DURNELL_PRODUCT_VERSION + " (" + DURNELL_PRIVATE_BUILD + ")");
}

}  // namespace
