#pragma once

#include <QString>
#include <QStringList>

class TfrmLevel3;

// The viewer's "Post to Email": the recipient prompt, the document written as
// a file to attach (a rich text with its header, any other type its working
// copy) and the mail sent through the sending window.
namespace Level3Email {

// The body of the mail, one line each.
QStringList Body(const QString& address, const QString& title, const QString& userName);

void Post(TfrmLevel3& viewer);

} // namespace Level3Email
