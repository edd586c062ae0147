// fmzmeny: the what's-new viewer "Novinky a změny v programu" over the table NOVINKY.
#pragma once

#include <vx_class/forms/vxform.h>

#include <memory>

class QPlainTextEdit;
class QSplitter;

namespace platform {
class Cursor;
class DataSession;
struct TableDef;
} // namespace platform

namespace vx {

class VxGrid;

/// The entries newest first in a list (DATUM, POPIS) and the long text DETAIL of the selected
/// one beside it, with a splitter between them. NOVINKY is found by name along the search path
/// in the service object's session; it and the copy POM_ZMENY close with the viewer.
class fmzmeny : public VxForm
{
    Q_OBJECT

public:
    /// NOVINKY: DATUM D, POPIS C(100), DETAIL M. Nothing in the program writes it.
    static const platform::TableDef &novinky();
    /// Opens NOVINKY and fills POM_ZMENY; nullptr after the service object's message when the
    /// table does not open.
    static std::unique_ptr<fmzmeny> open(QWidget *parent = nullptr);
    ~fmzmeny() override;

    VxGrid *list() const { return m_list; }
    QString detail() const;
    QSplitter *splitter() const { return m_splitter; }

private:
    fmzmeny(platform::DataSession &session, platform::Cursor &entries, QWidget *parent);
    void showDetail();

    platform::DataSession &m_session;
    platform::Cursor &m_entries;
    VxGrid *m_list = nullptr;
    QPlainTextEdit *m_detail = nullptr;
    QSplitter *m_splitter = nullptr;
};

} // namespace vx
