/*
 * Builds a fixed-size dialog that asks for one line of text. It places a word-wrapped prompt, a
 * line edit and OK/Cancel buttons by hand, each from the bottom of the one above. Sizes are in
 * dialog units taken from the dialog's font. After the dialog closes, text() reads the edit.
 */
#include "core/InputQueryBox.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

InputQueryBox::InputQueryBox(const QString& caption, const QString& prompt, const QString& value, int maxLength,
                             QWidget* parent)
    : QDialog(parent)
    , m_prompt(new QLabel(prompt, this))
    , m_edit(new QLineEdit(value, this))
{
    setObjectName(QStringLiteral("InputQueryBox"));
    setWindowTitle(caption);
    // Fixed size, and no context-help button in the title bar.
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    // Dialog units: a quarter of the average width of the Latin letters and an
    // eighth of their height.
    const QFontMetrics metrics(font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Example: if the 52 letters take 364 pixels, averageWidth is 7, so dx(164) = int(164 × 7 / 4
    // + 0.5) = 287. With a font height of 16, dy(14) = 28.
    const double averageWidth = metrics.horizontalAdvance(letters) / 52.0;
    const auto dx = [&](int units) { return int(units * averageWidth / 4.0 + 0.5); };
    const auto dy = [&](int units) { return int(units * metrics.height() / 8.0 + 0.5); };

    m_prompt->setObjectName(QStringLiteral("Prompt"));
    m_prompt->setWordWrap(true);
    // The height follows the prompt wrapped at that width, so a long prompt pushes everything
    // below it down.
    m_prompt->setGeometry(dx(8), dy(8), dx(164), m_prompt->heightForWidth(dx(164)));

    m_edit->setObjectName(QStringLiteral("Edit"));
    // A maxLength of 0 or less leaves the edit's default limit.
    if (maxLength > 0)
        m_edit->setMaxLength(maxLength);
    // bottom() is the last pixel row, hence the + 1. The edit starts 5 pixels below the prompt.
    m_edit->setGeometry(dx(8), m_prompt->geometry().bottom() + 1 + 5, dx(164), m_edit->sizeHint().height());
    m_edit->selectAll();

    // The buttons sit 15 pixels below the edit.
    const int buttonTop = m_edit->geometry().bottom() + 1 + 15;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    ok->setGeometry(dx(38), buttonTop, dx(50), dy(14));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(dx(92), buttonTop, dx(50), dy(14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The width is 180 units, the height 13 pixels past the buttons' bottom.
    setFixedSize(dx(180), buttonTop + dy(14) + 13);
    // Centred on the primary screen's free area; left where it is when there is no screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_edit->setFocus();
}

QString InputQueryBox::text() const
{
    return m_edit->text();
}
