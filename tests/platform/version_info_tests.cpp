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

TEST(VersionInfo, TestTableAndAbsence) {
    SetVersionInfoForTesting(VersionInfoTable{{"ProductName", "Calc"}, {"ProductVersion", "2, 2, 2, 0"}});
    EXPECT_EQ(VersionInfoField("ProductName"), std::string("Calc"));
    EXPECT_EQ(VersionInfoField("PrivateBuild"), std::nullopt);

    SetVersionInfoForTesting(std::nullopt);
    EXPECT_EQ(VersionInfoField("ProductName"), std::nullopt);

    RestoreVersionInfo();
    EXPECT_EQ(VersionInfoField("ProductName"), std::string(DURNELL_PRODUCT_NAME));
}

}  // namespace
