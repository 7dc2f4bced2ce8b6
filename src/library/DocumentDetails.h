#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TJUVAQuery;

// What the detail windows of a document read: its header details, its
// amendment history, its associations and its chain of images. Database
// errors reach the caller.
namespace DocumentDetails {

struct Header
{
    QString iso;
    QString effDate;  // "yyyy/MM/dd", empty for no date
    QString revDate;
    QString shelf;
    QString revNo;
    QString prepBy;
    QString appBy;
    QString hdr1;     // the document's, or the global parameter's when it holds no text
    QString hdr2;
};

inline const QString NoHeaderMessage = QStringLiteral("No data found reading hdr info");
inline const QString HeaderErrorMessage = QStringLiteral("Internal error reading J_PROC_V4 table");

// The header of the document; none when it has no row. defaultHdr1/2 stand
// where the document's header line is empty or a single blank.
std::optional<Header> ReadHeader(TJUVAQuery& query, const QString& key, const QString& defaultHdr1,
                                 const QString& defaultHdr2);

// Amendment entries (type 3): user, date (10 characters), revision, details;
// by revision, then date.
QList<QStringList> Amendments(TJUVAQuery& query, const QString& key);

struct Associations
{
    QList<QStringList> linksFrom; // link name, the document's key, title
    QList<QStringList> linksTo;   // link name, the linking document's key, title
    QList<QStringList> images;    // image name, title
    QList<QStringList> gafs;      // GAF key, title (each once)
};
Associations ReadAssociations(TJUVAQuery& query, const QString& key);

// One image of a document's chain.
struct Image
{
    QString file; // ImFile, relative to the picture folder
    int seqNo = 0;
    QString title;
};

inline const QString ImageReadError = QStringLiteral("Error reading Image data");
inline const QString FirstImageMessage = QStringLiteral("Sorry - this is the first image in the chain!");
inline const QString LastImageMessage = QStringLiteral("Sorry - this is the last image in the chain!");

std::optional<Image> NamedImage(TJUVAQuery& query, const QString& key, const QString& name);
// The image of highest SeqNo below seqNo, and of lowest above it.
std::optional<Image> PreviousImage(TJUVAQuery& query, const QString& key, int seqNo);
std::optional<Image> NextImage(TJUVAQuery& query, const QString& key, int seqNo);

// The local file of a stored picture name: it must lie under pictureFolder
// once links and ".." are resolved, exist and be no larger than
// Picture::MaxFileBytes. Empty, with *refusal set, otherwise (a name stored with a
// full path is named as stored).
QString PictureFile(const QString& pictureFolder, const QString& imFile, QString* refusal);

// The first lines of the printed image page.
QString ImagePrintHeading(const QString& imageName, const QString& key, const QString& ddMMyyyy);
QString ImagePrintTitle(const QString& title);

} // namespace DocumentDetails
