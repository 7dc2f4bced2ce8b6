// The application object's last guard: whatever an event handler lets escape
// becomes an error box, and the program goes on.
#include <QPushButton>
#include <QtTest>

#include <stdexcept>

#include "core/data/DataMod.h"
#include "platform/MessageBox.h"
#include "support/JuvaTestMain.h"

// The three kinds of value a row can throw; Q_DECLARE_METATYPE lets a QTest column hold this type.
enum class Thrown { Database, Standard, Other };
Q_DECLARE_METATYPE(Thrown)

class TestLastGuard : public QObject
{
    Q_OBJECT

private slots:
    // Boxes are gathered for MessageBox::takeShown, which the test reads back after each click.
    void initTestCase() { MessageBox::setTestMode(true); }

    void escapedErrorBecomesAMessage_data()
    {
        QTest::addColumn<Thrown>("thrown");
        QTest::addColumn<QString>("message");
        // The expected text is this head. When the thrown value carries a message, a blank line
        // and that message follow. The int in the last row carries none, so that row expects the
        // head alone.
        const QString head = QStringLiteral("The action could not be completed because of an unexpected error.");
        QTest::newRow("database error") << Thrown::Database << head + QStringLiteral("\n\nServer has gone away");
        QTest::newRow("standard exception") << Thrown::Standard << head + QStringLiteral("\n\nvector too long");
        QTest::newRow("anything else") << Thrown::Other << head;
    }
    void escapedErrorBecomesAMessage()
    {
        QFETCH(Thrown, thrown);
        QFETCH(QString, message);
        // The guard lives in the program's application class, so the test is only meaningful when
        // JUVA_TEST_MAIN built a JuvaApplication.
        QVERIFY(qobject_cast<JuvaApplication*>(qApp));
        QPushButton button(QStringLiteral("Go"));
        int clicks = 0;
        // The slot throws while the click is being delivered, so the exception leaves the event
        // handler and reaches the application object.
        connect(&button, &QPushButton::clicked, this, [&] {
            ++clicks;
            switch (thrown) {
            case Thrown::Database:
                throw DatabaseError(QStringLiteral("Server has gone away"), QStringLiteral("2006"));
            case Thrown::Standard:
                throw std::length_error("vector too long");
            case Thrown::Other:
                throw 42;
            }
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Drops any box shown before the first click, so each count starts from zero.
        MessageBox::takeShown();
        // Twice: the program goes on after the first error.
        for (int i = 1; i <= 2; ++i) {
            QTest::mouseClick(&button, Qt::LeftButton);
            const QList<MessageBox::Shown> shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().kind, MessageBox::Error);
            QCOMPARE(shown.first().text, message);
            // The count matching i on the second pass shows the slot ran again after the first
            // exception.
            QCOMPARE(clicks, i);
        }
    }
};

JUVA_TEST_MAIN(TestLastGuard)
#include "tst_lastguard.moc"
