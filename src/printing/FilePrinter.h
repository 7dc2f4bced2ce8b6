#pragma once

#include <QPrinter>
#include <QString>

#include <memory>

// A printer whose print to a PDF file is a save (SaveFile): the file is
// written beside the target and put in its place only when the print has
// ended whole. Qt's PDF engine writes its file by name and does not tell a
// failed write, so it is given a pipe to write into (by its name in
// /proc/self/fd), which a thread of the printer's own reads into the save,
// checking every write; the engine never waits on it, whatever fails.
//
// One print per printer: once a print has ended (Finish), a further one
// cannot start. The painter must have ended before Finish or destruction.
class FilePrinter : public QPrinter
{
public:
    explicit FilePrinter(PrinterMode mode = HighResolution);
    // A print not finished is dropped: an earlier file stays as it was.
    ~FilePrinter() override;

    // From now on the printer prints the PDF file target; false, with
    // *error for the user, when that file cannot be written.
    bool SaveTo(const QString& target, QString* error);
    // The file the printer prints to; empty when it prints to a printer.
    QString Target() const { return m_target; }
    // Puts the file printed in place once the print has ended. False, with
    // *error for the user, when anything failed or nothing was printed. True
    // for a printer that prints to a printer.
    bool Finish(QString* error);
    // A print to a file has ended: Finish has been called.
    bool Finished() const { return m_finished; }
    bool Saved() const { return m_saved; }

private:
    struct Feed;
    void stop();

    QString m_target;
    std::unique_ptr<Feed> m_feed;
    bool m_finished = false;
    bool m_saved = false;
    QString m_error; // why the file was not saved
};
