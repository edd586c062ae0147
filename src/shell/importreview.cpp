// ImportReview: the window that shows what a stage of the old-version import has written.
#include "importreview.h"

#include <platform/czechformat.h>
#include <platform/datasession.h>
#include <platform/query.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

// Does all its work here: runs the review's SQL once and copies the rows into a model of its own,
// so the window does not follow later changes in the data. If the query fails, the table stays
// empty and the window still opens.
ImportReview::ImportReview(platform::DataSession &session,
                           const model::ImportDos::Review &review,
                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"ImportReview"_s);
    setWindowTitle(review.title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *model = new QStandardItemModel(this);
    // Values of the type Y are shown with their places; everything else as stored.
    static const QStringList Amounts{u"eu"_s, u"mnozst"_s, u"castka"_s};
    platform::Query query = session.query(review.sql);
    if (query.exec()) {
        QStringList header;
        // The names also decide the formatting below: a column counts as an amount only if its
        // name is exactly one of those in Amounts, in small letters.
        for (int c = 0; c < query.columnCount(); ++c)
            header << query.columnName(c);
        model->setHorizontalHeaderLabels(header);
        for (auto row = query.next(); row.ok() && row.value(); row = query.next()) {
            QList<QStandardItem *> items;
            for (int c = 0; c < query.columnCount(); ++c) {
                const QVariant value = query.value(c);
                // Amounts are stored as whole numbers with four implied decimal places, so a raw
                // 125000 is shown as twelve and a half.
                auto *item = new QStandardItem(
                    Amounts.contains(header[c])
                        ? platform::CzechFormat::number(value.toLongLong(), 4, 4)
                        : value.toString());
                item->setEditable(false);
                items << item;
            }
            // The model takes over the items and deletes them with itself.
            model->appendRow(items);
            ++m_rows;
        }
        // The query object lives to the end of the constructor, so its statement is released as
        // soon as the rows are copied.
        query.finish();
    }
    auto *table = new QTableView(this);
    table->setObjectName(u"grdReview"_s);
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    if (!review.problems.isEmpty()) {
        auto *label = new QLabel(u"Upozornění:"_s, this);
        layout->addWidget(label);
        auto *problems = new QLabel(review.problems.join(u'\n'), this);
        problems->setObjectName(u"txtProblems"_s);
        // Without this the label could take a text containing "<" for markup and hide part of it.
        problems->setTextFormat(Qt::PlainText);
        problems->setTextInteractionFlags(Qt::TextSelectableByMouse);
        problems->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *scroll = new QScrollArea(this);
        scroll->setWidget(problems);
        scroll->setWidgetResizable(true);
        // A long list of problems scrolls inside this height instead of crowding out the table and
        // the button.
        scroll->setMaximumHeight(120);
        layout->addWidget(scroll);
    }
    auto *next = new QPushButton(u"Pokračovat"_s, this);
    next->setObjectName(u"cmdPokracovat"_s);
    // Enter continues. Escape or closing the window ends the dialog as rejected, so the caller can
    // tell the two apart.
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(next, 0, Qt::AlignRight);
    resize(720, 480);
}

} // namespace shell
