#include "platform/Smtp.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <curl/curl.h>

#include <mutex>

namespace Smtp {

namespace {

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t')))
            return false;
    return true;
}

// A header text as RFC 2047 encoded words of at most 75 characters, folded;
// plain ASCII stays as it is.
QByteArray headerText(const QString& text)
{
    if (isAscii(text))
        return text.toUtf8();
    QByteArrayList words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane stays whole in one word.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length - 1;
        // 45 bytes make 60 base64 characters: with "=?UTF-8?B?" and "?=" 72.
        if (chunk.size() + bytes.size() > 45) {
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
    return words.join("\r\n ");
}

QByteArray mailbox(const QString& name, const QString& address)
{
    if (name.isEmpty())
        return address.toUtf8();
    QByteArray phrase;
    if (isAscii(name)) {
        QString quoted = name;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        phrase = '"' + quoted.toUtf8() + '"';
    } else {
        phrase = headerText(name);
    }
    return phrase + " <" + address.toUtf8() + '>';
}

// Quoted-printable (RFC 2045), lines at most 76 characters, CR LF line ends;
// a line's leading "." and trailing blanks are encoded.
QByteArray quotedPrintable(const QString& text)
{
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out;
    const QByteArrayList lines = normalised.toUtf8().split('\n');
    for (int l = 0; l < lines.size(); ++l) {
        const QByteArray& line = lines[l];
        QByteArray encoded;
        int column = 0;
        for (int i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line[i]);
            const bool last = i == line.size() - 1;
            QByteArray piece;
            if ((c == ' ' || c == '\t') && !last)
                piece = QByteArray(1, char(c));
            else if (c >= 33 && c <= 126 && c != '=' && !(c == '.' && i == 0))
                piece = QByteArray(1, char(c));
            else
                piece = '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
            if (column + piece.size() > 75) {
                encoded += "=\r\n";
                column = 0;
            }
            encoded += piece;
            column += piece.size();
        }
        out += encoded;
        if (l + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (int i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// A file name as an RFC 2231 parameter (name*=UTF-8''...), plain when it is
// ASCII without characters that need quoting.
QByteArray nameParameter(const QString& parameter, const QString& fileName)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9 ._()+,-]+$"));
    if (plain.match(fileName).hasMatch())
        return parameter.toLatin1() + "=\"" + fileName.toLatin1() + '"';
    return parameter.toLatin1() + "*=UTF-8''" + fileName.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

struct Upload
{
    QByteArray data;
    qsizetype offset = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = qMin(room, upload->data.size() - upload->offset);
    memcpy(buffer, upload->data.constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool IsSingleAddress(const QString& address)
{
    static const QRegularExpression single(QStringLiteral("^[^\\s@<>(),;:\"\\[\\]\\\\]+@[^\\s@<>(),;:\"\\[\\]\\\\]+$"));
    return single.match(address).hasMatch();
}

QByteArray BuildMime(const Message& m, const QDateTime& date, const QByteArray& boundary)
{
    QByteArray mime;
    mime += "Date: " + QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1()
        + " +0000\r\n";
    mime += "From: " + mailbox(m.fromName, m.fromAddress) + "\r\n";
    mime += "To: " + m.to.toUtf8() + "\r\n";
    mime += "Subject: " + headerText(m.subject) + "\r\n";
    mime += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@'
        + m.fromAddress.section(QLatin1Char('@'), 1).toUtf8() + ">\r\n";
    mime += "MIME-Version: 1.0\r\n";
    const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
        + quotedPrintable(m.body) + "\r\n";
    if (m.attachments.isEmpty())
        return mime + textPart;
    mime += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    mime += "--" + boundary + "\r\n" + textPart;
    for (const Attachment& a : m.attachments) {
        mime += "--" + boundary + "\r\n";
        mime += "Content-Type: application/octet-stream; " + nameParameter(QStringLiteral("name"), a.fileName) + "\r\n";
        mime += "Content-Transfer-Encoding: base64\r\n";
        mime += "Content-Disposition: attachment; " + nameParameter(QStringLiteral("filename"), a.fileName) + "\r\n\r\n";
        mime += base64Lines(a.data);
    }
    mime += "--" + boundary + "--\r\n";
    return mime;
}

Result Send(const Server& server, const Message& message)
{
    Result result;
    if (!IsSingleAddress(message.to) || !IsSingleAddress(message.fromAddress)) {
        result.error = QStringLiteral("The address %1 is not one valid e-mail address.")
                           .arg(IsSingleAddress(message.to) ? message.fromAddress : message.to);
        result.recipientRefused = !IsSingleAddress(message.to);
        return result;
    }
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("The mail connection could not be set up.");
        return result;
    }
    Upload upload{BuildMime(message, QDateTime::currentDateTime(),
                            "=_" + QUuid::createUuid().toByteArray(QUuid::Id128)),
                  0};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(server.host).arg(server.port).toUtf8();
    const QByteArray from = '<' + message.fromAddress.toUtf8() + '>';
    const QByteArray to = '<' + message.to.toUtf8() + '>';
    const QByteArray user = server.user.toUtf8();
    QByteArray password = server.password.toUtf8();
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(server.stallTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    if (server.startTls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // The certificates as bytes: libcurl is never given a file name to open.
        curl_blob certificates{const_cast<char*>(server.caCertificates.constData()),
                               size_t(server.caCertificates.size()), CURL_BLOB_COPY};
        if (!server.caCertificates.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &certificates);
        if (!user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
            curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
        }
    }

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        result.sent = true;
    } else {
        const QString detail = QString::fromUtf8(errorBuffer).trimmed();
        result.error = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
        result.recipientRefused = code == CURLE_SEND_ERROR && detail.startsWith(QLatin1String("RCPT failed"));
    }
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    password.fill('\0');
    return result;
}

} // namespace Smtp
