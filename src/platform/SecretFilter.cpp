#include "platform/SecretFilter.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace SecretFilter {

namespace {

struct Held
{
    QMutex mutex;
    QSet<QString> secrets;
};

Held& held()
{
    static Held h;
    return h;
}

bool holdsKnownSecret(const QString& value)
{
    Held& h = held();
    const QMutexLocker lock(&h.mutex);
    for (const QString& secret : std::as_const(h.secrets)) {
        if (value.contains(secret))
            return true;
    }
    return false;
}

bool isSecretWord(const QString& word)
{
    static const QStringList atEitherEnd = {QStringLiteral("pass"),  QStringLiteral("pwd"),
                                            QStringLiteral("secret"), QStringLiteral("token"),
                                            QStringLiteral("login"), QStringLiteral("auth"),
                                            QStringLiteral("credential")};
    static const QStringList atEnd = {QStringLiteral("pw"), QStringLiteral("key"), QStringLiteral("keys")};
    static const QStringList whole = {QStringLiteral("cookie"), QStringLiteral("session"), QStringLiteral("private")};
    const QString w = word.toLower();
    if (w.startsWith(QLatin1String("author")) && !w.startsWith(QLatin1String("authoriz")))
        return false; // a person (GIT_AUTHOR_NAME), not an authorisation
    for (const QString& m : atEitherEnd) {
        if (w.startsWith(m) || w.endsWith(m))
            return true;
    }
    for (const QString& m : atEnd) {
        if (w.endsWith(m))
            return true;
    }
    return whole.contains(w);
}

// Only the path of something that exists: an absolute path, nothing else.
bool isExistingPath(const QString& value)
{
    return QDir::isAbsolutePath(value) && !value.contains(QLatin1Char('\n')) && QFileInfo::exists(value);
}

// Replaces capture group 1 of every match by the mask.
QString maskMatches(const QString& text, const QRegularExpression& shape)
{
    QString result;
    qsizetype done = 0;
    for (auto it = shape.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(done, m.capturedStart(1) - done) + Mask;
        done = m.capturedEnd(1);
    }
    return result + text.mid(done);
}

// Replaces the value of every match whose name is a secret's by the mask; a
// quoted value keeps its quotes. After a name that is not a secret's the
// search goes on right behind the name, so that a pair inside the value
// ("https://h/f?token=x") is looked at too.
QString maskNamedValues(const QString& text, const QRegularExpression& shape)
{
    QString result;
    qsizetype done = 0;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = shape.match(text); m.hasMatch(); m = shape.match(text, from)) {
        if (!isSecretName(m.captured(QStringLiteral("name")))) {
            from = m.capturedEnd(QStringLiteral("name"));
            continue;
        }
        for (const QString& group : {QStringLiteral("dq"), QStringLiteral("sq"), QStringLiteral("plain")}) {
            if (m.capturedStart(group) >= 0) {
                result += text.mid(done, m.capturedStart(group) - done) + Mask;
                done = from = m.capturedEnd(group);
                break;
            }
        }
    }
    return result + text.mid(done);
}

// A value: double or single quoted, or a word (after an authorisation scheme
// such as "Bearer") up to a blank or a separator.
const QString Value = QStringLiteral(
    R"re((?:"(?<dq>[^"]*)"|'(?<sq>[^']*)'|(?<plain>(?:(?:bearer|basic|digest|token|negotiate|ntlm)\s+)?[^\s;&,"']+)))re");

} // namespace

void remember(const QString& secret)
{
    if (secret.isEmpty())
        return;
    Held& h = held();
    const QMutexLocker lock(&h.mutex);
    h.secrets.insert(secret);
}

bool isSecretName(const QString& name)
{
    static const QRegularExpression words(QStringLiteral("[A-Z]?[a-z]+|[A-Z]+(?![a-z])"));
    for (auto it = words.globalMatch(name); it.hasNext();) {
        if (isSecretWord(it.next().captured()))
            return true;
    }
    return false;
}

QString masked(const QString& name, const QString& value)
{
    if (value.isEmpty())
        return value;
    if (holdsKnownSecret(value))
        return Mask;
    if (isSecretName(name))
        return isExistingPath(value) ? value : Mask;
    // URL user information: scheme://user:password@host
    static const QRegularExpression userInfo(QStringLiteral(R"re([A-Za-z][A-Za-z0-9+.-]*://([^/?#\s@]+)@)re"));
    // A password glued to the short option of the database clients: -pX
    static const QRegularExpression shortPassword(QStringLiteral(R"re((?<![\w-])-p(\S+))re"));
    // Long options: --password X, --password=X
    static const QRegularExpression option(QStringLiteral(R"re((?<![\w-])--?(?<name>[A-Za-z][\w.-]*)(?:=|\s+))re") + Value,
                                           QRegularExpression::CaseInsensitiveOption);
    // Pairs: name=value, name: value, "name": "value"
    static const QRegularExpression pair(
        QStringLiteral(R"re((?<![\w.-])["']?(?<name>[A-Za-z][\w.-]*)["']?\s*[=:]\s*)re") + Value,
        QRegularExpression::CaseInsensitiveOption);
    QString shown = maskMatches(value, userInfo);
    shown = maskMatches(shown, shortPassword);
    shown = maskNamedValues(shown, option);
    return maskNamedValues(shown, pair);
}

bool carriesSecret(const QString& name, const QString& value)
{
    return masked(name, value) != value;
}

} // namespace SecretFilter
