#include "platform/SecretFilter.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace SecretFilter {

namespace {

// --- Names ---------------------------------------------------------------

// Where a secret's word stands in one word of a name.
enum class Stands { Anywhere, AtEnd, Alone };

struct SecretWord
{
    QLatin1String word;
    Stands stands;
};

const SecretWord SecretWords[] = {
    {QLatin1String("pass"), Stands::Anywhere}, // PASSWORD, PGPASSWORD, HTPASSWD, PASSPHRASE, SMTPPASS
    {QLatin1String("pwd"), Stands::Anywhere},  // MYSQL_PWD, DBPWD
    {QLatin1String("secret"), Stands::Anywhere},
    {QLatin1String("token"), Stands::Anywhere},
    {QLatin1String("credential"), Stands::Anywhere},
    {QLatin1String("auth"), Stands::Anywhere}, // AUTHORIZATION, OAUTH, AUTHTOKEN
    {QLatin1String("login"), Stands::Anywhere},
    {QLatin1String("cookie"), Stands::Anywhere},
    {QLatin1String("pw"), Stands::AtEnd},   // DB_PW, SMTPPW
    {QLatin1String("key"), Stands::AtEnd},  // APIKEY, SSH_KEY; not KEYBOARD
    {QLatin1String("keys"), Stands::AtEnd},
    {QLatin1String("private"), Stands::Alone},
};

// Ordinary words that hold a secret's word; they are taken out of a name's
// word before its secret words are looked for.
const QStringList OrdinaryWords = {
    QStringLiteral("compass"),    QStringLiteral("bypass"),      QStringLiteral("surpass"),
    QStringLiteral("trespass"),   QStringLiteral("passenger"),   QStringLiteral("passive"),
    QStringLiteral("passage"),    QStringLiteral("passthrough"), QStringLiteral("tokeni[sz]"),
    QStringLiteral("secretar"),   QStringLiteral("author(?!i[sz])"), // GIT_AUTHOR_NAME, XAUTHORITY
};

// The shell's working folders: their names hold "pwd", their values are paths.
const QStringList WorkingFolderNames = {QStringLiteral("PWD"), QStringLiteral("OLDPWD")};

bool isSecretWord(const QString& word)
{
    static const QRegularExpression ordinary(OrdinaryWords.join(QLatin1Char('|')));
    const QString w = word.toLower().replace(ordinary, QStringLiteral(" "));
    for (const SecretWord& s : SecretWords) {
        const bool found = s.stands == Stands::Anywhere ? w.contains(s.word)
            : s.stands == Stands::AtEnd                 ? w.endsWith(s.word)
                                                        : w == s.word;
        if (found)
            return true;
    }
    return false;
}

// --- Values --------------------------------------------------------------

// A value after a name or an option: double or single quoted, in braces
// (connection strings, where "}}" stands for "}"), or a word up to a blank or
// a separator (after an authorisation scheme such as "Bearer", the scheme
// with it). The part to mask is the group "secret".
const QString NamedValue = QStringLiteral(
    R"re((?|"(?<secret>[^"]*)"|'(?<secret>[^']*)'|\{(?<secret>(?:[^}]|\}\})*)\})re"
    R"re(|(?<secret>(?:(?:bearer|basic|digest|token|negotiate|ntlm)\s+)?(?:(?!%26)[^\s;&,"'])+)))re");

// A password given to a program on its command line: quoted or a word.
const QString ArgumentValue = QStringLiteral(R"re((?|"(?<secret>[^"]*)"|'(?<secret>[^']*)'|(?<secret>\S+)))re");

// Tokens whose format gives them away under any name.
const QStringList TokenFormats = {
    QStringLiteral(R"re(gh[pousr]_[A-Za-z0-9]{20,})re"),              // GitHub
    QStringLiteral(R"re(github_pat_\w{20,})re"),                      // GitHub, fine-grained
    QStringLiteral(R"re(glpat-[\w-]{20,})re"),                        // GitLab
    QStringLiteral(R"re((?:AKIA|ASIA)[A-Z0-9]{16}(?![A-Za-z0-9]))re"), // AWS access key
    QStringLiteral(R"re(xox[abposr]-[\w-]{10,})re"),                  // Slack
    QStringLiteral(R"re(AIza[\w-]{35})re"),                           // Google API key
    QStringLiteral(R"re([sr]k_live_[A-Za-z0-9]{16,})re"),             // Stripe
    QStringLiteral(R"re(eyJ[\w-]{8,}\.eyJ[\w-]{8,}\.[\w-]*)re"),      // JSON web token
};

// The shapes that carry a secret inside a value, in the order they are
// masked. Each masks its group "secret"; a shape with a group "name" masks
// only where that name is a secret's, and otherwise goes on looking right
// behind the name, so that a pair inside the value ("https://h/f?token=x") is
// looked at too.
const QStringList ValueShapes = {
    // A private key block, to its end or to the end of the value.
    QStringLiteral(R"re(-----BEGIN (?:[A-Z0-9]+ )*PRIVATE KEY(?: BLOCK)?-----(?<secret>[\s\S]*?))re"
                   R"re((?:-----END (?:[A-Z0-9]+ )*PRIVATE KEY(?: BLOCK)?-----|\z))re"),
    QStringLiteral(R"re((?<![\w-])(?<secret>)re") + TokenFormats.join(QLatin1Char('|')) + QStringLiteral(")"),
    // URL user information: scheme://user:password@host
    QStringLiteral(R"re([A-Za-z][A-Za-z0-9+.-]*://(?<secret>[^/?#\s@]+)@)re"),
    // user:password after a user option: curl -u admin:x, --user admin:x
    QStringLiteral(R"re((?<![\w-])(?:-u|-U|--user|--proxy-user)(?:=|\s*))re"
                   R"re((?|'[^':]*:(?<secret>[^']*)'|"[^":]*:(?<secret>[^"]*)"|[^\s:'"]+:(?<secret>[^\s'"]+)))re"),
    // sshpass -p X
    QStringLiteral(R"re(\bsshpass(?:\s+-[^\sp]\S*)*\s+-p\s*)re") + ArgumentValue,
    // A password glued to the short option of the database clients (-pX),
    // not the compiler's options that begin with -p (-pipe, -pthread).
    QStringLiteral(R"re((?<![\w-])-p(?!(?:ipe|ie|g|threads?|edantic(?:-errors)?|rint-\S+|ass-exit-codes)(?!\S)))re")
        + ArgumentValue,
    // Options: --password X, --password=X
    QStringLiteral(R"re((?i)(?<![\w-])--?(?<name>[A-Za-z][\w.-]*)(?:=|\s+))re") + NamedValue,
    // Pairs: name=value, name: value, "name": "value", name%3Dvalue
    QStringLiteral(R"re((?i)(?:(?<![\w.-])|(?<=%[0-9A-Fa-f]{2}))["']?(?<name>[A-Za-z][\w.-]*)["']?)re"
                   R"re(\s*(?:[=:]|%3[DA])\s*)re")
        + NamedValue,
    // An authorisation scheme's credentials, wherever they stand.
    QStringLiteral(R"re((?i)\bbearer\s+(?<secret>[\w.~+/-]+=*))re"),
};

QString maskShape(const QString& text, const QRegularExpression& shape)
{
    static const QString Name = QStringLiteral("name");
    static const QString Secret = QStringLiteral("secret");
    const bool named = shape.namedCaptureGroups().contains(Name);
    QString result;
    qsizetype done = 0;
    qsizetype from = 0;
    for (QRegularExpressionMatch m = shape.match(text); m.hasMatch(); m = shape.match(text, from)) {
        if (named && !isSecretName(m.captured(Name))) {
            from = m.capturedEnd(Name);
            continue;
        }
        if (m.capturedLength(Secret) > 0) {
            result += text.mid(done, m.capturedStart(Secret) - done) + Mask;
            done = m.capturedEnd(Secret);
        }
        from = qMax(m.capturedEnd(), from + 1);
    }
    return result + text.mid(done);
}

// --- Secrets the program holds -------------------------------------------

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

// Only the path of something that exists: an absolute path, nothing else.
bool isExistingPath(const QString& value)
{
    return QDir::isAbsolutePath(value) && !value.contains(QLatin1Char('\n')) && QFileInfo::exists(value);
}

} // namespace

void remember(const QString& secret)
{
    if (secret.size() < MinimumHeldLength)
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
    if (isSecretName(name) && !WorkingFolderNames.contains(name))
        return isExistingPath(value) ? value : Mask;
    static const QList<QRegularExpression> shapes = [] {
        QList<QRegularExpression> compiled;
        for (const QString& pattern : ValueShapes)
            compiled.append(QRegularExpression(pattern));
        return compiled;
    }();
    QString shown = value;
    for (const QRegularExpression& shape : shapes)
        shown = maskShape(shown, shape);
    return shown;
}

bool carriesSecret(const QString& name, const QString& value)
{
    return masked(name, value) != value;
}

} // namespace SecretFilter
