#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "core/Common.h"
#include "core/ModalWindow.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "printing/Printer.h"
#include "support/JuvaTestMain.h"

// Every window that the program opens over another (boxes, the input box,
// file and print dialogs, the print preview) is transient for the window it
// was opened from, so that the desktop keeps it in front of that window (also
// of a window kept above the others): the opener's window while it is shown,
// else the window in use. Each opener runs for real here; the window it
// opens is closed as soon as it is up.
class TestWindowOwners : public QObject
{
    Q_OBJECT

private:
    // The name of the window that the next window coming up over `over` is
    // transient for; that window is then closed.
    static void closeNextAndNoteOwner(QWidget* over, QString* owner)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, over, owner] {
            QWidget* up = ModalWindow::Active();
            if (!up || up == over || !up->isVisible())
                return;
            poll->deleteLater();
            const QWindow* keptAbove = up->windowHandle() ? up->windowHandle()->transientParent() : nullptr;
            *owner = QStringLiteral("nothing");
            for (const QWidget* w : QApplication::topLevelWidgets()) {
                if (keptAbove && w->windowHandle() == keptAbove)
                    *owner = w->objectName();
            }
            if (auto* dialog = qobject_cast<QDialog*>(up))
                dialog->reject();
            else
                up->close();
        });
        poll->start(10);
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(false);
        FileDialog::setTestMode(false);
        Printer::setTestMode(QString());
    }

    void keptAboveTheOpener_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("parent");
        // The input box takes no parent: it goes over the window in use.
        QTest::newRow("input box") << "input box" << QString();
        for (const QString& opener : {"message box", "file dialog", "print dialog", "print preview"}) {
            QTest::addRow("%s, no parent", qPrintable(opener)) << opener << QString();
            QTest::addRow("%s, parent the window in use", qPrintable(opener)) << opener << "inUse";
            QTest::addRow("%s, hidden parent", qPrintable(opener)) << opener << "hidden";
        }
    }

    void keptAboveTheOpener()
    {
        QFETCH(QString, opener);
        QFETCH(QString, parent);
        QDialog other;
        other.setObjectName(QStringLiteral("other"));
        other.show();
        // The window in use is kept above the others, as the search is.
        QDialog inUse;
        inUse.setObjectName(QStringLiteral("inUse"));
        inUse.setWindowFlag(Qt::WindowStaysOnTopHint);
        inUse.show();
        inUse.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inUse));
        QDialog hidden;
        hidden.setObjectName(QStringLiteral("hidden"));
        QWidget* given = parent == QLatin1String("inUse") ? static_cast<QWidget*>(&inUse)
            : parent == QLatin1String("hidden")           ? static_cast<QWidget*>(&hidden)
                                                          : nullptr;
        QString owner;
        closeNextAndNoteOwner(&inUse, &owner);
        const Printer::PageSetup setup;
        if (opener == QLatin1String("message box")) {
            MessageBox::information(given, QStringLiteral("Over the window in use"));
        } else if (opener == QLatin1String("input box")) {
            QString value;
            Common::InputQueryMax(QStringLiteral("Search"), QStringLiteral("Enter Text"), value, 50);
        } else if (opener == QLatin1String("file dialog")) {
            FileDialog::getOpenFileName(given, QStringLiteral("Open"), QDir::tempPath());
        } else if (opener == QLatin1String("print dialog")) {
            Printer::Choose(given, setup);
        } else {
            Printer::Preview(given, QStringLiteral("Preview"), setup, [](QPrinter& printer, Printer::Target) {
                QPainter painter(&printer);
                painter.drawText(100, 100, QStringLiteral("Page"));
                return true;
            });
        }
        QCOMPARE(owner, QStringLiteral("inUse"));
    }
};

JUVA_TEST_MAIN(TestWindowOwners)
#include "tst_WindowOwners.moc"
