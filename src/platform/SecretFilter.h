#pragma once

#include <QString>

// The one filter of secrets in what the program shows or writes about its
// surroundings: the environment and settings of System Information and the
// system block of the audit trail. A value is masked
//   - whole, when its name holds a secret's word (see isSecretName), unless
//     the value is only the path of an existing file or folder (SSH_AUTH_SOCK,
//     XAUTHORITY, PWD): a path tells where a secret lives, not the secret;
//   - whole, when it contains a secret the program holds (remember());
//   - in part, where it carries a secret by its shape: user information in a
//     URL, "--password X", "--password=X", "-pX", and "name=value",
//     "name: value" (with an authorisation scheme such as "Bearer X") and
//     JSON "name": "value" pairs whose name holds a secret's word.
namespace SecretFilter {

inline const QString Mask = QStringLiteral("********");

// A secret the program holds (a database or SMTP password): from now on any
// value that contains it is masked, whatever its name. Thread-safe.
void remember(const QString& secret);

// True when a word of the name (split at "_", "-", ".", blanks, digits and
// changes from small to capital letters) is, begins with or ends with pass,
// pwd, secret, token, login, auth or credential, is or ends with pw or key,
// or is cookie, session or private: DB_PW, SMTP_LOGIN, dbPassword, APIKEY,
// AUTHORIZATION. Words that only begin with "key" (KEYBOARD, KEYMAP) and the
// word "author" (GIT_AUTHOR_NAME) are ordinary.
bool isSecretName(const QString& name);

// The value of the setting or variable name as it may be shown.
QString masked(const QString& name, const QString& value);

// True when masked() would hide anything of the value.
bool carriesSecret(const QString& name, const QString& value);

} // namespace SecretFilter
