#pragma once

#include <QString>

// A small certificate authority for tests of TLS clients, made with openssl
// once per test folder: ca.pem; server.pem/server.key for 127.0.0.1;
// wrong.pem/wrong.key for another host name; self.pem/self.key signed by no CA.
struct TestCertificates
{
    QString ca, cert, key, wrongCert, wrongKey, selfCert, selfKey;

    // false, with the openssl command and its output in error, on failure.
    static bool Make(const QString& folder, TestCertificates* out, QString* error);
};
