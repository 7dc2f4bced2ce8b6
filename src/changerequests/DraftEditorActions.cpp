// The menus and tool bars of the draft editor's rich-text page.
#include "changerequests/TfrmDASedit.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>

#include "changerequests/RichTextBar.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/NamedFile.h"
#include "platform/Picture.h"
#include "platform/RichText.h"

namespace {

// Adds the action to menu and, when bar is given, the same QAction to the tool bar, so both share
// one triggered connection and the same enabled state. The icon is looked up by name in the
// desktop icon theme. receiver is the connection's context, so the slot stops firing once receiver
// is destroyed.
QAction* stock(QMenu* menu, QToolBar* bar, const QString& text, const char* icon, QObject* receiver,
               const std::function<void()>& slot, const QKeySequence& keys = {})
{
    QAction* a = menu->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
    if (!keys.isEmpty())
        a->setShortcut(keys);
    QObject::connect(a, &QAction::triggered, receiver, slot);
    if (bar)
        bar->addAction(a);
    return a;
}

// A width of 0 also switches the style to none. Padding 3 and spacing 0 are the same for every
// table, so Borders On and Off differ only in the border.
QTextTableFormat tableFormat(qreal border)
{
    QTextTableFormat f;
    f.setBorder(border);
    f.setBorderStyle(border > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    f.setCellPadding(3);
    f.setCellSpacing(0);
    return f;
}

} // namespace

// Builds the menus and five tool bars; the break puts the Font bar on a new row.
void TfrmDASedit::buildMenusAndToolbars()
{
    QTextEdit* e = RichViewEditDASEdit;
    QMenuBar* bar = RichPage->menuBar();
    QToolBar* mainBar = RichPage->addToolBar(QStringLiteral("Main"));
    QToolBar* formatting = RichPage->addToolBar(QStringLiteral("Formatting"));
    QToolBar* tableBar = RichPage->addToolBar(QStringLiteral("Table"));
    QToolBar* borders = RichPage->addToolBar(QStringLiteral("Cell Borders"));
    RichPage->addToolBarBreak();
    QToolBar* fontBar = RichPage->addToolBar(QStringLiteral("Font"));
    // Each tool bar gets its title as object name, which QMainWindow::saveState needs to store the
    // bar's layout.
    for (QToolBar* t : {mainBar, formatting, tableBar, borders, fontBar})
        t->setObjectName(t->windowTitle());

    // Merges only the properties that change sets into the selection, or into the word at the
    // cursor when nothing is selected, and into the typing format. The other properties stay as
    // they are.
    auto merge = [e](const std::function<void(QTextCharFormat&)>& change) {
        QTextCharFormat f;
        change(f);
        e->mergeCurrentCharFormat(f);
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    stock(file, mainBar, QStringLiteral("&Open..."), "document-open", this, [this] {
        const QString name = FileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(),
                                                         QStringLiteral("RTF (*.rtf *.RTF)"));
        if (name.isEmpty())
            return;
        // The caption changes only when the file actually loaded.
        if (loadRichFile(name))
            setFileCaption(name);
    });
    stock(file, mainBar, QStringLiteral("Save &As..."), "document-save-as", this, [this] {
        const QString name = FileDialog::getSaveFileName(this, QStringLiteral("Save As"), QString(),
                                                         QStringLiteral("RTF (*.rtf *.RTF)"));
        if (name.isEmpty())
            return;
        QString error;
        // On failure the error is shown, and the modified flag and the caption stay unchanged.
        if (!NamedFile::write(name, RichText::write(RichViewEditDASEdit->document()), &error)) {
            MessageBox::error(this, error);
            return;
        }
        RichViewEditDASEdit->document()->setModified(false);
        setFileCaption(name);
    });
    // actExport is the Save As action, the last one added to the File menu at this point.
    actExport = file->actions().constLast();
    file->addSeparator();
    actPrint = stock(file, mainBar, QStringLiteral("Print"), "document-print", this, [this] { PrintClick(); });
    file->addSeparator();
    stock(file, nullptr, QStringLiteral("Exit"), "application-exit", this, [this] { reject(); });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    mainBar->addSeparator();
    stock(edit, mainBar, QStringLiteral("&Undo"), "edit-undo", e, [e] { e->undo(); }, QKeySequence::Undo);
    stock(edit, mainBar, QStringLiteral("&Redo"), "edit-redo", e, [e] { e->redo(); }, QKeySequence::Redo);
    edit->addSeparator();
    stock(edit, mainBar, QStringLiteral("Cu&t"), "edit-cut", e, [e] { e->cut(); });
    stock(edit, mainBar, QStringLiteral("&Copy"), "edit-copy", e, [e] { e->copy(); });
    stock(edit, mainBar, QStringLiteral("&Paste"), "edit-paste", e, [e] { e->paste(); });
    edit->addSeparator();
    stock(edit, nullptr, QStringLiteral("Select &All"), "edit-select-all", e, [e] { e->selectAll(); });
    stock(edit, nullptr, QStringLiteral("&Find..."), "edit-find", this, [this] { SearchClick(); });

    QMenu* font = bar->addMenu(QStringLiteral("&Font"));
    // Toggles on the weight at the cursor: any weight above Normal, DemiBold for example, goes
    // back to Normal, and anything else becomes Bold.
    stock(font, formatting, QStringLiteral("&Bold"), "format-text-bold", e, [e, merge] {
        const bool bold = e->fontWeight() > QFont::Normal;
        merge([bold](QTextCharFormat& f) { f.setFontWeight(bold ? QFont::Normal : QFont::Bold); });
    });
    stock(font, formatting, QStringLiteral("&Italic"), "format-text-italic", e,
          [e, merge] { const bool on = !e->fontItalic(); merge([on](QTextCharFormat& f) { f.setFontItalic(on); }); });
    stock(font, formatting, QStringLiteral("&Underline"), "format-text-underline", e,
          [e, merge] { const bool on = !e->fontUnderline(); merge([on](QTextCharFormat& f) { f.setFontUnderline(on); }); });
    stock(font, formatting, QStringLiteral("&Strikeout"), "format-text-strikethrough", e, [e, merge] {
        const bool on = !e->currentCharFormat().fontStrikeOut();
        merge([on](QTextCharFormat& f) { f.setFontStrikeOut(on); });
    });
    font->addSeparator();
    // The standard dialog applies only the properties the chosen font specifies explicitly. The
    // advanced one below applies the whole font and uses Qt's own dialog instead of the
    // platform's.
    stock(font, nullptr, QStringLiteral("Font (Standard)..."), "preferences-desktop-font", this, [this, merge] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, RichViewEditDASEdit->currentFont(), this);
        if (ok)
            merge([chosen](QTextCharFormat& f) { f.setFont(chosen, QTextCharFormat::FontPropertiesSpecifiedOnly); });
    });
    stock(font, nullptr, QStringLiteral("Font (Advanced)..."), "preferences-desktop-font", this, [this, merge] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, RichViewEditDASEdit->currentFont(), this,
                                                  QStringLiteral("Font"), QFontDialog::DontUseNativeDialog);
        if (ok)
            merge([chosen](QTextCharFormat& f) { f.setFont(chosen); });
    });
    font->addSeparator();
    formatting->addSeparator();
    RichTextBar::AddTextColourActions(font, formatting, e);

    QMenu* paragraph = bar->addMenu(QStringLiteral("&Paragraph"));
    formatting->addSeparator();
    const QList<QPair<QString, Qt::Alignment>> alignments = {
        {QStringLiteral("Align &Left"), Qt::AlignLeft},
        {QStringLiteral("&Center"), Qt::AlignHCenter},
        {QStringLiteral("Align &Right"), Qt::AlignRight},
        {QStringLiteral("&Justify"), Qt::AlignJustify}};
    // alignIcons is indexed in step with alignments, so both must keep the same length and order.
    const char* alignIcons[] = {"format-justify-left", "format-justify-center", "format-justify-right",
                                "format-justify-fill"};
    for (int i = 0; i < alignments.size(); ++i) {
        const Qt::Alignment a = alignments.at(i).second;
        stock(paragraph, formatting, alignments.at(i).first, alignIcons[i], e, [e, a] { e->setAlignment(a); });
    }
    paragraph->addSeparator();
    // Changes the indent of the current block, or of every block in the selection, by one level,
    // with a floor of 0. Decreasing at level 0 therefore does nothing.
    auto indent = [e](int by) {
        QTextCursor c = e->textCursor();
        QTextBlockFormat f = c.blockFormat();
        f.setIndent(std::max(0, f.indent() + by));
        c.setBlockFormat(f);
    };
    stock(paragraph, formatting, QStringLiteral("&Increase Indent"), "format-indent-more", e, [indent] { indent(1); });
    stock(paragraph, formatting, QStringLiteral("&Decrease Indent"), "format-indent-less", e, [indent] { indent(-1); });
    // createList turns the current blocks into a new list each time; it does not remove an
    // existing list.
    stock(paragraph, formatting, QStringLiteral("&Bullets"), "format-list-unordered", e,
          [e] { e->textCursor().createList(QTextListFormat::ListDisc); });
    stock(paragraph, formatting, QStringLiteral("&Numbering"), "format-list-ordered", e,
          [e] { e->textCursor().createList(QTextListFormat::ListDecimal); });
    paragraph->addSeparator();
    RichTextBar::AddParagraphColourAction(paragraph, formatting, e);

    QMenu* format = bar->addMenu(QStringLiteral("F&ormat"));
    // Resets the character format of the selection and the typing format. With no selection, only
    // the typing format changes.
    stock(format, nullptr, QStringLiteral("&Clear Format"), "edit-clear", e, [e] {
        QTextCursor c = e->textCursor();
        c.setCharFormat(QTextCharFormat());
        e->setCurrentCharFormat(QTextCharFormat());
    });
    stock(format, nullptr, QStringLiteral("&Line Spacing 1.5"), "format-line-spacing-normal", e, [e] {
        QTextCursor c = e->textCursor();
        QTextBlockFormat f;
        // Merging only the line height keeps alignment and indent; 150 with ProportionalHeight
        // means 150 % of the normal line height.
        f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        c.mergeBlockFormat(f);
    });

    QMenu* insert = bar->addMenu(QStringLiteral("&Insert"));
    mainBar->addSeparator();
    stock(insert, mainBar, QStringLiteral("&Picture..."), "insert-image", this, [this] {
        const QString name = FileDialog::getOpenFileName(this, QStringLiteral("Insert Picture"), QString(),
                                                         QStringLiteral("Gif Image (*.gif *.GIF);;PNG (*.png *.PNG)"));
        if (name.isEmpty())
            return;
        QString error;
        const QImage image = Picture::read(name, &error);
        if (image.isNull()) {
            MessageBox::error(this, error);
            return;
        }
        // The counter is shared by every call in the process and never reset, so each inserted
        // picture gets a new resource name, such as draftimage1.png and then draftimage2.png.
        static int pictures = 0;
        const QString resource = QStringLiteral("draftimage%1.png").arg(++pictures);
        // The image is registered as a document resource under that name and then inserted by that
        // name, so it lives in the document as a QImage whatever its file format.
        RichViewEditDASEdit->document()->addResource(QTextDocument::ImageResource, QUrl(resource), image);
        RichViewEditDASEdit->textCursor().insertImage(resource);
    });
    actHyperlink = stock(insert, mainBar, QStringLiteral("Hypertext &Link to attachements..."), "insert-link", this,
                         [this] { HyperlinkClick(); });
    // The tool button gets shorter text and its own tool tip, while the menu keeps the full text.
    if (auto* b = qobject_cast<QToolButton*>(mainBar->widgetForAction(actHyperlink))) {
        b->setText(QStringLiteral("Hypertext &Link..."));
        b->setToolTip(QStringLiteral("Hypertext link to attachments"));
    }

    QMenu* table = bar->addMenu(QStringLiteral("&Table"));
    stock(table, tableBar, QStringLiteral("&Insert Table..."), "insert-table", this, [this] {
        bool ok = false;
        // Rows range from 1 to 100 and columns from 1 to 63, both defaulting to 2; cancelling
        // either dialog inserts nothing.
        const int rows = QInputDialog::getInt(this, QStringLiteral("Insert Table"), QStringLiteral("Rows:"), 2, 1, 100, 1, &ok);
        if (!ok)
            return;
        const int cols = QInputDialog::getInt(this, QStringLiteral("Insert Table"), QStringLiteral("Columns:"), 2, 1, 63, 1, &ok);
        if (ok)
            RichViewEditDASEdit->textCursor().insertTable(rows, cols, tableFormat(1));
    });
    // Runs change only when the cursor is inside a table, passing the cell at the cursor; outside
    // a table, every table action that uses it does nothing.
    auto withTable = [e](const std::function<void(QTextTable*, const QTextTableCell&)>& change) {
        QTextCursor c = e->textCursor();
        if (QTextTable* t = c.currentTable())
            change(t, t->cellAt(c));
    };
    stock(table, tableBar, QStringLiteral("Insert &Row"), "edit-table-insert-row-below", e,
          [withTable] { withTable([](QTextTable* t, const QTextTableCell& cell) { t->insertRows(cell.row() + 1, 1); }); });
    stock(table, tableBar, QStringLiteral("Insert &Column"), "edit-table-insert-column-right", e, [withTable] {
        withTable([](QTextTable* t, const QTextTableCell& cell) { t->insertColumns(cell.column() + 1, 1); });
    });
    stock(table, tableBar, QStringLiteral("&Delete Row"), "edit-table-delete-row", e,
          [withTable] { withTable([](QTextTable* t, const QTextTableCell& cell) { t->removeRows(cell.row(), 1); }); });
    stock(table, tableBar, QStringLiteral("D&elete Column"), "edit-table-delete-column", e, [withTable] {
        withTable([](QTextTable* t, const QTextTableCell& cell) { t->removeColumns(cell.column(), 1); });
    });
    stock(table, tableBar, QStringLiteral("&Merge Cells"), "edit-table-cell-merge", e, [e] {
        QTextCursor c = e->textCursor();
        if (QTextTable* t = c.currentTable())
            t->mergeCells(c);
    });
    table->addSeparator();
    stock(table, borders, QStringLiteral("&Borders On"), "format-border-set-all", e,
          [withTable] { withTable([](QTextTable* t, const QTextTableCell&) { t->setFormat(tableFormat(1)); }); });
    stock(table, borders, QStringLiteral("Borders &Off"), "format-border-set-none", e,
          [withTable] { withTable([](QTextTable* t, const QTextTableCell&) { t->setFormat(tableFormat(0)); }); });
    RichTextBar::AddColourAction(table, borders, QStringLiteral("Cell &Fill Colour..."), QStringLiteral("fill-color"),
                                 [withTable](const QColor& colour) {
                                     withTable([colour](QTextTable*, const QTextTableCell& cell) {
                                         // QTextTableCell is a handle into the document, so
                                         // setting the format on this copy of the const parameter
                                         // changes the cell itself.
                                         QTextTableCell c = cell;
                                         QTextCharFormat f = c.format();
                                         f.setBackground(colour);
                                         c.setFormat(f);
                                     });
                                 });

    // Keeps the font name and size boxes in FontName and FontSize.
    const RichTextBar::FontBoxes boxes = RichTextBar::AddFontBoxes(fontBar, e);
    FontName = boxes.name;
    FontSize = boxes.size;
}
