#pragma once

#include <QObject>
#include <QtGlobal>

// The child side of the start-up benchmark. The parent starts a child with
// JUVA_BENCH_T0_NS set to its monotonic clock (nanoseconds) at the moment of
// starting it; the probe, installed on the application, waits for the first
// paint of a main window, prints "ready <milliseconds since T0> <peak memory
// KiB>" on standard output and ends the process at once.
class BenchProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The monotonic clock in nanoseconds (the same clock in every process).
qint64 monotonicNs();
// The peak resident memory of this process (VmHWM) in KiB.
qint64 peakMemoryKb();
// Prints the ready line and ends the process without running destructors.
[[noreturn]] void reportReadyAndExit();
