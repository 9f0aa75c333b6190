#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "engine/cp1251.h"
#include "ui/MaskEdit.h"

using namespace zori::ui;

TEST(MaskEdit, StoresWithoutLiteralsAndShowsWithThem) {
    MaskEdit date(QStringLiteral("00/00/#0000"));
    date.setStoredText("1503+1985");
    EXPECT_EQ(date.displayText(), QStringLiteral("15/03/+1985"));
    EXPECT_EQ(date.storedText(), "1503+1985");
    date.setStoredText("1503-0044");
    EXPECT_EQ(date.storedText(), "1503-0044");

    MaskEdit lat(QStringLiteral("#00°00'"));
    lat.setStoredText("+5545");
    EXPECT_EQ(lat.displayText(), QStringLiteral("+55°45'"));
    EXPECT_EQ(lat.storedText(), "+5545");

    // Typing overwrites positions and skips the literals.
    MaskEdit time(QStringLiteral("00:00:00"));
    time.setStoredText("120000");
    time.setFocus();
    time.setCursorPosition(0);
    QTest::keyClicks(&time, "0735");
    EXPECT_EQ(time.storedText(), "073500");
    EXPECT_EQ(time.cursorPosition(), 6);  // past the ":" literal
    // Letters are refused by the mask.
    time.setCursorPosition(0);
    QTest::keyClicks(&time, "x");
    EXPECT_EQ(time.storedText(), "073500");
}
