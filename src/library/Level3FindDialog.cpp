/*
 * Builds the viewer's modeless Find dialog on a grid and turns its choices into QTextDocument find
 * flags. Find Next only emits findNext; the listener then reads FindText and Options to run the
 * search itself.
 */
#include "library/Level3FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Level3FindDialog::Level3FindDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Find what:"), this), 0, 0);
    edFindText = new QLineEdit(this);
    edFindText->setObjectName(QStringLiteral("edFindText"));
    grid->addWidget(edFindText, 0, 1);
    auto* find = new QPushButton(QStringLiteral("Find Next"), this);
    find->setObjectName(QStringLiteral("btnFindNext"));
    // As the default button, Find Next is triggered by Enter in the text field.
    find->setDefault(true);
    grid->addWidget(find, 0, 2);
    cbWholeWord = new QCheckBox(QStringLiteral("Match whole word only"), this);
    cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
    cbMatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    grid->addWidget(cbWholeWord, 1, 0, 1, 2);
    grid->addWidget(cbMatchCase, 2, 0, 1, 2);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* row = new QHBoxLayout(direction);
    rbUp = new QRadioButton(QStringLiteral("Up"), direction);
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown = new QRadioButton(QStringLiteral("Down"), direction);
    rbDown->setObjectName(QStringLiteral("rbDown"));
    // Down starts checked, so a fresh dialog searches forward.
    rbDown->setChecked(true);
    row->addWidget(rbUp);
    row->addWidget(rbDown);
    grid->addWidget(direction, 1, 2, 2, 1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    grid->addWidget(cancel, 3, 2);
    connect(find, &QPushButton::clicked, this, &Level3FindDialog::findNext);
    // Cancel hides the dialog instead of closing it, so it keeps its text and choices when shown
    // again.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString Level3FindDialog::FindText() const
{
    return edFindText->text();
}

QTextDocument::FindFlags Level3FindDialog::Options() const
{
    // Down adds no flag because forward is QTextDocument's default search direction. Each ticked
    // box adds its own flag, e.g. Up with Match case gives FindBackward | FindCaseSensitively.
    QTextDocument::FindFlags flags;
    if (rbUp->isChecked())
        flags |= QTextDocument::FindBackward;
    if (cbMatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (cbWholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}
