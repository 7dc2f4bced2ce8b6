/*
 * Runs the key-load benchmark. It starts the writer processes, waits until each prints
 * "connected", releases them together with "go", and collects each "done" line. It then counts and
 * deletes the rows they wrote, found by a random tag in the audit details. The exchange is line by
 * line over each child's standard input and output.
 */
#include "KeyLoad.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/data/DataMod.h"

namespace {

// Ten minutes, the limit for each single line awaited from a writer.
constexpr int AnswerMs = 600000;

QString lineOf(QProcess& process)
{
    // Waits until a whole line is buffered. waitForReadyRead fails on timeout or when the child
    // ends without a line, and the child's standard error then goes into the message.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(AnswerMs))
            throw std::runtime_error(qPrintable(QStringLiteral("a key writer did not answer: ")
                                                + QString::fromLocal8Bit(process.readAllStandardError())));
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

void exec(QSqlQuery& q)
{
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
}

} // namespace

KeyLoad::Result KeyLoad::run(const BenchDatabase& database, const QString& writer) const
{
    // A random 32-bit number as eight hex digits, such as "keys-0000002a". It sets this run's rows
    // apart from other runs and from other screens' rows.
    const QString tag = QStringLiteral("keys-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int n = 0; n < processes; ++n) {
        auto process = std::make_unique<QProcess>();
        process->start(writer, database.arguments() << QStringLiteral("--tag") << tag << QStringLiteral("--writer")
                                                    << QString::number(n) << QStringLiteral("--rows")
                                                    << QString::number(rowsEach));
        writers.push_back(std::move(process));
    }
    // Every writer must report "connected" before the clock starts, so connection time is not
    // counted.
    for (auto& w : writers) {
        if (lineOf(*w) != QLatin1String("connected"))
            throw std::runtime_error("a key writer could not connect");
    }
    QElapsedTimer clock;
    clock.start();
    // All writers are told to start one after another with no waiting between them, so they take
    // keys at about the same moment.
    for (auto& w : writers)
        w->write("go\n");
    Result result;
    for (auto& w : writers) {
        const QString done = lineOf(*w);
        const QStringList words = done.split(QLatin1Char(' '));
        // The expected line is "done <error count> <slowest row ms> [first error]". Section 3 is
        // everything after the third space.
        if (words.size() < 3 || words.first() != QLatin1String("done"))
            throw std::runtime_error(qPrintable(QStringLiteral("a key writer answered: ") + done));
        result.slowestRowMs = std::max(result.slowestRowMs, words.at(2).toDouble());
        if (words.at(1).toInt() > 0)
            result.errors << done.section(QLatin1Char(' '), 3);
    }
    // Taken when the last done line arrives; waiting for the processes to exit is not counted.
    result.seconds = clock.nsecsElapsed() / 1e9;
    for (auto& w : writers)
        w->waitForFinished(AnswerMs);

    const QString connectionName = QStringLiteral("key-load-count");
    {
        QSqlDatabase db = database.openDirect(connectionName);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT MoreDetails FROM J_SYSTEM_AUDIT WHERE TheScreenCode = ? AND MoreDetails LIKE ?"));
        q.addBindValue(QStringLiteral("KeyLoad"));
        // The space after the tag keeps rows of a run whose tag merely starts the same way from
        // matching.
        q.addBindValue(tag + QStringLiteral(" %"));
        exec(q);
        QSet<QString> rows;
        while (q.next()) {
            ++result.stored;
            rows.insert(q.value(0).toString().trimmed());
        }
        q.finish();
        // Counted on distinct trimmed detail texts. With 50 × 200 = 10,000 rows asked, 10,005
        // stored and 9,998 distinct, there are 7 duplicates and 2 lost.
        result.duplicates = result.stored - int(rows.size());
        result.lost = processes * rowsEach - int(rows.size());
        q.prepare(QStringLiteral("DELETE FROM J_SYSTEM_AUDIT WHERE TheScreenCode = ? AND MoreDetails LIKE ?"));
        q.addBindValue(QStringLiteral("KeyLoad"));
        q.addBindValue(tag + QStringLiteral(" %"));
        exec(q);
    }
    QSqlDatabase::removeDatabase(connectionName);
    return result;
}
