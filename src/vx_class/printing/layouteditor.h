// LayoutEditor: edits a layout file as text beside its outline (bands and their elements)
// and the result over the caller's data, redrawn as the text changes. Only a layout that
// reads without error is saved, through a temporary file.
#pragma once

#include <platform/reportdata.h>
#include <platform/reportdocument.h>

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace vx {

class LayoutEditor : public QDialog
{
    Q_OBJECT

public:
    /// Opens the layout file `path` under the title "Editace tiskové sestavy - " + `name`;
    /// the preview paginates over `data`, which must outlive the editor.
    LayoutEditor(const QString &path,
                 const QString &name,
                 const platform::ReportData &data,
                 QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    /// Parses and paginates the text now; false with errorText() set when it fails.
    bool refresh();
    QString errorText() const { return m_error; }
    /// The current preview page as drawn, and the page count of the last good result.
    QImage previewImage() const { return m_image; }
    int pageCount() const { return m_doc.pageCount(); }
    bool isModified() const;
    /// Saves the text when it reads without error; tells the user otherwise.
    bool save();

protected:
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void drawPage();
    void showImage();
    void fillOutline(const QString &text);

    QString m_path;
    QString m_name;
    const platform::ReportData &m_data;
    platform::ReportDocument m_doc;
    QImage m_image;
    QString m_error;
    QString m_saved;
    QPlainTextEdit *m_edit = nullptr;
    QTreeWidget *m_outline = nullptr;
    QLabel *m_preview = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_status = nullptr;
    QSpinBox *m_page = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace vx
