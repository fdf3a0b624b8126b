// The platform stand-ins the grid draws with: colours, fonts, text formats and the system language.
#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetrics>
#include <cstdlib>

#include "qt_graphics.h"
#include "qt_text.h"
#include "system_language.h"
#include "wintypes.h"

TEST(Colour, RgbPacksRedIntoTheLowByte) {
    // Blue takes the third byte: 16 is 0x10, 181 is 0xB5 and 255 is 0xFF, read from high to low.
    // Being a static_assert, this fails at compile time.
    static_assert(RGB(255, 181, 16) == 0x0010B5FF);
    EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    EXPECT_EQ(ToQColor(RGB(132, 181, 222)), QColor(132, 181, 222));
    EXPECT_EQ(ToColorRef(QColor(41, 49, 69)), RGB(41, 49, 69));
}

// The same structure serves two conventions. Width is right - left, here 144 - 50 = 94, while
// CellWidth adds one for an inclusive edge: 187 - 94 + 1 = 94. Mixing them shifts a cell by one
// pixel.
TEST(Rect, ExclusiveAndCellConventions) {
    const CRect r{50, 50, 144, 70};
    EXPECT_EQ(r.Width(), 94);
    EXPECT_EQ(r.Height(), 20);
    const CRect cell{94, 50, 187, 69};
    EXPECT_EQ(cell.CellWidth(), 94);
    EXPECT_EQ(cell.CellHeight(), 20);
    // One zero dimension is enough to be empty, although the height is still 4.
    EXPECT_TRUE((CRect{5, 5, 5, 9}).IsEmpty());
    EXPECT_EQ(Intersect({0, 0, 10, 10}, {5, 5, 20, 20}), (CRect{5, 5, 10, 10}));
    // The two rectangles share only the edge x = 10, which is exclusive in the first, so nothing
    // is left.
    EXPECT_TRUE(Intersect({0, 0, 10, 10}, {10, 0, 20, 10}).IsEmpty());
}

TEST(Font, RecordBecomesQtFont) {
    LogFont lf;
    lf.height = 11;
    lf.faceName = "Alias";
    const QFont normal = ToQFont(lf);
    EXPECT_EQ(normal.pixelSize(), 11);
    // The weight was not assigned above, and the record's initial value maps to the normal weight.
    EXPECT_EQ(normal.weight(), QFont::Normal);
    EXPECT_EQ(normal.family(), QString("Alias"));
    EXPECT_FALSE(normal.italic());

    // The sign of the height is dropped: -13 and 13 ask for the same pixel size.
    lf.height = -13;
    lf.weight = 700;
    lf.italic = 1;
    const QFont bold = ToQFont(lf);
    EXPECT_EQ(bold.pixelSize(), 13);
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_TRUE(bold.italic());

    // A face the system lacks still resolves to a real font.
    EXPECT_FALSE(QFontInfo(normal).family().isEmpty());
    EXPECT_GT(QFontMetrics(normal).horizontalAdvance("8"), 0);
}

TEST(TextFormat, DrawTextBitsBecomeQtFlags) {
    struct Case {
        const char* name;
        std::uint32_t format;
        int flags;
    };
    // Vertical centring takes effect only together with the single line bit; without it the text
    // starts at the top. Mnemonic handling is on unless DT_NOPREFIX turns it off, so that flag
    // removes a Qt flag instead of adding one.
    const Case cases[] = {
        {"header cell 0x05: centred, multi-line from the top", DT_CENTER | DT_VCENTER,
         Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic},
        {"body cell 0x25: centred on one line", DT_CENTER | DT_VCENTER | DT_SINGLELINE,
         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic},
        {"right, bottom, single line, no prefix", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX,
         Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine},
        {"word break", DT_WORDBREAK | DT_NOPREFIX, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap},
    };
    for (const Case& c : cases) EXPECT_EQ(ToQtTextFlags(c.format), c.flags) << c.name;
}

TEST(Text, AsciiPassesUnchanged) { EXPECT_EQ(ToQString("Max\r\nBitrate"), QString("Max\r\nBitrate")); }

TEST(SystemLanguage, LocaleNames) {
    struct Case {
        const char* locale;
        std::uint16_t id;
    };
    // Encoding and modifier after the name are ignored. The region matters only for some
    // languages, such as Chinese and Portuguese, which also have a result without one. Unlisted
    // languages fall back to 0x0409, and "kok" must not match as "ko" by its first letters.
    const Case cases[] = {
        {"ko_KR.UTF-8", 0x0412},
        {"ja_JP.eucJP", 0x0411},
        {"zh_TW.UTF-8", 0x0404},
        {"zh_HK", 0x0404},
        {"zh_CN.GB18030", 0x0804},
        {"zh", 0x0804},
        {"pl_PL", 0x0415},
        {"he_IL.UTF-8", 0x040D},
        {"iw_IL", 0x040D},
        {"pt_BR.UTF-8", 0x0416},
        {"pt_PT", 0x0816},
        {"pt", 0x0416},
        {"es_ES@euro", 0x0C0A},
        {"ru_RU.KOI8-R", 0x0419},
        {"tr_TR", 0x041F},
        {"en_GB.UTF-8", 0x0409},
        {"C", 0x0409},
        {"POSIX", 0x0409},
        {"", 0x0409},
        {"de_DE", 0x0409},
        {"kok_IN", 0x0409},
    };
    for (const Case& c : cases) EXPECT_EQ(LangIdFromLocale(c.locale), c.id) << '"' << c.locale << '"';
}

TEST(SystemLanguage, FirstNonEmptyOfLcAllLcMessagesLang) {
    // A null pointer removes the variable, while an empty string sets it to nothing; the two cases
    // are tested separately.
    const auto set = [](const char* all, const char* messages, const char* lang) {
        for (auto [name, value] : {std::pair{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    };
    set("ja_JP", "ko_KR", "ru_RU");
    EXPECT_EQ(UserDefaultLangId(), 0x0411);
    set("", "ko_KR", "ru_RU");
    // An empty LC_ALL counts as absent, so the search moves on to LC_MESSAGES.
    EXPECT_EQ(UserDefaultLangId(), 0x0412);
    set(nullptr, nullptr, "ru_RU.UTF-8");
    EXPECT_EQ(UserDefaultLangId(), 0x0419);
    set(nullptr, nullptr, nullptr);
    EXPECT_EQ(UserDefaultLangId(), 0x0409);
}

TEST(SystemLanguage, RecordedIdDefaultsToEnglish) {
    // This holds only if no earlier test in the process left another id behind, which is why tests
    // that change it set English again.
    EXPECT_EQ(SystemLanguageId(), 0x0409);
    SetSystemLanguageId(0x0412);
    EXPECT_EQ(SystemLanguageId(), 0x0412);
    SetSystemLanguageId(0x0409);
}
