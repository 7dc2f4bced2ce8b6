#pragma once

#include <QPlainTextEdit>

// A memo whose typed or pasted text is limited to MaxLength characters in all
// (0: no limit): typing beyond it is refused, a paste cut to the room left.
// Text the program sets is kept whole, so a longer stored text still shows.
class LimitedMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LimitedMemo(QWidget* parent = nullptr);

    int MaxLength = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may still arrive in place of the selection.
    qsizetype room() const;
};
