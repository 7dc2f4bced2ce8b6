#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>

// A small, strict XML tokenizer for large machine-written parts (a
// spreadsheet's sheet XML), built for speed: it works on the UTF-8 bytes
// without copying them and decodes text and attributes only when asked.
// Elements must nest and match, attributes be quoted, entities be the five of
// XML or character references; document type declarations are refused.
// Namespaces are not resolved: names are compared without their prefix.
// Other encodings (UTF-16, or one the declaration names) are turned into
// UTF-8 first.
class XmlScanner
{
public:
    enum Token { StartElement, EndElement, Text, End, Invalid };

    XmlScanner(const QByteArray& data, int maxDepth);

    Token next();

    // The element's name without its prefix (start and end elements).
    QByteArrayView name() const { return m_name; }
    // The raw value of the attribute (without prefix), empty when missing.
    QByteArrayView attribute(QByteArrayView localName) const;
    // The raw text of the last Text token; rawTextIsPlain() when it needs no
    // decoding (no entities, no CDATA treatment needed).
    QByteArrayView rawText() const { return m_text; }
    bool rawTextIsPlain() const { return m_textPlain; }
    // The text with entities resolved.
    QString text() const;
    // Decodes an attribute value or text with entities.
    static QString decode(QByteArrayView raw);

    QString errorString() const { return m_error; }

private:
    Token fail(const QString& reason);
    bool prepareEncoding();
    bool skipSpace();
    Token startTag();
    Token endTag();
    Token special();
    bool checkEntities(QByteArrayView raw);

    QByteArray m_data;
    const char* m_p = nullptr;
    const char* m_end = nullptr;
    int m_maxDepth;
    bool m_started = false;
    bool m_rootDone = false;
    bool m_pendingEnd = false; // an empty element gives its end next
    QVarLengthArray<QByteArrayView, 16> m_open;
    QByteArrayView m_name;
    QVarLengthArray<std::pair<QByteArrayView, QByteArrayView>, 8> m_attributes;
    QByteArrayView m_text;
    bool m_textPlain = true;
    bool m_cdata = false;
    QString m_error;
};
