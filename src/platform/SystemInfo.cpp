/*
 * Gathers the facts in SystemInfo::Facts from Linux sources: /proc/meminfo and /proc/cpuinfo, the
 * LED class under /sys, the password database, and Qt's locale, screen, time zone, printer and
 * environment APIs. collect calls each helper in turn and fills every field. It writes
 * NotAvailable where a source cannot be read or a fact has no Linux counterpart. A failed read
 * does not stop collection; each helper falls back to NotAvailable, "Unknown" or the CPU
 * architecture.
 */
#include "platform/SystemInfo.h"

#include "platform/SecretFilter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPrinterInfo>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QTimeZone>

#include <pwd.h>
#include <unistd.h>

const QString SystemInfo::NotAvailable = QStringLiteral("n/a");

namespace {

// The fields of /proc/meminfo in kilobytes.
QHash<QString, qint64> readMemInfo()
{
    QHash<QString, qint64> values;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // Skips lines with no colon or with an empty key before it.
        const int colon = int(line.indexOf(':'));
        if (colon <= 0)
            continue;
        // For "MemTotal:  16318412 kB" the text after the colon simplifies to "16318412 kB", and
        // its first word, 16318412, is the value.
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const qint64 v = parts.value(0).toLongLong(&ok);
        // A line whose first word is not an integer is left out, so lookups for it later fall
        // back.
        if (ok)
            values.insert(QString::fromLatin1(line.left(colon)), v);
    }
    return values;
}

QString amount(const QHash<QString, qint64>& mem, const QString& key)
{
    // A missing key gives NotAvailable rather than a misleading zero.
    return mem.contains(key) ? QString::number(mem.value(key)) : SystemInfo::NotAvailable;
}

QString processorModel()
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray& line : lines) {
            // The first "model name" line wins; where /proc/cpuinfo has none, the CPU architecture
            // is used instead.
            if (line.startsWith("model name")) {
                const int colon = int(line.indexOf(':'));
                if (colon > 0)
                    return QString::fromUtf8(line.mid(colon + 1)).trimmed();
            }
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

// The keyboard's Caps Lock light, where the kernel exposes one.
QString capsLockState()
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    // Only LED directories whose names contain "capslock" count; the first one whose brightness
    // file opens decides.
    const QStringList names = leds.entryList({QStringLiteral("*capslock*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QFile f(leds.filePath(name + QStringLiteral("/brightness")));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed().toInt() > 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    }
    return SystemInfo::NotAvailable;
}

QString utcDifference(const QTimeZone& zone)
{
    // The offset holds for this moment, so daylight saving time is included. For example, -19800
    // seconds gives 330 minutes and "UTC-05:30".
    const int seconds = zone.offsetFromUtc(QDateTime::currentDateTime());
    const int minutes = qAbs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString SystemInfo::accountName()
{
    // Uses the effective user id, so a process running setuid reports the account it acts as.
    const struct passwd* pw = getpwuid(geteuid());
    return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("Unknown");
}

QString SystemInfo::computerName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QStringList SystemInfo::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QStringList SystemInfo::safeEnvironment()
{
    QStringList lines;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList names = env.keys();
    for (const QString& name : names) {
        const QString value = env.value(name);
        // Variables that SecretFilter flags are dropped whole, name included.
        if (!SecretFilter::carriesSecret(name, value))
            lines.append(name + QLatin1Char('=') + value);
    }
    return lines;
}

SystemInfo::Facts SystemInfo::collect()
{
    Facts f;
    const QHash<QString, qint64> mem = readMemInfo();
    // A missing MemTotal reads as 0, which turns the load and the free physical amount into
    // NotAvailable below.
    const qint64 total = mem.value(QStringLiteral("MemTotal"));
    // When MemAvailable is absent, MemFree stands in for it.
    const qint64 available = mem.value(QStringLiteral("MemAvailable"), mem.value(QStringLiteral("MemFree")));
    // For example, a total of 16000000 kB with 4000000 available gives (12000000 * 100) / 16000000
    // = 75 percent.
    f.memoryLoad = total > 0 ? QString::number((total - available) * 100 / total) : NotAvailable;
    f.memoryPhysicalTotal = amount(mem, QStringLiteral("MemTotal"));
    f.memoryPhysicalFree = total > 0 ? QString::number(available) : NotAvailable;
    // Virtual memory: what the kernel lets processes commit, and what is left of it.
    f.memoryVirtualTotal = amount(mem, QStringLiteral("CommitLimit"));
    // Committed_AS can exceed CommitLimit, so the difference is clamped at zero.
    f.memoryVirtualFree = mem.contains(QStringLiteral("CommitLimit")) && mem.contains(QStringLiteral("Committed_AS"))
        ? QString::number(qMax<qint64>(0, mem.value(QStringLiteral("CommitLimit")) - mem.value(QStringLiteral("Committed_AS"))))
        : NotAvailable;
    f.memoryPagefileTotal = amount(mem, QStringLiteral("SwapTotal"));
    f.memoryPagefileFree = amount(mem, QStringLiteral("SwapFree"));

    f.buildNumber = QSysInfo::kernelVersion();
    f.capsLockState = capsLockState();
    // A program running without a QGuiApplication has no screen to ask, so every screen field
    // reads NotAvailable.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    f.colorDepth = screen ? QString::number(screen->depth()) : NotAvailable;
    f.computerName = computerName();
    f.currentUser = accountName();
    const QLocale locale = QLocale::system();
    f.defaultLanguage = QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()), locale.name());
    f.freeGdiResources = NotAvailable;
    f.freeSystemResources = NotAvailable;
    f.keyboardDelay = NotAvailable;
    f.keyboardSpeed = NotAvailable;

    f.currencySymbol = locale.currencySymbol();
    f.longDateFormat = locale.dateFormat(QLocale::LongFormat);
    f.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    f.shortTimeFormat = locale.timeFormat(QLocale::ShortFormat);

    f.platform = QSysInfo::prettyProductName();
    f.processorCount = QString::number(QThread::idealThreadCount());
    f.processorType = processorModel();
    f.registeredCompany = NotAvailable;
    f.registeredOwner = NotAvailable;

    f.screenHeight = screen ? QString::number(screen->size().height()) : NotAvailable;
    f.screenPpi = screen ? QString::number(qRound(screen->logicalDotsPerInch())) : NotAvailable;
    f.screenSaverDelay = NotAvailable;
    f.screenWidth = screen ? QString::number(screen->size().width()) : NotAvailable;

    f.temporaryPath = QDir::tempPath();
    {
        // QTemporaryFile fills the XXXXXX with unique characters when it opens. The block scope
        // destroys the probe at once, which removes the file, so only its name is kept.
        QTemporaryFile probe(QDir::temp().filePath(QStringLiteral("JRXXXXXX.tmp")));
        f.tempFileName = probe.open() ? probe.fileName() : NotAvailable;
    }
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The IANA zone id, for example "Europe/Berlin", as UTF-8 bytes.
    f.timeZone = QString::fromUtf8(zone.id());
    f.timeZoneDifference = utcDifference(zone);
    f.windowsVersion = NotAvailable;
    f.windowsPath = NotAvailable;
    f.windowsSystemPath = NotAvailable;

    f.printers = printerNames();
    f.environment = safeEnvironment();
    return f;
}
