// ImportReview: the window that shows what a stage of the old-version import has written.
#pragma once

#include <model/importdos.h>

#include <QDialog>

namespace platform {
class DataSession;
}

namespace shell {

/// Read-only: the rows of the stage's query and, below them, what did not fit or was left
/// out. Closing it lets the import go on.
class ImportReview : public QDialog
{
    Q_OBJECT

public:
    ImportReview(platform::DataSession &session,
                 const model::ImportDos::Review &review,
                 QWidget *parent = nullptr);
    int rowCount() const { return m_rows; }

private:
    int m_rows = 0;
};

} // namespace shell
