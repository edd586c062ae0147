/*
 * Edits the text of a report layout beside an outline of its statements and a painted preview of
 * one page. Typing restarts a timer; when it fires, refresh() rebuilds the outline, parses the
 * text, paginates it with the report data and hands the result to drawPage(), which paints into
 * m_image for showImage() to scale. A failed parse or pagination shows its error and keeps the
 * last good document. Saving takes only text that parses, and m_saved, the text last loaded or
 * written, decides whether closing asks.
 */
#include "layouteditor.h"

#include <platform/messages.h>
#include <platform/reportlayoutparser.h>
#include <platform/reportpaginator.h>
#include <platform/reportpainter.h>
#include <platform/savefile.h>

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

// Resolution at which a page is painted before it is scaled to the pane: a page 210 mm wide
// becomes 210 / 25.4 * 100 = 826 pixels.
static constexpr int PreviewDpi = 100;

LayoutEditor::LayoutEditor(const QString &path,
                           const QString &name,
                           const platform::ReportData &data,
                           QWidget *parent)
    : QDialog(parent)
    , m_path(path)
    , m_name(name)
    , m_data(data)
{
    setObjectName(u"LayoutEditor"_s);
    setWindowTitle(u"Editace tiskové sestavy - "_s + name);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(this);
    m_outline = new QTreeWidget(splitter);
    m_outline->setObjectName(u"trvOsnova"_s);
    m_outline->setHeaderLabels({u"Pás / prvek"_s, u"Řádek"_s});
    m_edit = new QPlainTextEdit(splitter);
    m_edit->setObjectName(u"edtSestava"_s);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *pageBar = new QHBoxLayout;
    pageBar->addWidget(new QLabel(u"Strana:"_s, right));
    m_page = new QSpinBox(right);
    m_page->setObjectName(u"spnStrana"_s);
    m_page->setRange(1, 1);
    pageBar->addWidget(m_page);
    pageBar->addStretch();
    rightLayout->addLayout(pageBar);
    auto *scroll = new QScrollArea(right);
    m_preview = new QLabel(scroll);
    m_preview->setObjectName(u"lblNahled"_s);
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(m_preview);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rightLayout->addWidget(scroll, 1);
    // The indexes of the stretch factors and sizes below follow this order: outline 0, text 1,
    // preview 2.
    splitter->addWidget(m_outline);
    splitter->addWidget(m_edit);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 3);
    splitter->setSizes({220, 480, 600});
    m_outline->setColumnWidth(0, 160);
    m_scroll = scroll;
    layout->addWidget(splitter, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(u"lblChyba"_s);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *saveButton = new QPushButton(u"Uložit"_s, this);
    saveButton->setObjectName(u"cmdUlozit"_s);
    saveButton->setToolTip(u"Uložit sestavu"_s);
    auto *close = new QPushButton(u"Konec"_s, this);
    close->setObjectName(u"cmdKonec"_s);
    close->setToolTip(u"Ukončit editaci sestavy"_s);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    m_timer = new QTimer(this);
    // Each change of the text restarts the running timer, so a burst of typing costs one refresh,
    // 300 ms after the last key.
    m_timer->setSingleShot(true);
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(); });
    connect(m_edit, &QPlainTextEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    connect(m_page, &QSpinBox::valueChanged, this, [this] { drawPage(); });
    connect(m_outline, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int line = item->text(1).toInt();
        // Column 1 holds a line number counted from 1, while text blocks count from 0: "17" leads
        // to block 16. Text that is not a number reads as 0 and is ignored.
        if (line <= 0)
            return;
        QTextCursor cursor(m_edit->document()->findBlockByNumber(line - 1));
        m_edit->setTextCursor(cursor);
        m_edit->setFocus();
    });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(close, &QPushButton::clicked, this, &LayoutEditor::reject);

    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        m_saved = QString::fromUtf8(file.readAll());
    // Setting the text starts the timer through textChanged; the direct refresh() stops it again
    // and fills the outline and preview at once.
    m_edit->setPlainText(m_saved);
    refresh();
}

QString LayoutEditor::text() const
{
    return m_edit->toPlainText();
}

// The outline and preview follow when the timer fires; call refresh() to have them at once.
// m_saved is untouched, so the new text counts as a change when it differs.
void LayoutEditor::setText(const QString &text)
{
    m_edit->setPlainText(text);
}

// Compares the texts themselves, so typing a change and then taking it back by hand leaves nothing
// to save.
bool LayoutEditor::isModified() const
{
    return text() != m_saved;
}

// Reads the text line by line without the parser. A band statement at the top level opens a group,
// the statements after it become its children, and "end" closes it; statements outside a band
// stand at the top level. Blank lines and lines starting with "#" are left out but still counted
// in the line numbers.
void LayoutEditor::fillOutline(const QString &text)
{
    // The outline follows the statements even when the file does not read yet.
    m_outline->clear();
    QTreeWidgetItem *band = nullptr;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString keyword = line.section(u' ', 0, 0).toLower();
        if (keyword == u"end"_s) {
            band = nullptr;
            continue;
        }
        // Bands by their kind and height, elements by what they show.
        static const QRegularExpression shown(u"(?:value|expr)=\"((?:[^\"\\\\]|\\\\.)*)\""_s);
        static const QRegularExpression height(u"height=(\\S+)"_s);
        // Fallback for statements that match neither case below: the start of the line itself.
        QString caption = line.left(60);
        if (keyword == u"band"_s) {
            // "band detail height=12.5" is shown as "pás detail (12.5 mm)"; without a height only
            // the second word follows.
            caption = u"pás "_s + line.section(u' ', 1, 1);
            if (const auto h = height.match(line); h.hasMatch())
                caption += u" ("_s + h.captured(1) + u" mm)"_s;
        } else if (const auto m = shown.match(line); m.hasMatch()) {
            // The first quoted value or expr is shown after the keyword, cut to 50 characters. The
            // pattern steps over escaped quotes, so the text does not end early at \", and the
            // backslashes stay in the caption.
            caption = keyword + u' ' + m.captured(1).left(50);
        }
        auto *item = new QTreeWidgetItem({caption, QString::number(i + 1)});
        if (band) {
            band->addChild(item);
        } else {
            m_outline->addTopLevelItem(item);
            if (keyword == u"band"_s)
                band = item;
        }
    }
    m_outline->expandAll();
}

// Returns true when the text could be parsed and paginated. Stopping the timer first keeps a
// direct call from being followed by a second, needless run.
bool LayoutEditor::refresh()
{
    m_timer->stop();
    const QString source = text();
    fillOutline(source);
    auto layout = platform::ReportLayoutParser::parse(source, m_name);
    // An error of the parser is carried over into the pagination result, so the one check below
    // handles both steps.
    platform::Result<platform::ReportDocument> doc
        = layout ? platform::ReportPaginator::paginate(layout.value(), m_data)
                 : platform::Result<platform::ReportDocument>(layout.error());
    if (!doc) {
        // m_doc and the page range stay as they are here, so the last good pages can still be
        // leafed through while the text is being mended.
        m_error = doc.error().text;
        m_status->setText(m_error);
        m_status->setStyleSheet(u"color: #b00000"_s);
        return false;
    }
    m_error.clear();
    // Must come before setRange(): when the current page falls outside the new range, the spin box
    // changes its value and draws at once through valueChanged, which has to find the new
    // document.
    m_doc = doc.value();
    m_status->setText(u"Sestava je v pořádku, stran: %1."_s.arg(m_doc.pageCount()));
    m_status->setStyleSheet(QString());
    m_page->setRange(1, std::max(1, m_doc.pageCount()));
    // Needed as well when the page number did not change, since then no signal arrives.
    drawPage();
    return true;
}

void LayoutEditor::drawPage()
{
    if (m_doc.pageCount() == 0)
        return;
    const int index = std::clamp(m_page->value(), 1, m_doc.pageCount()) - 1;
    // Page sizes are in millimetres, 25.4 to the inch.
    const QSize size(int(m_doc.pageSize.width() / 25.4 * PreviewDpi),
                     int(m_doc.pageSize.height() / 25.4 * PreviewDpi));
    QImage image(size, QImage::Format_RGB32);
    // 100 dots per inch are 3937 dots per metre. Without this the image would keep a default
    // resolution, and fonts sized in points would not match the page's scale.
    image.setDotsPerMeterX(int(PreviewDpi / 0.0254));
    image.setDotsPerMeterY(int(PreviewDpi / 0.0254));
    // A new QImage has undefined pixels, so the paper has to be filled in first.
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::ReportPainter::paintPage(painter, m_doc.pages[index]);
    painter.end();
    m_image = image;
    showImage();
}

// Scales from the full m_image each time, so repeated resizing does not blur the page further.
// Before the first successful layout there is no image and nothing happens.
void LayoutEditor::showImage()
{
    if (m_image.isNull())
        return;
    // The page fits the width of the pane; the scroll bar takes the rest of its height.
    const int width = std::max(200, m_scroll->viewport()->width() - 4);
    m_preview->setPixmap(
        QPixmap::fromImage(m_image).scaledToWidth(width, Qt::SmoothTransformation));
}

void LayoutEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showImage();
}

// Before the window is shown the pane does not have its final width, so the page drawn by the
// constructor is fitted again here.
void LayoutEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    showImage();
}

// Only parsing is checked, not pagination: a layout that reads well but cannot be laid out with
// the current data can still be saved.
bool LayoutEditor::save()
{
    const QString source = text();
    const auto layout = platform::ReportLayoutParser::parse(source, m_name);
    if (!layout) {
        platform::messages().box(u"Sestavu nelze uložit, obsahuje chybu:\n"_s + layout.error().text,
                                 platform::Box::Warning,
                                 u"Upozornění ... "_s);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
    // write leaves the previous layout in place.
    QSaveFile file(m_path);
    const QByteArray bytes = source.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !platform::commitSaveFile(file)) {
        platform::messages().box(u"Sestavu nelze uložit do souboru %1."_s.arg(m_path),
                                 platform::Box::Warning,
                                 u"Upozornění ... "_s);
        return false;
    }
    // Set only after the commit, so after a failure the text still counts as modified.
    m_saved = source;
    return true;
}

// Closing the window and Esc also end up here through QDialog. Cancel keeps the editor open, and
// so does a failed save after Yes; No drops the changes.
void LayoutEditor::reject()
{
    if (isModified()) {
        const int answer
            = platform::messages().box(u"Uložit změny sestavy?"_s,
                                       platform::Box::YesNoCancel | platform::Box::Question,
                                       windowTitle());
        if (answer == platform::Answer::Cancel)
            return;
        if (answer == platform::Answer::Yes && !save())
            return;
    }
    QDialog::reject();
}

} // namespace vx
