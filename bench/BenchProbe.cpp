/*
 * Child-side timing helpers: a monotonic clock read, a peak-memory read, and the ready report that
 * ends the process. The event filter sends that report on the first paint of a viewer or main
 * window.
 */
#include "BenchProbe.h"

#include <QEvent>
#include <QFile>
#include <QMainWindow>

#include <cstdio>
#include <ctime>
#include <unistd.h>

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds and nanoseconds joined into one nanosecond count; CLOCK_MONOTONIC is shared by all
    // processes, so the parent's T0 can be subtracted.
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void reportReadyAndExit()
{
    // An unset variable gives 0, so the time is then measured from the clock's origin.
    const qint64 start = qEnvironmentVariable("JUVA_BENCH_T0_NS").toLongLong();
    std::printf("ready %.3f %lld\n", (monotonicNs() - start) / 1e6, static_cast<long long>(peakMemoryKb()));
    std::fflush(stdout);
    ::_exit(0);
}

bool BenchProbe::eventFilter(QObject* watched, QEvent* event)
{
    // TfrmJread is matched by class name, which needs no declaration of that class here.
    if (event->type() == QEvent::Paint && (watched->inherits("TfrmJread") || qobject_cast<QMainWindow*>(watched)))
        reportReadyAndExit();
    return QObject::eventFilter(watched, event);
}
