// Typing any text, diacritics included, into a widget as key presses.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

/// QTest::keyClicks knows only ASCII keys; this sends each character as the text of a key.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
