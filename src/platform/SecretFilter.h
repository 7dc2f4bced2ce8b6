#pragma once

#include <QString>

// The one filter of secrets in what the program shows or writes about its
// surroundings: the environment and settings of System Information and the
// system block of the audit trail. Its rules are tables (SecretFilter.cpp):
//   - the words of a secret's name: its value is masked whole, unless the
//     value is only the path of an existing file or folder (SSH_AUTH_SOCK,
//     PGPASSFILE): a path tells where a secret lives, not the secret. PWD and
//     OLDPWD, the shell's working folders, are not secrets' names;
//   - a secret the program holds (remember()): a value that contains it is
//     masked whole;
//   - the shapes that carry a secret inside a value, masked wherever they
//     stand: private key blocks, tokens of well-known formats, user
//     information in a URL, "user:password" after -u/--user, the password of
//     sshpass and the one glued to -p, "--password X", "Bearer X", and
//     "name=value", "name: value", "name%3Dvalue", JSON "name": "value" pairs
//     whose name is a secret's.
namespace SecretFilter {

inline const QString Mask = QStringLiteral("********");

// Shorter texts would turn up by chance in ordinary values; remember() keeps
// none of them.
constexpr int MinimumHeldLength = 4;

// A secret the program holds (a database or SMTP password): from now on any
// value that contains it is masked, whatever its name. Thread-safe.
void remember(const QString& secret);

// True when a word of the name (split at "_", "-", ".", blanks, digits and
// changes from small to capital letters) holds a secret's word: DB_PW,
// PGPASSWORD, HTPASSWD, SMTP_LOGIN, dbPassword, APIKEY, AUTHORIZATION. Ordinary
// words that merely hold one (COMPASS, TOKENIZERS, GIT_AUTHOR_NAME) do not
// count, and a word that only begins with "key" (KEYBOARD, KEYMAP) is ordinary.
bool isSecretName(const QString& name);

// The value of the setting or variable name as it may be shown.
QString masked(const QString& name, const QString& value);

// True when masked() would hide anything of the value.
bool carriesSecret(const QString& name, const QString& value);

} // namespace SecretFilter
